/*
 * Feeds made-up items to the detail view and checks what its widgets show, mask, copy and reveal.
 * An item goes in through scene.detail->showItem, which picks the pane, and the tests read the
 * result back from that pane's rows, labels and buttons. Rows are addressed by a zero-based index
 * that runs on across sections, so a field added to the shared card shifts the indexes the tests
 * use. Clipboard checks plant a known text first, so that a copy that did nothing is noticed.
 * Popovers, focus and key presses need an active window, which the derived fixture provides or
 * else skips the test.
 */
#include "agilekeychain/Vault.h"
#include "content/DictionaryDescription.h"
#include "detail/CopiedHud.h"
#include "detail/ItemFieldRows.h"
#include "detail/ItemFieldsViewController.h"
#include "detail/PopoverLabelViewController.h"
#include "detail/WrapAnywhere.h"
#include "tests/detail/ClipboardProbe.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/LinkLabel.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ProgressHud.h"
#include "vault/ListedItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

namespace detailtests {
namespace {
using namespace nlohmann::literals;

// A card as the application writes one: flat members and the sections that repeat them.
const nlohmann::json card = R"json({
    "ccnum": "4111 1111 1111 1111", "cvv": "123",
    "sections": [{"name": "", "title": "", "fields": [
        {"k": "string", "n": "cardholder", "t": "cardholder name", "v": "Sam Rivera"},
        {"k": "string", "n": "ccnum", "t": "number", "v": "4111 1111 1111 1111",
         "a": {"clipboardFilter": "0123456789"}},
        {"k": "concealed", "n": "cvv", "t": "verification number", "v": "123"},
        {"k": "monthYear", "n": "expiry", "t": "expiry date", "v": 202708}]},
      {"name": "contact", "title": "Contact", "fields": [
        {"k": "URL", "n": "site", "t": "website", "v": "https://bank.example.com"},
        {"k": "URL", "n": "other", "t": "other", "v": "javascript:alert(1)"
},
        {"k": "concealed", "n": "pin", "t": "PIN", "v": "97531246801357924680"}]
}],
    "notesPlain": "first line\nsecond line"
})json"_json;

// Holds a freshly loaded detail scene for one test. GoogleTest constructs a new fixture object per
// test, so rows, toggles and overlays do not carry over from one test to the next through it.
class FieldsPane : public testing::Test {
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body, so the tests can use pane
    // without checking it for null.
    void SetUp() override {
        ASSERT_NE(scene.fields, nullptr);
        pane = scene.fields;
    }

    // The type string matters as much as the payload: the detail view chooses the pane by it. The
    // default suits the card above; other payloads pass their own type.
    void show(const nlohmann::json& payload, std::string type = "wallet.financial.CreditCard") {
        scene.detail->showItem(FakeItem::withPayload(std::move(type), "Item", payload));
    }
    ItemFieldRows* rows() const { return pane->rows(); }
    // Gives the value column in row order, with the effect of WrapAnywhere undone so that tests
    // compare plain strings. For a link, text() is the label's markup, so the expected string is
    // the whole anchor element.
    QStringList values() const {
        QStringList texts;
        for (const QLabel* label : rows()->valueLabels()) {
            texts.append(WrapAnywhere::plain(label->text()));
        }
        return texts;
    }
    // Every text the pane's widgets show or announce.
    QStringList everyText() const {
        // Tooltips and accessibility texts count as well as labels, because a secret masked on
        // screen could still be read out or shown on hover. findChildren descends through the
        // whole tree and also returns hidden widgets.
        QStringList texts;
        for (const QWidget* widget : pane->view()->findChildren<QWidget*>()) {
            texts << widget->accessibleName() << widget->accessibleDescription()
                  << widget->toolTip();
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                texts << WrapAnywhere::plain(label->text());
            }
        }
        return texts;
    }

    // Built with the fixture object, so it is complete before SetUp reads scene.fields from it.
    LoadedDetail scene = loadDetailScene();
    ItemFieldsViewController* pane = nullptr;
};

