#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class QScrollArea;

// Makes a scroll area of rows scroll vertically only: it is never narrower than its rows' minimum
// width (so the splitter and the window's minimum size keep every button whole) and shows no
// horizontal scroll bar. Follows the rows' minimum width as they change; owned by the area.
class VerticalOnlyScrolling : public QObject {
    Q_OBJECT

public:
    static void install(QScrollArea* area);

    // The narrowest the area may be for what it holds now.
    static int minimumAreaWidth(const QScrollArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VerticalOnlyScrolling(QScrollArea* area);
    void update();

    // Held as a QWidget and cast by its meta-object on use: the rows' events also come while the
    // area is being destroyed, when it is no QScrollArea any more.
    QScrollArea* area() const;

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_rows;
};
