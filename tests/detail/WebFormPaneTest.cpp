/*
 * Exercises the login pane inside the real detail scene: a test passes a JSON payload to the
 * container and then reads what the pane made of it. The results are read where a user would meet
 * them, in the fields, the clipboard, the copy overlay, the popover and the URLs handed to the
 * desktop. Most tests work on the loaded scene as it is; those that depend on focus, Tab or
 * shortcuts use a second fixture that first activates the window and skips if it cannot. Many
 * tests show an earlier login or fill the clipboard beforehand, so that leftovers cannot pass for
 * results.
 */
#include "content/ItemContent.h"
#include "detail/CopiedHud.h"
#include "detail/ItemFieldRows.h"
#include "detail/PopoverLabelViewController.h"
#include "detail/WrapAnywhere.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/ClipboardProbe.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "tests/detail/UrlCatcher.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ProgressHud.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>

namespace detailtests {
namespace {
using namespace nlohmann::literals;

// Loads a new scene for each test, so no item, overlay or timer carries over. The window is not
// activated here.
class WebFormPane : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(scene.webForm, nullptr);
        pane = scene.webForm;
    }

    // Goes through the container and not straight to the pane, so choosing the pane and filling it
    // are tested together.
    void show(const nlohmann::json& payload, std::string title = "Login") {
        scene.detail->showItem(FakeItem::login(std::move(title), payload));
    }
    QString username() const { return pane->usernameField()->text(); }
    // Asks the pane, because the password field holds only a mask.
    QString password() const { return pane->password(); }
    // The website as shown, without the break opportunities of a long address.
    QString website() const { return WrapAnywhere::plain(pane->websiteField()->text()); }
    // The one-shot hide timers the pane holds.
    // The pending hides: one-shot timers of the pane's copy overlay, which the pane owns.
    qsizetype pendingHides() const {
        // Counts direct children only, so timers that belong to deeper objects, such as the
        // overlay widget, are left out. The count falls back only when a timer that has fired is
        // deleted.
        return pane->findChild<CopiedHud*>()
            ->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)
            .size();
    }
    // Null if the view has no button of this name; the object names come from the scene.
    QAbstractButton* button(const char* name) const {
        return pane->view()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    LoadedDetail scene = loadDetailScene();
    webforms_WebFormViewController* pane = nullptr;
};

// What a payload's "fields" make of the two fields.
struct FieldsCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The JSON text of the "fields" value alone; the test wraps it in a payload.
    const char* fields;
    // No value means that the payload supplies nothing for this field. It is compared as empty
    // text, just as an empty string is.
    std::optional<const char*> username;
    std::optional<const char*> password;
};

// Adds the parameter to the pane fixture, so each case runs as a test with its own scene.
class WebFormFieldRules : public WebFormPane, public testing::WithParamInterface<FieldsCase> {};

TEST_P(WebFormFieldRules, FillTheFieldsFromThePayload) {
    const FieldsCase& tested = GetParam();
    // A previous login with both values: whatever the tested payload does not supply must not
    // survive from it.
    show(R"({"fields": [{"name": "username", "value": "stale-user"},
                        {"name": "password", "value": "stale-secret"}]})"_json,
         "Previous");
    // The outer braces build an object with the single key "fields". The payload has no "URLs",
    // which must not disturb the two fields.
    show({{"fields", nlohmann::json::parse(tested.fields)}});
    EXPECT_EQ(username(), QString::fromUtf8(tested.username.value_or("")));
    EXPECT_EQ(password(), QString::fromUtf8(tested.password.value_or("")));
}

