// Driving the application's scenes from the keyboard and through accessibility: tab order,
// shortcuts and their tooltips, accessible names and descriptions, the masked field.
#include "app/AuthViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "toolkit/Storyboard.h"
#include "toolkit/TableView.h"
#include "toolkit/ViewController.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

using apptest::AppEnvironment;

// view() is called for its effect alone, so that the widgets exist before a test searches for
// them. The caller owns the controller and must keep it alive while it uses any widget of the
// scene.
std::unique_ptr<ViewController> loaded(const char* scene) {
    auto controller = mainStoryboard().instantiateController(scene);
    controller->view();
    return controller;
}

// The controls of a scene's own form: what takes the keyboard focus, and every button. Widgets
// inside the containers of embedded scenes belong to those scenes.
std::vector<QWidget*> controlsOf(ViewController& controller) {
    // The views of the child controllers are collected first, because findChildren() below
    // searches recursively and would also return the widgets inside them.
    std::vector<QWidget*> embedded;
    for (ViewController* child : controller.childViewControllers()) {
        embedded.push_back(child->view());
    }
    std::vector<QWidget*> controls;
    for (QWidget* widget : controller.view()->findChildren<QWidget*>()) {
        bool inChild = false;
        for (QWidget* childView : embedded) {
            // isAncestorOf() is false for the widget itself, so the child's own view needs the
            // separate comparison to be left out too.
            inChild = inChild || childView == widget || childView->isAncestorOf(widget);
        }
        // Buttons count even when they refuse the keyboard focus, since assistive tools can still
        // reach them and need their name.
        const bool control = widget->focusPolicy() != Qt::NoFocus ||
                             qobject_cast<QAbstractButton*>(widget) != nullptr;
        // A widget with a focus proxy passes the focus on, so it is no stop of its own.
        // isVisibleTo() asks whether the widget would show if the scene's view did, which works
        // although these tests never show the window.
        if (control && !inChild && widget->focusProxy() == nullptr &&
            widget->isVisibleTo(controller.view())) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// The parameter is the storyboard name of a scene, so a new scene is covered by adding its name to
// the list of values below.
class SceneControls : public testing::TestWithParam<const char*> {};

TEST_P(SceneControls, HaveAnAccessibleNameAndDescription) {
    // Declared before the controller, the environment is destroyed after it and so is in place for
    // the scene's whole life.
    AppEnvironment environment;
    auto controller = loaded(GetParam());
    for (QWidget* control : controlsOf(*controller)) {
        // Failures inside the loop would otherwise not tell which control they concern.
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->accessibleName().isEmpty());
        EXPECT_FALSE(control->accessibleDescription().isEmpty());
    }
}

// The prefix is left empty, so the tests are named by index alone, from /0 for Root to /4 for
// Outline.
INSTANTIATE_TEST_SUITE_P(, SceneControls,
                         testing::Values("Root", "Unlock", "Selection", "Browsing", "Outline"));

// The eye inside the field is the next tab stop; Space on it shows the typed text.
TEST(Keyboard, TabMovesFromThePasswordToItsEyeAndTheUnlockButton) {
    AppEnvironment environment;
    auto controller = loaded("Unlock");
    auto& auth = dynamic_cast<AuthViewController&>(*controller);
    QWidget* window = auth.view();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    apptest::settle();
    ASSERT_EQ(QApplication::focusWidget(), auth.passwordField());
    auto* button = window->findChild<QPushButton*>(QStringLiteral("unlockButton"));
    auto* eye = window->findChild<QAbstractButton*>(QStringLiteral("showPasswordButton"));
    ASSERT_NE(eye, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), eye);
    QTest::keyClick(eye, Qt::Key_Space);
    EXPECT_EQ(auth.passwordField()->echoMode(), QLineEdit::Normal);
    QTest::keyClick(eye, Qt::Key_Space);
    EXPECT_EQ(auth.passwordField()->echoMode(), QLineEdit::Password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), auth.passwordField());
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("(Return)")));
}

TEST(Keyboard, SelectionTakesTheFocusInTheTableAndTabsToTheButtonOnceEnabled) {
    AppEnvironment environment;
    // The vault has to exist before the scene appears and searches; the table is expected to have
    // exactly this one row.
    std::filesystem::create_directories(environment.searchDirectory() / "1Password.agilekeychain");
    auto controller = loaded("Selection");
    auto& selection = dynamic_cast<VaultSelectionViewController&>(*controller);
    QWidget* window = selection.view();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    apptest::settle();
    ASSERT_EQ(selection.tableView()->model()->rowCount(), 1);
    // The table has the focus with its first row selected, so the button is enabled at once.
    EXPECT_EQ(QApplication::focusWidget(), selection.tableView());
    EXPECT_EQ(selection.tableView()->selectedRow(), 0);
    // Tab goes to "Open Other Vault…", then to the select button.
    QTest::keyClick(selection.tableView(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              selection.view()->findChild<QPushButton*>(QStringLiteral("openOtherButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), selection.selectButton());
    // Without a selection the disabled button is no tab stop.
    selection.tableView()->clearSelection();
    // The focus goes back to the table so that the same two Tab presses which reached the select
    // button above are repeated, now with that button disabled.
    selection.tableView()->setFocus();
    QTest::keyClick(selection.tableView(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), selection.selectButton());
    // Being the default button is what lets Return press it from elsewhere in the dialog, as the
    // tooltip promises.
    EXPECT_TRUE(selection.selectButton()->isDefault());
    EXPECT_TRUE(selection.selectButton()->toolTip().contains(QStringLiteral("(Return)")));

    // The dialog blocks the main window's shortcuts: the scene carries its own Ctrl+Q.
    bool quits = false;
    for (QAction* action : window->actions()) {
        quits = quits || action->shortcut() == QKeySequence(QKeySequence::Quit);
    }
    EXPECT_TRUE(quits);
}

TEST(Accessibility, MaskedPasswordNeverShowsItsText) {
    AppEnvironment environment;
    auto controller = loaded("Unlock");
    QLineEdit* field = dynamic_cast<AuthViewController&>(*controller).passwordField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // Text is typed first because an empty field would pass the check on the accessible value
    // without proving anything.
    QTest::keyClicks(field, QStringLiteral("hunter2"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    // The value is what a screen reader is given, which is separate from the echo mode that
    // governs painting, so both are checked.
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains(QStringLiteral("hunter2")));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Master password"));
}

} // namespace
