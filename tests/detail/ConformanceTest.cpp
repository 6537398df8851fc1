#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/DetailScenes.h"
#include "tests/support/StdoutCapture.h"
#include "vault/Vault.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Shows every login of the real vaults named by VORREL_CONFORMANCE_VAULTS (a folder with the
// vault folders and a README.md whose table lists each with its master password:
// | `name.agilekeychain` | `password` | ... |) and checks that the pane shows the username and
// password the payload holds, however the real application named the form fields.
namespace detailtests {
namespace {

struct ListedVault {
    std::string folder;
    std::string password;
};

std::vector<ListedVault> listedVaults(const std::filesystem::path& readme) {
    std::ifstream in(readme);
    std::vector<ListedVault> vaults;
    const std::regex row(R"(^\|\s*`([^`]+)`\s*\|\s*`([^`]*)`\s*\|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            vaults.push_back({match[1].str(), match[2].str()});
        }
    }
    return vaults;
}

// The value a login's form fields give for `role`: the field of that exact name if there is one,
// else the field the application designated for it; the last of several.
std::optional<std::string> expectedValue(const nlohmann::json& payload, const std::string& role) {
    std::optional<std::string> named;
    std::optional<std::string> designated;
    for (const auto& field : payload.value("fields", nlohmann::json::array())) {
        if (!field.contains("value") || !field["value"].is_string()) {
            continue;
        }
        if (field.value("name", "") == role) {
            named = field["value"];
        }
        if (field.value("designation", "") == role) {
            designated = field["value"];
        }
    }
    return named ? named : designated;
}

TEST(DetailConformance, EveryRealLoginShowsItsUsernameAndPassword) {
    const char* root = std::getenv("VORREL_CONFORMANCE_VAULTS");
    if (root == nullptr || *root == '\0') {
        GTEST_SKIP() << "VORREL_CONFORMANCE_VAULTS is not set: no real vaults to check against";
    }
    const std::filesystem::path folder(root);
    const auto vaults = listedVaults(folder / "README.md");
    ASSERT_FALSE(vaults.empty()) << "no vault listed in " << (folder / "README.md");

    for (const ListedVault& listed : vaults) {
        SCOPED_TRACE(listed.folder);
        std::vector<std::string> mismatches;
        int logins = 0;
        bool opened = false;
        {
            // Unlocking and decrypting write length lines; keep them out of the test's output
            // (and the test's own output out of the capture: failures are collected first).
            testsupport::StdoutCapture quiet;
            const auto vault = Vault::initWithPath((folder / listed.folder).string(), 2);
            opened = vault->authenticate(listed.password) && vault->loadContents();
            LoadedDetail scene = loadDetailScene();
            for (const auto& item : vault->items()) {
                if (!opened || item->type() != "webforms.WebForm") {
                    continue;
                }
                ++logins;
                const std::string name = item->title() + " (" + item->identifier() + "): ";
                const auto info = item->info();
                if (!info) {
                    mismatches.push_back(name + "does not decrypt");
                    continue;
                }
                const nlohmann::json& payload = (*info)["decrypted"];
                const auto username = expectedValue(payload, "username");
                const auto password = expectedValue(payload, "password");
                scene.detail->showItem(item);
                const auto* pane = scene.webForm;
                if (!username || !password) {
                    // Every login of these vaults supplies both.
                    mismatches.push_back(name + "the payload names no username or password");
                }
                if (!pane->failureLabel()->isHidden()) {
                    mismatches.push_back(name + "shows a failure");
                }
                if (pane->usernameField()->text().toStdString() != username.value_or("")) {
                    mismatches.push_back(name + "shows another username");
                }
                // Never print a password, even a demo vault's.
                if (pane->passwordField()->text().toStdString() != password.value_or("") ||
                    pane->passwordField()->text().isEmpty()) {
                    mismatches.push_back(name + "shows another or no password");
                }
                const auto urls = payload.value("URLs", nlohmann::json::array());
                const std::string url = urls.empty() ? "" : urls.front().value("url", "");
                if (pane->websiteUrl() != QUrl(QString::fromStdString(url))) {
                    mismatches.push_back(name + "links another website");
                }
            }
        }
        ASSERT_TRUE(opened) << "the listed password unlocks the vault and its index loads";
        EXPECT_GT(logins, 0);
        EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
    }
}

} // namespace
} // namespace detailtests
