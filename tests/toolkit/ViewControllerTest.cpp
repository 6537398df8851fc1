/*
 * Builds a two-scene storyboard, a "Parent" that embeds, presents and pops over a "Leaf", and
 * checks the order of callbacks, ownership and window handling. RecordingController writes each
 * callback to a shared journal, and a shared set of identifiers makes it refuse chosen segues, so
 * tests steer and observe controllers that the storyboard creates out of their reach. Loading a
 * view wires outlets, runs the embeds and ends with viewDidLoad. Appearances and deletions come
 * later, so tests run the event loop or deliver deferred deletes before checking them.
 */
#include "toolkit/ViewController.h"

#include "toolkit/SceneBuilder.h"
#include "toolkit/Segue.h"
#include "toolkit/Storyboard.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Everything the test controllers see, in order, as "<scene>: <event>".
std::vector<std::string>& journal() {
    // One list for all controllers, which is what makes the order between parent and child events
    // visible. It lives as long as the process, so tests that compare it clear it first.
    static std::vector<std::string> entries;
    return entries;
}

// Identifiers that every RecordingController refuses. An embed runs during loading, so its
// identifier must be inserted before the view loads.
std::set<std::string>& refusedSegues() {
    static std::set<std::string> identifiers;
    return identifiers;
}

// Keeps a segue without an identifier apart from one whose identifier is an empty string.
std::string describe(const std::optional<std::string>& identifier) {
    return identifier ? *identifier : std::string("(none)");
}

// Records what the toolkit calls and with what state, and otherwise changes nothing except
// refusing the segues listed in refusedSegues().
class RecordingController : public ViewController {
public:
    // As a QPointer it goes null if the widget is deleted, so it can't dangle once the view is
    // gone.
    QPointer<QWidget> firstContainer; // an outlet, assigned by the scene's wiring
    // The sender of the latest segue callback, whether it was the question or the preparation.
    QObject* lastSender = nullptr;
    int appearances = 0;

    void record(const std::string& event) { journal().push_back(sceneName() + ": " + event); }

    void viewDidLoad() override {
        // The outlet's state goes into the text, which proves that wiring came before viewDidLoad.
        record(std::string("viewDidLoad, outlet ") + (firstContainer ? "set" : "empty"));
    }
    void viewDidAppear() override {
        ++appearances;
        record("viewDidAppear");
    }
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, QObject* sender) override {
        // A segue without an identifier is asked about with an empty string, written as a pair of
        // quotes in the journal.
        record("should " + (identifier.empty() ? std::string("\"\"") : identifier));
        lastSender = sender;
        // Recording comes before the answer, so a refused segue still leaves its "should" entry
        // but no "prepare".
        return !refusedSegues().contains(identifier);
    }
    void prepareForSegue(const Segue& segue, QObject* sender) override {
        lastSender = sender;
        // Notes whether the destination's view is loaded, since prepareForSegue is the chance to
        // set up the destination before its viewDidLoad. The source is mentioned only if it is not
        // this controller.
        record("prepare " + describe(segue.identifier()) + " -> " +
               segue.destinationController()->sceneName() +
               (segue.destinationController()->isViewLoaded() ? ", loaded" : ", not loaded") +
               (segue.sourceController() == this ? "" : ", foreign source"));
    }
};

// The form of the "Parent" scene. Its widgets enter the layout in the order of the fields, and
// formWidget() finds them by that position: containers at 0 to 2, buttons at 3 and 4.
struct ParentForm {
    QWidget* firstContainer = nullptr;
    QWidget* secondContainer = nullptr;
    QWidget* thirdContainer = nullptr;
    QPushButton* presentButton = nullptr;
    QPushButton* popoverButton = nullptr;

    void setupUi(QWidget* view) {
        auto* layout = new QVBoxLayout(view);
        firstContainer = new QWidget(view);
        secondContainer = new QWidget(view);
        thirdContainer = new QWidget(view);
        presentButton = new QPushButton(QStringLiteral("Present"), view);
        popoverButton = new QPushButton(QStringLiteral("Reveal"), view);
        // The buttons are cast because a braced list in a range-for needs a single element type.
        for (QWidget* widget :
             {firstContainer, secondContainer, thirdContainer, static_cast<QWidget*>(presentButton),
              static_cast<QWidget*>(popoverButton)}) {
            layout->addWidget(widget);
        }
        view->resize(400, 300);
    }
};

