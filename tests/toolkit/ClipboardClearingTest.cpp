// The clipboard's copies expire: after the delay, at the lock (clearCopies) and at quit, each
// only while the clipboard still holds that copy; unhinted text of this process gets the hint.

#include "toolkit/Pasteboard.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

constexpr auto shortDelay = 60ms;

QString hint() {
    return QString::fromLatin1(Pasteboard::passwordManagerHintFormat);
}

// Data the clipboard got from elsewhere. On the offscreen platform every write is this
// process's own, so the stand-in carries the hint, which keeps it from being taken for one of
// the widgets' own unhinted copies.
QMimeData* otherProgramsData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(hint(), QByteArrayLiteral("secret"));
    return data;
}

class ClipboardClearing : public testing::Test {
protected:
    void SetUp() override {
        Pasteboard::install();
        Pasteboard::setClearDelay(shortDelay);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        Pasteboard::setClearDelay(Pasteboard::defaultClearDelay);
        QGuiApplication::clipboard()->clear();
    }

    static QString text() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(ClipboardClearing, ACopyIsClearedAfterTheDelay) {
    Pasteboard::writeString(QStringLiteral("s3cret"));
    EXPECT_TRUE(Pasteboard::holdsCopy());
    EXPECT_EQ(text(), QStringLiteral("s3cret"));
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
    EXPECT_FALSE(Pasteboard::holdsCopy());
}

TEST_F(ClipboardClearing, ALaterCopyStartsTheDelayAgain) {
    Pasteboard::setClearDelay(300ms);
    Pasteboard::writeString(QStringLiteral("first"));
    QTest::qWait(200);
    Pasteboard::writeString(QStringLiteral("second"));
    QTest::qWait(200);
    EXPECT_EQ(text(), QStringLiteral("second")) << "cleared by the first copy's delay";
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
}

TEST_F(ClipboardClearing, WhatReplacedTheCopyIsLeftAlone) {
    Pasteboard::writeString(QStringLiteral("s3cret"));
    QGuiApplication::clipboard()->setMimeData(otherProgramsData(QStringLiteral("theirs")));
    EXPECT_FALSE(Pasteboard::holdsCopy());
    QTest::qWait(static_cast<int>(shortDelay.count()) * 4);
    EXPECT_EQ(text(), QStringLiteral("theirs"));
    Pasteboard::clearCopies();
    EXPECT_EQ(text(), QStringLiteral("theirs")) << "the lock clears only our copy";
}

TEST_F(ClipboardClearing, NeverMeansUntilReplacedOrLocked) {
    Pasteboard::setClearDelay(std::nullopt);
    EXPECT_EQ(Pasteboard::clearDelay(), std::nullopt);
    Pasteboard::writeString(QStringLiteral("s3cret"));
    QTest::qWait(static_cast<int>(shortDelay.count()) * 4);
    EXPECT_EQ(text(), QStringLiteral("s3cret"));
    Pasteboard::clearCopies();
    EXPECT_TRUE(text().isEmpty());
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(left == nullptr || left->formats().isEmpty());
}

TEST_F(ClipboardClearing, ChangingTheDelayAppliesToThePendingCopy) {
    Pasteboard::setClearDelay(std::nullopt);
    Pasteboard::writeString(QStringLiteral("s3cret"));
    Pasteboard::setClearDelay(shortDelay);
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
}

TEST_F(ClipboardClearing, AShortLifetimeComesBeforeTheDelay) {
    Pasteboard::setClearDelay(std::chrono::milliseconds(Pasteboard::defaultClearDelay));
    Pasteboard::writeString(QStringLiteral("123456"), shortDelay);
    EXPECT_TRUE(Pasteboard::holdsCopy());
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));

    // A wrapped label's selection, with the break opportunities of a long run: copied without.
    QGuiApplication::clipboard()->setText(QStringLiteral("https://exa\u200Bmple\u200B.com"));
    EXPECT_EQ(text(), QStringLiteral("https://example.com"));
}

TEST_F(ClipboardClearing, ALongLifetimeKeepsTheDelay) {
    Pasteboard::writeString(QStringLiteral("123456"), 1h);
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
}

TEST_F(ClipboardClearing, ALifetimeHoldsWithoutADelay) {
    Pasteboard::setClearDelay(std::nullopt);
    Pasteboard::writeString(QStringLiteral("123456"), shortDelay);
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
    // The next ordinary copy is kept again until replaced.
    Pasteboard::writeString(QStringLiteral("s3cret"));
    QTest::qWait(static_cast<int>(shortDelay.count()) * 4);
    EXPECT_EQ(text(), QStringLiteral("s3cret"));
}

TEST_F(ClipboardClearing, UnhintedTextOfThisProcessGetsTheHintAndExpires) {
    // What a line edit's own copy does: plain text, no hint.
    QGuiApplication::clipboard()->setText(QStringLiteral("selected"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("selected"));
    EXPECT_EQ(data->data(hint()), QByteArrayLiteral("secret"));
    EXPECT_TRUE(Pasteboard::holdsCopy());
    EXPECT_TRUE(QTest::qWaitFor([] { return text().isEmpty(); }, 2000));
}

TEST_F(ClipboardClearing, OurCopyIsClearedWhenTheApplicationQuits) {
    Pasteboard::setClearDelay(std::nullopt);
    Pasteboard::writeString(QStringLiteral("s3cret"));
    // The event loop ends as it does when the window closes; aboutToQuit runs first.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_FALSE(Pasteboard::holdsCopy());
}

TEST_F(ClipboardClearing, AQuitLeavesWhatReplacedTheCopy) {
    Pasteboard::writeString(QStringLiteral("s3cret"));
    QGuiApplication::clipboard()->setMimeData(otherProgramsData(QStringLiteral("theirs")));
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(text(), QStringLiteral("theirs"));
}

} // namespace
