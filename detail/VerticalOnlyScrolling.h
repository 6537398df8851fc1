#pragma once

#include <QObject>
#include <QPointer>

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

    QPointer<QScrollArea> m_area;
};
