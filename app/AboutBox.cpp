/*
 * Builds the rich text of the about dialog and shows it in a message box without blocking the
 * caller. The text is put together anew each time a box opens. The caller gets a pointer to a box
 * that deletes itself on closing, so the pointer must not be used after that.
 */
#include "app/AboutBox.h"

#include "toolkit/QuitShortcut.h"
#include "vault/CryptoLibrary.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtGlobal>

QString AboutBox::text() {
    const QString library = QString::fromStdString(CryptoLibrary::version());
    // Each text is translated and filled in before it is escaped, so a character such as < in a
    // version shows as itself and only the template's own tags act as markup.
    return QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p><p>%4</p>")
        .arg(QCoreApplication::translate("AboutBox", "Vorrel %1")
                 .arg(QStringLiteral(VORREL_VERSION))
                 .toHtmlEscaped(),
             QCoreApplication::translate(
                 "AboutBox",
                 "A read-only viewer for password vaults in the agile-keychain folder format.")
                 .toHtmlEscaped(),
             QCoreApplication::translate("AboutBox", "Free software under the MIT licence.")
                 .toHtmlEscaped(),
             QCoreApplication::translate("AboutBox", "Runs with Qt %1 and %2.")
                 .arg(QString::fromLatin1(qVersion()), library)
                 .toHtmlEscaped());
}

QMessageBox* AboutBox::open(QWidget* window) {
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setWindowTitle(QCoreApplication::translate("AboutBox", "About Vorrel"));
    box->setIconPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    box->setTextFormat(Qt::RichText);
    box->setText(text());
    box->setStandardButtons(QMessageBox::Close);
    // A window-modal box blocks the window's own Ctrl+Q.
    QuitShortcut::install(box);
    box->open();
    return box;
}
