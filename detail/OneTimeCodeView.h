#pragma once

#include "content/OneTimePassword.h"
#include "detail/OneTimeQrWindow.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The current one-time code of a field that holds a seed: large, in two groups ("123 456"),
// with a bar counting the seconds down to the next one, Copy (which hands over the digits and
// how long they stay good) and Show QR Code (the seed's URI for a phone). A seed that cannot be
// read shows a sentence saying why instead, never a code.
//
// The seed stays in this widget alone (overwritten when it goes); the QR window is its child and
// goes with it, so that a lock or another item closes it.
class OneTimeCodeView : public QWidget {
    Q_OBJECT

public:
    // `value` is the field's value (an otpauth URI or a Base32 secret); `title` names the item
    // in a URI made for a bare secret.
    OneTimeCodeView(const std::string& value, const std::string& title, QWidget* parent = nullptr);
    ~OneTimeCodeView() override;

    // The clock, in Unix seconds (tests set a fixed one); the code is read again at once.
    using Clock = std::function<std::int64_t()>;
    void setClock(Clock clock);

    // What the user reads for a problem with the seed.
    static QString problemText(OneTimePassword::Problem problem);

    // The shown code as read ("123 456"), empty when the seed has a problem.
    QString shownCode() const;
    QLabel* codeLabel() const { return m_code; }
    QProgressBar* countdown() const { return m_countdown; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* qrButton() const { return m_showQr; }
    // The QR window while it is open.
    OneTimeQrWindow* qrWindow() const { return m_qrWindow; }

signals:
    // The digits alone and how long they stay the current code.
    void copyRequested(const QString& code, std::chrono::milliseconds lifetime);

private:
    void refresh();
    void showQrCode();
    std::int64_t now() const;

    std::expected<OneTimePassword, OneTimePassword::Problem> m_password;
    QString m_uri;
    QString m_digits;
    Clock m_clock;
    QLabel* m_code = nullptr;
    QProgressBar* m_countdown = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_showQr = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<OneTimeQrWindow> m_qrWindow;
};
