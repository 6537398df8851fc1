#pragma once

#include <QString>

// The general pasteboard: the system clipboard of QGuiApplication.
//
// Everything written here is a secret (usernames and passwords), so every write also carries the
// MIME type "x-kde-passwordManagerHint" with the value "secret", which tells clipboard managers
// not to keep it in their history.
class Pasteboard {
public:
    static constexpr const char* passwordManagerHintFormat = "x-kde-passwordManagerHint";

    // Empties the clipboard.
    static void clearContents();
    // Replaces the clipboard's contents with one plain-text item, exactly `text`, plus the hint.
    static void writeString(const QString& text);
};
