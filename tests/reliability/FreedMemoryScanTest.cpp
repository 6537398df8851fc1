// Freed memory holds no secret: once the vault is locked, nothing a session showed (a card shown
// but never revealed, three logins viewed, the card's Show as Text with everything selected, a
// note of many pages in its own text view, all of it selected) is
// left anywhere in the process's writable memory, in UTF-8 (the decrypted payloads, our own
// strings) or in UTF-16 (the widgets' texts).

#include "app/MainViewController.h"
#include "app/VaultViewController.h"
#include "detail/ItemFieldRows.h"
#include "detail/ItemFieldsViewController.h"
#include "detail/LongTextView.h"
#include "detail/UnsupportedViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "process/FreedMemoryWipe.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/MemoryScan.h"
#include "tests/reliability/SessionHome.h"
#include "vault/ListedItem.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <span>
#include <string_view>
#include <unistd.h>
#include <variant>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QString>
#include <QTest>

namespace reliability {
namespace {

// The field values, masked at compile time: this test never holds them in clear.
constexpr auto cardNumber = masked("4716 0593 2285 7461");
constexpr auto cardholder = masked("Quinlan Okonkwo-Blythe");
constexpr auto cvv = masked("cvv-Zq81-73xV");
constexpr auto pin = masked("pin-5529-7781-0043");
constexpr auto cardNote = masked("ring the bank at 0800 7713 2291");
constexpr auto username1 = masked("first.user@example.org");
constexpr auto password1 = masked("pw1-Hx83-Kd92-Lq0");
constexpr auto username2 = masked("second.user@example.org");
constexpr auto password2 = masked("pw2-Tb47-Wm15-Rz6");
constexpr auto username3 = masked("third.user@example.org");
constexpr auto password3 = masked("pw3-Yc90-Nf28-Pj4");
constexpr auto longNoteSecret = masked("long-note-Vb62-Qe19-Xs7");

// Enough lines around the long note's secret that the note gets a view of its own.
const std::string& longNoteFiller() {
    static const std::string filler = [] {
        std::string lines;
        while (lines.size() < 12'000) {
            lines += "an ordinary line of a long note\\n";
        }
        return lines;
    }();
    return filler;
}

using Piece = std::variant<std::string_view, std::span<const std::uint8_t>>;

// Writes the text pieces as they are and the masked ones unmasked, a byte at a time, so that no
// buffer of this process holds a value in clear.
bool writePieces(int file, std::initializer_list<Piece> pieces) {
    for (const Piece& piece : pieces) {
        if (const auto* text = std::get_if<std::string_view>(&piece)) {
            if (write(file, text->data(), text->size()) != static_cast<ssize_t>(text->size())) {
                return false;
            }
            continue;
        }
        for (const std::uint8_t byte : std::get<std::span<const std::uint8_t>>(piece)) {
            const auto clear = static_cast<char>(byte ^ MaskedSecret::mask);
            if (write(file, &clear, 1) != 1) {
                return false;
            }
        }
    }
    return true;
}

bool writeVault(const SessionHome& home) {
    const std::string description = (home.path() / "description.json").string();
    const int file = open(description.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return false;
    }
    const auto login = [](std::string_view title, std::span<const std::uint8_t> user,
                          std::span<const std::uint8_t> password) {
        return std::array<Piece, 7>{std::string_view(R"(, {"title": ")"),
                                    title,
                                    std::string_view(R"(", "payload": {"fields": [)"
                                                     R"({"name": "username", "value": ")"),
                                    user,
                                    std::string_view(R"("}, {"name": "password", "value": ")"),
                                    password,
                                    std::string_view(R"("}]}})")};
    };
    bool written = writePieces(file, {R"({"seed": 29, "iterations": 2, "password": ")",
                                      std::string_view(SessionHome::password), R"(", "items": [
        {"type": "wallet.financial.CreditCard", "title": "Card", "payload": {"ccnum": ")",
                                      cardNumber, R"(", "cvv": ")", cvv,
                                      R"(", "sections": [{"name": "", "title": "", "fields": [
            {"k": "string", "n": "cardholder", "t": "cardholder name", "v": ")",
                                      cardholder, R"("},
            {"k": "string", "n": "ccnum", "t": "number", "v": ")",
                                      cardNumber, R"("},
            {"k": "concealed", "n": "cvv", "t": "verification number", "v": ")",
                                      cvv, R"("},
            {"k": "concealed", "n": "pin", "t": "PIN", "v": ")",
                                      pin, R"("}]}], "notesPlain": ")", cardNote, R"("}})"});
    for (const auto& pieces :
         {login("Login one", username1, password1), login("Login two", username2, password2),
          login("Login three", username3, password3)}) {
        for (const Piece& piece : pieces) {
            written = written && writePieces(file, {piece});
        }
    }
    written = writePieces(file, {R"(, {"type": "securenotes.SecureNote", "title": "Long note", )"
                                 R"("payload": {"notesPlain": ")",
                                 std::string_view(longNoteFiller()), longNoteSecret,
                                 std::string_view(longNoteFiller()), R"("}})"}) &&
              written;
    written = writePieces(file, {"]}"}) && written;
    written = close(file) == 0 && written;
    const int status = QProcess::execute(
        QStringLiteral(MAKE_VAULT_PROGRAM),
        {QString::fromStdString(description), QString::fromStdString(home.vaultFolder().string())});
    unlink(description.c_str());
    return written && status == 0;
}

