#pragma once

#include <QString>

// Text from a vault shown in the window with its explicit bidirectional controls made visible:
// the embeddings, overrides and isolates (U+202A–U+202E, U+2066–U+2069) become the marks "\u202e"
// and so on, so that a title with a right-to-left override cannot reverse itself or what follows
// it. Right-to-left letters and the implicit marks (U+200E, U+200F, U+061C), which reorder
// nothing beyond their own run, are kept.
class BidiControlMarks {
public:
    BidiControlMarks() = delete;

    // `text` itself (shared, not copied) when it has no such control.
    static QString visible(const QString& text);
};
