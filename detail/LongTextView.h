#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

// A long paragraph (a note of many pages) as read-only text in a box of its own height that
// scrolls inside. A label lays its whole text out, several times, each time its width changes:
// a note of a megabyte took seconds and froze the window. This view lays out only the lines it
// shows, and takes the text in slices between events, so that the window keeps answering (Lock,
// Quit) while a very large note arrives.
//
// Long lines wrap at spaces, and anywhere in a run without one (keys, addresses), as the other
// values do. A line longer than `longestBlock` (a pasted key or blob) is held in blocks of that
// length, as laying out one block costs more than its length's worth: the blocks after the first
// are marked as continuing the line, and the selection is read back without breaks between them.
// No context menu: selection copies go through the pane's selection copy filter.
class LongTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    // Text longer than this goes into a LongTextView instead of a label.
    static constexpr qsizetype shortestText = qsizetype{16} * 1024;
    // How much text is added between two events.
    static constexpr qsizetype sliceLength = qsizetype{256} * 1024;
    // The most characters of a line that one block of the document holds.
    static constexpr qsizetype longestBlock = 4096;

    explicit LongTextView(QWidget* parent = nullptr);

    // Shows `text`: the first slice at once, the rest from the event loop. Replaces what a
    // previous call had not added yet.
    void showText(const QString& text);
    // Whether every slice of the text has been added.
    bool isComplete() const { return m_pending.isEmpty(); }
    // The text added so far, and the selected text, as they stand in the note (its lines as
    // they were, whatever the blocks); empty when nothing is selected.
    QString text() const;
    QString selectedText() const;

    QSize sizeHint() const override;

signals:
    void completed();

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    void addSlice();
    void insertSlice(QStringView slice);
    QString textBetween(int start, int end) const;
    void addQueuedSlice();

    // The text being added, until all of it is in the document.
    QString m_pending;
    qsizetype m_added = 0;
    bool m_sliceQueued = false;
    // The length of the document's last block.
    qsizetype m_lastBlockLength = 0;
};
