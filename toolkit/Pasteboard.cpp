#include "toolkit/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void Pasteboard::clearContents() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void Pasteboard::writeString(const QString& text) {
    auto* contents = new QMimeData;
    contents->setText(text);
    contents->setData(QString::fromLatin1(passwordManagerHintFormat), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(contents, QClipboard::Clipboard);
}
