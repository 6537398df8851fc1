// The preferences: read with fallbacks from the settings file, shown and saved by their dialog
// (Ctrl+,), and taken into use at once by the root controller.

#include "app/Preferences.h"

#include "app/MainViewController.h"
#include "app/PreferencesViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "toolkit/Defaults.h"
#include "toolkit/InactivityTimer.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/Storyboard.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QSpinBox>

namespace apptest {
namespace {

using namespace std::chrono_literals;

// Pairs the text of one settings file with the preferences that reading it must give, so another
// damaged form needs just one more row in the table below.
struct StoredCase {
    const char* file;
    Preferences expected;
};

// The two numbers have different units: make(7, 0, true) means 7 seconds for the clipboard and 0
// minutes for the lock.
Preferences make(int clipboardSeconds, int autoLockMinutes, bool lockOnScreenLock) {
    Preferences preferences;
    preferences.clipboardClearSeconds = clipboardSeconds;
    preferences.autoLockMinutes = autoLockMinutes;
    preferences.lockOnScreenLock = lockOnScreenLock;
    return preferences;
}

TEST(Preferences, DamagedValuesFallBackToTheDefaults) {
    const Preferences defaults = make(30, 10, true);
    // The rows fix both ends of each range: 3600 seconds and 1440 minutes are kept, while 3601 and
    // 1441 fall back to 30 and 10. A 0 is a value of its own and is not taken for a missing one.
    // The flag accepts 0, false and true, but 2, yes and an empty value give the default. The row
    // with the 20-digit number has no lockOnScreenLock at all, so it covers an absent key as well.
    const StoredCase cases[] = {
        {"", defaults},
        {"[General]\nclipboardClearSeconds=5\nautoLockMinutes=2\nlockOnScreenLock=0\n",
         make(5, 2, false)},
        {"[General]\nclipboardClearSeconds=0\nautoLockMinutes=0\nlockOnScreenLock=false\n",
         make(0, 0, false)},
        {"[General]\nclipboardClearSeconds=-1\nautoLockMinutes=-5\nlockOnScreenLock=2\n", defaults},
        {"[General]\nclipboardClearSeconds=3601\nautoLockMinutes=1441\nlockOnScreenLock=yes\n",
         defaults},
        {"[General]\nclipboardClearSeconds=ten\nautoLockMinutes=1.5\nlockOnScreenLock=\n",
         defaults},
        {"[General]\nclipboardClearSeconds=99999999999999999999\nautoLockMinutes=@Invalid()\n",
         defaults},
        {"[General]\nclipboardClearSeconds=3600\nautoLockMinutes=1440\nlockOnScreenLock=true\n",
         make(3600, 1440, true)},
        {"\x01\x02garbage[[[\nclipboardClearSeconds", defaults},
    };
    for (const StoredCase& stored : cases) {
        // Made anew on each pass and still alive during the read, so that a row is judged by its
        // own file and not by the one written before it.
        const AppEnvironment environment;
        environment.writeSettingsFile(stored.file);
        const Preferences read = Preferences::read(Defaults());
        // A failed check does not end the loop, so the message carries the file text to tell which
        // row went wrong.
        EXPECT_EQ(read, stored.expected) << "file: " << stored.file;
    }
}

TEST(Preferences, WrittenValuesReadBack) {
    const AppEnvironment environment;
    {
        // The writing object is synchronised and gone before the check, which reads through a new
        // Defaults.
        Defaults defaults;
        // All three values differ from the defaults 30, 10 and true, so a value that was lost and
        // replaced by its fallback would show up.
        make(0, 45, false).write(defaults);
        defaults.synchronize();
    }
    EXPECT_EQ(Preferences::read(Defaults()), make(0, 45, false));
    // A 0 turns into no delay at all, not into a delay of zero length. Other values are scaled by
    // their unit: 45 minutes compare as 2,700,000 ms and 7 seconds as 7,000 ms.
    EXPECT_EQ(make(0, 45, false).clipboardClearDelay(), std::nullopt);
    EXPECT_EQ(make(0, 45, false).autoLockDelay(), std::chrono::milliseconds(45min));
    EXPECT_EQ(make(7, 0, true).clipboardClearDelay(), std::chrono::milliseconds(7s));
    EXPECT_EQ(make(7, 0, true).autoLockDelay(), std::nullopt);
}

// Runs each test against a root controller whose view has loaded with one damaged value among the
// stored ones. Tests open the dialog through the controller's own action, then compare the fields,
// the stored settings and the values in use.
class PreferencesDialog : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the controller is made, because the stored values are applied while
        // its view loads. The damaged value stands between two good ones to show that each falls
        // back alone: 12 and 0 are kept, and only the lock time becomes 10.
        environment.writeSettingsFile(
            "[General]\nclipboardClearSeconds=12\nautoLockMinutes=bad\nlockOnScreenLock=0\n");
        root = storyboard().instantiateInitialController();
        main = dynamic_cast<MainViewController*>(root.get());
        // A fatal failure here skips the test body, so the tests can use main without checking it.
        // TearDown still runs.
        ASSERT_NE(main, nullptr);
        // Called for its effect: asking for the view loads it, and that applies the preferences.
        main->view();
    }
    void TearDown() override {
        root.reset();
        settle();
        // The delay is set through a static function and outlives the controller, so it is put
        // back for whatever runs next in this process.
        Pasteboard::setClearDelay(Pasteboard::defaultClearDelay);
    }

