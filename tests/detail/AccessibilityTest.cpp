/*
 * Loads the detail scenes and checks what assistive technology gets from them: names and
 * descriptions, shortcuts mentioned in tooltips, the masked password field and the announced
 * overlay. The guard test passes hand-made events to PasswordAccessibilityGuard and reads what it
 * forwards from the shared list of AccessibilityRecorder. That works only when the recorder was
 * installed before the guard, so that it sits behind it in the chain of handlers.
 */
#include "detail/PasswordAccessibilityGuard.h"
#include "detail/PopoverLabelViewController.h"
#include "tests/detail/AccessibilityRecorder.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/ProgressHud.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace detailtests {
namespace {
using namespace nlohmann::literals;

// The widgets a user reaches or a screen reader reads: buttons, text fields, the text view and
// every label that is not a caption of another control.
QList<QWidget*> controls(QWidget* root) {
    QList<QWidget*> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool caption = label != nullptr && label->buddy() != nullptr;
        // Buttons and text widgets count even without an object name, but a label needs one to be
        // included.
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QPlainTextEdit*>(widget) ||
            (label != nullptr && !caption && !widget->objectName().isEmpty())) {
            found.append(widget);
        }
    }
    return found;
}

TEST(DetailAccessibility, EveryControlHasANameAndADescription) {
    LoadedDetail scene = loadDetailScene();
    auto popover = loadScene<PopoverLabelViewController>("Popover");
    ASSERT_NE(popover, nullptr);
    QList<QWidget*> all = controls(scene.view());
    all.append(controls(popover->view()));
    // Guards against a vacuous pass: with few or no controls found, the loop below would check
    // next to nothing.
    ASSERT_GE(all.size(), 10);
    for (QWidget* widget : all) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(widget->accessibleName().isEmpty());
        EXPECT_FALSE(widget->accessibleDescription().isEmpty());
    }
}

TEST(DetailAccessibility, TooltipsShowTheShortcutsOfTheirActions) {
    LoadedDetail scene = loadDetailScene();
    QWidget* pane = scene.webForm->view();
    // Ties each button to its action by object name, together with the key combination expected of
    // both.
    const struct {
        const char* button;
        const char* action;
        QKeySequence keys;
    } pairs[] = {
        {"usernameCopyButton", "usernameCopyShortcut", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"passwordCopyButton", "passwordCopyShortcut", QKeySequence(Qt::CTRL | Qt::Key_C)}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.button);
        auto* button = pane->findChild<QAbstractButton*>(QString::fromLatin1(pair.button));
        auto* action = pane->findChild<QAction*>(QString::fromLatin1(pair.action));
        ASSERT_TRUE(button && action);
        EXPECT_EQ(action->shortcut(), pair.keys);
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        // Qt triggers a shortcut only for an action that has been added to a widget; with the
        // window context it then works wherever the focus is in that window.
        EXPECT_TRUE(pane->actions().contains(action));
        // Takes the platform's own spelling of the keys, since the tooltip is compared with what
        // the user sees there.
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        EXPECT_TRUE(button->toolTip().contains(keys)) << button->toolTip().toStdString();
        EXPECT_TRUE(button->accessibleDescription().contains(keys));
    }
}

TEST(DetailAccessibility, TheMaskedPasswordFieldNeverExposesItsText) {
    LoadedDetail scene = loadDetailScene();
    const QString secret = QStringLiteral("hunter2-Sécret");
    scene.detail->showItem(FakeItem::login(
        "L", {{"fields", {{{"name", "password"}, {"value", secret.toStdString()}}}}}));
    QLineEdit* field = scene.webForm->passwordField();
    // Shows that the secret really was loaded; without this, the checks that it is absent would
    // also pass on an empty field.
    ASSERT_EQ(scene.webForm->password(), secret);
    // The field holds a mask of a fixed length, never the password.
    EXPECT_FALSE(field->text().contains(u"hunter"));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().passwordEdit);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Password"));
    // One star for each character of the mask, so the length of the value reveals nothing about
    // that of the password.
    EXPECT_EQ(accessible->text(QAccessible::Value), QString(field->text().size(), u'*'));
    for (QAccessible::Text role : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                   QAccessible::Help, QAccessible::Accelerator}) {
        EXPECT_FALSE(accessible->text(role).contains(u"hunter")) << role;
    }
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Unlike the value above, the text interface gives no stars but an empty text, even when asked
    // for the full range.
    EXPECT_EQ(text->text(0, text->characterCount()), QString());
    // Required as output arguments by the calls below; their values are not checked.
    int start = 0;
    int end = 0;
    for (QAccessible::TextBoundaryType boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
          QAccessible::NoBoundary}) {
        EXPECT_EQ(text->textAtOffset(0, boundary, &start, &end), QString());
        EXPECT_EQ(text->textAfterOffset(0, boundary, &start, &end), QString());
    }
    // Selecting a range must not open another way to its text.
    text->setSelection(0, 0, 4);
    EXPECT_EQ(text->text(0, 4), QString());
}