// The card carries its number and verification code twice, as flat members and inside a section.
// Exactly seven values, four from the first section and three from the second, show that the flat
// copies add no rows.
TEST_F(FieldsPane, ShowsTheSectionsOnceWithSecretsMasked) {
    show(card);
    EXPECT_FALSE(scene.detail->fieldsContainerView()->isHidden());
    EXPECT_TRUE(pane->textView()->isHidden());
    const QString mask = ItemFieldRows::concealedMask();
    // The card number is masked although its kind is "string", not "concealed". The expiry 202708
    // is year times 100 plus month, 2027 * 100 + 8, and reads 08/2027.
    EXPECT_EQ(values(),
              (QStringList{QStringLiteral("Sam Rivera"), mask, mask, QStringLiteral("08/2027"),
                           QStringLiteral("<a href=\"https://bank.example.com\">"
                                          "https://bank.example.com</a>"),
                           QStringLiteral("javascript:alert(1)"), mask}));
    // The mask is the same for 3 and 20 characters, and no secret shows anywhere before Reveal.
    for (const QString& text : everyText()) {
        EXPECT_FALSE(text.contains(u"123")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"97531246801357924680")) << text.toStdString();
        // Looking for the first group alone catches the number both with its spaces and with them
        // filtered out.
        EXPECT_FALSE(text.contains(u"4111")) << "a card's number is concealed too";
    }
    // An ASSERT, since the next lines index element 0 and would read past the end of an empty
    // list.
    ASSERT_EQ(rows()->paragraphLabels().size(), 1);
    EXPECT_EQ(rows()->paragraphLabels()[0]->text(), QStringLiteral("first line\nsecond line"));
    EXPECT_TRUE(rows()->paragraphLabels()[0]->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Copy on every field, Reveal on the concealed ones only.
    for (int row = 0; row < 7; ++row) {
        EXPECT_NE(rows()->copyButton(row), nullptr) << row;
        // Comparing two booleans checks both directions: rows 1, 2 and 6 must have the button and
        // rows 0, 3, 4 and 5 must not.
        EXPECT_EQ(rows()->revealButton(row) != nullptr, row == 1 || row == 2 || row == 6) << row;
    }
    // Rows 4 and 5 are both of kind URL, and the scheme decides between them. The https address
    // becomes a LinkLabel, while the javascript: one stays plain text, so it is neither clickable
    // nor read as markup.
    EXPECT_NE(qobject_cast<LinkLabel*>(rows()->valueLabels()[4]), nullptr);
    EXPECT_EQ(rows()->valueLabels()[5]->textFormat(), Qt::PlainText) << "no link but http(s)";
}

// Needs no scene, because shownValue and shownLabel are called on the class with hand-built
// fields.
TEST(ItemFieldWords, CodesAndKindsReadInTheUsersLanguage) {
    // A default-constructed QLocale takes the default of that moment, so this keeps the old one.
    // The default is shared by the whole process and has to be put back at the end, or later tests
    // would format in German. The checks between are EXPECTs, which do not return early and so
    // cannot skip that step.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ItemField country;
    country.kind = ItemField::Kind::Country;
    country.value = country.code = "at";
    ItemField elsewhere = country;
    elsewhere.value = elsewhere.code = "ca";
    ItemField address;
    address.kind = ItemField::Kind::Address;
    // The last line of the address is the bare country code, repeated in code. Only that line is
    // replaced by the country's name; the street and the city come back as they are.
    address.value = "Ring 1\nWien\nat";
    address.code = "at";
    // Copied from country so that the kind stays Country and nothing but the code differs.
    ItemField unknown = country;
    unknown.value = unknown.code = "zz";
    ItemField kind;
    // The label is the kind's word followed by its number, "Password" and 2. Keeping the parts
    // separate lets shownLabel translate the word and put the number back.
    kind.label = "Password 2";
    kind.kindLabel = "Password";
    kind.kindNumber = 2;
    EXPECT_EQ(ItemFieldRows::shownValue(country), QStringLiteral("\u00D6sterreich"));
    EXPECT_EQ(ItemFieldRows::shownValue(address), QStringLiteral("Ring 1\nWien\n\u00D6sterreich"));
    // Qt's locale data names a territory in a language only where that language is spoken
    // there; elsewhere the name is its English one.
    EXPECT_EQ(ItemFieldRows::shownValue(elsewhere), QStringLiteral("Canada"));
    EXPECT_EQ(ItemFieldRows::shownValue(unknown), QStringLiteral("zz")) << "an unknown code stays";
    // The catalogue of the tests is English: the kind's word as content gives it.
    EXPECT_EQ(ItemFieldRows::shownLabel(kind), QStringLiteral("Password 2"));
    QLocale::setDefault(before);
}

