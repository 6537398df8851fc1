// The whole item, shown: every value of every decrypted payload of the real vaults and of vaults
// that make-vault writes is on the pane (in the clear or behind Reveal), or of a kind the panes
// deliberately leave out (testsupport::NotShown).
#include "agilekeychain/Vault.h"
#include "detail/ItemFieldRows.h"
#include "detail/WrapAnywhere.h"
#include "tests/detail/DetailScenes.h"
#include "tests/support/PayloadWalk.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestVault.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>

namespace detailtests {
namespace {

// Puts the code through ItemFieldRows::shownValue as a Country field, so the walk expects the same
// name that the rows would show. A code that comes back unchanged has no name, which the empty
// string reports.
std::string territoryName(std::string_view code) {
    ItemField field;
    field.kind = ItemField::Kind::Country;
    field.value = field.code = std::string(code);
    const QString name = ItemFieldRows::shownValue(field);
    return name == QString::fromStdString(field.code) ? std::string() : name.toStdString();
}

// Every text the visible pane shows, and what each of its Reveal buttons reveals.
std::vector<std::string> textsOnShow(const LoadedDetail& scene) {
    std::vector<std::string> texts;
    for (const QLabel* label : scene.view()->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would be visible if the view were, so the result
        // doesn't depend on the view being on screen.
        if (!label->isVisibleTo(scene.view()) || label->text().isEmpty()) {
            continue;
        }
        // As a reader sees it: without the break opportunities that long values get.
        texts.push_back(
            WrapAnywhere::plain(label->textFormat() == Qt::RichText
                                    ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                    : label->text())
                .toStdString());
    }
    for (const QLineEdit* line : scene.view()->findChildren<QLineEdit*>()) {
        // QLineEdit::text() returns the real text even when the line masks it. Without the echo
        // mode test a masked password would count as readable.
        if (line->isVisibleTo(scene.view()) && line->echoMode() == QLineEdit::Normal) {
            texts.push_back(line->text().toStdString());
        }
    }
    // Web forms and the other kinds of item have separate containers with their own rows.
    // isHidden() reads the container's own hide flag, so it tells which one is in use whatever the
    // state of its parents.
    ItemFieldRows* rows = !scene.detail->webforms_WebFormsContainerView()->isHidden()
                              ? scene.webForm->moreRows()
                              : scene.fields->rows();
    if (!scene.detail->webforms_WebFormsContainerView()->isHidden()) {
        texts.push_back(scene.webForm->password().toStdString());
    }
    // Reveal hands over the value; what it would show is what it hands over.
    const auto revealed = QObject::connect(
        rows, &ItemFieldRows::revealRequested, rows,
        [&texts](const QString& text, QWidget*) { texts.push_back(text.toStdString()); });
    const int count = static_cast<int>(rows->valueLabels().size());
    for (int row = 0; row < count; ++row) {
        // A row without a Reveal button gives null here; its value can only come from the labels
        // read above.
        if (QAbstractButton* reveal = rows->revealButton(row)) {
            reveal->click();
        }
    }
    QObject::disconnect(revealed);
    return texts;
}

// The paths of every value of the vault's items that the pane does not show.
std::vector<std::string> unshownOf(const std::string& path, const std::string& password,
                                   int& items) {
    std::vector<std::string> missing;
    testsupport::StdoutCapture quiet;
    const auto vault = Vault::initWithPath(path, 2);
    // Contents are loaded only after the password is accepted. A failure comes back as an entry of
    // the list, so a caller that expects an empty list fails with a readable reason.
    if (!vault->authenticate(password) || !vault->loadContents()) {
        return {"the vault does not open"};
    }
    LoadedDetail scene = loadDetailScene();
    for (const auto& item : vault->items()) {
        if (item->type() == "system.Tombstone") {
            continue;
        }
        const auto info = item->info();
        const std::string name =
            std::string(item->title()) + " (" + std::string(item->identifier()) + "): ";
        if (!info) {
            missing.push_back(name + "does not decrypt");
            continue;
        }
        // Counted only once the item has decrypted, which lets the callers tell a vault with
        // nothing missing from one where nothing was looked at.
        ++items;
        scene.detail->showItem(item);
        const auto shown = testsupport::withLines(textsOnShow(scene));
        for (const std::string& value :
             testsupport::unshownValues((*info)["decrypted"], item->type(), shown, territoryName)) {
            missing.push_back(name + value);
        }
    }
    return missing;
}

TEST(WholeItem, EveryValueOfMakeVaultsItemsIsShownOrDeliberatelyLeftOut) {
    QFile demo(QStringLiteral(DEMO_VAULT_DESCRIPTION));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const auto demoDescription = nlohmann::json::parse(demo.readAll().toStdString());
    for (const nlohmann::json& description :
         {demoDescription, testsupport::trickyVaultDescription()}) {
        const testsupport::TestVault vault(description);
        int items = 0;
        const auto missing = unshownOf(vault.path(), description["password"], items);
        // An empty list of missing values proves nothing if no item was walked, so a minimum
        // number of decrypted items is required too.
        EXPECT_GT(items, 3);
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    }
}

TEST(WholeItem, TheWalkFindsAValueThatIsNotShown) {
    // Of the four kinds of entry here only the pin is to be shown: "Sign in" is the caption of a
    // submit button, and htmlID and the flat note yield no value either. With "Sign in" on show
    // the walk reports fields[0].value, because 4242 is absent; with "4242" on show it reports
    // nothing.
    const auto payload = R"({"fields": [{"name": "pin", "value": "4242", "type": "P"},
        {"name": "go", "value": "Sign in", "type": "I"}], "htmlID": "f", "note": "flat"})"_json;
    std::vector<testsupport::NotShown> skipped;
    const auto values =
        testsupport::valuesToShow(payload, "webforms.WebForm", territoryName, &skipped);
    ASSERT_EQ(values.size(), 1U);
    EXPECT_EQ(values[0].path, "fields[0].value");
    EXPECT_EQ(testsupport::unshownValues(payload, "webforms.WebForm", {"Sign in"}, territoryName),
              std::vector<std::string>{"fields[0].value"});
    EXPECT_TRUE(
        testsupport::unshownValues(payload, "webforms.WebForm", {"4242"}, territoryName).empty());
    EXPECT_TRUE(std::ranges::find(skipped, testsupport::NotShown::SubmitButton) != skipped.end());
}

class RealWholeItem : public testsupport::RealVaultsTest {};

TEST_F(RealWholeItem, EveryValueOfTheRealVaultsIsShownOrDeliberatelyLeftOut) {
    for (const auto& listed : vaults()) {
        // Adds the folder to each failure message below, since the same checks run for every
        // listed vault.
        SCOPED_TRACE(listed.folder);
        int items = 0;
        const auto missing = unshownOf(listed.path.string(), listed.password, items);
        EXPECT_GT(items, 0);
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    }
}

} // namespace
} // namespace detailtests
