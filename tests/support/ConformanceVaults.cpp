/*
 * Lists the vaults named in the table of a README below a root folder taken from the environment.
 */
#include "tests/support/ConformanceVaults.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <utility>

namespace testsupport {

std::optional<ConformanceVaults> ConformanceVaults::fromEnvironment() {
    const char* root = std::getenv("VORREL_CONFORMANCE_VAULTS");
    if (root == nullptr || *root == '\0') {
        return std::nullopt;
    }
    return ConformanceVaults(root);
}

ConformanceVaults::ConformanceVaults(std::filesystem::path root) : m_root(std::move(root)) {
    std::ifstream in(readme());
    // Both cells need backquotes, so heading and separator rows drop out: "| `a` | `b` |" gives
    // "a", "b" and the folder root/a.
    const std::regex row(R"(^\|\s*`([^`]+)`\s*\|\s*`([^`]*)`\s*\|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            m_vaults.push_back({match[1].str(), match[2].str(), m_root / match[1].str()});
        }
    }
}

} // namespace testsupport