TEST_F(FieldsPane, EveryCopyCarriesTheHintAndConfirmsItself) {
    show(card);
    // Planted before the click, so the check below cannot pass on text left over from an earlier
    // copy.
    fillClipboard(QStringLiteral("before"));
    rows()->copyButton(1)->click();
    // The field's filter lists the ten digits, so the three spaces drop out and "4111 1111 1111
    // 1111" is copied as sixteen digits.
    EXPECT_EQ(clipboardText(), QStringLiteral("4111111111111111")) << "the clipboard filter";
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    ASSERT_NE(pane->hud(), nullptr);
    EXPECT_EQ(pane->hud()->labelText(), CopiedHud::message());
    EXPECT_EQ(pane->hud()->detailsLabelText(), QStringLiteral("Cleared in 30 seconds"))
        << "when the copy goes, as the login pane says";
    EXPECT_EQ(pane->hud()->parentWidget(), pane->view()) << "laid over the pane";

    fillClipboard(QStringLiteral("before"));
    rows()->copyButton(2)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("123")) << "a concealed value copies unmasked";
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));

    fillClipboard(QStringLiteral("before"));
    // The cardholder name is not concealed, yet its copy has to carry the same hint as the
    // secrets.
    rows()->copyButton(0)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("Sam Rivera"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    // Kept to compare with the overlay after the next copy: a second copy has to reuse this object
    // instead of stacking another on top.
    ProgressHud* first = pane->hud();
    rows()->copyButton(4)->click();
    // The row's label holds an anchor element, but the copy is the bare address. The clipboard was
    // not refilled here; the name from the previous copy serves as the old content.
    EXPECT_EQ(clipboardText(), QStringLiteral("https://bank.example.com"));
    EXPECT_EQ(pane->hud(), first) << "one overlay, shown again";
}

// Covers items without sections, whose rows come from the flat members. The password and its one
// history entry give two rows, and customIcon gives none.
TEST_F(FieldsPane, FlatItemsShowTheirMembersAndConcealThePassword) {
    show(R"({"password": "r4ck-M0unt", "passwordHistory": [{"value": "old"}],
             "customIcon": "iVBORw0KGgoAAAANSUhEUg=="})"_json,
         "passwords.Password");
    EXPECT_EQ(values(),
              (QStringList{ItemFieldRows::concealedMask(), ItemFieldRows::concealedMask()}))
        << "the password and its history";
    // Both rows show the same mask, so copying them is what tells which is which: row 0 holds the
    // current password, row 1 the earlier one.
    rows()->copyButton(0)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("r4ck-M0unt"));
    rows()->copyButton(1)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("old"));

    // Shown in the same scene on purpose: the two password rows have to disappear when an item
    // with nothing but notes follows.
    show(R"({"notesPlain": "Blue U-lock: 4-1-7-9\nCable lock: 0-3-3-8"})"_json,
         "securenotes.SecureNote");
    EXPECT_TRUE(values().isEmpty()) << "the previous item's rows are gone";
    ASSERT_EQ(rows()->paragraphLabels().size(), 1);
    EXPECT_EQ(rows()->paragraphLabels()[0]->text(),
              QStringLiteral("Blue U-lock: 4-1-7-9\nCable lock: 0-3-3-8"));
}

TEST_F(FieldsPane, NothingStructuredShowsThePropertyListText) {
    // Puts rows on screen first, so that the change to the text view has something to remove.
    show(card);
    // A list of numbers and a flag are not turned into rows, so the pane falls back to the
    // property list text of the whole payload.
    const auto odd = R"({"list": [1, 2], "flag": true})"_json;
    show(odd, "wallet.computer.Router");
    EXPECT_TRUE(pane->fieldsScrollView()->isHidden());
    EXPECT_FALSE(pane->textView()->isHidden());
    EXPECT_EQ(pane->textView()->toPlainText(), QString::fromStdString(describePropertyList(odd)));
    EXPECT_TRUE(rows()->isEmpty());

    show(card);
    EXPECT_FALSE(pane->fieldsScrollView()->isHidden());
    EXPECT_TRUE(pane->textView()->isHidden());
    // The text has to be emptied, not merely hidden, so that the previous item's content does not
    // stay behind in the invisible widget.
    EXPECT_TRUE(pane->textView()->toPlainText().isEmpty());
}

// An item that cannot be decrypted must not leave the previous card's rows beside the failure
// message. The card is shown first for that reason.
TEST_F(FieldsPane, AFailureDropsThePreviousRows) {
    show(card);
    scene.detail->showItem(FakeItem::failing("wallet.financial.CreditCard",
                                             VaultItem::VaultItemError::DecryptError::VaultLocked));
    EXPECT_TRUE(rows()->isEmpty());
    EXPECT_FALSE(pane->failureLabel()->isHidden());
}

