#pragma once

#include "content/ItemContent.h"

#include <vector>

#include <QCoreApplication>
#include <QString>

// The rows both panes add to the sections of the item as shown: a login's further form fields
// below its own rows and websites, the folder the item is filed in, and the password history
// (newest first, each old password concealed) at the end.
class ItemExtraRows {
    Q_DECLARE_TR_FUNCTIONS(ItemExtraRows)

public:
    static QString folderCaption();
    static QString historyTitle();
    static QString unknownDateText();

    // Adds the rows to `sections` (the sections the pane shows as rows, a login's own first
    // when it has them). `folderPath` is empty for an item filed in no folder.
    static void addTo(std::vector<ItemSection>& sections, const ItemContent& content,
                      const QString& folderPath);
};
