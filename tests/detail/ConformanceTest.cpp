/*
 * Runs the detail side over real vaults and compares what it shows with the decrypted payloads.
 * For each vault both tests unlock it, load its index and a fresh scene, show the items one after
 * another and collect differences as text, to be asserted once the output capture has ended. The
 * first test works out a login's username and password on its own through expectedValue. The
 * second gathers the visible texts through shownValues and looks for concealed values among them.
 * The messages name the item, not the value.
 */
#include "agilekeychain/Vault.h"
#include "content/ItemContent.h"
#include "detail/ItemFieldRows.h"
#include "detail/LongTextView.h"
#include "detail/WrapAnywhere.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/DetailScenes.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Shows every login of the real vaults named by VORREL_CONFORMANCE_VAULTS (see ConformanceVaults)
// and checks that the pane shows the username and password the payload holds, however the real
// application named the form fields.
namespace detailtests {
namespace {

// The value a login's form fields give for `role`: the field of that exact name if there is one,
// else the field the application designated for it; the last of several.
std::optional<std::string> expectedValue(const nlohmann::json& payload, const std::string& role) {
    std::optional<std::string> named;
    std::optional<std::string> designated;
    for (const auto& field : payload.value("fields", nlohmann::json::array())) {
        // Entries without a string value are passed over, so a later one cannot replace an earlier
        // match. The test for the key comes first because operator[] on a constant object requires
        // the key to exist.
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
    // The exact name wins even if a designated field comes later or the named one holds an empty
    // text. With "a" in a field named "username" and "b" in one designated "username", the result
    // is "a". Without either, it holds no value.
    return named ? named : designated;
}

class DetailConformance : public testsupport::RealVaultsTest {};

TEST_F(DetailConformance, EveryRealLoginShowsItsUsernameAndPassword) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        std::vector<std::string> mismatches;
        int logins = 0;
        bool opened = false;
        {
            // Unlocking and decrypting write length lines; keep them out of the test's output
            // (and the test's own output out of the capture: failures are collected first).
            testsupport::StdoutCapture quiet;
            const auto vault = Vault::initWithPath(listed.path.string(), 2);
            // loadContents() runs only after a successful unlock. If either fails, the loop skips
            // the items and the ASSERT after the block reports it once.
            opened = vault->authenticate(listed.password) && vault->loadContents();
            LoadedDetail scene = loadDetailScene();
            for (const auto& item : vault->items()) {
                if (!opened || item->type() != "webforms.WebForm") {
                    continue;
                }
                ++logins;
                const std::string name =
                    std::string(item->title()) + " (" + std::string(item->identifier()) + "): ";
                const auto info = item->info();
                // An item that does not decrypt is noted, and the rest are still checked.
                if (!info) {
                    mismatches.push_back(name + "does not decrypt");
                    continue;
                }
                // A reference into info, which must therefore live as long as the payload is used.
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
                // A username missing from the payload compares as an empty text, so the field must
                // then be empty too.
                if (pane->usernameField()->text().toStdString() != username.value_or("")) {
                    mismatches.push_back(name + "shows another username");
                }
                // Never print a password, even a demo vault's.
                if (pane->password().toStdString() != password.value_or("") ||
                    pane->password().isEmpty()) {
                    // The test for an empty password is needed besides the comparison: with none
                    // in the payload and none in the pane, both sides would be empty and pass as
                    // equal.
                    mismatches.push_back(name + "shows another or no password");
                }
                const auto urls = payload.value("URLs", nlohmann::json::array());
                // The pane is held to the first address. A login without addresses gives an empty
                // URL here, and the pane must then have an empty one too.
                const std::string url = urls.empty() ? "" : urls.front().value("url", "");
                if (pane->websiteUrl() != QUrl(QString::fromStdString(url))) {
                    mismatches.push_back(name + "links another website");
                }
            }
        }
        // ASSERT ends the whole test, so vaults listed after one that does not open are not
        // checked.
        ASSERT_TRUE(opened) << "the listed password unlocks the vault and its index loads";
        // Without a login the loop would have compared nothing and passed.
        EXPECT_GT(logins, 0);
        EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
    }
}

// The texts of the visible pane's rows: the value labels, paragraphs and item links of the fields
// pane, or the login's fields and its further rows.
std::vector<QString> shownValues(const LoadedDetail& scene) {
    // Stays empty when neither pane is visible, or when the fields pane has its scroll view
    // hidden; the caller reports that as an item showing nothing.
    std::vector<QString> texts;
    const auto addRows = [&texts](const ItemFieldRows* rows) {
        for (const QLabel* label : rows->valueLabels()) {
            texts.push_back(WrapAnywhere::plain(label->text()));
        }
        for (const QLabel* label : rows->paragraphLabels()) {
            texts.push_back(WrapAnywhere::plain(label->text()));
        }
        for (const LongTextView* view : rows->longParagraphViews()) {
            texts.push_back(view->text());
        }
        for (const QLabel* label : rows->itemLinkLabels()) {
            texts.push_back(label->accessibleName());
        }
    };
    if (!scene.detail->webforms_WebFormsContainerView()->isHidden()) {
        // displayText() gives the password field's text as drawn, masking included, where text()
        // would give the password itself and make the caller report it.
        for (const QString& text : {scene.webForm->usernameField()->displayText(),
                                    scene.webForm->passwordField()->displayText(),
                                    WrapAnywhere::plain(scene.webForm->websiteField()->text())}) {
            if (!text.isEmpty()) {
                texts.push_back(text);
            }
        }
        addRows(scene.webForm->moreRows());
    } else if (!scene.detail->fieldsContainerView()->isHidden() &&
               !scene.fields->fieldsScrollView()->isHidden()) {
        addRows(scene.fields->rows());
    }
    return texts;
}

TEST_F(DetailConformance, EveryRealItemShowsAFieldOrNotesAndNoSecretBeforeReveal) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        std::vector<std::string> mismatches;
        std::set<std::string> types;
        bool opened = false;
        {
            testsupport::StdoutCapture quiet;
            const auto vault = Vault::initWithPath(listed.path.string(), 2);
            opened = vault->authenticate(listed.password) && vault->loadContents();
            LoadedDetail scene = loadDetailScene();
            for (const auto& item : vault->items()) {
                if (!opened || item->type() == "system.Tombstone") {
                    continue;
                }
                types.emplace(item->type());
                const std::string name = std::string(item->type()) + " " +
                                         std::string(item->title()) + " (" +
                                         std::string(item->identifier()) + "): ";
                const auto info = item->info();
                if (!info) {
                    mismatches.push_back(name + "does not decrypt");
                    continue;
                }
                const nlohmann::json& payload = (*info)["decrypted"];
                scene.detail->showItem(item);
                const std::vector<QString> shown = shownValues(scene);
                if (shown.empty()) {
                    mismatches.push_back(name + "shows no field and no notes");
                }
                // No concealed value is on screen (a value shown in the clear elsewhere in the
                // item is not one to keep hidden).
                std::set<std::string> concealed;
                std::set<std::string> open;
                // The range is a member of the returned temporary, which is kept alive until the
                // loop ends.
                for (const auto& section : readItemContent(payload).sections) {
                    // The same text can land in both sets: with "demo" in a concealed field and in
                    // an open one, finding "demo" on screen is no mismatch.
                    for (const auto& field : section.fields) {
                        (field.kind == ItemField::Kind::Concealed ? concealed : open)
                            .insert(field.value);
                    }
                }
                if (item->type() == "webforms.WebForm") {
                    // For a login, the pane's own password counts as concealed too, whatever kind
                    // the content gives it.
                    concealed.insert(scene.webForm->password().toStdString());
                }
                for (const QString& text : shown) {
                    const std::string value = text.toStdString();
                    // Compares whole texts. Empty ones are left out, since an empty concealed
                    // field would match them.
                    if (!value.empty() && concealed.contains(value) && !open.contains(value)) {
                        mismatches.push_back(name + "shows a concealed value before Reveal");
                    }
                }
            }
        }
        ASSERT_TRUE(opened) << "the listed password unlocks the vault and its index loads";
        // A vault with a single type would leave the rows of other types untried.
        EXPECT_GT(types.size(), 1U);
        EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
    }
}

} // namespace
} // namespace detailtests