// The rules the cases pin down: names and designations match letter by letter, the last of several
// matches wins, and an exact name beats a designation wherever it stands. In the case for that
// last rule the designated username comes before the exact one and the designated password after
// it, so neither order can decide.
INSTANTIATE_TEST_SUITE_P(
    Payloads, WebFormFieldRules,
    testing::Values(
        FieldsCase{
            "ExactNames",
            R"([{"name": "username", "value": "ann"}, {"name": "password", "value": "pw1"}])",
            "ann", "pw1"},
        FieldsCase{"TheLastDuplicateWins",
                   R"([{"name": "password", "value": "first"}, {"name": "username", "value": "u1"},
                       {"name": "password", "value": "second"}, {"name": "username", "value": "u2"}])",
                   "u2", "second"},
        FieldsCase{"NamesMatchExactly",
                   R"([{"name": "Username", "value": "a"}, {"name": "PASSWORD", "value": "b"},
                       {"name": "user name", "value": "c"}, {"name": "password ", "value": "d"},
                       {"name": "login_email", "value": "e"}])",
                   std::nullopt, std::nullopt},
        FieldsCase{"DesignationWhenNoExactName",
                   R"([{"name": "Email", "value": "ann@example.org", "designation": "username"},
                       {"name": "signIn", "value": "Sign in"},
                       {"name": "Passwd", "value": "pw2", "designation": "password"}])",
                   "ann@example.org", "pw2"},
        FieldsCase{"TheLastDesignatedWins",
                   R"([{"name": "a", "value": "one", "designation": "username"},
                       {"name": "b", "value": "two", "designation": "username"}])",
                   "two", std::nullopt},
        FieldsCase{"AnExactNameBeatsADesignationInAnyOrder",
                   R"([{"name": "email", "value": "designated", "designation": "username"},
                       {"name": "username", "value": "exact"},
                       {"name": "password", "value": "exact-pw"},
                       {"name": "pass", "value": "designated-pw", "designation": "password"}])",
                   "exact", "exact-pw"},
        FieldsCase{"DesignationsMatchExactly",
                   R"([{"name": "a", "value": "x", "designation": "Username"},
                       {"name": "b", "value": "y", "designation": "pass"}])",
                   std::nullopt, std::nullopt},
        FieldsCase{"EmptyValuesCount",
                   R"([{"name": "username", "value": ""}, {"name": "password", "value": ""}])", "",
                   ""},
        FieldsCase{"UnicodeText",
                   R"([{"name": "username", "value": "Zoë Ångström"},
                       {"name": "password", "value": "пароль🔑"}])",
                   "Zoë Ångström", "пароль🔑"},
        FieldsCase{"ElementsOfOtherTypesAreSkipped",
                   R"([7, "username", null, {"name": "username"}, {"value": "v"},
                       {"name": "username", "value": 42}, {"name": ["password"], "value": "x"},
                       {"name": "password", "value": "kept"},
                       {"name": "u", "value": "d", "designation": 1}])",
                   std::nullopt, "kept"}),
    [](const testing::TestParamInfo<FieldsCase>& tested) {
        // GoogleTest calls this to name each case; without it the cases would be numbered.
        return std::string(tested.param.name);
    });

TEST_F(WebFormPane, FieldsThatAreNoArrayFillNothing) {
    // An object, a string, null and a number. The object even has a "username" key, which must not
    // be taken for a field.
    for (const char* fields : {R"({"username": "ann"})", R"("username")", "null", "12"}) {
        SCOPED_TRACE(fields);
        // Shown again in every round, since the round before has emptied the field and an empty
        // result would then prove nothing.
        show(R"({"fields": [{"name": "username", "value": "stale"}]})"_json);
        show({{"fields", nlohmann::json::parse(fields)}, {"URLs", nlohmann::json::array()}});
        EXPECT_TRUE(username().isEmpty());
        EXPECT_TRUE(password().isEmpty());
    }
    // The key may also be missing altogether.
    show(R"({"URLs": []})"_json);
    EXPECT_TRUE(username().isEmpty());
}

TEST_F(WebFormPane, TheFieldsAreReadOnlyAndThePasswordMasked) {
    show(R"({"fields": [{"name": "password", "value": "hidden"}]})"_json);
    EXPECT_TRUE(pane->usernameField()->isReadOnly());
    EXPECT_TRUE(pane->passwordField()->isReadOnly());
    EXPECT_EQ(pane->passwordField()->echoMode(), QLineEdit::Password);
    // A letter of the secret is looked for in what is drawn: "hidden" contains an h, the mask must
    // not.
    EXPECT_EQ(pane->passwordField()->displayText().count(u'h'), 0);
}

TEST_F(WebFormPane, AUsernameTooLongForItsFieldShowsFromItsStart) {
    show(R"({"fields": [{"name": "username",
                        "value": "sam.rivera@northwind-mail.example.com"}]})"_json);
    // A field shows the part around its cursor: a username starts at its beginning.
    ASSERT_EQ(username(), QStringLiteral("sam.rivera@northwind-mail.example.com"));
    // QLineEdit::setText leaves the cursor at the end, which would scroll a long address to its
    // last part; the pane has to move it back to 0.
    EXPECT_EQ(pane->usernameField()->cursorPosition(), 0);
}

// The text a rich-text label shows, and the link targets it holds.
struct Rendered {
    QString text;
    QStringList links;
};

// Reads the label's text as the label itself would: markup is interpreted only if the format says
// rich text. A plain label with "<a href=...>" in it therefore yields those characters and no
// link.
Rendered render(const QLabel* label) {
    QTextDocument document;
    if (label->textFormat() == Qt::RichText) {
        document.setHtml(label->text());
    } else {
        document.setPlainText(label->text());
    }
    // Takes the break opportunities out again, so that the text can be compared with the stored
    // address.
    Rendered rendered{WrapAnywhere::plain(document.toPlainText()), {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters in one format, so an address that is one link adds one
        // entry, and text outside links has an empty target and adds none.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString href = fragment.fragment().charFormat().anchorHref();
            if (!href.isEmpty()) {
                rendered.links.append(href);
            }
        }
    }
    return rendered;
}

