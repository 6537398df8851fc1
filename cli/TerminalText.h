#pragma once

#include <string>
#include <string_view>

// Text from a vault made safe to print on a terminal. Anyone who can write to a synced folder
// can put escape sequences into its plain-text index, and a terminal obeys what it is sent: it
// would retitle itself, clear the screen or move the cursor to forge lines. So C0 controls, DEL
// and bytes that are no UTF-8 are shown as `\x1b`, and C1 controls and the bidirectional
// overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which reorder what follows them,
// as `\u202e`. A backslash stays one backslash: a password is printed as it is typed.
class TerminalText {
public:
    enum class LineBreaks {
        // One-line texts (titles, labels, types): a line break is escaped like any control.
        Escaped,
        // Values of several lines: line feeds ("\r\n" too) and tabs stay; a lone "\r" does not.
        Kept,
    };

    TerminalText() = delete;

    static std::string visible(std::string_view text, LineBreaks lineBreaks = LineBreaks::Escaped);
};
