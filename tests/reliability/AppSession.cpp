/*
 * Drives the application's main window from a test by clicking its widgets, typing into them and
 * reading back what they show. A session runs in the order of the scenes: confirm a vault, submit
 * the password, then list, select and read items. The accessors look up the current scene on each
 * call and give null when it isn't there, so nothing is cached across a change of scene. After
 * each action settle() runs the pending work, because results are read from the widgets directly
 * afterwards. Standard output is captured during the actions, but not while scenes are merely
 * looked up.
 */
#include "tests/reliability/AppSession.h"

#include "agilekeychain/VaultItem.h"
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/UnlockWorker.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/ItemFieldRows.h"
#include "detail/ItemFieldsViewController.h"
#include "detail/LongTextView.h"
#include "detail/UnsupportedViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/OutlineView.h"
#include "toolkit/SecretTextView.h"
#include "toolkit/TableView.h"
#include "vault/ListedItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace reliability {

namespace {

// Looks at direct children only and accepts subclasses of Controller. The loop doesn't stop at a
// match, so with several the last child wins. Gives null when there is none.
template <typename Controller> Controller* childOf(const ViewController& parent) {
    Controller* found = nullptr;
    for (ViewController* child : parent.childViewControllers()) {
        if (auto* match = dynamic_cast<Controller*>(child)) {
            found = match;
        }
    }
    return found;
}

} // namespace