TEST_F(WebFormPane, WebAddressesShowAsLinksToThemselves) {
    // Without the catcher the test would start a browser. It has to live until the last signal is
    // emitted, as its destructor gives the schemes back to the desktop.
    UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https")});
    // Chosen for what markup could spoil: ampersands, a second address inside the query, and tags
    // and both kinds of quotes. An unescaped <b> would vanish from the rendered text. The last one
    // shows that the scheme's case does not matter and that the text keeps its capitals.
    for (const char* address :
         {"https://example.com/login", "http://www.tuaw.com",
          "https://accounts.example.com/a?service=mail&passive=true&continue=http://x/",
          R"(https://example.com/search?q=<b>&x="y"&z='w')", "HTTPS://Example.COM/Path"}) {
        SCOPED_TRACE(address);
        catcher.opened.clear();
        // The braces build an array of two objects. Only the first address belongs in this field,
        // so the second must appear neither in its text nor among its links.
        show({{"URLs", {{{"url", address}}, {{"url", "https://second.example"}}}}});
        const Rendered rendered = render(pane->websiteField());
        EXPECT_EQ(pane->websiteField()->textFormat(), Qt::RichText);
        EXPECT_EQ(rendered.text, QString::fromUtf8(address)) << "the text is the address itself";
        EXPECT_EQ(rendered.links, QStringList{QString::fromUtf8(address)});
        // If the label opened links itself, the pane would have no say in which addresses are
        // opened.
        EXPECT_FALSE(pane->websiteField()->openExternalLinks());

        // Stands for a click on the link; the label emits the same signal then.
        emit pane->websiteField()->linkActivated(rendered.links.value(0));
        ASSERT_EQ(catcher.opened.size(), 1);
        // Both sides pass through QUrl, which lowercases scheme and host, so the address in
        // capitals compares equal.
        EXPECT_EQ(catcher.opened.front(), QUrl(QString::fromUtf8(address)));
    }
}

TEST_F(WebFormPane, OtherAddressesShowAsPlainTextAndOpenNothing) {
    // Lists the scheme of every address below, so that an attempt to open one is recorded here and
    // does not reach the desktop.
    UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                        QStringLiteral("javascript"), QStringLiteral("ftp"),
                        QStringLiteral("mailto")});
    // Besides the other schemes there are markup, an empty string, and an https address without a
    // host, which is not enough for a link.
    for (const char* address :
         {"javascript:alert(1)", "file:///etc/passwd", "ftp://files.example.com/", "mailto:a@b.c",
          "<a href=\"https://evil.example\">bank</a>", "", "https://"}) {
        SCOPED_TRACE(address);
        show({{"URLs", {{{"url", address}}}}});
        EXPECT_EQ(pane->websiteField()->textFormat(), Qt::PlainText);
        EXPECT_EQ(website(), QString::fromUtf8(address));
        // A plain label would not emit this by itself. The signal and the direct call below try
        // both ways to open the address, and the pane has to refuse in each.
        emit pane->websiteField()->linkActivated(QString::fromUtf8(address));
        pane->openWebsite();
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// A website stored without a scheme links to https when it is a plain host name (with an
// optional path); any other text without a scheme, and every other scheme, stays plain text.
TEST_F(WebFormPane, SchemeLessHostNamesLinkToHttps) {
    UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                        QStringLiteral("javascript")});
    struct Case {
        const char* stored;
        const char* opened; // nullptr: plain text
    };
    // The refused texts include a name without a dot, a numeric address, a label that starts with
    // a hyphen, a port, and a user part before the host. An address that already has its scheme is
    // linked unchanged.
    for (const Case& tested : {
             Case{"facebook.com", "https://facebook.com"},
             Case{"example.com/login", "https://example.com/login"},
             Case{"www.example.co.uk/a/b?c=d", "https://www.example.co.uk/a/b?c=d"},
             Case{"ftp://x", nullptr},
             Case{"javascript:alert(1)", nullptr},
             Case{"not a host", nullptr},
             Case{"localhost", nullptr},
             Case{"192.168.1.1", nullptr},
             Case{"-bad.example.com", nullptr},
             Case{"example.com:8080/x", nullptr},
             Case{"a@b.example.com", nullptr},
             Case{"https://ok", "https://ok"},
         }) {
        SCOPED_TRACE(tested.stored);
        catcher.opened.clear();
        show({{"URLs", {{{"url", tested.stored}}}}});
        const Rendered rendered = render(pane->websiteField());
        EXPECT_EQ(rendered.text, QString::fromUtf8(tested.stored)) << "shown as stored";
        // For plain text the list of links is empty; value(0) then gives a null string where
        // front() would be invalid. The signal is sent all the same, and nothing may open.
        emit pane->websiteField()->linkActivated(rendered.links.value(0));
        if (tested.opened == nullptr) {
            EXPECT_EQ(pane->websiteField()->textFormat(), Qt::PlainText);
            EXPECT_TRUE(pane->websiteUrl().isEmpty());
            EXPECT_TRUE(catcher.opened.isEmpty());
            continue;
        }
        EXPECT_EQ(pane->websiteField()->textFormat(), Qt::RichText);
        EXPECT_EQ(rendered.links, QStringList{QString::fromUtf8(tested.opened)});
        EXPECT_EQ(pane->websiteUrl(), QUrl(QString::fromUtf8(tested.opened)));
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromUtf8(tested.opened))});
    }
}

