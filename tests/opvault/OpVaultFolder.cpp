/*
 * Puts a vault on disk for the tests to open, then lets them fetch or replace whole files of its
 * default folder byte for byte. The description is written once, at construction; read and write
 * work on those files afterwards and throw when the stream fails.
 */
#include "tests/opvault/OpVaultFolder.h"

#include "tools/make-vault/OpVaultWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

// m_directory is declared before m_folder, so it exists when its path is used.
OpVaultFolder::OpVaultFolder(const nlohmann::json& description)
    : m_folder(m_directory.path() / "Test.opvault") {
    makevault::writeOpVault(m_folder, description);
}

std::filesystem::path OpVaultFolder::file(std::string_view name) const {
    return m_folder / "default" / name;
}

std::string OpVaultFolder::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + std::string(name));
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void OpVaultFolder::write(std::string_view name, std::string_view contents) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + std::string(name));
    }
}
