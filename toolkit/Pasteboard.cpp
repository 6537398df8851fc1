#include "toolkit/Pasteboard.h"

#include "toolkit/SecretText.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

namespace {

QString hintFormat() {
    return QString::fromLatin1(Pasteboard::passwordManagerHintFormat);
}

// One plain text with the hint. It keeps the text itself rather than in QMimeData's store, so
// that it can overwrite it when the clipboard lets it go (QMimeData's own copy is out of reach).
class HintedText : public QMimeData {
public:
    explicit HintedText(QString text) : m_text(std::move(text)) {}
    HintedText(const HintedText&) = delete;
    HintedText& operator=(const HintedText&) = delete;
    ~HintedText() override { SecretText::overwrite(m_text); }

    QStringList formats() const override { return {plainText(), hintFormat()}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == plainText() || mimeType == plainTextUtf8() || mimeType == hintFormat();
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == hintFormat()) {
            return QByteArrayLiteral("secret");
        }
        if (mimeType == plainText() || mimeType == plainTextUtf8()) {
            if (type.id() == QMetaType::QByteArray) {
                return m_text.toUtf8();
            }
            return m_text;
        }
        return {};
    }

private:
    static QString plainText() { return QStringLiteral("text/plain"); }
    static QString plainTextUtf8() { return QStringLiteral("text/plain;charset=utf-8"); }

    QString m_text;
};

QMimeData* hintedText(const QString& text) {
    return new HintedText(text);
}

// The clipboard's state as this process sees it: which data are its own copies, the timer that
// clears them, the watch of its own unhinted writes. One per application object, its child.
class PasteboardState : public QObject {
public:
    explicit PasteboardState(QCoreApplication* application) : QObject(application) {
        m_clearTimer.setSingleShot(true);
        connect(&m_clearTimer, &QTimer::timeout, this, [] { Pasteboard::clearCopies(); });
        // Before QApplication's teardown: the xcb clipboard offers what it still owns to a
        // clipboard manager (SAVE_TARGETS) when it goes, and our copies must not outlive us.
        connect(application, &QCoreApplication::aboutToQuit, this,
                [] { Pasteboard::clearCopies(); });
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode mode) { rehintOwnText(mode); });
    }

    static PasteboardState* instance() {
        static QPointer<PasteboardState> state;
        auto* application = QCoreApplication::instance();
        if (!state && application != nullptr && qobject_cast<QGuiApplication*>(application)) {
            state = new PasteboardState(application);
        }
        return state;
    }

    std::optional<std::chrono::milliseconds> delay = Pasteboard::defaultClearDelay;

    void put(const QString& text, QClipboard::Mode mode,
             QDeadlineTimer expiry = QDeadlineTimer(QDeadlineTimer::Forever)) {
        m_expiry = expiry;
        QMimeData* contents = hintedText(text);
        m_copies[index(mode)] = contents;
        m_replacing = true;
        QGuiApplication::clipboard()->setMimeData(contents, mode);
        m_replacing = false;
        restartTimer();
    }

    bool holds(QClipboard::Mode mode) const {
        const QPointer<QMimeData>& copy = m_copies[index(mode)];
        return copy && QGuiApplication::clipboard()->mimeData(mode) == copy.data();
    }

    void forget(QClipboard::Mode mode) { m_copies[index(mode)] = nullptr; }

    // The clear timer is coarse; the deadline says when it was meant to fire.
    void startTimer(std::chrono::milliseconds after) {
        m_clearAt = QDeadlineTimer(after);
        m_clearTimer.start(after);
    }

    std::optional<std::chrono::milliseconds> pendingClear() const {
        if (!m_clearTimer.isActive()) {
            return std::nullopt;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            m_clearAt.remainingTimeAsDuration());
    }

    void restartTimer() {
        if (!holds(QClipboard::Clipboard) && !holds(QClipboard::Selection)) {
            m_clearTimer.stop();
        } else if (m_expiry.isForever()) {
            if (delay) {
                startTimer(*delay);
            } else {
                m_clearTimer.stop();
            }
        } else {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_expiry.remainingTimeAsDuration());
            startTimer(delay ? std::min(*delay, left) : left);
        }
    }

private:
    static std::size_t index(QClipboard::Mode mode) {
        return mode == QClipboard::Selection ? 1 : 0;
    }

    // A widget's own copy or selection (QLineEdit, QLabel, QPlainTextEdit put text there without
    // asking) is secret text like any other: give it the hint and let it expire.
    void rehintOwnText(QClipboard::Mode mode) {
        if (m_replacing || (mode != QClipboard::Clipboard && mode != QClipboard::Selection)) {
            return;
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard->mimeData(mode);
        if (data == nullptr || data == m_copies[index(mode)].data()) {
            return;
        }
        // Only this process's own data: another program's must be left to it. The offscreen
        // platform keeps every write in process and reports no owner.
        const bool ownData = (mode == QClipboard::Selection ? clipboard->ownsSelection()
                                                            : clipboard->ownsClipboard()) ||
                             QGuiApplication::platformName() == u"offscreen";
        if (!ownData || !data->hasText() || data->hasFormat(hintFormat())) {
            return;
        }
        // Zero-width spaces are the places where labels may wrap a long run without a space (a
        // key, an address); the text the user selected has none.
        QString text = data->text();
        text.remove(QChar(0x200B));
        put(text, mode);
    }

    std::array<QPointer<QMimeData>, 2> m_copies;
    // When the latest copy is worthless (a one-time code's end); forever for other text.
    QDeadlineTimer m_expiry{QDeadlineTimer::Forever};
    QDeadlineTimer m_clearAt;
    QTimer m_clearTimer;
    bool m_replacing = false;
};

} // namespace

void Pasteboard::clearContents() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void Pasteboard::writeString(const QString& text) {
    if (PasteboardState* state = PasteboardState::instance()) {
        state->put(text, QClipboard::Clipboard);
    }
}

void Pasteboard::writeString(const QString& text, std::chrono::milliseconds lifetime) {
    if (PasteboardState* state = PasteboardState::instance()) {
        state->put(text, QClipboard::Clipboard, QDeadlineTimer(lifetime));
    }
}

std::optional<std::chrono::milliseconds> Pasteboard::clearDelay() {
    const PasteboardState* state = PasteboardState::instance();
    return state != nullptr
               ? state->delay
               : std::optional<std::chrono::milliseconds>(Pasteboard::defaultClearDelay);
}

void Pasteboard::setClearDelay(std::optional<std::chrono::milliseconds> delay) {
    if (PasteboardState* state = PasteboardState::instance()) {
        state->delay = delay;
        state->restartTimer();
    }
}

std::optional<std::chrono::milliseconds> Pasteboard::clearsIn() {
    const PasteboardState* state = PasteboardState::instance();
    if (state != nullptr) {
        if (const auto pending = state->pendingClear()) {
            return pending;
        }
    }
    return clearDelay();
}

bool Pasteboard::holdsCopy(QClipboard::Mode mode) {
    const PasteboardState* state = PasteboardState::instance();
    return state != nullptr && state->holds(mode);
}

void Pasteboard::clearCopies() {
    PasteboardState* state = PasteboardState::instance();
    if (state == nullptr) {
        return;
    }
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (state->holds(mode)) {
            QGuiApplication::clipboard()->clear(mode);
        }
        state->forget(mode);
    }
    state->restartTimer();
}

void Pasteboard::install() {
    PasteboardState::instance();
}