TEST_F(WebFormPane, TheMaskDoesNotTellThePasswordsLength) {
    // Null until the first round, whose dots become the measure for the other two. The secrets
    // have 1, 7 and 38 characters, so a mask that followed the length would differ.
    QString shown;
    for (const char* secret : {"a", "hunter2", "a much longer passphrase of many words"}) {
        SCOPED_TRACE(secret);
        show({{"fields", {{{"name", "password"}, {"value", secret}}}}});
        EXPECT_EQ(password(), QString::fromUtf8(secret)) << "the pane keeps the real value";
        // The real value must not even be stored in the field, where its text could be read
        // despite the masking.
        EXPECT_FALSE(pane->passwordField()->text().contains(QString::fromUtf8(secret)));
        if (shown.isNull()) {
            shown = pane->passwordField()->displayText();
        }
        EXPECT_EQ(pane->passwordField()->displayText(), shown) << "the same dots for every length";
        pane->passwordCopyAction(nullptr);
        EXPECT_EQ(clipboardText(), QString::fromUtf8(secret)) << "the copy is the real value";
    }
    // Equal masks would also result if nothing were shown at all.
    EXPECT_FALSE(shown.isEmpty());
}

TEST_F(WebFormPane, WebsiteFallbacks) {
    const QString linked = QStringLiteral("https://previous.example");
    struct Case {
        const char* payload;
        QString shown;
    };
    // Two outcomes are told apart. If "URLs" is missing or is no array, the placeholder text
    // appears; if it is an array whose first entry has no usable address, the field is empty. In
    // the last case the first url is a number, and the valid second one does not step in for it.
    for (const Case& tested : {
             Case{R"({"fields": []})", QStringLiteral("no specified")},
             Case{R"({"URLs": {"url": "https://x.example"}})", QStringLiteral("no specified")},
             Case{R"({"URLs": "https://x.example"})", QStringLiteral("no specified")},
             Case{R"({"URLs": []})", QString()},
             Case{R"({"URLs": [{"label": "no url"}]})", QString()},
             Case{R"({"URLs": ["https://x.example"]})", QString()},
             Case{R"({"URLs": [{"url": 5}, {"url": "https://second.example"}]})", QString()},
         }) {
        SCOPED_TRACE(tested.payload);
        // Begins each case with a working link, so text format, text and URL all have to be reset
        // by the payload under test.
        show({{"URLs", {{{"url", linked.toStdString()}}}}});
        ASSERT_EQ(render(pane->websiteField()).text, linked);
        show(nlohmann::json::parse(tested.payload));
        EXPECT_EQ(pane->websiteField()->textFormat(), Qt::PlainText);
        EXPECT_EQ(website(), tested.shown);
        EXPECT_TRUE(pane->websiteUrl().isEmpty());
    }
}

TEST_F(WebFormPane, CopyPutsExactlyTheFieldTextWithTheHint) {
    show(R"({"fields": [{"name": "username", "value": " ann@example.org "},
                        {"name": "password", "value": "p<a>ss wörd"}]})"_json);
    // The old content has to be replaced; otherwise a copy that failed could go unnoticed.
    fillClipboard(QStringLiteral("something else"));
    pane->usernameCopyAction(nullptr);
    // The spaces at both ends belong to the value and must survive the copy.
    EXPECT_EQ(clipboardText(), QStringLiteral(" ann@example.org "));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));

    pane->passwordCopyAction(nullptr);
    EXPECT_EQ(clipboardText(), QStringLiteral("p<a>ss wörd")) << "the real password, unmasked";
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));

    // The copy reads the field as it is now, not the payload.
    pane->usernameField()->setText(QStringLiteral("typed"));
    button("usernameCopyButton")->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("typed"));
}

