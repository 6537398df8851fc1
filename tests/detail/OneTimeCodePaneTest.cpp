// A field holding a one-time password's seed shows the current code under its masked row: the
// RFC 6238 vectors through the pane, the countdown, Copy that expires with the code, a sentence
// for a broken seed, and the QR window that closes on Escape and with the pane's contents.

#include "detail/ItemFieldRows.h"
#include "detail/ItemFieldsViewController.h"
#include "detail/OneTimeCodeView.h"
#include "detail/OneTimeQrWindow.h"
#include "detail/QrCodeImage.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/ClipboardProbe.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ProgressHud.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace detailtests {
namespace {

// RFC 6238's SHA-1 seed ("12345678901234567890") in Base32, eight digits.
const std::string rfcUri = "otpauth://totp/Example:alice?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                           "&digits=8&issuer=Example";

// The value is assigned after parsing, so that it is escaped as JSON where needed and no test has
// to quote its own URI.
nlohmann::json noteWith(const std::string& value) {
    nlohmann::json note = nlohmann::json::parse(R"({"sections": [{"title": "", "fields": [
        {"k": "concealed", "n": "TOTP_1F2E", "t": "one-time password"}]}]})");
    note["sections"][0]["fields"][0]["v"] = value;
    return note;
}

// Shows seeds in a loaded scene and sets up the pasteboard around each test, because copies here
// are cleared by time.
class OneTimeCodePane : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(scene.fields, nullptr);
        Pasteboard::install();
    }
    // Ends a copy that is still waiting to be cleared, so that it does not reach into the next
    // test.
    void TearDown() override { Pasteboard::clearCopies(); }

    // Returns null when the pane built no code view. Showing another item replaces the rows, so
    // callers take the new pointer after each call instead of keeping the old one.
    OneTimeCodeView* showNote(const std::string& value) {
        scene.detail->showItem(
            FakeItem::withPayload("securenotes.SecureNote", "Bank", noteWith(value)));
        return scene.fields->rows()->findChild<OneTimeCodeView*>();
    }

    LoadedDetail scene = loadDetailScene();
};

TEST_F(OneTimeCodePane, ShowsTheRfcCodesGroupedWithTheSeedMasked) {
    OneTimeCodeView* code = showNote(rfcUri);
    ASSERT_NE(code, nullptr);
    // Times in seconds since the epoch with the code expected then, eight digits shown as two
    // groups of four. The last time does not fit in 32 bits, hence the 64-bit type.
    const std::pair<std::int64_t, const char*> vectors[] = {
        {59, "9428 7082"},         {1111111109, "0708 1804"}, {1111111111, "1405 0471"},
        {1234567890, "8900 5924"}, {2000000000, "6927 9037"}, {20000000000, "6535 3130"},
    };
    for (const auto& [time, shown] : vectors) {
        // Replacing the clock also refreshes the code, so it can be read straight away without
        // waiting for a timer.
        code->setClock([time] { return time; });
        EXPECT_EQ(code->shownCode().toStdString(), shown) << time;
    }
    code->setClock([] { return std::int64_t{59}; });
    // The bar shows the seconds left in a 30 second step. At 59, 59 mod 30 is 29, which leaves 1;
    // at 60 a new step begins with the full 30.
    EXPECT_EQ(code->countdown()->maximum(), 30);
    EXPECT_EQ(code->countdown()->value(), 1);
    code->setClock([] { return std::int64_t{60}; });
    EXPECT_EQ(code->countdown()->value(), 30);
    // The seed's own row is masked like any concealed value, with Reveal.
    const QList<QLabel*> values = scene.fields->rows()->valueLabels();
    // One value only: the code below the row is not counted among the value labels.
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0]->text(), ItemFieldRows::concealedMask());
    EXPECT_NE(scene.fields->rows()->revealButton(0), nullptr);
    // Searches the labels of the whole pane for the start of the seed, since the code view is
    // built from it and must not show it either.
    for (const QLabel* label : scene.fields->view()->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(u"GEZDGNBV")) << label->text().toStdString();
    }
}

TEST_F(OneTimeCodePane, CopyHandsOverTheDigitsUntilTheCodeExpires) {
    OneTimeCodeView* code = showNote(rfcUri);
    ASSERT_NE(code, nullptr);
    // One second before the step ends: the copy is cleared then, not after the usual delay.
    code->setClock([] { return std::int64_t{59}; });
    fillClipboard(QStringLiteral("before"));
    code->copyButton()->click();
    // The gap between the two groups is for reading only and is not copied.
    EXPECT_EQ(clipboardText(), QStringLiteral("94287082"));
    EXPECT_EQ(clipboardHint(), QByteArray("secret"));
    ASSERT_NE(scene.fields->hud(), nullptr);
    EXPECT_EQ(scene.fields->hud()->detailsLabelText(), QStringLiteral("Cleared in 1 second"))
        << "the code's life, not the clipboard's usual delay";
    // The clearing runs in real time although the code's clock stands still. The five seconds
    // allowed are well below the usual 30 second delay, so passing means the code's remaining life
    // was used.
    EXPECT_TRUE(waitUntil([] { return clipboardText().isEmpty(); }, 5000));
    EXPECT_FALSE(Pasteboard::holdsCopy());
}