std::vector<MaskedSecret> fieldValues() {
    const std::pair<const char*, std::span<const std::uint8_t>> values[] = {
        {"card number", cardNumber},
        {"cardholder", cardholder},
        {"CVV", cvv},
        {"PIN", pin},
        {"card's note", cardNote},
        {"first username", username1},
        {"first password", password1},
        {"second username", username2},
        {"second password", password2},
        {"third username", username3},
        {"long note's line", longNoteSecret},
        {"third password", password3}};
    std::vector<MaskedSecret> secrets;
    for (const auto& [name, value] : values) {
        const MaskedSecret utf8(name, {value.begin(), value.end()});
        secrets.push_back(utf8.asciiToUtf16());
        secrets.push_back(utf8);
    }
    return secrets;
}

// Under AddressSanitizer with its check for uses after return (on by default from GCC 14 on),
// every instrumented function's locals live in a frame of a "fake stack", a mapping of the
// sanitizer's own that it keeps unchanged after the function returns, so that a late use can be
// caught; on a real stack later calls reuse the same bytes. What lies in this thread's
// fake stack is the sanitizer's, not a block our wiping could reach.
bool inSanitizerFakeStack(const MemoryFinding& finding) {
#if defined(__SANITIZE_ADDRESS__)
    const auto fakeStack = reinterpret_cast<std::uintptr_t>(__asan_get_current_fake_stack());
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    // The mapping as /proc/self/maps writes it: "BEGIN-END PERMISSIONS ...", in hexadecimal.
    return fakeStack != 0 &&
           std::sscanf(finding.mapping.c_str(), "%" SCNxPTR "-%" SCNxPTR, &begin, &end) == 2 &&
           fakeStack >= begin && fakeStack < end;
#else
    (void)finding;
    return false;
#endif
}

std::shared_ptr<ListedItem> itemTitled(const AppSession& session, std::string_view title) {
    for (const auto& item : session.itemsShown()) {
        if (item->title() == title) {
            return item;
        }
    }
    return nullptr;
}

TEST(FreedMemoryScan, NoFieldValueOfAShownItemOutlivesTheLock) {
    ASSERT_TRUE(FreedMemoryWipe::isActive());
    const SessionHome home;
    ASSERT_TRUE(writeVault(home));
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    ASSERT_TRUE(session.submitPassword(QString::fromLatin1(SessionHome::password)));
    const std::vector<MaskedSecret> secrets = fieldValues();

    // The card, shown and never revealed; then as text, everything selected.
    ASSERT_TRUE(session.selectItem(itemTitled(session, "Card")));
    VaultItemDetailViewController* detail = session.browser()->vaultItemDetailViewController();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->showAsTextButton(), nullptr);
    detail->showAsTextButton()->click();
    settle();
    QPlainTextEdit* text = nullptr;
    for (ViewController* child : detail->childViewControllers()) {
        if (auto* pane = dynamic_cast<UnsupportedViewController*>(child)) {
            text = pane->rawJSONScrollView();
        }
    }
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(text->textCursor().hasSelection());

    for (const char* title : {"Login one", "Login two", "Login three"}) {
        ASSERT_TRUE(session.selectItem(itemTitled(session, title)));
        ASSERT_FALSE(session.shownText().isEmpty()) << title << " was not decrypted";
    }
    ASSERT_TRUE(session.selectItem(itemTitled(session, "Long note")));
    ItemFieldsViewController* pane = nullptr;
    for (ViewController* child : detail->childViewControllers()) {
        pane = pane != nullptr ? pane : dynamic_cast<ItemFieldsViewController*>(child);
    }
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->rows()->longParagraphViews().size(), 1);
    LongTextView* note = pane->rows()->longParagraphViews().front();
    while (!note->isComplete()) {
        settle();
    }
    note->setFocus();
    QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(note->textCursor().hasSelection());

    // Before the lock the scan finds what is on screen: a scan that misses it proves nothing.
    const MemoryScanResult live = scanWritableMemory(secrets);
    EXPECT_FALSE(live.findings.empty()) << "the scan misses live values";
    EXPECT_TRUE(std::ranges::any_of(live.findings, [](const MemoryFinding& finding) {
        return finding.secret.starts_with("long note's line");
    })) << "the scan misses the long note on screen";

    session.root().lockVault();
    settle();
    QTest::qWait(200);
    settle();
    const MemoryScanResult scan = scanWritableMemory(secrets);
    EXPECT_GT(scan.bytesScanned, std::size_t{1} << 20) << "the scan read nothing";
    for (const MemoryFinding& finding : scan.findings) {
        if (inSanitizerFakeStack(finding)) {
            continue;
        }
        ADD_FAILURE() << "after the lock, the " << finding.secret << " is at 0x" << std::hex
                      << finding.address << " in " << finding.mapping;
    }
}

} // namespace
} // namespace reliability