TEST_F(WebFormPane, FurtherFormFieldsAndThePasswordHistoryFollowTheWebsites) {
    show(R"({"fields": [{"designation": "username", "name": "0.1", "type": "T", "value": "ann"},
                        {"designation": "password", "name": "0.2", "type": "P", "value": "pw"},
                        {"name": "0.3", "type": "P", "value": "second"},
                        {"name": "Secret Word", "value": "word"},
                        {"name": "go", "type": "I", "value": "Sign in"}],
             "URLs": [{"url": "one.example"}, {"url": "https://two.example", "label": "Store"}],
             "passwordHistory": [{"value": "old", "time": 1344896187},
                                 {"value": "older", "time": 1000000000}]})"_json);
    // Rows are addressed by position from here on: 0 is the second website, 1 and 2 the further
    // fields, 3 and 4 the old passwords.
    ItemFieldRows* rows = pane->moreRows();
    QStringList captions;
    QStringList values;
    for (QLabel* value : rows->valueLabels()) {
        captions.append(value->accessibleName());
        values.append(value->text());
    }
    const QString mask = ItemFieldRows::concealedMask();
    // The captions of old passwords are their times. They are computed with the same function as
    // in the pane's rows, so the test does not depend on the time zone of the machine.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Store"), QStringLiteral("Password 2"),
                                     QStringLiteral("Secret Word"),
                                     QString::fromStdString(localDateTime(1344896187)),
                                     QString::fromStdString(localDateTime(1000000000))}));
    // Starts at row 1, leaving out the website's text. A field of type P is masked, while "Secret
    // Word" has no type and is shown openly in spite of its name.
    EXPECT_EQ(values.mid(1), (QStringList{mask, QStringLiteral("word"), mask, mask}))
        << "concealed form fields and old passwords are masked";
    EXPECT_NE(rows->revealButton(1), nullptr);
    EXPECT_NE(rows->revealButton(3), nullptr);
    // The row shows a mask, so the copy has to come from the value kept behind it.
    rows->copyButton(3)->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("old")) << "newest first";

    // The login's own website has a Copy button too, which copies it as stored.
    button("websiteCopyButton")->click();
    // The link would lead to https, but the copy must not gain a scheme that was not stored.
    EXPECT_EQ(clipboardText(), QStringLiteral("one.example"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
}

TEST_F(WebFormPane, CopyingAnEmptyFieldEmptiesTheClipboardAndStillConfirms) {
    show(R"({"fields": [{"name": "password", "value": "pw"}]})"_json);
    fillClipboard(QStringLiteral("previous clipboard"));
    button("usernameCopyButton")->click();
    // The old clipboard content must not stay: the user would take it for the copied username.
    EXPECT_EQ(clipboardText(), QString());
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    ASSERT_NE(pane->hud(), nullptr);
    EXPECT_FALSE(pane->hud()->isHidden());
}

TEST_F(WebFormPane, TheOverlayIsMadeOnceShownAgainAndHidesByItself) {
    show(R"({"fields": [{"name": "password", "value": "pw"}]})"_json);
    // The overlay is created by the first copy, so code that asks for it has to expect null until
    // then.
    EXPECT_EQ(pane->hud(), nullptr) << "no overlay before the first copy";

    button("passwordCopyButton")->click();
    ProgressHud* hud = pane->hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->parentWidget(), pane->view());
    EXPECT_EQ(hud->mode(), ProgressHud::Mode::Text);
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard"));
    EXPECT_FALSE(hud->isHidden());

    button("usernameCopyButton")->click();
    EXPECT_EQ(pane->hud(), hud);
    // Each copy schedules its own hide; the second neither cancels nor restarts the first.
    EXPECT_EQ(pendingHides(), 2);
    // The first timer hides the overlay although a later copy has shown it again.
    EXPECT_TRUE(waitUntil([hud] { return hud->isHidden(); })) << "hidden about a second later";
    // The second hide is still pending when the first has acted. It has to run out before the next
    // copy, or it would cut that showing short.
    EXPECT_TRUE(waitUntil([this] { return pendingHides() == 0; }));
    // Searches the whole view, so a second overlay would be found even if the pane's pointer had
    // not changed.
    EXPECT_EQ(pane->view()->findChildren<ProgressHud*>().size(), 1);

    button("passwordCopyButton")->click();
    EXPECT_EQ(pane->hud(), hud) << "shown again, not made again";
    EXPECT_FALSE(hud->isHidden());
    EXPECT_EQ(pane->view()->findChildren<ProgressHud*>().size(), 1);
    EXPECT_TRUE(waitUntil([hud] { return hud->isHidden(); }));
}