// Checks how a folder's pane finds its contents through the vault, orders them and links to them,
// then the same folder nested in another one, and last with nothing filed in it.
TEST_F(FieldsPane, AFolderListsTheItemsFiledInIt) {
    const auto vault = Vault::initWithPath("/nowhere", Vault::Host::Dropbox);
    auto folder = FakeItem::withPayload("system.folder.Regular", "Work", nlohmann::json::object());
    folder->setIdentifier("F1");
    folder->setVault(vault);
    // The folder is part of the vault's list too, and must not turn up among its own contents.
    std::vector<std::shared_ptr<VaultItem>> items{folder};
    // In these rows position 0 is the identifier, 1 the type, 2 the title and 5 the identifier of
    // the containing folder. A, B and S are filed in F1, C in F2, and D ends before that position,
    // so it is in no folder.
    for (const auto& row : {R"(["A", "webforms.WebForm", "Zeta mail", "", 0, "F1", 0, "N"])"_json,
                            R"(["B", "securenotes.SecureNote", "Alpha note", "", 0, "F1"])"_json,
                            R"(["C", "webforms.WebForm", "Elsewhere", "", 0, "F2"])"_json,
                            R"(["D", "webforms.WebForm", "Nowhere", ""])"_json,
                            R"(["S", "system.folder.Regular", "Sub <b>", "", 0, "F1"])"_json}) {
        items.push_back(*VaultItem::initWithVault(vault, row));
    }
    vault->setItems(items);
    scene.detail->showItem(folder);
    // Its folders first, then its items, each a link that hands over the item's identifier.
    QStringList titles;
    for (const QLabel* link : rows()->itemLinkLabels()) {
        // The accessible name carries the title as written, while the label's text is markup.
        titles.append(link->accessibleName());
        EXPECT_EQ(link->textFormat(), Qt::RichText);
    }
    // S comes first because it is a folder. The other two follow by title, Alpha before Zeta,
    // although the vault lists them the other way round. C and D are left out.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Sub <b>"), QStringLiteral("Alpha note"),
                                   QStringLiteral("Zeta mail")}));
    // The label is rich text, so an unescaped title containing <b> would be taken for formatting
    // instead of being shown.
    EXPECT_TRUE(rows()->itemLinkLabels()[0]->text().contains(u"Sub &lt;b&gt;")) << "escaped";
    QStringList followed;
    // Connected to the container, not to the pane, so the check covers the whole way from the link
    // to the signal that code outside the detail view listens to.
    QObject::connect(scene.detail, &VaultItemDetailViewController::itemLinkActivated, scene.detail,
                     [&followed](const QString& id) { followed.append(id); });
    // Emitting the label's own signal stands in for a click. The argument "item" is not the
    // identifier; the pane knows that the third link belongs to A, the Zeta mail row.
    emit rows() -> itemLinkLabels()[2]->linkActivated(QStringLiteral("item"));
    EXPECT_EQ(followed, QStringList{QStringLiteral("A")}) << "relayed by the container";

    // Inside another folder, a folder's pane names its path.
    auto outer = FakeItem::withPayload("system.folder.Regular", "Outer", nlohmann::json::object());
    outer->setIdentifier("F0");
    folder->setFolderIdentifier("F0");
    items.push_back(outer);
    // The outer folder was added after the first call, so the list is handed over again. The pane
    // looks up the title for F0 in the vault.
    vault->setItems(items);
    scene.detail->showItem(folder);
    EXPECT_EQ(values(), QStringList{QStringLiteral("Outer")});
    folder->setFolderIdentifier("");

    // The items stay filed under F1, so giving the folder another identifier leaves it without
    // contents. The path row was switched off just before, and a single paragraph with the
    // empty-folder text remains.
    folder->setIdentifier("EMPTY");
    scene.detail->showItem(folder);
    ASSERT_EQ(rows()->paragraphLabels().size(), 1);
    EXPECT_EQ(rows()->paragraphLabels()[0]->text(), ItemFieldsViewController::emptyFolderText());
}

