#pragma once

#include "toolkit/Pasteboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

// What the detail tests read of the clipboard and put on it in place of another program.
namespace detailtests {

inline QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

// The clipboard's secret hint ("secret" on our copies), empty without one.
inline QByteArray clipboardHint() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(QString::fromLatin1(Pasteboard::passwordManagerHintFormat))
                           : QByteArray();
}

inline void fillClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace detailtests
