#pragma once

#include "content/ItemContent.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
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
    void setSections(const std::vector<ItemSection>& sections);
    // Adds a captioned block of multi-line selectable text below the rows added so far.
    void addParagraph(const QString& caption, const QString& text);
    // Removes every row and paragraph.
    void clear();
    bool isEmpty() const;

    // The value widgets in row order (tests, accessibility checks), and the buttons of row `row`.
    QList<QLabel*> valueLabels() const;
    QAbstractButton* copyButton(int row) const;
    // nullptr for a field that is not concealed.
    QAbstractButton* revealButton(int row) const;
    // The paragraph labels in order.
    QList<QLabel*> paragraphLabels() const;

    // Whether `url` is an address the desktop's browser opens as a web page (http or https with a
    // host); only those become links.
    static bool isWebAddress(const QUrl& url);

signals:
    void copyRequested(const QString& text);
    // `anchor` is the Reveal button the user pressed.
    void revealRequested(const QString& text, QWidget* anchor);
    void webAddressActivated(const QUrl& url);

private:
    struct Row {
        QPointer<QLabel> value;
        QPointer<QAbstractButton> copy;
        QPointer<QAbstractButton> reveal;
    };

    void addField(const ItemField& field);
    QLabel* makeValueLabel(const ItemField& field);

    QVBoxLayout* m_column;
    QGridLayout* m_layout;
    SelectionCopyFilter* m_copyFilter;
    QList<Row> m_rows;
    QList<QPointer<QLabel>> m_paragraphs;
};
