#pragma once

#include "content/ItemContent.h"

#include <chrono>
#include <string>

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class LongTextView;
class QVBoxLayout;
class SelectionCopyFilter;

// The rows of an item's fields, shared by the fields pane and the login pane: per section an
// optional bold title, per field its label, its value and a Copy button; a concealed value shows
// a fixed mask (so it does not tell the length) and has a Reveal button too; a URL field that is
// an http or https address is a link; paragraphs (the notes) as multi-line selectable text.
//
// The widget performs no copy and no reveal itself: it asks through its signals, so that every
// copy goes through the pane's clipboard path (Pasteboard, "Copied to clipboard"). A copy hands
// over the value through the field's clipboard filter. Selection copies (Ctrl+C in a value or
// a paragraph) go through SelectionCopyFilter, which carries the secret hint too.
class ItemFieldRows : public QWidget {
    Q_OBJECT

public:
    // Eight dots whatever the value's length.
    static QString concealedMask();

    explicit ItemFieldRows(QWidget* parent = nullptr);
    ~ItemFieldRows() override;

    // Removes every row, then adds the sections' fields. The values are kept only by the rows.
    // A one-time password's field has its current code below it (OneTimeCodeView); `itemTitle`
    // names the item in the QR code of a bare secret.
    void setSections(const std::vector<ItemSection>& sections, const std::string& itemTitle = {});
    // Adds a captioned block of multi-line selectable text below the rows added so far: a label,
    // or for a text of many pages a LongTextView, which scrolls inside and fills in from the
    // event loop.
    void addParagraph(const QString& caption, const QString& text);
    // Adds a captioned list of links to other items (their title and identifier), one a line;
    // following one emits itemLinkActivated.
    struct ItemLink {
        QString title;
        QString identifier;
    };
    void addItemLinks(const QString& caption, const QList<ItemLink>& links);
    // The link labels added by addItemLinks, in order.
    QList<QLabel*> itemLinkLabels() const;
    // Removes every row and paragraph.
    void clear();
    bool isEmpty() const;

    // The value widgets in row order (tests, accessibility checks), and the buttons of row `row`.
    QList<QLabel*> valueLabels() const;
    QAbstractButton* copyButton(int row) const;
    // nullptr for a field that is not concealed.
    QAbstractButton* revealButton(int row) const;
    // The paragraph labels in order, and the views of the long paragraphs.
    QList<QLabel*> paragraphLabels() const;
    QList<LongTextView*> longParagraphViews() const;

    // Whether `url` is an address the desktop's browser opens as a web page (http or https with a
    // host); only those become links.
    static bool isWebAddress(const QUrl& url);
    // The address a stored website opens: itself when it has a scheme, "https://" before a host
    // name without one ("www.boa.com"), else nothing (an invalid URL).
    static QUrl webAddressOf(const QString& address);
    // The label and value a field reads as in the user's language: a field labelled by its kind
    // ("Password 2"), a menu choice's word, a territory's name from the locale data.
    static QString shownLabel(const ItemField& field);
    static QString shownValue(const ItemField& field);

signals:
    void copyRequested(const QString& text);
    // `anchor` is the Reveal button the user pressed.
    void revealRequested(const QString& text, QWidget* anchor);
    void webAddressActivated(const QUrl& url);
    void itemLinkActivated(const QString& identifier);
    // A one-time code, which the clipboard keeps no longer than `lifetime`.
    void codeCopyRequested(const QString& code, std::chrono::milliseconds lifetime);

private:
    struct Row {
        QPointer<QLabel> value;
        QPointer<QAbstractButton> copy;
        QPointer<QAbstractButton> reveal;
    };

    void addField(const ItemField& field);
    void addOneTimeCode(const ItemField& field);
    QLabel* makeValueLabel(const ItemField& field);

    QVBoxLayout* m_column;
    QGridLayout* m_layout;
    SelectionCopyFilter* m_copyFilter;
    QList<Row> m_rows;
    QList<QPointer<QLabel>> m_paragraphs;
    QList<QPointer<LongTextView>> m_longParagraphs;
    QList<QPointer<QLabel>> m_itemLinks;
    std::string m_itemTitle;
};
