#pragma once

#include <QString>

// QLabel wraps only where a line may break (spaces, hyphens); a key, a token or a long address has
// no such place, so its label would be as wide as the whole text and push the pane's buttons out
// of sight. These put a zero-width space after every character of such a run, which lets the text
// break anywhere there, and take them out again for what the user copies.
namespace WrapAnywhere {

// Runs of more than this many characters without a space become breakable anywhere; shorter
// words keep wrapping at their ends only.
inline constexpr qsizetype longestUnbrokenRun = 16;

// `text` with a break opportunity after each character of every over-long run.
QString breakable(const QString& text);
// `text` without the break opportunities `breakable` added (and any other zero-width space).
QString plain(const QString& text);

} // namespace WrapAnywhere
