#include "app/OutlineFilter.h"

#include "vault/VaultItem.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

QString folded(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

} // namespace

void OutlineFilter::setGroups(std::vector<Group> groups) {
    m_groups = std::move(groups);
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
    if (foldedText == m_folded) {
        return false;
    }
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

const OutlineFilter::Shown* OutlineFilter::shownOf(const void* key) const {
    // A handful of categories: a linear look-up is the quickest.
    const auto found =
        std::ranges::find_if(m_shown, [key](const Shown& shown) { return shown.key == key; });
    return found == m_shown.end() ? nullptr : &*found;
}

void OutlineFilter::foldTexts() {
    m_foldedGroups.clear();
    m_foldedGroups.reserve(m_groups.size());
    for (const Group& group : m_groups) {
        FoldedGroup texts;
        texts.titles.reserve(group.members->size());
        texts.locations.reserve(group.members->size());
        for (const ItemSlot& member : *group.members) {
            texts.titles.push_back(folded(member->title()));
            texts.locations.push_back(folded(member->urlString()));
        }
        m_foldedGroups.push_back(std::move(texts));
    }
    m_textsFolded = true;
}

void OutlineFilter::apply(bool narrowing) {
    if (!m_textsFolded) {
        foldTexts();
        narrowing = false;
    }
    const QStringView needle = m_folded;
    const auto matches = [&](const FoldedGroup& texts, std::uint32_t position) {
        return texts.titles[position].contains(needle) ||
               texts.locations[position].contains(needle);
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
            const auto count = static_cast<std::uint32_t>(texts.titles.size());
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
