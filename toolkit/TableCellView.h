#pragma once

#include <QImage>
#include <QString>

// The contents of one cell of a TableView: an image and a text, which the table's data source
// fills (tableViewViewForTableColumnRow). A new cell is empty.
class TableCellView {
public:
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QImage m_image;
    QString m_text;
};
