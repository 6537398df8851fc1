#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

class ListedItem;

// Which items of the outline a search shows: those whose title, location or folder (the titles
// of the folders it is filed in, from the index only) contains the search text, compared after
// Unicode case folding. Groups (the outline's
// categories) keep their order and their members' order; a group without a match is left out.
//
// The folded texts are made once per set of groups, on the first search. A search that extends
// the previous one (its folded text contains the previous folded text) looks only at the previous
// matches, so typing one more character costs less than the first one.
class OutlineFilter {
public:
    using ItemSlot = std::shared_ptr<ListedItem>;

    // One group as the outline shows it: an opaque key (the category) and its members.
    struct Group {
        void* key = nullptr;
        std::vector<ItemSlot>* members = nullptr;
    };
    // A group with at least one match, and its matching members in order.
    struct Shown {
        void* key = nullptr;
        std::vector<ItemSlot*> members;
    };

    // Replaces the groups; the members must stay where they are until the next call. The
    // current search text applies to the new groups.
    void setGroups(std::vector<Group> groups);

    // Folds the texts now, so that the first search does not have to (it would otherwise).
    void prepare();

    // Sets the search text; true when that changes what is shown.
    bool setText(const QString& text);
    const QString& text() const { return m_text; }

    // True while a non-empty search text filters the groups.
    bool active() const { return !m_folded.isEmpty(); }
    // The groups with matches, in order (only while active).
    const std::vector<Shown>& shown() const { return m_shown; }
    // The shown entry of a group key, or nullptr when that group has no match.
    const Shown* shownOf(const void* key) const;

private:
    // A group's folded titles and locations, one after the other in one buffer: member i's
    // title runs from bounds[2i] to bounds[2i + 1], its location (and after a line break its
    // folder's path) from there to bounds[2i + 2].
    // One buffer instead of two strings per member keeps folding free of allocations and the
    // search in one stretch of memory.
    struct FoldedGroup {
        QString text;
        std::vector<std::uint32_t> bounds;
    };

    void foldTexts();
    void apply(bool narrowing);

    std::vector<Group> m_groups;
    std::vector<FoldedGroup> m_foldedGroups;
    bool m_textsFolded = false;
    QString m_text;
    QString m_folded;
    // Per group, the positions of the matching members.
    std::vector<std::vector<std::uint32_t>> m_matches;
    std::vector<Shown> m_shown;
};
