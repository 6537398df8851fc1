/*
 * Turns the command line into one call of a vault writer. The description is read whole from a
 * file or standard input, parsed as JSON, and handed with the folder to the agile-keychain or the
 * OPVault writer. Each stage reports its failure on standard error and returns at once, so no
 * writer runs before the arguments, the text and the JSON have passed.
 */
#include "tools/make-vault/OpVaultWriter.h"
#include "tools/make-vault/VaultWriter.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

// make-vault [--format agile-keychain|opvault] DESCRIPTION.json FOLDER: writes the vault folder
// that the description describes. Exit status 0 on success, 2 for a bad command line or
// description, 1 when writing fails.
int main(int argc, char** argv) {
    constexpr int badDescription = 2;
    bool opvault = false;
    int first = 1;
    if (argc == 5 && std::string_view(argv[1]) == "--format") {
        const std::string_view format = argv[2];
        if (format != "agile-keychain" && format != "opvault") {
            std::cerr << "make-vault: unknown format \"" << format
                      << "\" (agile-keychain or opvault)\n";
            return badDescription;
        }
        opvault = format == "opvault";
        first = 3;
    }
    // Both forms must leave exactly two arguments: 3 - 1 without the option, 5 - 3 with it.
    if (argc - first != 2) {
        std::cerr << "usage: make-vault [--format agile-keychain|opvault] DESCRIPTION.json FOLDER\n"
                     "  Writes an agile-keychain vault folder (FOLDER/data/default/...), or an\n"
                     "  OPVault folder (FOLDER/default/...), from a JSON description;\n"
                     "  DESCRIPTION \"-\" reads it from standard input.\n";
        return badDescription;
    }
    const std::string_view source = argv[first];
    const std::string folder = argv[first + 1];

    std::string text;
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream stream{std::string(source), std::ios::binary};
        if (!stream) {
            std::cerr << "make-vault: cannot read " << source << '\n';
            return badDescription;
        }
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    nlohmann::json description;
    // Empty input is a parse error too, so an empty file ends here with status 2.
    try {
        description = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        std::cerr << "make-vault: " << source << " is not JSON: " << error.what() << '\n';
        return badDescription;
    }

    // DescriptionError is itself a std::exception, so its handler has to stand first; behind the
    // general one, a bad description would end with status 1 instead of 2.
    try {
        if (opvault) {
            makevault::writeOpVault(folder, description);
        } else {
            makevault::writeVault(folder, description);
        }
    } catch (const makevault::DescriptionError& error) {
        std::cerr << "make-vault: " << source << ": " << error.what() << '\n';
        return badDescription;
    } catch (const std::exception& error) {
        std::cerr << "make-vault: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