// The button swaps two containers of the detail view: the item's own pane and the one for
// unsupported items, which shows the payload as property list text. Exactly one of them may be
// visible.
TEST_F(FieldsPane, ShowAsTextSwitchesToThePropertyListAndBack) {
    QAbstractButton* toggle = scene.detail->showAsTextButton();
    show(card);
    EXPECT_FALSE(toggle->isHidden());
    EXPECT_FALSE(toggle->isChecked()) << "never the default";
    toggle->click();
    EXPECT_TRUE(scene.detail->showsText());
    EXPECT_TRUE(scene.detail->fieldsContainerView()->isHidden());
    EXPECT_FALSE(scene.detail->unsupportedContainerView()->isHidden());
    // The text is built from the whole payload, so the concealed values appear in it unmasked.
    // That is why the switch must start in the off position for the next item.
    EXPECT_EQ(scene.unsupported->rawJSONScrollView()->toPlainText(),
              QString::fromStdString(describePropertyList(card)));
    toggle->click();
    EXPECT_FALSE(scene.detail->showsText());
    EXPECT_FALSE(scene.detail->fieldsContainerView()->isHidden());
    EXPECT_TRUE(scene.detail->unsupportedContainerView()->isHidden());

    // The next item starts in its own pane again; a login can switch too.
    toggle->click();
    scene.detail->showItem(FakeItem::login("L", R"({"fields": []})"_json));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    toggle->click();
    EXPECT_FALSE(scene.detail->unsupportedContainerView()->isHidden());
    // An empty array still takes two lines in this format, an opening and a closing parenthesis,
    // with the entry indented by four spaces inside the braces.
    EXPECT_EQ(scene.unsupported->rawJSONScrollView()->toPlainText(),
              QStringLiteral("{\n    fields = (\n    );\n}"));

    scene.detail->showItem(nullptr);
    EXPECT_TRUE(toggle->isHidden());
    // Calls the action directly, past the hidden button, so the check for a missing item has to be
    // in the action itself.
    scene.detail->showAsTextAction(nullptr);
    EXPECT_FALSE(scene.detail->showsText()) << "nothing to switch without an item";
}

// Adds a shown, active window to the scene. Popovers are placed relative to widgets on screen, and
// key presses depend on focus and on the active window.
class FieldsPaneInWindow : public FieldsPane {
protected:
    // The base part runs first because it checks the scene that is about to be shown. GTEST_SKIP
    // in SetUp also keeps the body from running, so a platform without window activation reports a
    // skip, not a failure.
    void SetUp() override {
        FieldsPane::SetUp();
        if (!scene.showActive()) {
            GTEST_SKIP() << "the platform did not activate the window";
        }
    }

    // Returns the popover when exactly one controller is presented and it is of this type. Null
    // can therefore mean none, several, or one of another kind.
    PopoverLabelViewController* presented(ViewController& presenter) {
        const auto shown = presenter.presentedViewControllers();
        return shown.size() == 1 ? dynamic_cast<PopoverLabelViewController*>(shown[0]) : nullptr;
    }
};

TEST_F(FieldsPaneInWindow, RevealShowsThatFieldBelowItsButton) {
    show(card);
    QAbstractButton* reveal = rows()->revealButton(6);
    reveal->click();
    PopoverLabelViewController* popover = presented(*pane);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->label()->text(), QStringLiteral("97531246801357924680"));
    // The button's lower left corner in screen coordinates. Only the vertical position is
    // compared, with two pixels of tolerance either way.
    const QPoint below = reveal->mapToGlobal(QPoint(0, reveal->height()));
    EXPECT_LE(std::abs(popover->presentationWindow()->geometry().top() - below.y()), 2);
    pane->dismissController(popover);
    // If the first popover were still listed when the next one opens, presented would see two and
    // return null, so the test waits for it to go.
    waitUntil([&] { return presented(*pane) == nullptr; });

    rows()->revealButton(2)->click();
    popover = presented(*pane);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->label()->text(), QStringLiteral("123"));
    pane->dismissController(popover);
    EXPECT_EQ(rows()->valueLabels()[2]->text(), ItemFieldRows::concealedMask())
        << "revealing leaves the row masked";
}