// A small form with a window title, which the presentation test expects to find on the dialog.
struct LeafForm {
    QLabel* label = nullptr;

    void setupUi(QWidget* view) {
        label = new QLabel(QStringLiteral("leaf"), view);
        view->setWindowTitle(QStringLiteral("Leaf"));
        view->resize(120, 80);
    }
};

// Six segues, all leading to "Leaf": three embeds, of which the last has no identifier and finds
// its container through a lambda, two presentations, and a popover. "sheet" has no trigger and is
// started by code; "triggered" and "reveal" start from their buttons.
Scene parentScene() {
    return SceneBuilder<RecordingController, ParentForm>("Parent")
        .wire([](RecordingController& controller, ParentForm& form) {
            controller.firstContainer = form.firstContainer;
            controller.record("wired");
        })
        .embed("first", "Leaf", &ParentForm::firstContainer)
        .embed("second", "Leaf", &ParentForm::secondContainer)
        .embed(std::nullopt, "Leaf", [](ParentForm& form) { return form.thirdContainer; })
        .present("sheet", "Leaf")
        .present("triggered", "Leaf", &ParentForm::presentButton)
        .popover("reveal", "Leaf", &ParentForm::popoverButton)
        .build();
}

// No wiring and no segues, so a leaf's outlet stays empty and its loading ends the chain.
Scene leafScene() {
    return SceneBuilder<RecordingController, LeafForm>("Leaf").build();
}

// Built on first use and shared by the tests; it is const, and each test instantiates its own
// controllers from it.
const Storyboard& storyboard() {
    static const Storyboard graph("Parent", {parentScene(), leafScene()});
    return graph;
}

// processEvents() does not carry out a deleteLater() posted from a test body, as that waits for
// control to return to an event loop. Asking for this event type by name runs the pending
// deletions now.
void deliverDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ViewControllerTest : public ::testing::Test {
protected:
    // Journal and refusals outlive each test, so both are emptied before the next one.
    void SetUp() override {
        journal().clear();
        refusedSegues().clear();
    }
    void TearDown() override {
        // The parent goes first, so that any deletions it posts are delivered by the next call and
        // don't leak into the following test.
        parent.reset();
        deliverDeferredDeletes();
    }

    // Replaces the current parent with a fresh one and loads its view, which runs wiring, embeds
    // and viewDidLoad before this returns.
    RecordingController& load() {
        // The cast is right because parentScene() names RecordingController as the class of
        // "Parent". release() hands ownership over to the fixture.
        parent.reset(static_cast<RecordingController*>(
            storyboard().instantiateController("Parent").release()));
        // The first call of view() is what loads it; the result is not needed here.
        parent->view();
        return *parent;
    }

    // Gives the widget at a layout position of ParentForm, or nullptr if it has another type, so
    // formWidget<QPushButton>(3) is the "Present" button. It needs a loaded parent.
    template <class Widget> Widget* formWidget(int index) {
        auto* widget = parent->view()->layout()->itemAt(index)->widget();
        return qobject_cast<Widget*>(widget);
    }

    std::unique_ptr<RecordingController> parent;
};

TEST_F(ViewControllerTest, LoadingWiresThenPreparesEmbedsThenCallsViewDidLoad) {
    // Inserted before load(), since the question is asked while the view loads.
    refusedSegues().insert("second");
    RecordingController& controller = load();

    // Each embed runs to its end, including the leaf's viewDidLoad, before the next is asked
    // about. "second" stops after its question, and the parent's own viewDidLoad comes last.
    const std::vector<std::string> expected = {
        "Parent: wired",
        "Parent: should first",
        "Parent: prepare first -> Leaf, not loaded",
        "Leaf: viewDidLoad, outlet empty",
        "Parent: should second",
        "Parent: should \"\"",
        "Parent: prepare (none) -> Leaf, not loaded",
        "Leaf: viewDidLoad, outlet empty",
        "Parent: viewDidLoad, outlet set",
    };
    EXPECT_EQ(journal(), expected);
    // Embeds run by loading have no sender.
    EXPECT_EQ(controller.lastSender, nullptr);

    // The refused segue made no child; the others are children whose views fill their containers.
    const QList<ViewController*> children = controller.childViewControllers();
    // Two of three embeds went through. children[1] therefore belongs to the third container, not
    // to the second.
    ASSERT_EQ(children.size(), 2);
    QWidget* first = formWidget<QWidget>(0);
    QWidget* second = formWidget<QWidget>(1);
    QWidget* third = formWidget<QWidget>(2);
    ASSERT_NE(first->layout(), nullptr);
    EXPECT_EQ(first->layout()->contentsMargins(), QMargins());
    ASSERT_EQ(first->layout()->count(), 1);
    EXPECT_EQ(first->layout()->itemAt(0)->widget(), children[0]->view());
    // The container of the refused embed was not touched: it did not even get a layout.
    EXPECT_EQ(second->layout(), nullptr);
    ASSERT_NE(third->layout(), nullptr);
    EXPECT_EQ(third->layout()->itemAt(0)->widget(), children[1]->view());
    for (ViewController* child : children) {
        EXPECT_EQ(child->parentViewController(), &controller);
        EXPECT_EQ(child->sceneName(), "Leaf");
        EXPECT_TRUE(child->isViewLoaded());
    }
}

