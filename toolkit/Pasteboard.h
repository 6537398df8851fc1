#pragma once

#include <chrono>
#include <optional>

#include <QClipboard>
#include <QString>

// The general pasteboard: the system clipboard of QGuiApplication, and the one way this
// application puts text there.
//
// Everything written here is a secret (usernames and passwords), so every write also carries the
// MIME type "x-kde-passwordManagerHint" with the value "secret", which tells clipboard managers
// not to keep it in their history.
//
// A copy made here is this application's copy for as long as the clipboard still holds it. It is
// cleared after clearDelay() (unless something else replaced it first), by clearCopies() (the
// lock) and when the application quits, before Qt would hand it to a clipboard manager at exit.
//
// Text that a widget of this process puts on the clipboard or on the X11 selection (PRIMARY) by
// itself, bypassing writeString (a line edit's own copy, selecting text with the mouse), is
// replaced at once by the same text with the hint, and then expires like any other copy.
class Pasteboard {
public:
    static constexpr const char* passwordManagerHintFormat = "x-kde-passwordManagerHint";
    static constexpr std::chrono::seconds defaultClearDelay{30};

    // Empties the clipboard.
    static void clearContents();
    // Replaces the clipboard's contents with one plain-text item, exactly `text`, plus the hint,
    // and starts the delay after which it is cleared.
    static void writeString(const QString& text);
    // The same for text that is worthless after `lifetime` (a one-time code): cleared after
    // that or after clearDelay(), whichever comes first.
    static void writeString(const QString& text, std::chrono::milliseconds lifetime);

    // How long a copy stays on the clipboard; empty: until something replaces it (or the lock,
    // or the quit). Changing it restarts a pending clear with the new delay.
    static std::optional<std::chrono::milliseconds> clearDelay();
    static void setClearDelay(std::optional<std::chrono::milliseconds> delay);
    // How long until the copy on the clipboard is cleared, while it holds one of ours that a
    // delay or a lifetime clears (a one-time code's may go sooner than clearDelay()); else
    // clearDelay().
    static std::optional<std::chrono::milliseconds> clearsIn();

    // Whether the clipboard (or the selection) still holds a copy made by this process.
    static bool holdsCopy(QClipboard::Mode mode = QClipboard::Clipboard);
    // Empties the clipboard and the selection where they still hold a copy made by this process;
    // leaves them alone where something else replaced it.
    static void clearCopies();

    // Starts watching the clipboard (re-hinting this process's own unhinted text, clearing at
    // quit). Runs by itself on the first write; the application calls it at start so that the
    // selection is watched from the first click.
    static void install();
};
