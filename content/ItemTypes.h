#pragma once

#include <span>
#include <string>
#include <string_view>

// Marks an item type's name for the translation catalogue (lupdate reads it as
// QT_TRANSLATE_NOOP); the name itself stays plain text here, the GUI translates it.
#define VORREL_TRANSLATE_NOOP(context, text) text

// What the programs know about one kind of item, in one table: its identifier in the vault, the
// names the password manager's own lists use, the drawing of its icon, the pane that shows it and
// the plain members that hold secrets. Needs nothing but the standard library.
struct ItemType {
    // The group an exporter files it under besides its plural name.
    enum class Category { Login, SecureNote, Card, Identity, Folder, Other };

    std::string_view identifier;
    // Plural ("Logins") and singular ("Login"); both in the catalogue context
    // `itemTypeTranslationContext`.
    const char* pluralName;
    const char* singularName;
    // The drawing the outline shows ("login", "note", ...); several types share one.
    std::string_view iconName;
    // The key of the detail pane that shows it (`loginPaneKey` or `fieldsPaneKey`).
    std::string_view paneKey;
    Category category;
    // Plain members that hold a secret although their names do not say so (a card's "cvv").
    std::span<const std::string_view> secretMembers;
};

inline constexpr const char* itemTypeTranslationContext = "ItemType";

// The detail panes' keys: a pane registers under one (or under a type identifier of its own).
inline constexpr std::string_view loginPaneKey = "webforms.WebForm";
inline constexpr std::string_view fieldsPaneKey = "fields";
inline constexpr std::string_view unsupportedPaneKey = "unsupported";
// The marker the index keeps of a deleted item: no title, no contents, never shown or exported.
inline constexpr std::string_view tombstoneType = "system.Tombstone";
// The type of a vault's folders that hold items (a smart folder is a saved search).
inline constexpr std::string_view regularFolderType = "system.folder.Regular";
// The icon of a type the table does not know.
inline constexpr std::string_view otherIconName = "other";

// Every type the programs know, in the order their lists name them.
std::span<const ItemType> itemTypes();

// The entry of `identifier` (compared exactly); nullptr for a type the table does not know.
const ItemType* findItemType(std::string_view identifier);

// The pane key of `identifier`; `fieldsPaneKey` for a type the table does not know.
std::string_view paneKeyOf(std::string_view identifier);

// The category of `identifier`; Other for a type the table does not know.
ItemType::Category categoryOf(std::string_view identifier);

// Whether the item is a vault folder (the "system.folder." types, known or not).
bool isFolderType(std::string_view identifier);

// Whether a plain member named `name` holds a secret: a name ending in "password" or "pin" (in
// any case), or one that a type lists among its `secretMembers` (in an item of any type: a
// card's "cvv" elsewhere is no less a card's code).
bool isSecretMember(std::string_view name);