// Uses no fixture, because the test itself destroys the scene halfway through.
TEST(WebFormPaneLifetime, ClosingThePaneCancelsThePendingHide) {
    LoadedDetail scene = loadDetailScene();
    ASSERT_NE(scene.webForm, nullptr);
    scene.detail->showItem(FakeItem::login("L", R"({"URLs": []})"_json));
    scene.webForm->passwordCopyAction(nullptr);
    scene.webForm->passwordCopyAction(nullptr);
    // Guarded pointers turn null when their object is deleted, so they can still be asked after
    // the pane is gone, where a plain pointer would dangle.
    QPointer<ProgressHud> hud = scene.webForm->hud();
    ASSERT_TRUE(hud);
    QList<QPointer<QTimer>> timers;
    const auto* copied = scene.webForm->findChild<CopiedHud*>();
    ASSERT_NE(copied, nullptr);
    // Two copies leave two pending timers, and both have to be collected now, while the pane still
    // exists.
    for (QTimer* timer : copied->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        timers.append(timer);
    }
    ASSERT_EQ(timers.size(), 2);
    // Destroys the scene with the pane in it; from here on the plain pointers in it must not be
    // used.
    scene.owner.reset();
    EXPECT_FALSE(hud) << "the overlay went with the pane";
    for (const auto& timer : timers) {
        EXPECT_FALSE(timer) << "a pending hide outlived its pane";
    }
    // Past the hides' time: nothing may touch the destroyed pane (the sanitizer build checks).
    QTest::qWait(webforms_WebFormViewController::hudHideDelayMilliseconds + 300);
}

// For the tests that need keyboard focus, which a widget gets only in an active window.
class WebFormPaneInWindow : public WebFormPane {
protected:
    void SetUp() override {
        // Has to come first: it sets the pane pointer that the tests use.
        WebFormPane::SetUp();
        if (!scene.showActive()) {
            GTEST_SKIP() << "the platform did not activate the window";
        }
    }

    // Returns null unless exactly one controller is presented and it is the popover; an earlier
    // one must have been closed and deleted before.
    PopoverLabelViewController* reveal() {
        button("passwordRevealButton")->click();
        const auto presented = pane->presentedViewControllers();
        return presented.size() == 1 ? dynamic_cast<PopoverLabelViewController*>(presented[0])
                                     : nullptr;
    }

    void press(QWidget* focus, Qt::Key key) {
        // With this reason a QLineEdit keeps its selection, whereas focus by Tab would select
        // everything. Tests that set a selection before the key depend on that.
        focus->setFocus(Qt::OtherFocusReason);
        // The key goes to the widget that really has the focus, which shows that the shortcut
        // works from there.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
};

TEST_F(WebFormPaneInWindow, RevealShowsThePasswordFieldTextInThePopover) {
    // If the text were taken for markup, the tags would vanish and only "not bold & more" would
    // remain.
    show(R"({"fields": [{"name": "password", "value": "<b>not bold</b> & more"}]})"_json);
    PopoverLabelViewController* popover = reveal();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->stringValue(), QStringLiteral("<b>not bold</b> & more"));
    ASSERT_NE(popover->label(), nullptr);
    EXPECT_EQ(popover->label()->text(), QStringLiteral("<b>not bold</b> & more"));
    EXPECT_EQ(popover->label()->document()->toPlainText(), QStringLiteral("<b>not bold</b> & more"))
        << "shown as plain text, not as markup";
    // Watches the deletion; the plain pointer is no longer valid afterwards.
    QPointer<PopoverLabelViewController> closed = popover;
    pane->dismissController(popover);
    EXPECT_TRUE(waitUntil([&closed] { return closed.isNull(); })) << "gone once closed";

    // The new login has no password, so the popover must come up empty and not with the one shown
    // before.
    show(R"({"fields": [{"name": "username", "value": "no password"}]})"_json);
    popover = reveal();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->label()->text(), QString());
    pane->dismissController(popover);
}

