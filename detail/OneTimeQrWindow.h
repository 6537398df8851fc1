#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A window of its own showing a one-time password's otpauth URI as a QR code, for a phone's
// authenticator app to scan. Escape or Close shuts it; it belongs to the code's row, so that it
// goes when the pane empties (another item, the lock). The seed is drawn, never written out.
class OneTimeQrWindow : public QWidget {
    Q_OBJECT

public:
    OneTimeQrWindow(const QString& uri, const QString& caption, QWidget* parent);

    QLabel* imageLabel() const { return m_image; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_image;
};
