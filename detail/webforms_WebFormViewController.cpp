#include "detail/webforms_WebFormViewController.h"

#include "content/WebFormFields.h"
#include "detail/PasswordAccessibilityGuard.h"
#include "detail/PopoverLabelViewController.h"
#include "detail/SelectionCopyFilter.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/SecretText.h"

#include <chrono>
#include <optional>

#include <QDesktopServices>
#include <QMetaObject>
#include <QTimer>

namespace {

// Only addresses the desktop's browser opens as web pages become links; anything else (another
// scheme, no scheme, no host) must not make the viewer hand a vault's text to another program.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

} // namespace

webforms_WebFormViewController::webforms_WebFormViewController(QObject* parent)
    : VaultItemDetailSubViewController(parent) {}

webforms_WebFormViewController::~webforms_WebFormViewController() = default;

QString webforms_WebFormViewController::copiedMessage() {
    return tr("Copied to clipboard");
}

QString webforms_WebFormViewController::clearDelayMessage() {
    const std::optional<std::chrono::milliseconds> delay = Pasteboard::clearDelay();
    if (!delay) {
        return {};
    }
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(*delay).count();
    if (seconds == 1) {
        return tr("Cleared in 1 second");
    }
    return tr("Cleared in %1 seconds").arg(seconds);
}

QString webforms_WebFormViewController::noWebsiteText() {
    return tr("no specified");
}

void webforms_WebFormViewController::viewDidLoad() {
    VaultItemDetailSubViewController::viewDidLoad();
    PasswordAccessibilityGuard::install();
    m_copyFilter = new SelectionCopyFilter(this);
    m_copyFilter->watch(usernameField());
    m_copyFilter->watch(passwordField());
    m_copyFilter->watch(websiteField());
    if (QLabel* field = websiteField()) {
        // A tab stop only while it shows a link (see showWebsite).
        field->setFocusPolicy(Qt::ClickFocus);
    }
}

void webforms_WebFormViewController::clearInfo() {
    // setText, unlike clear(), keeps no undo step holding the removed text (a password); the
    // buffer the text was in is overwritten once the field lets go of it.
    SecretText::clear(usernameField());
    SecretText::clear(passwordField());
    m_websiteUrl.clear();
    if (QLabel* field = websiteField()) {
        field->setTextFormat(Qt::PlainText);
        field->clear();
        // Plain text has nothing for the keyboard: no tab stop, but a click still selects text.
        field->setFocusPolicy(Qt::ClickFocus);
    }
}

void webforms_WebFormViewController::displayInfo(const nlohmann::json& info) {
    const WebFormFields fields = readWebFormFields(info);
    clearInfo();
    if (QLineEdit* field = usernameField(); field != nullptr && fields.username) {
        field->setText(QString::fromStdString(*fields.username));
    }
    if (QLineEdit* field = passwordField(); field != nullptr && fields.password) {
        field->setText(QString::fromStdString(*fields.password));
    }
    if (!fields.hasURLs) {
        if (QLabel* field = websiteField()) {
            field->setText(noWebsiteText());
        }
    } else if (fields.website) {
        showWebsite(QString::fromStdString(*fields.website));
    }
}

void webforms_WebFormViewController::showWebsite(const QString& address) {
    QLabel* field = websiteField();
    if (field == nullptr) {
        return;
    }
    const QUrl url(address);
    if (!isWebAddress(url)) {
        field->setTextFormat(Qt::PlainText);
        field->setText(address);
        return;
    }
    m_websiteUrl = url;
    const QString escaped = address.toHtmlEscaped();
    field->setTextFormat(Qt::RichText);
    field->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
    // A tab stop that frames the link at once (LinkLabel); Return or Space activates it.
    field->setFocusPolicy(Qt::StrongFocus);
}

void webforms_WebFormViewController::openWebsite() {
    if (isWebAddress(m_websiteUrl)) {
        QDesktopServices::openUrl(m_websiteUrl);
    }
}

void webforms_WebFormViewController::copyFieldText(const QLineEdit* field) {
    Pasteboard::clearContents();
    Pasteboard::writeString(field != nullptr ? field->text() : QString());
    showCopiedHUD();
}

void webforms_WebFormViewController::usernameCopyAction(QObject* /*sender*/) {
    copyFieldText(usernameField());
}

void webforms_WebFormViewController::passwordCopyAction(QObject* /*sender*/) {
    copyFieldText(passwordField());
}

void webforms_WebFormViewController::passwordRevealAction(QObject* /*sender*/) {}

void webforms_WebFormViewController::showCopiedHUD() {
    if (ProgressHud* existing = hud()) {
        // The delay may have changed in the preferences since the last copy.
        existing->setDetailsLabelText(clearDelayMessage());
        existing->showAnimated(true);
    } else if (QWidget* over = view()) {
        // Labelled before it first shows, so that its announcement carries the message.
        auto* made = new ProgressHud(over);
        made->setMode(ProgressHud::Mode::Text);
        made->setLabelText(copiedMessage());
        made->setDetailsLabelText(clearDelayMessage());
        made->showAnimated(true);
        setHud(made);
    }
    hideHudLater();
}

void webforms_WebFormViewController::hideHudLater() {
    // One timer per copy, owned by the pane: closing the pane cancels the hides still pending,
    // and nothing of them outlives it (QTimer::singleShot keeps its timer alive until the
    // interval has passed, even once its context is gone). The hide itself runs as a queued call
    // on the GUI thread, dropped as well if the pane goes first.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ProgressHud* shown = hud()) {
                    shown->hideAnimated(true);
                }
            },
            Qt::QueuedConnection);
    });
    timer->start(hudHideDelayMilliseconds);
}

void webforms_WebFormViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    if (segue.identifier() != "popover") {
        return;
    }
    if (auto* popover = segue.destinationAs<PopoverLabelViewController>()) {
        const QLineEdit* field = passwordField();
        popover->setStringValue(field != nullptr ? field->text() : QString());
    }
}