TEST_F(WebFormPaneInWindow, ShortcutsCopyThroughTheSameActions) {
    show(R"({"fields": [{"name": "username", "value": "ann"},
                        {"name": "password", "value": "s3cret"}]})"_json);
    // A button has no text of its own to copy, so both keys are left to the pane's shortcuts.
    QAbstractButton* revealButton = button("passwordRevealButton");

    fillClipboard(QStringLiteral("x"));
    press(revealButton, Qt::Key_B);
    EXPECT_EQ(clipboardText(), QStringLiteral("ann"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    ASSERT_NE(pane->hud(), nullptr) << "the shortcut confirms like the button";

    // The clipboard holds the username from the step before, so finding the password shows that
    // this key acted.
    press(revealButton, Qt::Key_C);
    EXPECT_EQ(clipboardText(), QStringLiteral("s3cret"));

    // In a field without selected text, Ctrl+C still copies the password.
    fillClipboard(QStringLiteral("x"));
    pane->usernameField()->deselect();
    press(pane->usernameField(), Qt::Key_C);
    EXPECT_EQ(clipboardText(), QStringLiteral("s3cret"));

    // A masked field's selection is never copied as such: the password is.
    fillClipboard(QStringLiteral("x"));
    pane->passwordField()->setFocus();
    // Selects two characters of the mask. Copying the selection would put dots on the clipboard,
    // or a part of the password.
    pane->passwordField()->setSelection(0, 2);
    press(pane->passwordField(), Qt::Key_C);
    EXPECT_EQ(clipboardText(), QStringLiteral("s3cret"));
}

// The website link is the tab stop after the reveal button and shows its focus at once; Return
// and Space open it as a click does. A website shown as plain text is no tab stop.
TEST_F(WebFormPaneInWindow, OneTabReachesTheWebsiteLinkWhichReturnAndSpaceOpen) {
    UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https")});
    // The ampersand has to be escaped in the label's markup and come back unchanged in the
    // selection and in the opened URL.
    const QString address = QStringLiteral("https://example.com/login?a=1&b=2");
    show({{"URLs", {{{"url", address.toStdString()}}}}});
    QLabel* website = pane->websiteField();
    QAbstractButton* revealButton = button("passwordRevealButton");
    // The link is framed (drawn focused) exactly when the label's cursor selects it; the
    // selection holds the address's break opportunities, which its copy leaves out.
    const auto linkFramed = [&] {
        // Both conditions are needed: the label can have the focus without its link being
        // selected, and then nothing is drawn as focused.
        return QApplication::focusWidget() == website &&
               WrapAnywhere::plain(website->selectedText()) == address;
    };

    // Starts from a known place, so that a single Tab says something about the order.
    revealButton->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(revealButton, Qt::Key_Tab);
    EXPECT_TRUE(linkFramed()) << "one Tab from the reveal button";
    QTest::keyClick(website, Qt::Key_Return);
    QTest::keyClick(website, Qt::Key_Space);
    // Two entries: each key opens the address once, and the frame is still on the link for the
    // second key.
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(address), QUrl(address)}));

    // One Tab leaves it, one Shift+Tab comes back, framed again, and one more goes on back.
    QTest::keyClick(website, Qt::Key_Tab);
    // Which widget comes next is left open; it only has to be another one, from which a single
    // step leads back.
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, website);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(linkFramed()) << "one Shift+Tab back";
    QTest::keyClick(website, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), revealButton);

    // The caption's mnemonic frames it as well.
    QTest::keyClick(revealButton, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(linkFramed()) << "Alt+W";

    // The same label now holds no link, so it has to leave the tab order that it was in a moment
    // ago.
    show({{"URLs", {{{"url", "not a host"}}}}});
    revealButton->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(revealButton, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), website) << "plain text is skipped";
    // Still the two from before: moving the focus opens nothing.
    EXPECT_EQ(catcher.opened.size(), 2);
}

