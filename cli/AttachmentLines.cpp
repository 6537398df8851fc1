/*
 * Formats an item's attachments for display, picks the ones a typed name means, and gives exported
 * attachments distinct file names. The functions share no state and read nothing from disk: they
 * work on lists the caller has already obtained. Names pass through oneLine() for display but are
 * compared and made unique in their raw form. named() returns pointers into the caller's vector,
 * so that vector must outlive the result.
 */
#include "cli/AttachmentLines.h"

#include "cli/ItemMatcher.h"
#include "cli/TerminalText.h"

#include <algorithm>
#include <set>

namespace {

// A file name on one line: tabs and line breaks become spaces.
// A name from the vault on one line, with nothing a terminal would obey.
std::string oneLine(std::string text) {
    std::ranges::replace_if(
        text, [](char letter) { return letter == '\t' || letter == '\n' || letter == '\r'; }, ' ');
    return TerminalText::visible(text);
}

} // namespace

std::string AttachmentLines::text(const std::vector<ItemAttachment>& attachments) {
    if (attachments.empty()) {
        return {};
    }
    std::string text = "\nattachments\n";
    for (const ItemAttachment& attachment : attachments) {
        if (attachment.damaged) {
            text += "damaged attachment " + oneLine(attachment.identifier) +
                    (attachment.isLink ? " (a symbolic link, not followed)" : "") + "\n";
        } else {
            text +=
                oneLine(attachment.fileName) + ": " + std::to_string(attachment.size) + " bytes\n";
        }
    }
    return text;
}

std::vector<const ItemAttachment*>
AttachmentLines::named(const std::vector<ItemAttachment>& attachments, const std::string& name) {
    const auto pick = [&](auto matches) {
        std::vector<const ItemAttachment*> picked;
        for (const ItemAttachment& attachment : attachments) {
            // Damaged entries are dropped before any comparison, so even their exact identifier
            // finds nothing.
            if (!attachment.damaged && matches(attachment)) {
                picked.push_back(&attachment);
            }
        }
        return picked;
    };
    // The order of this list is the order of preference. An exact identifier thus beats another
    // attachment whose file name happens to be the same text.
    for (auto picked : {pick([&](const ItemAttachment& each) { return each.identifier == name; }),
                        pick([&](const ItemAttachment& each) { return each.fileName == name; }),
                        pick([&](const ItemAttachment& each) {
                            return ItemMatcher::sameFolded(each.fileName, name);
                        })}) {
        if (!picked.empty()) {
            return picked;
        }
    }
    return {};
}

std::vector<std::string> AttachmentLines::uniqueNames(const std::vector<std::string>& fileNames) {
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const std::string& fileName : fileNames) {
        const std::string base = fileName.empty() ? std::string("attachment") : fileName;
        // "report.pdf" becomes "report (2).pdf"; a name without an extension gets the suffix last.
        const auto dot = base.rfind('.');
        // A dot in first place starts a name rather than an extension: a second ".profile" becomes
        // ".profile (2)", not " (2).profile".
        const bool extension = dot != std::string::npos && dot > 0;
        std::string name = base;
        // Names already handed out count as taken, generated ones included. "a.txt", "a.txt", "a
        // (2).txt" therefore give "a.txt", "a (2).txt", "a (2) (2).txt".
        for (int number = 2; taken.contains(name); ++number) {
            const std::string suffix = " (" + std::to_string(number) + ")";
            name = extension ? base.substr(0, dot) + suffix + base.substr(dot) : base + suffix;
        }
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}
