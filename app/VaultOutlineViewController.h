#pragma once

#include "app/ItemTypeAppearance.h"
#include "app/OutlineFilter.h"
#include "content/ItemTypes.h"
#include "toolkit/OutlineDataSource.h"
#include "toolkit/ViewController.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class OutlineView;
class ListedItem;
class VaultViewController;

// The controller of the outline scene and the data source of its outline: one row per item type
// (a Category), under it that type's items sorted by title, the whole tree expanded. Reports the
// selection of an item row to the browser.
//
// A category row shows the raw type text, with an icon of its kind and its friendly name as tool
// tip. Items in the trash are dimmed, with "In Trash" as tool tip. The category of deletion
// markers ("system.Tombstone": no title, no contents) is kept in items() but not shown.
//
// Outline items: a category row is its Category*; an item row is a pointer to the
// std::shared_ptr<ListedItem> that holds it in its category's list (see categoryForOutlineItem and
// vaultItemForOutlineItem). Both stay valid until the next addItems.
class VaultOutlineViewController : public ViewController, public OutlineDataSource {
    Q_OBJECT

public:
    // The items of one type, in display order once sorted.
    class Category {
    public:
        explicit Category(std::string type) : m_type(std::move(type)) {}
        virtual ~Category() = default;

        Category(const Category&) = delete;
        Category& operator=(const Category&) = delete;

        virtual const std::string& type() const { return m_type; }
        virtual void setType(std::string type) { m_type = std::move(type); }
        virtual std::vector<std::shared_ptr<ListedItem>>& items() { return m_items; }
        virtual const std::vector<std::shared_ptr<ListedItem>>& items() const { return m_items; }
        virtual void setItems(std::vector<std::shared_ptr<ListedItem>> items) {
            m_items = std::move(items);
        }

    private:
        std::string m_type;
        std::vector<std::shared_ptr<ListedItem>> m_items;
    };
    // Ordered by type, so the categories keep one order as long as the map is unchanged.
    using CategoryMap = std::map<std::string, Category, std::less<>>;

    VaultOutlineViewController();
    ~VaultOutlineViewController() override;

    // The browser that embeds this outline; set while it prepares "outlineEmbed". Not owned: the
    // browser owns this controller through Qt containment and so outlives it.
    virtual VaultViewController* vaultViewController() const;
    virtual void setVaultViewController(VaultViewController* vaultViewController);

    // The scene's outline (outlet).
    virtual OutlineView* outlineView() const;
    virtual void setOutlineView(OutlineView* outlineView);

    // The search field above the outline and the line shown when nothing matches (outlets).
    virtual QLineEdit* searchField() const { return m_searchField; }
    virtual void setSearchField(QLineEdit* searchField) { m_searchField = searchField; }
    virtual QLabel* noMatchLabel() const { return m_noMatchLabel; }
    virtual void setNoMatchLabel(QLabel* noMatchLabel) { m_noMatchLabel = noMatchLabel; }

    // The grouping: the category of every type, under its type.
    virtual const CategoryMap& items() const { return m_items; }
    virtual void setItems(CategoryMap items);

    void viewDidLoad() override;
    // Gives the outline the keyboard focus, so the arrow keys move through the items at once.
    void viewDidAppear() override;
    // Adds the items to the grouping (keeping what is there), sorts every category by title,
    // reloads the outline and expands it whole.
    virtual void addItems(const std::vector<std::shared_ptr<ListedItem>>& items);

    // Shows only the items whose title or location contains `text` (Unicode case folding),
    // categories without a match hidden, the rest expanded and in their order; empty text shows
    // everything again. Reads the index only: nothing is decrypted.
    virtual void setFilterText(const QString& text);
    // Ctrl+F: the search field takes the focus, its text selected.
    virtual void focusSearchField();
    // The window-wide action of Ctrl+F (outlet), which the window's menu holds too.
    virtual QAction* findAction() const { return m_findAction; }
    virtual void setFindAction(QAction* action) { m_findAction = action; }
    // Down in the search field: the outline takes the focus on the first item shown.
    virtual void moveIntoResults();
    // Selects the row of the item `identifier` names (the search cleared first when it hides
    // that row), which shows the item; false when the outline has no such item.
    virtual bool selectItemWithIdentifier(std::string_view identifier);

    // The outline's data source, through the search when one filters the rows. The column is
    // ignored: every column shows the same text.
    int outlineViewNumberOfChildrenOfItem(OutlineView& outlineView, void* item) override;
    bool outlineViewIsItemExpandable(OutlineView& outlineView, void* item) override;
    void* outlineViewChildOfItem(OutlineView& outlineView, int index, void* item) override;
    QString outlineViewObjectValueForTableColumnByItem(OutlineView& outlineView,
                                                       const std::string& tableColumn,
                                                       void* item) override;
    QIcon outlineViewIconForItem(OutlineView& outlineView, void* item) override;
    QString outlineViewToolTipForItem(OutlineView& outlineView, void* item) override;
    bool outlineViewIsItemDimmed(OutlineView& outlineView, void* item) override;
    // The outline's delegate: an item row's selection goes to the browser; a category row's, or
    // a cleared selection, empties the detail side (nothing stays shown that is not selected).
    virtual void outlineViewSelectionDidChange();

    // The identifier of the item row selected, empty when none is.
    std::string selectedItemIdentifier() const;

    // The type whose category the outline leaves out.
    static constexpr std::string_view tombstoneType = ::tombstoneType;
    // The tool tip of an item in the trash.
    static QString trashedText();

    // What an outline item stands for: its category (nullptr for an item row or the root) or its
    // vault item (nullptr for a category row or the root).
    Category* categoryForOutlineItem(void* item) const;
    std::shared_ptr<ListedItem> vaultItemForOutlineItem(void* item) const;

private:
    void rebuildIndex();
    void* filteredChildOfItem(std::size_t position, void* item) const;

    QPointer<VaultViewController> m_vaultViewController;
    QPointer<OutlineView> m_outlineView;
    QPointer<QLineEdit> m_searchField;
    QPointer<QLabel> m_noMatchLabel;
    QPointer<QAction> m_findAction;
    CategoryMap m_items;
    OutlineFilter m_filter;
    // The root's children in map order, and the set of them to tell category rows from item rows
    // in constant time.
    std::vector<Category*> m_categories;
    std::unordered_set<const void*> m_categoryItems;
    ItemTypeAppearance m_appearance;
    // While the search reloads the rows: the selection it clears and sets again is no choice of
    // the user's.
    bool m_keepingSelection = false;
};
