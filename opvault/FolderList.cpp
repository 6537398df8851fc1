/*
 * Turns the text of folders.js into a list of folders. The wrapper is taken off and the JSON
 * parsed, each regular entry is checked and its title decrypted, and the parent links are then put
 * right so that they form trees. The folders gather in a map keyed by identifier, which serves the
 * parent lookups and sets the order of the result. A damaged entry costs only itself; a bad
 * wrapper or bad JSON fails the whole read before anything is added to the output.
 */
#include "opvault/FolderList.h"

#include "opvault/BlobOpener.h"
#include "opvault/ItemRecord.h"
#include "opvault/JsonValues.h"
#include "opvault/ScriptWrapper.h"
#include "vault/Base64.h"
#include "vault/JsonMember.h"
#include "vault/JsonParser.h"

#include <map>
#include <set>

namespace opvault {
namespace {

std::optional<Folder> readFolder(const std::string& uuid, const nlohmann::json& entry,
                                 BlobOpener& overview) {
    const std::string* blob = stringMember(entry, "overview");
    const nlohmann::json* parent = member(entry, "parent");
    // A `parent` or a time may be absent, but one of the wrong type rejects the folder before its
    // overview is opened.
    if (!isIdentifier(uuid) || blob == nullptr || (parent != nullptr && !parent->is_string()) ||
        !absentOrInteger(entry, "created") || !absentOrInteger(entry, "updated")) {
        return std::nullopt;
    }
    if (const std::string* own = stringMember(entry, "uuid"); own != nullptr && *own != uuid) {
        return std::nullopt;
    }
    const auto decrypted = overview.openObject(Base64::decode(*blob));
    if (!decrypted) {
        return std::nullopt;
    }
    Folder folder;
    folder.uuid = uuid;
    if (const std::string* title = stringMember(*decrypted, "title")) {
        folder.title = *title;
    }
    if (parent != nullptr) {
        folder.parent = parent->get<std::string>();
    }
    // absentOrInteger has passed both times, so 0 replaces only an absent member, not a malformed
    // one.
    folder.created = integerMember(entry, "created").value_or(0);
    folder.updated = integerMember(entry, "updated").value_or(0);
    return folder;
}

// Clears the parent of every folder whose parent is not listed, then breaks each loop of parents
// at the folder where a walk up from some folder first comes back to itself.
void checkParents(std::map<std::string, Folder>& folders, std::vector<Damage>& damaged) {
    for (auto& [uuid, folder] : folders) {
        if (!folder.parent.empty() && !folders.contains(folder.parent)) {
            folder.parent.clear();
            damaged.push_back({uuid, DamageKind::FolderParentInvalid});
        }
    }
    // Folders whose walk up is settled. A later walk stops on reaching one, so no loop is reported
    // twice.
    std::set<std::string> rooted;
    for (auto& [start, unused] : folders) {
        std::vector<std::string> path;
        std::set<std::string> onPath;
        std::string at = start;
        while (!at.empty() && !rooted.contains(at)) {
            // With A under B, B under C and C under B, the walk from A meets B again: B loses its
            // parent, while C and A stay under B.
            if (onPath.contains(at)) {
                // `at` closes a loop: it moves to the top.
                folders[at].parent.clear();
                damaged.push_back({at, DamageKind::FolderParentInvalid});
                break;
            }
            onPath.insert(at);
            path.push_back(at);
            // The first pass left no parent outside the map, so this lookup adds no entry while
            // the map is being iterated.
            at = folders[at].parent;
        }
        rooted.insert(path.begin(), path.end());
    }
}

} // namespace

bool FolderList::read(std::string_view text, BlobOpener& overview, std::vector<Folder>& folders,
                      std::vector<Damage>& damaged) {
    const auto json =
        ScriptWrapper::unwrap(text, ScriptWrapper::kFoldersOpening, ScriptWrapper::kFoldersClosing);
    const auto object = json ? JsonParser::parse(*json) : std::nullopt;
    if (!object || !object->is_object()) {
        return false;
    }
    std::map<std::string, Folder> listed;
    for (const auto& [uuid, entry] : object->items()) {
        const nlohmann::json* smart = member(entry, "smart");
        // Only a `smart` of true skips the entry; false or a non-boolean goes on as a regular
        // folder.
        if (smart != nullptr && smart->is_boolean() && smart->get<bool>()) {
            continue;
        }
        if (auto folder = readFolder(uuid, entry, overview)) {
            listed.emplace(uuid, std::move(*folder));
        } else {
            damaged.push_back({uuid, DamageKind::FolderDamaged});
        }
    }
    // Needs the complete map, since a parent may be read after its child. A smart or damaged
    // parent is not in it and counts as missing.
    checkParents(listed, damaged);
    for (auto& [uuid, folder] : listed) {
        folders.push_back(std::move(folder));
    }
    return true;
}

} // namespace opvault
