// Repetition leaves nothing behind: a thousand failed unlocks, a thousand item loads and a hundred
// whole sessions, each through the real storyboard, leak nothing (LeakSanitizer, in the sanitizer
// build), and the heap does not grow with the number of rounds (measured where the byte count is
// exact, in the sanitizer build).

#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/HeapProbe.h"
#include "tests/reliability/SessionHome.h"
#include "toolkit/Alert.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>

namespace reliability {
namespace {

using json = nlohmann::json;

json loginsAndANote() {
    const json login = {
        {"fields",
         {{{"name", "username"}, {"value", "ann"}}, {{"name", "password"}, {"value", "s3cret"}}}},
        {"URLs", {{{"url", "https://example.com/"}}}}};
    return {{"seed", 8},
            {"items",
             {{{"title", "One"}, {"payload", login}},
              {{"title", "Two"}, {"payload", login}},
              {{"type", "securenotes.SecureNote"},
               {"title", "Note"},
               {"payload", {{"notesPlain", "text"}}}},
              {{"title", "Missing"}, {"noFile", true}}}}};
}

// The heap once pending deletions and timers ran (the login pane hides its overlay a second after
// a copy); empty where no exact count exists.
std::optional<std::ptrdiff_t> settledHeap() {
    QTest::qWait(1200);
    settle();
    const auto bytes = HeapProbe::exactBytesInUse();
    return bytes ? std::optional(static_cast<std::ptrdiff_t>(*bytes)) : std::nullopt;
}

// How much more the heap holds after `rounds` rounds of `round` than before them, after `warmUp`
// rounds that fill what fills once. Empty where the heap cannot be measured exactly.
template <typename Round>
std::optional<std::ptrdiff_t> growth(int warmUp, int rounds, const Round& round) {
    for (int i = 0; i < warmUp; ++i) {
        round(i);
    }
    const auto before = settledHeap();
    for (int i = 0; i < rounds; ++i) {
        round(warmUp + i);
    }
    const auto after = settledHeap();
    if (!before || !after) {
        return std::nullopt;
    }
    return *after - *before;
}

class NoLeak : public testing::Test {
protected:
    void SetUp() override {
        // Qt's pixmap cache keeps icon renderings up to its limit (10 MB), and sweeps the keys of
        // the evicted ones only every 30 seconds; every scene makes its icons anew. Bounded, but
        // here it would pass for growth: it is off for these tests.
        m_pixmapCacheLimit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
        m_home.writeVault(loginsAndANote());
        // An alert would wait for a click that never comes; none is expected.
        Alert::answerNextAlerts(1000);
    }
    void TearDown() override {
        EXPECT_EQ(Alert::takeAnsweredTexts(), QStringList{});
        Alert::answerNextAlerts(0);
        QPixmapCache::setCacheLimit(m_pixmapCacheLimit);
        EXPECT_TRUE(HeapProbe::noLeakFound());
    }
    const SessionHome& home() const { return m_home; }

private:
    SessionHome m_home;
    int m_pixmapCacheLimit = 0;
};

// Loops that make no new widget hold on to nothing: one byte kept per round would be a thousand.
// (The failed paddings fill OpenSSL's error queue, but only up to its fixed size, and that happens
// within the warm-up.)
constexpr std::ptrdiff_t kAllowedLoopGrowth = 512;

TEST_F(NoLeak, AThousandFailedUnlocks) {
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    const auto grown = growth(20, 1000, [&](int round) {
        ASSERT_FALSE(session.submitPassword(QStringLiteral("wrong %1").arg(round)));
    });
    if (grown) {
        EXPECT_LT(*grown, kAllowedLoopGrowth);
    }
    EXPECT_TRUE(session.submitPassword(QString::fromLatin1(SessionHome::password)));
}

TEST_F(NoLeak, AThousandItemLoads) {
    AppSession session;
    ASSERT_TRUE(session.confirmFoundVault());
    ASSERT_TRUE(session.submitPassword(QString::fromLatin1(SessionHome::password)));
    const auto items = session.itemsShown();
    ASSERT_EQ(items.size(), 4U);
    const auto grown = growth(20, 1000, [&](int round) {
        const auto& item = items[static_cast<std::size_t>(round) % items.size()];
        ASSERT_TRUE(session.selectItem(item));
        if (item->title() == "One" || item->title() == "Two") {
            ASSERT_EQ(session.shownText(), QStringLiteral("ann/s3cret"));
        }
    });
    if (grown) {
        EXPECT_LT(*grown, kAllowedLoopGrowth);
    }
}

// A whole session makes and paints windows, and Qt's font, glyph and style caches and the
// event dispatcher's tables take in some tens of kilobytes at moments of their own choosing,
// however many sessions run. A session that stayed behind in any part (a window, a controller,
// the vault with its 1 KB key) would hold kilobytes each time, a hundred times over.
constexpr std::ptrdiff_t kAllowedSessionsGrowth = 128 * 1024;

TEST_F(NoLeak, AHundredFullSceneCycles) {
    const auto grown = growth(10, 100, [&](int) {
        std::weak_ptr<Vault> vault;
        std::vector<std::weak_ptr<ListedItem>> items;
        std::vector<QPointer<QObject>> controllers;
        {
            // From the selection scene on: launch, select, unlock (wrong, then right), every
            // item, copy and reveal on the logins, close.
            home().forgetVault();
            AppSession session;
            ASSERT_TRUE(session.confirmFoundVault());
            ASSERT_FALSE(session.submitPassword(QStringLiteral("wrong")));
            ASSERT_TRUE(session.submitPassword(QString::fromLatin1(SessionHome::password)));
            for (const auto& item : session.itemsShown()) {
                items.push_back(item);
                ASSERT_TRUE(session.selectItem(item));
                if (session.webFormPane() != nullptr) {
                    controllers.emplace_back(session.webFormPane());
                    session.copyAndReveal();
                }
            }
            vault = std::dynamic_pointer_cast<Vault>(session.root().vault());
            controllers.emplace_back(&session.root());
            controllers.emplace_back(session.auth());
            controllers.emplace_back(session.browser());
            controllers.emplace_back(session.browser()->vaultItemDetailViewController());
        }
        // Nothing of the session outlives it.
        EXPECT_TRUE(vault.expired());
        for (const auto& item : items) {
            EXPECT_TRUE(item.expired()) << "an item outlives its session";
        }
        for (const auto& controller : controllers) {
            EXPECT_TRUE(controller.isNull()) << "a controller outlives its session";
        }
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    });
    if (grown) {
        EXPECT_LT(*grown, kAllowedSessionsGrowth);
    }
}

} // namespace
} // namespace reliability