TEST_F(FieldsPaneInWindow, SelectionCopiesCarryTheHint) {
    show(card);
    QLabel* notes = rows()->paragraphLabels()[0];
    notes->setFocus(Qt::OtherFocusReason);
    // The first five characters of "first line" are the selection that Ctrl+C has to copy.
    notes->setSelection(0, 5);
    fillClipboard(QStringLiteral("before"));
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("first"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));

    QLabel* holder = rows()->valueLabels()[0];
    holder->setFocus(Qt::OtherFocusReason);
    holder->setSelection(0, 3);
    // Keyboard copies from a value label take the same route as those from the notes. The
    // clipboard still holds "first" here, so "Sam" has to come from this key press.
    QTest::keyClick(holder, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("Sam"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    for (const QLabel* label : rows()->valueLabels()) {
        EXPECT_EQ(label->contextMenuPolicy(), Qt::NoContextMenu) << "its Copy skips the hint";
    }
}

TEST_F(FieldsPaneInWindow, CtrlTSwitchesToTheTextAndBack) {
    show(card);
    auto* shortcut =
        scene.detail->view()->findChild<QAction*>(QStringLiteral("showAsTextShortcut"));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    // Sent to the window, not to a widget inside the pane, because the shortcut has to work
    // wherever the focus is.
    QTest::keyClick(scene.detail->view()->window(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(scene.detail->showsText());
    EXPECT_TRUE(scene.detail->showAsTextButton()->isChecked());
    QTest::keyClick(scene.detail->view()->window(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(scene.detail->showsText());
    EXPECT_FALSE(scene.detail->fieldsContainerView()->isHidden());
    // The button's mnemonic does the same.
    QTest::keyClick(scene.detail->view()->window(), Qt::Key_T, Qt::AltModifier);
    // Qt animates the click that a button's mnemonic triggers and releases the button a moment
    // later, so the result is waited for, whereas Ctrl+T is checked at once.
    EXPECT_TRUE(waitUntil([&] { return scene.detail->showsText(); }));
}

// The login pane: below its website, the further websites, its sections' fields and its notes.
class LoginMore : public FieldsPaneInWindow {};

TEST_F(LoginMore, FurtherWebsitesSectionsAndNotesBelowTheWebsite) {
    // The inherited SetUp checks scene.fields only, so the login pane needs its own check.
    ASSERT_NE(scene.webForm, nullptr);
    scene.detail->showItem(FakeItem::login("L", R"({
        "fields": [{"name": "username", "value": "ann"}, {"name": "password", "value": "pw"}],
        "URLs": [{"url": "https://one.example.com"}, {"label": "second", "url": "https://two.example.com"},
                 {"url": "ftp://three.example.com"}],
        "sections": [{"title": "Security", "fields": [
            {"k": "concealed", "n": "answer", "t": "security answer", "v": "blue whale"}]}],
        "notesPlain": "a login's note"})"_json));
    ItemFieldRows* more = scene.webForm->moreRows();
    ASSERT_NE(more, nullptr);
    QStringList shown;
    for (const QLabel* label : more->valueLabels()) {
        shown.append(WrapAnywhere::plain(label->text()));
    }
    // The first address belongs to the pane's own website field and is not repeated here. The
    // second becomes a link, the ftp one stays plain text because it is not http(s), and the
    // section's answer is masked, which makes it row 2.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("<a href=\"https://two.example.com\">"
                                                 "https://two.example.com</a>"),
                                  QStringLiteral("ftp://three.example.com"),
                                  ItemFieldRows::concealedMask()}));
    ASSERT_EQ(more->paragraphLabels().size(), 1);
    EXPECT_EQ(more->paragraphLabels()[0]->text(), QStringLiteral("a login's note"));

    fillClipboard(QStringLiteral("before"));
    more->copyButton(2)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("blue whale"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    EXPECT_NE(scene.webForm->hud(), nullptr) << "the login pane's overlay confirms it";

    more->revealButton(2)->click();
    // The login controller presents this popover, so it is looked up there and not on the fields
    // pane.
    PopoverLabelViewController* popover = presented(*scene.webForm);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->label()->text(), QStringLiteral("blue whale"));
    scene.webForm->dismissController(popover);

    // The password's own reveal still shows the password.
    scene.webForm->passwordRevealButton()->click();
    // The password field and the extra rows present through the same controller. "pw" instead of
    // "blue whale" shows that the two reveals do not mix up their values.
    popover = presented(*scene.webForm);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->label()->text(), QStringLiteral("pw"));
    scene.webForm->dismissController(popover);

    // A login without extras has to empty the rows of the one before it, or they would appear
    // under the wrong item.
    scene.detail->showItem(FakeItem::login("Bare", R"({"fields": []})"_json));
    EXPECT_TRUE(scene.webForm->moreRows()->isEmpty()) << "nothing of the previous login stays";
}

} // namespace
} // namespace detailtests
