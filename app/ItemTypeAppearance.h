#pragma once

#include <map>
#include <string_view>

#include <QIcon>
#include <QString>

// How the outline presents an item type besides its raw type text: the type table's friendly
// name (content/ItemTypes.h), translated, for its tool tip ("Logins", "Credit Cards", ...) and an
// icon, one small drawing per icon name of the table, made by this class (the desktop's icon
// theme may have none of them, and a mix of theme and own icons would not match). Types the table
// does not know get no name and a plain icon.
//
// Icons are drawn on first use and kept by the instance, so it needs a QGuiApplication.
class ItemTypeAppearance {
public:
    // The friendly name of a known type, as a plural; empty for an unknown type.
    static QString friendlyName(std::string_view type);

    QIcon icon(std::string_view type);

    // The kinds of drawing; several types share one.
    enum class Kind {
        Login,
        Note,
        CreditCard,
        Identity,
        Password,
        License,
        Folder,
        BankAccount,
        IdentityCard,
        Membership,
        Network,
        Email,
        Other,
    };
    static Kind kindOf(std::string_view type);

private:
    static QIcon draw(Kind kind);

    std::map<Kind, QIcon> m_icons;
};
