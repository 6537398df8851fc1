/*
 * Builds the whole window in its constructor: an explanation, an optional caption, the QR image
 * made from the URI, and a Close button. Nothing is redrawn later, so another URI needs another
 * window.
 */
#include "detail/OneTimeQrWindow.h"

#include "detail/QrCodeImage.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Big enough for a phone's camera at arm's length.
constexpr int modulePixels = 6;

} // namespace

OneTimeQrWindow::OneTimeQrWindow(const QString& uri, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), m_image(new QLabel(this)) {
    // Closing destroys the window, so whoever keeps a pointer to it needs one that clears itself,
    // as OneTimeCodeView's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("One-Time Password QR Code"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation =
        new QLabel(tr("Scan this code with an authenticator app to move the one-time password "
                      "there. Anyone who sees it can make your codes."),
                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    if (!caption.isEmpty()) {
        auto* name = new QLabel(caption, this);
        // The caption comes from the stored entry; left to detect the format, QLabel would render
        // markup in it.
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
    }
    QByteArray bytes = uri.toUtf8();
    const QImage image = qrCodeImage(bytes, modulePixels);
    // The UTF-8 copy of the URI is zeroed only after the image has been made from it.
    bytes.fill('\0');
    m_image->setAlignment(Qt::AlignCenter);
    if (image.isNull()) {
        m_image->setText(tr("The one-time password is too long for a QR code."));
    } else {
        m_image->setPixmap(QPixmap::fromImage(image));
        m_image->setAccessibleName(tr("QR code of the one-time password"));
    }
    layout->addWidget(m_image);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    layout->addWidget(buttons);
}

void OneTimeQrWindow::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Escape as a QDialog does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