// A long address without a space wraps within the pane at every width the window allows (the
// item side of the smallest window, and the narrowest the splitter leaves it, up to a wide one):
// every button whole and within the width, no line of the link cut off, the pane scrolling
// vertically only (the login's own rows with the rest), and the link still opens on a click.
TEST_F(WebFormPaneInWindow, ALongUnbrokenWebsiteWrapsWithinThePane) {
    UrlCatcher catcher({QStringLiteral("https")});
    // 26 characters and 200 more make 226 without a space, too long for one line at the narrower
    // widths.
    const QString address = QStringLiteral("https://login.example.com/") + QString(200, u'p');
    show({{"fields",
           {{{"name", "username"}, {"value", "ann"}}, {{"name", "password"}, {"value", "pw"}}}},
          {"URLs", {{{"url", address.toStdString()}}}},
          {"notesPlain", "a note below the website"}});
    // The whole detail view and not just the pane, because the width is handed down from it.
    QWidget* view = scene.view();
    // The same metrics on every machine: a pixel size, not the desktop's point size.
    QFont pinned = QApplication::font();
    pinned.setPixelSize(13);
    view->setFont(pinned);
    QLabel* website = pane->websiteField();
    QScrollArea* scrolled = pane->moreFieldsView();
    for (const QSize size : {QSize(340, 360), QSize(420, 380), QSize(520, 440), QSize(960, 640)}) {
        SCOPED_TRACE(size.width());
        view->resize(size);
        // Lets the layouts take up the new size; measured earlier, the geometry would still be
        // that of the round before.
        QApplication::processEvents();
        const QWidget* viewport = scrolled->viewport();
        // A larger minimum would keep a window from getting this narrow, however well its contents
        // wrapped.
        EXPECT_LE(view->minimumSizeHint().width(), size.width()) << "nothing forces it wider";
        // A maximum of 0 means that there is nothing to scroll sideways to.
        EXPECT_EQ(scrolled->horizontalScrollBar()->maximum(), 0);
        for (const char* name : {"usernameCopyButton", "passwordCopyButton", "passwordRevealButton",
                                 "websiteCopyButton"}) {
            const QAbstractButton* shown = button(name);
            ASSERT_NE(shown, nullptr) << name;
            // Measured in the viewport's coordinates, since a button sits deeper in the layout:
            // one that starts at 270 and is 60 wide ends at 330 and fits a viewport of 340.
            const int left = shown->mapTo(viewport, QPoint(0, 0)).x();
            EXPECT_GE(left, 0) << name;
            EXPECT_LE(left + shown->width(), viewport->width()) << name;
            // A button squeezed below its size hint would be within the width but have its caption
            // cut.
            EXPECT_GE(shown->width(), shown->sizeHint().width()) << name;
        }
        EXPECT_LE(website->mapTo(viewport, QPoint(website->width(), 0)).x(), viewport->width());
        // heightForWidth gives the height the wrapped text needs at the present width; a smaller
        // label would lose its last lines.
        EXPECT_GE(website->height(), website->heightForWidth(website->width())) << "no line cut";
        // Its last line is reached by scrolling: inside the scrolled contents.
        EXPECT_LE(website->mapTo(scrolled->widget(), QPoint(0, website->height())).y(),
                  scrolled->widget()->height());
        const QRect copy = button("websiteCopyButton")->geometry();
        EXPECT_FALSE(website->geometry().intersects(copy)) << "the link stays beside its Copy";
        // The widest size makes no demand here, because how many lines the address takes there is
        // left open.
        if (size.width() < 960) {
            EXPECT_GE(website->height(), 2 * website->fontMetrics().lineSpacing()) << "wrapped";
        }
    }
    // A click on the first line's text opens the address.
    scrolled->verticalScrollBar()->setValue(0);
    // A few pixels in from the left edge and half a line down, which lies on the first line's
    // letters at the pinned font size.
    const QPoint onText =
        website->contentsRect().topLeft() + QPoint(4, website->fontMetrics().height() / 2);
    // A real mouse click, unlike the signal emitted by hand in other tests, so it also shows that
    // the wrapped text still acts as a link.
    QTest::mouseClick(website, Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(address)});
}

TEST_F(WebFormPaneInWindow, SelectedTextIsCopiedInsteadWithTheHint) {
    show(R"({"fields": [{"name": "username", "value": "ann.example"},
                        {"name": "password", "value": "s3cret"}],
             "URLs": [{"url": "plain website text"}]})"_json);
    fillClipboard(QStringLiteral("x"));
    pane->usernameField()->setFocus();
    // The first three characters of "ann.example". Selection, whole username and password all
    // differ, so "ann" on the clipboard can only be the selection.
    pane->usernameField()->setSelection(0, 3);
    press(pane->usernameField(), Qt::Key_C);
    EXPECT_EQ(clipboardText(), QStringLiteral("ann"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
}

// The login pane stays in the window while it is hidden, so its shortcuts have to be switched off
// or they would copy from an item that is not shown.
TEST_F(WebFormPaneInWindow, ShortcutsRestWhileAnotherKindOfItemIsShown) {
    show(R"({"fields": [{"name": "username", "value": "ann"},
                        {"name": "password", "value": "s3cret"}]})"_json);
    // The note is shown as text in the other pane, after a login whose two values the keys could
    // have copied.
    scene.showAsText(
        FakeItem::withPayload("securenotes.SecureNote", "Note", R"({"notesPlain": "text"})"_json));
    fillClipboard(QStringLiteral("untouched"));
    QWidget* text = scene.unsupported->rawJSONScrollView();
    // Nothing is selected yet, so neither key has anything to copy, and the marker text has to
    // stay.
    press(text, Qt::Key_C);
    press(text, Qt::Key_B);
    EXPECT_EQ(clipboardText(), QStringLiteral("untouched"));

    // The payload's text copies its selection, with the hint too.
    scene.unsupported->rawJSONScrollView()->selectAll();
    press(text, Qt::Key_C);
    // The payload is displayed as name = value lines and not as the JSON it was given in; the copy
    // is that displayed text, line breaks and indentation included.
    EXPECT_EQ(clipboardText(), QStringLiteral("{\n    notesPlain = text;\n}"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
}

} // namespace
} // namespace detailtests
