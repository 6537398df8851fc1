/*
 * Loads a controller's view on demand, performs the segues its scene declares and ends what it
 * presented. view() triggers loadView, which builds the widgets, connects buttons and embeds
 * children before viewDidLoad. Clicks and performSegueWithIdentifier meet in performDeclaredSegue,
 * which makes the destination and passes it to embed or present. A segue's index in the scene is
 * the shared key: m_segueWidgets and m_embedded run parallel to segues(). An embedded controller
 * is a QObject child of its host, a presented one of its window, which endPresentation deletes.
 */
#include "toolkit/ViewController.h"

#include "toolkit/Scene.h"
#include "toolkit/Storyboard.h"

#include <utility>

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

QLayout* marginlessLayout(QWidget* container) {
    // A layout the container already has is reused with its own margins and spacing; zero margins
    // apply only to one made here.
    QLayout* layout = container->layout();
    if (layout == nullptr) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    return layout;
}

QString describe(const Scene* scene, const Scene::SegueDeclaration& segue) {
    return QStringLiteral("scene \"%1\", segue \"%2\"")
        .arg(QString::fromStdString(scene->name()),
             QString::fromStdString(segue.identifier.value_or("")));
}

} // namespace

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() {
    // The view holds the views of the embedded children; deleting it first leaves the children
    // (deleted next by ~QObject) without views to delete.
    delete m_view.data();
}

QWidget* ViewController::view() {
    if (!m_viewLoaded) {
        loadView();
    }
    return m_view;
}

std::string ViewController::sceneName() const {
    return m_scene != nullptr ? m_scene->name() : std::string();
}

ViewController* ViewController::parentViewController() const {
    return qobject_cast<ViewController*>(parent());
}

QList<ViewController*> ViewController::childViewControllers() const {
    return findChildren<ViewController*>(Qt::FindDirectChildrenOnly);
}

void ViewController::addChildViewController(ViewController* child) {
    if (child != nullptr && child != this) {
        child->setParent(this);
    }
}

QList<ViewController*> ViewController::presentedViewControllers() const {
    QList<ViewController*> presented;
    for (const auto& controller : m_presented) {
        if (controller) {
            presented.append(controller);
        }
    }
    return presented;
}

void ViewController::viewDidLoad() {}

void ViewController::viewDidAppear() {}

bool ViewController::shouldPerformSegueWithIdentifier(const std::string& /*identifier*/,
                                                      QObject* /*sender*/) {
    return true;
}

void ViewController::prepareForSegue(const Segue& /*segue*/, QObject* /*sender*/) {}

void ViewController::performSegueWithIdentifier(const std::string& identifier, QObject* sender) {
    // Loading comes first because m_segueWidgets, which performDeclaredSegue indexes, is filled by
    // loadView.
    view();
    if (m_scene != nullptr) {
        const auto& segues = m_scene->segues();
        for (std::size_t index = 0; index < segues.size(); ++index) {
            // A segue declared without an identifier never matches, not even an empty string. With
            // equal identifiers the first declared one is performed.
            if (segues[index].identifier == identifier) {
                performDeclaredSegue(index, sender);
                return;
            }
        }
    }
    qWarning("ViewController: scene \"%s\" has no segue \"%s\"", sceneName().c_str(),
             identifier.c_str());
}

void ViewController::dismissController(ViewController* controller) {
    if (controller == nullptr || !controller->m_presentationWindow) {
        return;
    }
    // Both ways lead to endPresentation: reject() through the dialog's finished signal, close()
    // through the popup's Hide event in eventFilter.
    if (auto* dialog = qobject_cast<QDialog*>(controller->m_presentationWindow)) {
        dialog->reject();
    } else {
        controller->m_presentationWindow->close();
    }
}

