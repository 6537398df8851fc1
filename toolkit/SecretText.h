#pragma once

#include <QString>

class QLineEdit;

// Overwrites Qt strings that held a secret before they are freed, where Qt lets us: QString is
// implicitly shared, so only a buffer this code holds alone can be overwritten in place (writing
// to a shared one would detach it, which copies the secret instead). Copies that Qt keeps inside
// a widget (a line edit's text layout, a text document) are out of reach.
class SecretText {
public:
    SecretText() = delete;

    // Overwrites the characters of `text` with zeros, in place, when `text` holds its buffer
    // alone; a shared buffer is left as it is. Whether it overwrote them.
    static bool overwrite(QString& text);
    // Overwrites `text` where it can, then empties it.
    static void wipe(QString& text);
    // Empties the field (without an undo step that would keep the text) and overwrites the
    // buffer its text was in, once the field has let go of it.
    static void clear(QLineEdit* field);
};