TEST(DetailAccessibility, TheGuardMasksTheTextEventsOfMaskedFieldsOnly) {
    ASSERT_TRUE(PasswordAccessibilityGuard::isInstalled()) << "installed at the start";
    // Qt returns the current handler only when another is installed, so it is swapped out and put
    // straight back. Without the second call, later events in the process would reach no handler.
    QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(current);
    EXPECT_EQ(current, &PasswordAccessibilityGuard::handleUpdate) << "in front of the others";

    QLineEdit masked;
    masked.setEchoMode(QLineEdit::Password);
    QLineEdit echoOnEdit;
    // This mode shows characters while the user types, yet its events must be masked just like
    // those of a plain password field.
    echoOnEdit.setEchoMode(QLineEdit::PasswordEchoOnEdit);
    QLineEdit plain;
    auto& updates = AccessibilityRecorder::updates();

    for (QLineEdit* field : {&masked, &echoOnEdit}) {
        // Drops what earlier tests or the previous round recorded, because the entries are
        // addressed by index below.
        updates.clear();
        QAccessibleTextInsertEvent inserted(field, 0, QStringLiteral("secret"));
        QAccessibleTextRemoveEvent removed(field, 0, QStringLiteral("old"));
        QAccessibleTextUpdateEvent updated(field, 0, QStringLiteral("old"), QStringLiteral("new!"));
        QAccessibleEvent focused(field, QAccessible::Focus);
        // The order of this list fixes the indices: insertion 0, removal 1, replacement 2 and
        // focus 3.
        for (QAccessibleEvent* event :
             std::initializer_list<QAccessibleEvent*>{&inserted, &removed, &updated, &focused}) {
            PasswordAccessibilityGuard::handleUpdate(event);
        }
        ASSERT_EQ(updates.size(), 4);
        EXPECT_EQ(updates[0].type, QAccessible::TextInserted);
        // Masking keeps the length: "secret" has six characters and becomes six stars.
        EXPECT_EQ(updates[0].text, QStringLiteral("******"));
        EXPECT_EQ(updates[0].object, field);
        EXPECT_EQ(updates[1].text, QStringLiteral("***"));
        // Both texts of a replacement are masked separately, three stars for "old" and four for
        // "new!"; the bar between them comes from the recorder.
        EXPECT_EQ(updates[2].text, QStringLiteral("***|****"));
        EXPECT_EQ(updates[3].type, QAccessible::Focus) << "other events pass unchanged";
    }

    updates.clear();
    // The counterpart: a field with the default echo mode must pass its text on unmasked, or
    // screen readers would lose ordinary input.
    QAccessibleTextInsertEvent visible(&plain, 0, QStringLiteral("visible"));
    PasswordAccessibilityGuard::handleUpdate(&visible);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].text, QStringLiteral("visible"));
}

TEST(DetailAccessibility, TheOverlayIsAnnouncedWithItsMessage) {
    LoadedDetail scene = loadDetailScene();
    scene.detail->showItem(FakeItem::login("L", R"({"URLs": []})"_json));
    // The overlay is the result of the copy action, so the action has to run before hud() is
    // queried.
    scene.webForm->usernameCopyAction(nullptr);
    ProgressHud* hud = scene.webForm->hud();
    ASSERT_NE(hud, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(hud);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Copied to clipboard"));
}

} // namespace
} // namespace detailtests
