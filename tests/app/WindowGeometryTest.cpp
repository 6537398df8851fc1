// The window's geometry and the browser's splitter between runs: saved per screen configuration
// in the settings file, restored within the available screen.
#include "tests/app/AppEnvironment.h"
#include "toolkit/Defaults.h"
#include "toolkit/WindowGeometryKeeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

using apptest::AppEnvironment;

// Traced by hand: in the second case the right edge would be 900 + 800 = 1700, past 1280, so x
// becomes 1280 - 800 = 480. In the third, x rises from -2000 to 0, and y drops to 300, because the
// screen ends at 30 + 770 = 800.
TEST(WindowGeometry, ClampsToTheAvailableScreen) {
    // The area starts at y = 30, so a clamp that took the origin to be (0, 0) would fail the last
    // case.
    const QRect screen(0, 30, 1280, 770);
    struct Case {
        QRect remembered;
        QRect restored;
    };
    for (const Case& tested : {
             Case{{100, 100, 800, 500}, {100, 100, 800, 500}}, // fits: as it was
             Case{{900, 100, 800, 500}, {480, 100, 800, 500}}, // off the right: moved back
             Case{{-2000, 900, 800, 500}, {0, 300, 800, 500}}, // another screen's place
             Case{{50, 50, 1600, 1000}, {0, 30, 1280, 770}},   // larger than the screen
         }) {
        EXPECT_EQ(WindowGeometryKeeper::clampedToScreen(tested.remembered, screen), tested.restored)
            << tested.remembered.x() << "," << tested.remembered.y();
    }
}

TEST(WindowGeometry, EachScreenConfigurationHasItsOwnKeys) {
    const QString now = WindowGeometryKeeper::screenConfiguration(QGuiApplication::screens());
    EXPECT_FALSE(now.isEmpty());
    EXPECT_EQ(WindowGeometryKeeper::screenConfiguration({}), QStringLiteral("none"));
    EXPECT_NE(now, QStringLiteral("none"));
    // A name that a settings key holds as it is: no separators of groups or lists.
    for (const QChar character : now) {
        EXPECT_TRUE(character.isLetterOrNumber() || character == u'_') << now.toStdString();
    }
    // windowKey() and splitterKey() take no screens as arguments, so both have to work out the
    // present configuration themselves.
    EXPECT_EQ(WindowGeometryKeeper::windowKey(),
              QStringLiteral("geometry/") + now + QStringLiteral("/window"));
    EXPECT_EQ(WindowGeometryKeeper::splitterKey(QStringLiteral("splitter")),
              QStringLiteral("geometry/") + now + QStringLiteral("/splitter"));
}

TEST(WindowGeometry, ASizeAndSplitterComeBackOnTheNextStart) {
    // Declared first, so it is destroyed after every widget and Defaults below.
    AppEnvironment environment;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect wanted(available.topLeft() + QPoint(20, 10), QSize(700, 450));
    {
        QWidget window;
        window.setMinimumSize(320, 200);
        // Installed before the geometry is set and the window shown, so the keeper is in place for
        // those changes.
        WindowGeometryKeeper::install(&window);
        window.setGeometry(wanted);
        window.show();
        QApplication::processEvents();
        window.close();
    }
    {
        QWidget window;
        WindowGeometryKeeper::install(&window);
        // Just the size is compared; a window system that places windows itself cannot fail the
        // test.
        EXPECT_EQ(window.size(), wanted.size());
    }
    // A remembered size larger than the screen comes back no larger than it.
    {
        Defaults defaults;
        // Written in a scope of its own, so this Defaults is gone before the next window reads the
        // key.
        defaults.setString(WindowGeometryKeeper::windowKey().toStdString(), "0,0,90000,90000");
    }
    {
        QWidget window;
        WindowGeometryKeeper::install(&window);
        EXPECT_LE(window.width(), available.width());
        EXPECT_LE(window.height(), available.height());
    }
    // A damaged value is ignored.
    {
        Defaults defaults;
        defaults.setString(WindowGeometryKeeper::windowKey().toStdString(), "big");
    }
    {
        QWidget window;
        // An unusual size set before install() shows that the damaged value leaves the window as
        // it was.
        window.resize(333, 222);
        WindowGeometryKeeper::install(&window);
        EXPECT_EQ(window.size(), QSize(333, 222));
    }

    QSplitter first;
    first.addWidget(new QLabel(QStringLiteral("left")));
    first.addWidget(new QLabel(QStringLiteral("right")));
    first.resize(600, 100);
    first.show();
    QApplication::processEvents();
    WindowGeometryKeeper::keepSplitter(&first, QStringLiteral("splitter"));
    first.setSizes({150, 444});
    // setSizes() does not emit splitterMoved, so the drag is imitated by hand. Index 1 is the
    // handle between the two labels.
    emit first.splitterMoved(150, 1);
    // Read back instead of assumed: 150 + 444 leaves 6 of the 600 pixels for the handle, and a
    // style with another handle width shifts the sizes.
    const QList<int> moved = first.sizes();

    QSplitter second;
    second.addWidget(new QLabel(QStringLiteral("left")));
    second.addWidget(new QLabel(QStringLiteral("right")));
    // The same width as the first splitter, or the sizes could not be equal.
    second.resize(600, 100);
    WindowGeometryKeeper::keepSplitter(&second, QStringLiteral("splitter"));
    second.show();
    QApplication::processEvents();
    EXPECT_EQ(second.sizes(), moved);
}
