/*
 * Searches the outline's groups through one case-folded buffer per group instead of through the
 * items. setGroups and setText lead to apply while a search is active; it folds the texts if that
 * is still to be done, collects matching positions per group in m_matches and rebuilds m_shown
 * from them. Positions and the pointers handed out refer to the callers' member arrays, so a
 * changed array needs a new setGroups.
 */
#include "app/OutlineFilter.h"

#include "content/FolderTree.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Appends the case-folded text: ASCII directly (its folding is lower case), anything else
// through QString::toCaseFolded.
void appendFolded(QString& buffer, std::string_view text) {
    // A single byte of 0x80 or above sends the whole text through QString, since a UTF-8 sequence
    // cannot be folded byte by byte.
    const bool ascii = std::ranges::all_of(
        text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    if (!ascii) {
        buffer +=
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
        return;
    }
    const qsizetype start = buffer.size();
    buffer.resize(start + static_cast<qsizetype>(text.size()));
    QChar* out = buffer.data() + start;
    for (const char byte : text) {
        *out++ = QLatin1Char(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte);
    }
}

} // namespace

void OutlineFilter::setGroups(std::vector<Group> groups) {
    m_groups = std::move(groups);
    // Folded texts and positions describe the old groups; with the flag down, the next prepare or
    // apply folds anew.
    m_foldedGroups.clear();
    m_textsFolded = false;
    m_matches.clear();
    m_shown.clear();
    if (active()) {
        apply(false);
    }
}

bool OutlineFilter::setText(const QString& text) {
    QString foldedText = text.toCaseFolded();
    m_text = text;
    // Texts that differ only in case fold alike: going from "Ab" to "AB" updates text() but leaves
    // the matches alone.
    if (foldedText == m_folded) {
        return false;
    }
    // Has to be worked out before m_folded is replaced. From "an" to "ban" narrows, as a field
    // with "ban" also has "an"; from "an" to "a" does not. Without active(), an empty previous
    // text would count as contained and the search would start from no matches.
    const bool narrowing = active() && foldedText.contains(m_folded);
    m_folded = std::move(foldedText);
    if (active()) {
        apply(narrowing);
    } else {
        m_matches.clear();
        m_shown.clear();
    }
    return true;
}

void OutlineFilter::prepare() {
    if (!m_textsFolded) {
        foldTexts();
    }
}

const OutlineFilter::Shown* OutlineFilter::shownOf(const void* key) const {
    // A handful of categories: a linear look-up is the quickest.
    const auto found =
        std::ranges::find_if(m_shown, [key](const Shown& shown) { return shown.key == key; });
    return found == m_shown.end() ? nullptr : &*found;
}

void OutlineFilter::foldTexts() {
    m_foldedGroups.clear();
    m_foldedGroups.reserve(m_groups.size());
    std::vector<ItemSlot> everyItem;
    for (const Group& group : m_groups) {
        everyItem.insert(everyItem.end(), group.members->begin(), group.members->end());
    }
    // One tree over the items of all groups, so that a path does not depend on which group lists
    // its folders.
    const FolderTree folders(everyItem);
    for (const Group& group : m_groups) {
        FoldedGroup texts;
        std::size_t length = 0;
        for (const ItemSlot& member : *group.members) {
            length += member->title().size() + member->urlString().size();
        }
        texts.text.reserve(static_cast<qsizetype>(length));
        texts.bounds.reserve(2 * group.members->size() + 1);
        texts.bounds.push_back(0);
        for (const ItemSlot& member : *group.members) {
            appendFolded(texts.text, member->title());
            texts.bounds.push_back(static_cast<std::uint32_t>(texts.text.size()));
            appendFolded(texts.text, member->urlString());
            if (!member->folderIdentifier().empty()) {
                // Apart from the location, so that no match runs from one into the other.
                texts.text += u'\n';
                appendFolded(texts.text, folders.joinedPathOf(member->folderIdentifier(), "/"));
            }
            texts.bounds.push_back(static_cast<std::uint32_t>(texts.text.size()));
        }
        m_foldedGroups.push_back(std::move(texts));
    }
    m_textsFolded = true;
}

void OutlineFilter::apply(bool narrowing) {
    if (!m_textsFolded) {
        foldTexts();
        // Newly folded texts have no earlier matches to thin out, so every member must be looked
        // at.
        narrowing = false;
    }
    const QStringView needle = m_folded;
    const auto matches = [&](const FoldedGroup& texts, std::uint32_t position) {
        const QStringView all = texts.text;
        const auto field = [&](std::size_t index) {
            return all.sliced(texts.bounds[index], texts.bounds[index + 1] - texts.bounds[index]);
        };
        // Member 2 has its title in field 4 and its location in field 5; searching them separately
        // keeps a match from spanning both.
        const std::size_t first = 2 * std::size_t{position};
        return field(first).contains(needle) || field(first + 1).contains(needle);
    };
    m_matches.resize(m_groups.size());
    m_shown.clear();
    for (std::size_t index = 0; index < m_groups.size(); ++index) {
        const FoldedGroup& texts = m_foldedGroups[index];
        std::vector<std::uint32_t>& found = m_matches[index];
        if (narrowing) {
            std::erase_if(found, [&](std::uint32_t position) { return !matches(texts, position); });
        } else {
            found.clear();
            // Each member adds two bounds after the leading 0: three members give 7 bounds, and 7
            // / 2 is 3.
            const auto count = static_cast<std::uint32_t>(texts.bounds.size() / 2);
            for (std::uint32_t position = 0; position < count; ++position) {
                if (matches(texts, position)) {
                    found.push_back(position);
                }
            }
        }
        if (found.empty()) {
            continue;
        }
        Shown shown{m_groups[index].key, {}};
        shown.members.reserve(found.size());
        for (const std::uint32_t position : found) {
            shown.members.push_back(&(*m_groups[index].members)[position]);
        }
        m_shown.push_back(std::move(shown));
    }
}