TEST_F(ViewControllerTest, ChildrenDieWithTheirParent) {
    load();
    // QPointers, so the test can see the deletion without touching freed objects.
    QPointer<ViewController> child = parent->childViewControllers().front();
    QPointer<QWidget> childView = child->view();
    // Neither the event loop nor deferred deletes run before the checks: child and child view must
    // go together with the parent.
    parent.reset();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(childView.isNull());
}

TEST_F(ViewControllerTest, ViewDidAppearRunsAfterEveryShowFromTheEventLoop) {
    RecordingController& controller = load();
    auto* child = static_cast<RecordingController*>(controller.childViewControllers().front());
    QWidget* firstContainer = formWidget<QWidget>(0);

    controller.view()->show();
    // Still 0 here, because the callback is posted and not called from within show().
    EXPECT_EQ(controller.appearances, 0) << "delivered later, not inside the Show event";
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.appearances, 1);
    // Showing the parent's view shows the embedded one with it, so the child appears too.
    EXPECT_EQ(child->appearances, 1);

    controller.view()->hide();
    controller.view()->show();
    QCoreApplication::processEvents();
    // Hiding and showing again counts as a new appearance, for parent and child alike.
    EXPECT_EQ(controller.appearances, 2);
    EXPECT_EQ(child->appearances, 2);

    // Unhiding an ancestor of an embedded view shows it again; a show undone before the event
    // loop ran is no appearance.
    firstContainer->hide();
    firstContainer->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(child->appearances, 3);
    // The view ends up hidden by the time the posted callback would run, so the count stays at 3.
    firstContainer->hide();
    firstContainer->show();
    firstContainer->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(child->appearances, 3);
    // Only the container was toggled; the parent's own view stayed visible throughout.
    EXPECT_EQ(controller.appearances, 2);
}