// Waits in steps of 5 ms, at most 12,000 of them or about a minute, and then goes on even if an
// unlock is still pending. qWait keeps the event loop running, so the worker's result can arrive
// meanwhile.
void settle() {
    // An unlock derives its key on a worker thread: its result is pending work of the window.
    for (int waited = 0; UnlockWorker::pendingCount() > 0 && waited < 60'000; waited += 5) {
        QTest::qWait(5);
    }
    // Handling one event can queue another, hence several rounds. Deferred deletions are sent
    // explicitly because processEvents() leaves them waiting.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

AppSession::AppSession() {
    const testsupport::StdoutCapture quiet;
    m_window = ApplicationMain::makeMainWindow(mainStoryboard());
    settle();
}

AppSession::~AppSession() {
    const testsupport::StdoutCapture quiet;
    // Dialogs and popovers are top-level windows of their own, so all are closed before the main
    // controller is released. The last settle() then carries out the deletions this has queued.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    m_window.reset();
    settle();
}

// The cast is to a reference, so a storyboard whose main window is another controller throws
// std::bad_cast instead of giving null.
MainViewController& AppSession::root() const {
    return dynamic_cast<MainViewController&>(*m_window);
}

AuthViewController* AppSession::auth() const {
    return childOf<AuthViewController>(root());
}

VaultSelectionViewController* AppSession::selection() const {
    const auto presented = root().presentedViewControllers();
    // Expects exactly one presented scene: with none or with several the answer is null, as it is
    // when the one presented is of another kind.
    return presented.size() == 1 ? dynamic_cast<VaultSelectionViewController*>(presented[0])
                                 : nullptr;
}

VaultViewController* AppSession::browser() const {
    return childOf<VaultViewController>(root());
}

bool AppSession::confirmFoundVault() {
    VaultSelectionViewController* scene = selection();
    if (scene == nullptr || scene->tableView()->model()->rowCount() == 0) {
        return false;
    }
    const testsupport::StdoutCapture quiet;
    scene->tableView()->selectRow(0);
    QTest::mouseClick(scene->selectButton(), Qt::LeftButton);
    settle();
    // Success is judged by the selection scene having gone, so a click that leaves it open returns
    // false.
    return selection() == nullptr;
}

bool AppSession::submitPassword(const QString& password) {
    if (auth() == nullptr) {
        return false;
    }
    const testsupport::StdoutCapture quiet;
    QLineEdit* field = auth()->passwordField();
    field->setText(password);
    QTest::keyClick(field, Qt::Key_Return);
    // The key is derived on a worker thread, so looking for the browser before this call would
    // find none even with the right password.
    settle();
    return browser() != nullptr;
}

std::vector<std::shared_ptr<ListedItem>> AppSession::itemsShown() const {
    std::vector<std::shared_ptr<ListedItem>> items;
    VaultOutlineViewController* outline =
        browser() != nullptr ? browser()->vaultOutlineViewController() : nullptr;
    if (outline == nullptr) {
        return items;
    }
    OutlineView* view = outline->outlineView();
    // The first row without an item marks the end of the outline. Rows that stand for no vault
    // item are skipped, so a position in the result need not be a row number.
    for (int row = 0; view->itemAtRow(row) != nullptr; ++row) {
        if (auto item = outline->vaultItemForOutlineItem(view->itemAtRow(row))) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool AppSession::selectItem(const std::shared_ptr<ListedItem>& item) {
    VaultOutlineViewController* outline =
        browser() != nullptr ? browser()->vaultOutlineViewController() : nullptr;
    if (outline == nullptr) {
        return false;
    }
    OutlineView* view = outline->outlineView();
    for (int row = 0; view->itemAtRow(row) != nullptr; ++row) {
        // Compares the pointers, not the identifiers: the item has to be the very object the
        // outline holds, such as one returned by itemsShown().
        if (outline->vaultItemForOutlineItem(view->itemAtRow(row)) == item) {
            const testsupport::StdoutCapture quiet;
            view->selectRow(row);
            settle();
            return true;
        }
    }
    return false;
}

webforms_WebFormViewController* AppSession::webFormPane() const {
    VaultItemDetailViewController* detail =
        browser() != nullptr ? browser()->vaultItemDetailViewController() : nullptr;
    if (detail == nullptr || !detail->item() ||
        detail->item()->type() != VaultItemDetailViewController::webFormType) {
        return nullptr;
    }
    return childOf<webforms_WebFormViewController>(*detail);
}

std::vector<QString> AppSession::copyAndReveal() {
    std::vector<QString> texts;
    webforms_WebFormViewController* pane = webFormPane();
    if (pane == nullptr) {
        return texts;
    }
    const testsupport::StdoutCapture quiet;
    for (const char* name : {"usernameCopyButton", "passwordCopyButton"}) {
        // A button that isn't found adds nothing, so the result can be shorter than the full three
        // texts: user name, password and popover.
        if (auto* button = pane->view()->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            button->click();
            settle();
            texts.push_back(QGuiApplication::clipboard()->text());
        }
    }
    pane->passwordRevealButton()->click();
    settle();
    const auto presented = pane->presentedViewControllers();
    if (presented.size() == 1) {
        if (auto* shown = presented[0]->view()->findChild<SecretTextView*>()) {
            texts.push_back(shown->text());
        }
        // Dismissed only after its text has been copied, because settle() may delete the popover's
        // view.
        pane->dismissController(presented[0]);
        settle();
    }
    return texts;
}

QString AppSession::shownText() const {
    if (webforms_WebFormViewController* pane = webFormPane()) {
        // For a login the two values are joined by a slash, for example "me/secret".
        return pane->usernameField()->text() + QLatin1Char('/') + pane->password();
    }
    VaultItemDetailViewController* detail =
        browser() != nullptr ? browser()->vaultItemDetailViewController() : nullptr;
    if (detail == nullptr) {
        return {};
    }
    // The pane of the visible container: the fields pane's rows (or its text, for an item with
    // nothing structured), else the unsupported pane's text.
    if (auto* pane = childOf<ItemFieldsViewController>(*detail);
        pane != nullptr && !detail->fieldsContainerView()->isHidden()) {
        // The text view takes the place of the rows when it is visible, so only one of the two is
        // read.
        if (!pane->textView()->isHidden()) {
            return pane->textView()->toPlainText();
        }
        QStringList texts;
        // The texts are gathered by kind: values, then paragraphs, then long paragraphs, one to a
        // line. This need not be their order on screen.
        for (const QLabel* label : pane->rows()->valueLabels()) {
            texts.append(label->text());
        }
        for (const QLabel* label : pane->rows()->paragraphLabels()) {
            texts.append(label->text());
        }
        for (const LongTextView* view : pane->rows()->longParagraphViews()) {
            texts.append(view->text());
        }
        return texts.join(QLatin1Char('\n'));
    }
    // Reached when there is no fields pane or its container is hidden. Without an unsupported pane
    // either, the result is an empty string.
    if (auto* pane = childOf<UnsupportedViewController>(*detail)) {
        return pane->rawJSONScrollView()->toPlainText();
    }
    return {};
}

} // namespace reliability