    static const Storyboard& storyboard() {
        registerMainResources();
        return mainStoryboard();
    }

    // Gives null both when the action is missing and when triggering it presents no preferences
    // dialog, so callers assert on the result before using it.
    PreferencesViewController* openDialog() const {
        QAction* action = main->preferencesAction();
        if (action == nullptr) {
            return nullptr;
        }
        action->trigger();
        settle();
        for (ViewController* presented : main->presentedViewControllers()) {
            if (auto* dialog = dynamic_cast<PreferencesViewController*>(presented)) {
                return dialog;
            }
        }
        return nullptr;
    }

    AppEnvironment environment;
    std::unique_ptr<ViewController> root;
    // Borrowed from root, which owns the controller, and not to be used once TearDown has reset
    // root.
    MainViewController* main = nullptr;
};

TEST_F(PreferencesDialog, CtrlCommaShowsTheStoredValuesWithDefaultsForDamagedOnes) {
    EXPECT_EQ(main->preferencesAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    // Applied when the root view loaded.
    EXPECT_EQ(Pasteboard::clearDelay(), std::chrono::milliseconds(12s));
    EXPECT_EQ(main->inactivityTimer()->interval(), std::chrono::milliseconds(10min));
    PreferencesViewController* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->clipboardClearField()->value(), 12);
    EXPECT_EQ(dialog->autoLockField()->value(), 10);
    EXPECT_FALSE(dialog->lockOnScreenLockBox()->isChecked());
    EXPECT_EQ(dialog->clipboardClearField()->specialValueText(), QStringLiteral("Never"));
    dialog->cancel(nullptr);
    settle();
    EXPECT_TRUE(main->presentedViewControllers().isEmpty());
}

TEST_F(PreferencesDialog, SavingStoresAndAppliesAtOnce) {
    PreferencesViewController* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Each new value differs from the one loaded, 12 to 0, 10 to 3 and unchecked to checked, so a
    // field that was not saved cannot pass unnoticed.
    dialog->clipboardClearField()->setValue(0);
    dialog->autoLockField()->setValue(3);
    dialog->lockOnScreenLockBox()->setChecked(true);
    dialog->save(nullptr);
    settle();
    EXPECT_TRUE(main->presentedViewControllers().isEmpty());
    EXPECT_EQ(Pasteboard::clearDelay(), std::nullopt) << "0 is never";
    EXPECT_EQ(main->inactivityTimer()->interval(), std::chrono::milliseconds(3min));
    EXPECT_EQ(Preferences::read(Defaults()), make(0, 3, true));
    const Defaults stored;
    // The raw keys are checked too, which fixes the stored form: the flag is readable as the
    // integer 1. That the 0 was really written follows from the read above, which would otherwise
    // have given 30.
    EXPECT_EQ(stored.integerForKey(Preferences::clipboardClearSecondsKey), 0);
    EXPECT_EQ(stored.integerForKey(Preferences::autoLockMinutesKey), 3);
    EXPECT_EQ(stored.integerForKey(Preferences::lockOnScreenLockKey), 1);
}

TEST_F(PreferencesDialog, CancellingKeepsWhatWasStored) {
    PreferencesViewController* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // 99 lies within the accepted range, so if cancelling did store it, the read below would
    // return 99 and not hide it behind a fallback.
    dialog->clipboardClearField()->setValue(99);
    dialog->cancel(nullptr);
    settle();
    EXPECT_EQ(Preferences::read(Defaults()).clipboardClearSeconds, 12);
    EXPECT_EQ(Pasteboard::clearDelay(), std::chrono::milliseconds(12s));
}

} // namespace
} // namespace apptest