void ViewController::removeEmbeddedController(const std::string& identifier) {
    if (m_scene == nullptr) {
        return;
    }
    const auto& segues = m_scene->segues();
    // m_embedded is empty until the view is loaded, so its size bounds the loop too and an early
    // call does nothing.
    for (std::size_t index = 0; index < segues.size() && index < m_embedded.size(); ++index) {
        if (segues[index].kind != Segue::Kind::Embed || segues[index].identifier != identifier) {
            continue;
        }
        if (ViewController* embedded = m_embedded[index]) {
            if (embedded->m_view) {
                embedded->m_view->hide();
            }
            // Unparenting takes the child out of childViewControllers at once, while deleteLater
            // leaves it alive until control is back in the event loop, so code of the child that
            // led here can still return.
            embedded->setParent(nullptr);
            embedded->deleteLater();
        }
        m_embedded[index] = nullptr;
    }
}

void ViewController::dismissPresentedControllers() {
    // The search is recursive and so reaches embedded controllers at any depth. Presented ones are
    // children of their windows and are found through presentedViewControllers instead.
    QList<ViewController*> controllers = findChildren<ViewController*>();
    controllers.prepend(this);
    for (ViewController* controller : controllers) {
        for (ViewController* presented : controller->presentedViewControllers()) {
            controller->dismissController(presented);
        }
    }
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous shows come from the window system, such as a restore after minimizing, and do
    // not count as appearing. The call is queued so that viewDidAppear runs after the show has
    // been handled.
    if (watched == m_view && event->type() == QEvent::Show && !event->spontaneous()) {
        QMetaObject::invokeMethod(this, &ViewController::deliverViewDidAppear,
                                  Qt::QueuedConnection);
    } else if (watched == m_presentationWindow && event->type() == QEvent::Hide &&
               qobject_cast<QDialog*>(m_presentationWindow) == nullptr) {
        // A popup has no finished signal, so its hiding, whether by close() or by a click outside,
        // ends the presentation. Dialogs are left out above because finished covers them.
        endPresentation();
    }
    return QObject::eventFilter(watched, event);
}

void ViewController::setScene(const Storyboard* storyboard, const Scene* scene) {
    m_storyboard = storyboard;
    m_scene = scene;
}

void ViewController::loadView() {
    // Set before anything is built: a view() call made while the scene is building or embedding
    // then returns the view in progress instead of loading a second one.
    m_viewLoaded = true;
    m_view = new QWidget;
    m_view->installEventFilter(this);
    if (m_scene != nullptr) {
        Scene::LoadedView loaded = m_scene->buildView(*this, *m_view);
        m_form = std::move(loaded.form);
        m_segueWidgets = std::move(loaded.segueWidgets);
        // One empty slot per segue, needed before the embed segues below store their controllers
        // by index.
        m_embedded.resize(m_segueWidgets.size());
        connectSegueTriggers();
        const auto& segues = m_scene->segues();
        for (std::size_t index = 0; index < segues.size(); ++index) {
            if (segues[index].kind == Segue::Kind::Embed) {
                performDeclaredSegue(index, nullptr);
            }
        }
    }
    viewDidLoad();
}

void ViewController::connectSegueTriggers() {
    const auto& segues = m_scene->segues();
    for (std::size_t index = 0; index < segues.size(); ++index) {
        if (segues[index].kind == Segue::Kind::Embed) {
            continue;
        }
        // A segue whose widget is missing or is not a button gets no connection here and has to be
        // started by performSegueWithIdentifier.
        if (auto* button = qobject_cast<QAbstractButton*>(m_segueWidgets[index])) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, index, button] { performDeclaredSegue(index, button); });
        }
    }
}

void ViewController::performDeclaredSegue(std::size_t index, QObject* sender) {
    const Scene::SegueDeclaration& declaration = m_scene->segues()[index];
    QWidget* widget = m_segueWidgets[index];
    // Only Present can do without a widget, as it is placed over the window; Embed needs its
    // container and Popover its anchor.
    if (widget == nullptr && declaration.kind != Segue::Kind::Present) {
        qWarning() << "ViewController:" << describe(m_scene, declaration)
                   << "has no container or anchor widget";
        return;
    }
    // Asked before the destination is made, so a refused segue creates nothing.
    if (!shouldPerformSegueWithIdentifier(declaration.identifier.value_or(std::string()), sender)) {
        return;
    }
    std::unique_ptr<ViewController> destination =
        m_storyboard != nullptr ? m_storyboard->instantiateController(declaration.destinationScene)
                                : nullptr;
    if (!destination) {
        qWarning() << "ViewController:" << describe(m_scene, declaration)
                   << "leads to an unknown scene";
        return;
    }
    const Segue segue(declaration.identifier, this, destination.get(), declaration.kind);
    // The destination's view is loaded later, in embed or present, so values set on the
    // destination here are there when its viewDidLoad runs.
    prepareForSegue(segue, sender);
    if (declaration.kind == Segue::Kind::Embed) {
        embed(std::move(destination), index);
    } else {
        present(std::move(destination), declaration.kind, widget);
    }
}

