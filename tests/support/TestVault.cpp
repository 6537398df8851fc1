/*
 * Has make-vault write a vault into a TempDir, then lets tests replace or read single files in its
 * data/default. Files go in and out as raw bytes.
 */
#include "tests/support/TestVault.h"

#include "tools/make-vault/VaultWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

const std::filesystem::path kFolderName = "1Password.agilekeychain";

} // namespace

// m_folder is built from m_directory, which therefore has to stay declared before it.
TestVault::TestVault(const nlohmann::json& description)
    : m_folder(m_directory.path() / kFolderName) {
    makevault::writeVault(m_folder, description);
}

void TestVault::writeFile(const std::string& name, std::string_view contents) const {
    m_directory.write(kFolderName / "data" / "default" / name, contents);
}

std::string TestVault::readFile(const std::string& name) const {
    std::ifstream in(mainDirectory() / name, std::ios::binary);
    // Throwing keeps an absent file from passing for an empty one.
    if (!in) {
        throw std::runtime_error("cannot read " + name);
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

} // namespace testsupport
