#pragma once

#include "toolkit/Segue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class Scene;
class Storyboard;

// The controller of one scene, the base class of every controller of the application.
//
// Life cycle. A controller made by a Storyboard (Storyboard::instantiateController, or as the
// destination of a segue) builds its view on the first call of view(), in this order:
//   1. the scene's form creates its widgets inside a new QWidget, the view;
//   2. the scene's wiring assigns the outlets and connects the actions;
//   3. every embed segue of the scene, in declaration order, is performed: ask
//      shouldPerformSegueWithIdentifier; when it answers true, create the destination controller,
//      call prepareForSegue, then load the destination's view into its container (layout without
//      margins) and make the destination a child controller (Qt parent/child: owned by this one);
//   4. viewDidLoad().
// A controller constructed directly (tests) gets an empty QWidget as its view and no segues.
//
// viewDidAppear() runs each time the view is shown (every non-spontaneous QEvent::Show of the
// view: showing its window, unhiding it or an ancestor, embedding it into a visible container).
// It is delivered from the event loop just after the Show event, not inside it, so it may present
// a scene or run a modal alert; it is skipped if the view is hidden again before delivery. Tests
// that show a view call QCoreApplication::processEvents() (or QTest::qWait) to let it run. Showing
// a window again after it was minimized is not a new appearance.
//
// Presenting. performSegueWithIdentifier runs a declared segue on request: asks
// shouldPerformSegueWithIdentifier, creates the destination, calls prepareForSegue, then performs
// it by kind: embed (as above, replacing the child a previous performance of the same segue
// embedded), present (a window-modal QDialog centred over this view's window, opened with
// QDialog::open so nothing blocks), popover (a Qt::Popup frame placed below the anchor control; it
// closes when the user clicks elsewhere). A presented controller belongs to its dialog or popup;
// when that closes (dismissController, Escape, the window's close button, a click outside a popup)
// the controller and its window are deleted from the event loop (deleteLater), so a controller may
// dismiss itself from one of its own actions.
//
// Outlets of subclasses are QPointers to widgets of the view; the view is owned by the controller
// (or, once embedded or presented, by the widget that holds it) and deleted with the controller.
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The scene's root widget, built on first access (see above). nullptr only after the view
    // was destroyed by its holder while the controller lives on.
    QWidget* view();
    bool isViewLoaded() const { return m_viewLoaded; }

    // The storyboard and scene that made this controller; nullptr and "" for one made directly.
    const Storyboard* storyboard() const { return m_storyboard; }
    std::string sceneName() const;

    // Containment. Children are the controllers embedded into this scene; they are owned through
    // QObject parentage. addChildViewController takes ownership of `child`.
    ViewController* parentViewController() const;
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);

    // Presentation. presentingViewController is the controller that presented this one (empty
    // when it is not presented); presentedViewControllers are the ones this controller presented
    // and that have not been closed yet; presentationWindow is the QDialog or popup frame that
    // shows this controller's view while it is presented.
    ViewController* presentingViewController() const { return m_presentingViewController; }
    QList<ViewController*> presentedViewControllers() const;
    QWidget* presentationWindow() const { return m_presentationWindow; }
    // For a popover, where its anchor was on the screen when it was presented (global
    // coordinates); an empty rectangle otherwise.
    QRect presentationAnchorRect() const { return m_presentationAnchorRect; }

    // Called once, after the view was built, its outlets connected and its embed segues prepared.
    virtual void viewDidLoad();
    // Called each time the view is shown (see above).
    virtual void viewDidAppear();

    // Asked before every segue leaving this scene, embed segues included; false cancels it, and
    // then no destination is created and prepareForSegue is not called. The identifier of a
    // segue declared without one is passed as "". The default answers true.
    virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, QObject* sender);
    // Called before every segue leaving this scene is carried out; the destination controller
    // exists and its view is not loaded yet. The sender is nullptr for embeds while the view
    // loads, the clicked control for a segue its control triggers, and what the caller passed to
    // performSegueWithIdentifier otherwise. The default does nothing.
    virtual void prepareForSegue(const Segue& segue, QObject* sender);
    // Performs the first segue of this scene declared with `identifier` (loading the view first
    // if needed). An unknown identifier is a wiring error: a warning, nothing else happens.
    virtual void performSegueWithIdentifier(const std::string& identifier, QObject* sender);
    // Closes the presentation of `controller` (this controller itself or one it presented): its
    // dialog or popup closes and it is deleted from the event loop. A controller that is not
    // presented is left alone.
    virtual void dismissController(ViewController* controller);
    // Takes out the child that the embed segue `identifier` placed in its container: its view is
    // hidden at once and the child is deleted from the event loop (deleteLater), so a child may
    // be removed from one of its own actions. Nothing happens when the segue embedded nothing.
    void removeEmbeddedController(const std::string& identifier);
    // Closes every presentation (dialog or popover) opened by this controller or by any
    // controller embedded below it.
    void dismissPresentedControllers();

protected:
    // Watches the view (appearances) and the presentation window; an override must call it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Storyboard;

    void setScene(const Storyboard* storyboard, const Scene* scene);
    void loadView();
    void connectSegueTriggers();
    void performDeclaredSegue(std::size_t index, QObject* sender);
    void embed(std::unique_ptr<ViewController> child, std::size_t index);
    void present(std::unique_ptr<ViewController> destination, Segue::Kind kind, QWidget* anchor);
    void endPresentation();
    void deliverViewDidAppear();

    const Storyboard* m_storyboard = nullptr;
    const Scene* m_scene = nullptr;
    QPointer<QWidget> m_view;
    bool m_viewLoaded = false;
    std::shared_ptr<void> m_form;
    std::vector<QPointer<QWidget>> m_segueWidgets;
    std::vector<QPointer<ViewController>> m_embedded;
    QList<QPointer<ViewController>> m_presented;
    QPointer<ViewController> m_presentingViewController;
    QPointer<QWidget> m_presentationWindow;
    bool m_presentationEnded = false;
    QRect m_presentationAnchorRect;
};
