// What a dump of the running viewer would show: after the unlock, after showing and copying
// items and after the lock, the process's own writable memory (freed memory included) holds
// neither the master password nor, once locked, the vault key.

#include "tests/reliability/MemoryScan.h"

#include "agilekeychain/Vault.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/SessionHome.h"
#include "toolkit/MaskedLineEdit.h"
#include "toolkit/SecretText.h"

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <QLineEdit>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace reliability {
namespace {

// The master password, masked at compile time: this test never holds it in clear. Only the
// vault writer (another process) and the viewer's own code see it.
constexpr auto maskedPassword = masked("Scan-for-me:7Qx!Vorrel-master");

MaskedSecret passwordSecret() {
    return {"master password", {maskedPassword.begin(), maskedPassword.end()}};
}

// Its last 13 characters: found in a freed copy whose start the allocator reused.
MaskedSecret passwordTail() {
    return {"master password's tail", {maskedPassword.end() - 13, maskedPassword.end()}};
}

// Writes `bytes` unmasked to the file one at a time, so no buffer of this process holds them.
bool writeUnmasked(int file, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        const auto clear = static_cast<char>(byte ^ MaskedSecret::mask);
        if (write(file, &clear, 1) != 1) {
            return false;
        }
    }
    return true;
}

bool writeText(int file, std::string_view text) {
    return write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// The vault, written by the make-vault program from a description file.
bool writeVault(const SessionHome& home) {
    const std::string description = (home.path() / "description.json").string();
    const int file = open(description.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return false;
    }
    bool written = writeText(file, R"({"seed": 21, "iterations": 2, "password": ")") &&
                   writeUnmasked(file, maskedPassword) && writeText(file, R"(", "items": [
        {"title": "Login", "payload": {"fields": [{"name": "username", "value": "ann"},
                                                   {"name": "password", "value": "pw-of-login"}]}},
        {"type": "securenotes.SecureNote", "title": "Note", "payload": {"notesPlain": "n"}}]})");
    written = close(file) == 0 && written;
    const int status = QProcess::execute(
        QStringLiteral(MAKE_VAULT_PROGRAM),
        {QString::fromStdString(description), QString::fromStdString(home.vaultFolder().string())});
    unlink(description.c_str());
    return written && status == 0;
}

// Set once the unlock scene empties its field after a successful unlock and the password's
// UTF-8 bytes live only in storage that is wiped when freed. (The checks of the vault key after
// the lock run either way.)
constexpr bool passwordCopiesAreWiped = true;

void expectAbsent(const MemoryScanResult& scan, const char* when) {
    EXPECT_GT(scan.bytesScanned, std::size_t{1} << 20) << when << ": the scan read nothing";
    for (const MemoryFinding& finding : scan.findings) {
        ADD_FAILURE() << when << ": the " << finding.secret << " is at 0x" << std::hex
                      << finding.address << " in " << finding.mapping;
    }
}

TEST(MemoryScan, NeitherPasswordNorKeyStayInMemory) {
    const SessionHome home;
    ASSERT_TRUE(writeVault(home));
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    ASSERT_NE(session.auth(), nullptr);

    // Typed key by key, as a user would; the sequence typed is overwritten at once.
    {
        QString typed(static_cast<qsizetype>(maskedPassword.size()), Qt::Uninitialized);
        for (std::size_t i = 0; i < maskedPassword.size(); ++i) {
            typed[static_cast<qsizetype>(i)] = QChar(maskedPassword[i] ^ MaskedSecret::mask);
        }
        QLineEdit* field = session.auth()->passwordField();
        QTest::keyClicks(field, typed);
        SecretText::wipe(typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    ASSERT_NE(session.browser(), nullptr) << "the password did not unlock the vault";
    const auto vault = std::dynamic_pointer_cast<Vault>(session.root().vault());
    ASSERT_TRUE(vault && vault->encryptionKey());
    // A slice from the middle: a freed copy whose first bytes the allocator reused still counts.
    const auto& clearKey = *vault->encryptionKey();
    ASSERT_GE(clearKey.size(), 320U);
    const MaskedSecret key = MaskedSecret::fromClear(
        "vault key", std::span<const std::uint8_t>(clearKey).subspan(256, 64));
    // The live key is there to be found: a scan that misses it proves nothing.
    EXPECT_FALSE(scanWritableMemory({key}).findings.empty()) << "the scan misses the live key";

    const std::vector<MaskedSecret> password{passwordSecret(), passwordSecret().asciiToUtf16(),
                                             passwordTail(), passwordTail().asciiToUtf16()};
    const MemoryScanResult afterUnlock = scanWritableMemory(password);

    for (const auto& item : session.itemsShown()) {
        session.selectItem(item);
        session.copyAndReveal();
    }
    const MemoryScanResult afterItems = scanWritableMemory(password);

    session.root().lockVault();
    settle();
    expectAbsent(scanWritableMemory({key}), "after the lock");
    const MemoryScanResult passwordAfterLock = scanWritableMemory(password);

    if (!passwordCopiesAreWiped) {
        std::string found;
        for (const auto* scan : {&afterUnlock, &afterItems, &passwordAfterLock}) {
            for (const MemoryFinding& finding : scan->findings) {
                found += " [" + finding.secret + "]";
            }
        }
        GTEST_SKIP() << "the master password checks wait for the unlock field to be emptied "
                        "once the unlock succeeds and for the password's UTF-8 copy (made from "
                        "the field for the unlock) to be wiped when freed; found now:"
                     << found;
    }
    expectAbsent(afterUnlock, "after the unlock");
    expectAbsent(afterItems, "after showing the items");
    expectAbsent(passwordAfterLock, "after the lock");
}

// Painting the master password field copies nothing of what was typed: once the field is
// cleared, as the unlock scene clears it, no memory of the process holds the password, freed
// memory included. (Qt 6.8's own QLineEdit painting builds the clear text anew on every repaint
// and frees it unwiped.)
TEST(MemoryScan, APaintedPasswordFieldKeepsNoCopyOnceCleared) {
    MaskedLineEdit field;
    field.resize(400, field.sizeHint().height());
    {
        QString typed(static_cast<qsizetype>(maskedPassword.size()), Qt::Uninitialized);
        for (std::size_t i = 0; i < maskedPassword.size(); ++i) {
            typed[static_cast<qsizetype>(i)] = QChar(maskedPassword[i] ^ MaskedSecret::mask);
        }
        QTest::keyClicks(&field, typed);
        SecretText::wipe(typed);
    }
    for (int repaint = 0; repaint < 3; ++repaint) {
        field.setCursorPosition(repaint);
        ASSERT_FALSE(field.grab().isNull());
    }
    SecretText::clear(&field);
    MemoryScanResult scan =
        scanWritableMemory({passwordSecret().asciiToUtf16(), passwordTail().asciiToUtf16()});
    // The heap only, where what painting frees lies. The main thread's stack sometimes still
    // holds a piece of the password at places that the typing and the scan's own frames reuse
    // at random (seen on Qt 6.8 under AddressSanitizer); the session test scans it at its points.
    std::erase_if(scan.findings, [](const MemoryFinding& finding) {
        return finding.mapping.find("[stack]") != std::string::npos;
    });
    expectAbsent(scan, "after painting and clearing the field");
}

} // namespace
} // namespace reliability