// Each URI fails for a different reason: too many digits, a counter instead of time, no secret.
// The sentence takes the place of the code, and Copy and the QR button are not created at all,
// since there is nothing to hand over.
TEST_F(OneTimeCodePane, ABrokenSeedShowsASentenceAndNoCode) {
    const std::pair<const char*, OneTimePassword::Problem> cases[] = {
        {"otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=12",
         OneTimePassword::Problem::UnsupportedDigits},
        {"otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV&counter=3",
         OneTimePassword::Problem::NotTimeBased},
        {"otpauth://totp/x?issuer=nothing", OneTimePassword::Problem::MissingSecret},
    };
    for (const auto& [value, problem] : cases) {
        // Names the URI in failure messages, because the checks below are the same for the three
        // cases.
        SCOPED_TRACE(value);
        OneTimeCodeView* code = showNote(value);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->codeLabel()->text(), OneTimeCodeView::problemText(problem));
        EXPECT_TRUE(code->shownCode().isEmpty());
        EXPECT_EQ(code->copyButton(), nullptr);
        EXPECT_EQ(code->qrButton(), nullptr);
    }
}

TEST_F(OneTimeCodePane, TheLoginPaneShowsItsCodeToo) {
    // The seed here is a bare Base32 secret, not a URI, so the defaults apply: six digits, shown
    // as three, a space and three, which makes 7 characters.
    const nlohmann::json login = nlohmann::json::parse(R"({
        "fields": [{"designation": "username", "name": "u", "type": "T", "value": "alice"}],
        "sections": [{"title": "", "fields": [{"k": "concealed", "n": "TOTP_9A",
            "t": "one-time password", "v": "JBFHX9CSUMMI2IFV"}]}]})");
    scene.detail->showItem(FakeItem::login("Shop", login));
    ASSERT_NE(scene.webForm, nullptr);
    auto* code = scene.webForm->view()->findChild<OneTimeCodeView*>();
    ASSERT_NE(code, nullptr);
    code->setClock([] { return std::int64_t{59}; });
    EXPECT_EQ(code->shownCode().size(), 7) << "six digits in two groups";
}

TEST_F(OneTimeCodePane, TheQrWindowClosesOnEscapeAndWithTheItem) {
    OneTimeCodeView* code = showNote(rfcUri);
    ASSERT_NE(code, nullptr);
    code->qrButton()->click();
    // A QPointer turns null when its object is destroyed, so the checks below prove that the
    // window is deleted and not merely hidden.
    QPointer<OneTimeQrWindow> window = code->qrWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->imageLabel(), nullptr);
    EXPECT_FALSE(window->imageLabel()->pixmap().isNull());
    QTest::keyClick(window, Qt::Key_Escape);
    // Waits because the deletion may need a turn of the event loop after the key press.
    EXPECT_TRUE(waitUntil([&window] { return window.isNull(); }));

    code->qrButton()->click();
    window = code->qrWindow();
    ASSERT_NE(window, nullptr);
    // Another item (as the lock empties the panes) takes the window with it.
    scene.detail->showItem(FakeItem::withPayload("securenotes.SecureNote", "Other",
                                                 {{"notesPlain", "nothing secret"}}));
    EXPECT_TRUE(waitUntil([&window] { return window.isNull(); }));

    // What the lock does to the detail before the browser goes: the window goes at once.
    code = showNote(rfcUri);
    ASSERT_NE(code, nullptr);
    code->qrButton()->click();
    window = code->qrWindow();
    ASSERT_NE(window, nullptr);
    scene.detail->clearItem();
    // Checked without waiting, unlike the two cases above: clearItem must have destroyed the
    // window by the time it returns, so that no seed stays on screen after locking.
    EXPECT_TRUE(window.isNull());
}

TEST(QrCodeImage, DrawsFinderPatternsInsideAQuietZone) {
    const QImage image = qrCodeImage(QByteArray::fromStdString(rfcUri), 1);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    // At a scale of 1 a module is one pixel, and the quiet zone takes four modules on either side,
    // hence the 8.
    const int modules = image.width() - 8;
    EXPECT_EQ((modules - 17) % 4, 0) << "a QR code is 17 + 4 * version modules wide";
    const auto dark = [&image](int x, int y) {
        return image.pixel(x, y) == qRgb(0, 0, 0);
    };
    // The top left pixels of the three finder patterns. Each is seven modules wide, so the right
    // and lower ones begin at 4 + modules - 7.
    for (const auto& [x, y] :
         {std::pair{4, 4}, std::pair{4 + modules - 7, 4}, std::pair{4, 4 + modules - 7}}) {
        EXPECT_TRUE(dark(x, y)) << x << "," << y;          // the finder's outer ring
        EXPECT_FALSE(dark(x + 1, y + 1)) << x << "," << y; // its white ring
        EXPECT_TRUE(dark(x + 3, y + 3)) << x << "," << y;  // its centre
    }
    // The pixel diagonally outside the first finder, the innermost corner of the margin.
    EXPECT_FALSE(dark(3, 3)) << "the quiet zone is white";
    // The largest QR code holds 2953 bytes, so 8000 cannot fit and the result is a null image.
    EXPECT_TRUE(qrCodeImage(QByteArray(8000, 'x'), 1).isNull()) << "too long for any version";
}

} // namespace
} // namespace detailtests