void ViewController::embed(std::unique_ptr<ViewController> child, std::size_t index) {
    QWidget* container = m_segueWidgets[index];
    // Performing an embed segue again replaces the controller in its slot, so a container holds
    // one controller per segue.
    if (ViewController* previous = m_embedded[index]) {
        if (previous->m_view) {
            previous->m_view->hide();
        }
        previous->setParent(nullptr);
        previous->deleteLater();
    }
    ViewController* embedded = child.release();
    // The parent is set before view() loads the child, so parentViewController() already answers
    // in the child's viewDidLoad.
    addChildViewController(embedded);
    m_embedded[index] = embedded;
    QWidget* childView = embedded->view();
    marginlessLayout(container)->addWidget(childView);
    childView->show();
}

void ViewController::present(std::unique_ptr<ViewController> destination, Segue::Kind kind,
                             QWidget* anchor) {
    QWidget* over = view()->window();
    QWidget* window = nullptr;
    if (kind == Segue::Kind::Popover) {
        auto* frame = new QFrame(anchor->window(), Qt::Popup);
        frame->setFrameShape(QFrame::StyledPanel);
        window = frame;
    } else {
        window = new QDialog(over);
    }
    window->setAttribute(Qt::WA_QuitOnClose, false);

    ViewController* presented = destination.release();
    // From here the window owns the controller. The presentation fields are set before view()
    // below, so they hold during the destination's viewDidLoad.
    presented->setParent(window);
    presented->m_presentingViewController = this;
    presented->m_presentationWindow = window;
    m_presented.append(presented);

    QWidget* presentedView = presented->view();
    // Read before the layout takes the view over and may resize it. With a view of 300 x 200 and a
    // minimum hint of 340 x 180, the window becomes 340 x 200.
    const QSize size = presentedView->size();
    marginlessLayout(window)->addWidget(presentedView);
    window->setWindowTitle(presentedView->windowTitle());
    const QSize windowSize = size.expandedTo(window->minimumSizeHint());

    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // The position is the parent window's centre less the dialog's own: centre (500, 400) and
        // a size of 200 x 100, whose centre is (99, 49), give (401, 351).
        dialog->resize(windowSize);
        // Centred over the window it belongs to, not wherever the window manager puts it.
        dialog->move(over->geometry().center() - QRect(QPoint(), windowSize).center());
        // finished is emitted for accept and reject alike, so either one ends the presentation.
        connect(dialog, &QDialog::finished, presented,
                [presented] { presented->endPresentation(); });
        dialog->open();
    } else {
        // A popup has no frame: its client geometry is where it shows, just below the anchor.
        presented->m_presentationAnchorRect =
            QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        // An anchor at global (100, 50) that is 30 high puts the popup at (100, 80).
        window->setGeometry(QRect(anchor->mapToGlobal(QPoint(0, anchor->height())), windowSize));
        window->installEventFilter(presented);
        window->show();
    }
}

void ViewController::endPresentation() {
    // Runs once per presentation: the window lives on until the event loop deletes it, and a
    // further Hide or finished in that time must not repeat the steps below.
    if (m_presentationEnded || !m_presentationWindow) {
        return;
    }
    m_presentationEnded = true;
    if (m_presentingViewController) {
        m_presentingViewController->m_presented.removeAll(QPointer<ViewController>(this));
    }
    // Deletes this controller too: it is a child of its presentation window.
    m_presentationWindow->deleteLater();
}

void ViewController::deliverViewDidAppear() {
    // The view may have been hidden or deleted between the show and this queued call;
    // viewDidAppear is then skipped.
    if (m_view && m_view->isVisible()) {
        viewDidAppear();
    }
}