TEST_F(ViewControllerTest, PerformingAnEmbedAgainReplacesTheChild) {
    RecordingController& controller = load();
    controller.view()->show();
    QCoreApplication::processEvents();
    // The first child is the one that "first" embedded, as children are listed in the order they
    // were made.
    QPointer<ViewController> previous = controller.childViewControllers().front();
    journal().clear();

    QObject sender;
    controller.performSegueWithIdentifier("first", &sender);
    // The replaced child is deleted later, so this is needed before checking that it is gone.
    deliverDeferredDeletes();
    QCoreApplication::processEvents();

    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(controller.lastSender, &sender);
    QWidget* first = formWidget<QWidget>(0);
    ASSERT_EQ(first->layout()->count(), 1);
    // Still three: the old child left the list and the new one joined at its end, hence back()
    // below.
    ASSERT_EQ(controller.childViewControllers().size(), 3);
    auto* current = static_cast<RecordingController*>(controller.childViewControllers().back());
    EXPECT_EQ(first->layout()->itemAt(0)->widget(), current->view());
    // The container is already visible, so the new view has to be shown on insertion and then gets
    // its own viewDidAppear.
    EXPECT_TRUE(current->view()->isVisible());
    const std::vector<std::string> expected = {
        "Parent: should first",
        "Parent: prepare first -> Leaf, not loaded",
        "Leaf: viewDidLoad, outlet empty",
        "Leaf: viewDidAppear",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(ViewControllerTest, PresentsAWindowModalDialogAndDismissesIt) {
    RecordingController& controller = load();
    controller.view()->show();
    QCoreApplication::processEvents();
    journal().clear();

    controller.performSegueWithIdentifier("sheet", &controller);
    const QList<ViewController*> presented = controller.presentedViewControllers();
    ASSERT_EQ(presented.size(), 1);
    QPointer<ViewController> leaf = presented.front();
    // A presented controller knows who presented it but has no parent; the two relations are kept
    // apart.
    EXPECT_EQ(leaf->presentingViewController(), &controller);
    EXPECT_EQ(leaf->parentViewController(), nullptr);
    EXPECT_EQ(controller.childViewControllers().size(), 3) << "presenting adds no child";

    auto* dialog = qobject_cast<QDialog*>(leaf->presentationWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // A window-modal dialog blocks its parent window, so it must hang on the window that holds the
    // presenting view.
    EXPECT_EQ(dialog->parentWidget(), controller.view()->window());
    // Without this attribute Qt doesn't count the dialog when it decides whether the last window
    // has closed.
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Leaf"));
    EXPECT_TRUE(leaf->view()->isVisible());
    EXPECT_EQ(controller.lastSender, &controller);

    // Needed for the last journal entry, as viewDidAppear comes from the event loop.
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {
        "Parent: should sheet",
        "Parent: prepare sheet -> Leaf, not loaded",
        "Leaf: viewDidLoad, outlet empty",
        "Leaf: viewDidAppear",
    };
    EXPECT_EQ(journal(), expected);

    // The presented controller closes itself, as a confirmation action does.
    QPointer<QDialog> window = dialog;
    leaf->dismissController(leaf);
    // The dialog is hidden and off the list at once, while controller and window live on until the
    // deferred deletes. That lets a controller dismiss itself from its own code.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller.presentedViewControllers().isEmpty());
    deliverDeferredDeletes();
    EXPECT_TRUE(leaf.isNull());
    EXPECT_TRUE(window.isNull());
}

TEST_F(ViewControllerTest, ClosingThePresentedDialogByHandEndsThePresentation) {
    RecordingController& controller = load();
    controller.view()->show();
    controller.performSegueWithIdentifier("sheet", nullptr);
    QPointer<ViewController> leaf = controller.presentedViewControllers().front();

    // Goes through the window, as a user's close would, without dismissController(); the result
    // must be the same.
    leaf->presentationWindow()->close();
    deliverDeferredDeletes();
    EXPECT_TRUE(leaf.isNull());
    EXPECT_TRUE(controller.presentedViewControllers().isEmpty());
}

TEST_F(ViewControllerTest, ARefusedSegueCreatesNothing) {
    RecordingController& controller = load();
    controller.view()->show();
    // Inserted after loading, so the three embeds are there and only the presentation is refused.
    refusedSegues().insert("sheet");
    journal().clear();

    controller.performSegueWithIdentifier("sheet", nullptr);
    controller.performSegueWithIdentifier("no such segue", nullptr);

    // An identifier with no segue does nothing, and the controller isn't even asked about it: only
    // "sheet" left an entry.
    EXPECT_EQ(journal(), std::vector<std::string>{"Parent: should sheet"});
    EXPECT_TRUE(controller.presentedViewControllers().isEmpty());
    EXPECT_EQ(controller.childViewControllers().size(), 3);
}

TEST_F(ViewControllerTest, ATriggerButtonPresentsWithItselfAsSender) {
    RecordingController& controller = load();
    controller.view()->show();
    // Position 3 is presentButton, which triggers the segue "triggered".
    auto* button = formWidget<QPushButton>(3);

    button->click();

    // The sender is the button itself, so a controller can tell which control started a segue.
    EXPECT_EQ(controller.lastSender, button);
    ASSERT_EQ(controller.presentedViewControllers().size(), 1);
    EXPECT_NE(
        qobject_cast<QDialog*>(controller.presentedViewControllers().front()->presentationWindow()),
        nullptr);
}

TEST_F(ViewControllerTest, APopoverOpensBelowItsAnchorAndEndsWhenClosed) {
    RecordingController& controller = load();
    controller.view()->show();
    // Position 4 is popoverButton, both trigger and anchor of the popover.
    auto* anchor = formWidget<QPushButton>(4);
    journal().clear();

    anchor->click();

    EXPECT_EQ(journal().front(), "Parent: should reveal");
    EXPECT_EQ(controller.lastSender, anchor);
    ASSERT_EQ(controller.presentedViewControllers().size(), 1);
    QPointer<ViewController> leaf = controller.presentedViewControllers().front();
    QPointer<QWidget> popup = leaf->presentationWindow();
    ASSERT_NE(popup, nullptr);
    // With the Popup flag, Qt closes the window itself when the user clicks outside it, so the
    // presentation has to end on any close.
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popup->isVisible());
    // The popover's top left corner meets the anchor's bottom left corner, in global coordinates.
    EXPECT_EQ(popup->geometry().topLeft(), anchor->mapToGlobal(QPoint(0, anchor->height())));
    EXPECT_TRUE(leaf->view()->isVisible());

    popup->close();
    EXPECT_TRUE(controller.presentedViewControllers().isEmpty());
    deliverDeferredDeletes();
    EXPECT_TRUE(leaf.isNull());
    EXPECT_TRUE(popup.isNull());
}

// A controller made without a storyboard has no scene, so its name is empty and its journal entry
// starts with the colon.
TEST_F(ViewControllerTest, ADirectlyMadeControllerHasAnEmptyViewAndNoSegues) {
    RecordingController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget* view = controller.view();
    ASSERT_NE(view, nullptr);
    // The second call returns the same widget, and the single journal entry below shows that
    // viewDidLoad ran once.
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(journal(), std::vector<std::string>{": viewDidLoad, outlet empty"});
    // "first" exists in the "Parent" scene, but this controller belongs to none, so nothing
    // happens.
    controller.performSegueWithIdentifier("first", nullptr);
    EXPECT_TRUE(controller.childViewControllers().isEmpty());
}

TEST(StoryboardTest, ReportsWiringErrors) {
    const Storyboard sound("Leaf", {leafScene()});
    EXPECT_TRUE(sound.wiringErrors().empty());
    EXPECT_EQ(sound.instantiateController("Missing"), nullptr);

    // "Parent" leads to "Leaf" six times, which this graph lacks; "Parent" is declared twice;
    // the initial scene does not exist.
    const Storyboard broken("Root", {parentScene(), parentScene()});
    const std::vector<std::string> errors = broken.wiringErrors();
    // One duplicate, one missing initial scene and six dangling segues make 8. The second "Parent"
    // does not add its six segues again.
    EXPECT_EQ(errors.size(), 1u + 1u + 6u);
    EXPECT_EQ(errors.front(), "scene \"Parent\" is declared more than once");
    // An unusable initial scene gives nullptr instead of a window.
    EXPECT_EQ(broken.instantiateInitialWindow(), nullptr);
}

// Closing a presented dialog leaves the application running; closing the window ends it.
TEST(StoryboardTest, OnlyClosingTheInitialWindowEndsTheApplication) {
    // This test has no fixture, so it clears the journal itself.
    journal().clear();
    std::unique_ptr<ViewController> root = storyboard().instantiateInitialWindow();
    ASSERT_NE(root, nullptr);
    QWidget* window = root->view();
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());

    bool dialogClosed = false;
    bool windowClosed = false;
    bool timedOut = false;
    // Timers tied to this object die with it. As it is destroyed before the flags declared above,
    // the 5000 ms timer can't fire into captured variables that no longer exist.
    QObject context;
    // Runs once exec() has started, so dialog and popover open inside a running event loop as they
    // would in the application.
    QTimer::singleShot(0, &context, [&] {
        root->performSegueWithIdentifier("sheet", nullptr);
        root->performSegueWithIdentifier("reveal", nullptr);
    });
    // Both presentations are dismissed while the main window stays open. If that ended the loop,
    // the window would not be closed at 60 ms and windowClosed would stay false.
    QTimer::singleShot(20, &context, [&] {
        for (ViewController* presented : root->presentedViewControllers()) {
            root->dismissController(presented);
        }
        dialogClosed = true;
    });
    // Closing the last counted window makes exec() return; close() returns true if the window
    // accepted it.
    QTimer::singleShot(60, &context, [&] { windowClosed = window->close(); });
    // A way out if closing the window does not end the loop: the test then fails on timedOut
    // instead of hanging.
    QTimer::singleShot(5000, &context, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    EXPECT_TRUE(dialogClosed);
    EXPECT_TRUE(windowClosed);
    EXPECT_FALSE(timedOut);
    // Root first, then the deletions still pending from the dismissed presentations and from root
    // itself.
    root.reset();
    deliverDeferredDeletes();
}

} // namespace
