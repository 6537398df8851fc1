/*
 * Turns a stored seed into a row that keeps its current code on show. The constructor parses the
 * value once: on failure it leaves just a label with the reason, otherwise it builds the bar and
 * buttons and starts a timer. Each tick runs refresh(), which reads the clock, recomputes the code
 * and updates the label, the bar and Copy. m_digits holds the ungrouped code that Copy emits and
 * m_uri the text that the QR window draws; the destructor overwrites both, along with the parsed
 * password.
 */
#include "detail/OneTimeCodeView.h"

#include "content/OneTimePasswordField.h"
#include "content/SecretWipe.h"
#include "detail/OneTimeQrWindow.h"
#include "toolkit/SecretText.h"

#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

OneTimeCodeView::OneTimeCodeView(const std::string& value, const std::string& title,
                                 QWidget* parent)
    : QWidget(parent), m_password(OneTimePassword::parse(value)),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); }) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_code = new QLabel(this);
    m_code->setTextFormat(Qt::PlainText);
    m_code->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_code);
    // With an unreadable seed the constructor ends here, so the bar, the buttons and the timer
    // stay null and their accessors return null. refresh() checks m_password first for the same
    // reason.
    if (!m_password) {
        m_code->setText(problemText(m_password.error()));
        m_code->setWordWrap(true);
        layout->addStretch();
        return;
    }
    // The URI is kept as a QString for the QR window; the std::string it came from is wiped once
    // converted.
    std::string uri = oneTimePasswordUri(value, title);
    m_uri = QString::fromUtf8(uri);
    wipeSecret(uri);

    QFont large = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    large.setPointSizeF(m_code->font().pointSizeF() * 2);
    large.setBold(true);
    m_code->setFont(large);
    m_code->setAccessibleName(tr("One-time code"));

    m_countdown = new QProgressBar(this);
    m_countdown->setRange(0, static_cast<int>(m_password->period));
    m_countdown->setTextVisible(true);
    m_countdown->setMaximumWidth(m_countdown->fontMetrics().horizontalAdvance(u'0') * 16);
    m_countdown->setAccessibleName(tr("Seconds until the next code"));
    layout->addWidget(m_countdown);

    m_copy = new QPushButton(tr("Copy"), this);
    m_copy->setAccessibleName(tr("Copy the one-time code"));
    m_copy->setToolTip(tr("Copy the one-time code to the clipboard until it expires"));
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // The lifetime is worked out at the click, not taken from the bar, which can be half a
        // second old. With 12 seconds left the signal carries 12000 ms.
        const std::uint32_t left = m_password->secondsLeft(now());
        emit copyRequested(m_digits, std::chrono::seconds(left));
    });
    layout->addWidget(m_copy);

    m_showQr = new QPushButton(tr("Show QR Code"), this);
    m_showQr->setToolTip(tr("Show the one-time password's setup code to scan with a phone"));
    connect(m_showQr, &QPushButton::clicked, this, [this] { showQrCode(); });
    layout->addWidget(m_showQr);
    layout->addStretch();

    // Twice a second, so that the bar and a new code follow the clock closely.
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    m_timer->start();
    // The first timeout comes only after 500 ms, so the row is filled here. refresh() uses the bar
    // and Copy, so both must exist by now.
    refresh();
}

OneTimeCodeView::~OneTimeCodeView() {
    // Without a parsed password the expected holds an error, and there is nothing to wipe in it.
    if (m_password) {
        m_password->wipe();
    }
    SecretText::overwrite(m_uri);
    SecretText::overwrite(m_digits);
}

void OneTimeCodeView::setClock(Clock clock) {
    m_clock = std::move(clock);
    refresh();
}

std::int64_t OneTimeCodeView::now() const {
    return m_clock();
}

QString OneTimeCodeView::problemText(OneTimePassword::Problem problem) {
    using Problem = OneTimePassword::Problem;
    switch (problem) {
    case Problem::NotOneTimePassword:
        return tr("This field holds no one-time password that this program can read.");
    case Problem::NotTimeBased:
        return tr("This one-time password counts uses instead of time; only time-based codes "
                  "are shown.");
    case Problem::MalformedUri:
        return tr("The one-time password's address is malformed, so no code is shown.");
    case Problem::MissingSecret:
        return tr("The one-time password's address has no secret, so no code is shown.");
    case Problem::InvalidSecret:
        return tr("The one-time password's secret is not valid Base32, so no code is shown.");
    case Problem::UnsupportedAlgorithm:
        return tr("The one-time password uses an algorithm other than SHA-1, SHA-256 or "
                  "SHA-512, so no code is shown.");
    case Problem::UnsupportedDigits:
        return tr("The one-time password asks for a number of digits other than 6, 7 or 8, so "
                  "no code is shown.");
    case Problem::InvalidPeriod:
        return tr("The one-time password's period is not a number of seconds from 1 to a day, "
                  "so no code is shown.");
    }
    // The switch has no default, so a compiler can warn when a new Problem lacks a case; a value
    // outside the enumerators ends up here.
    return tr("This field holds no one-time password that this program can read.");
}

QString OneTimeCodeView::shownCode() const {
    // For an unreadable seed the label holds the problem's sentence, which must not be passed off
    // as a code.
    return m_password ? m_code->text() : QString();
}

void OneTimeCodeView::refresh() {
    if (!m_password) {
        return;
    }
    // One reading of the clock serves both the code and the countdown. With two readings, a period
    // ending in between would pair the old code with a nearly full bar.
    const std::int64_t time = now();
    std::optional<std::string> code = m_password->codeAt(time);
    if (!code) {
        SecretText::wipe(m_digits);
        m_code->setText(tr("No code can be made from this one-time password."));
        m_copy->setEnabled(false);
        return;
    }
    const QString digits = QString::fromStdString(*code);
    // Most ticks find the same code and leave the label alone. On a change the old digits are
    // overwritten before the assignment lets go of them.
    if (digits != m_digits) {
        SecretText::overwrite(m_digits);
        m_digits = digits;
        m_code->setText(QString::fromStdString(OneTimePassword::grouped(*code)));
    }
    // Wiped only now, as both the plain digits and the grouped text are made from it.
    wipeSecret(*code);
    const auto left = static_cast<int>(m_password->secondsLeft(time));
    m_countdown->setValue(left);
    m_countdown->setFormat(tr("%1 s", "seconds left").arg(left));
    m_copy->setEnabled(true);
}

void OneTimeCodeView::showQrCode() {
    // The window deletes itself on closing, which clears this QPointer: a second press raises an
    // open window, and a press after closing builds a new one.
    if (m_qrWindow) {
        m_qrWindow->raise();
        m_qrWindow->activateWindow();
        return;
    }
    const QString issuer = QString::fromStdString(m_password->issuer);
    const QString account = QString::fromStdString(m_password->account);
    // With one part empty the sum is just the other part, without stray brackets; with both empty
    // the caption is empty and the window leaves it out.
    const QString caption = issuer.isEmpty() || account.isEmpty()
                                ? issuer + account
                                : tr("%1 (%2)", "issuer (account)").arg(issuer, account);
    m_qrWindow = new OneTimeQrWindow(m_uri, caption, this);
    m_qrWindow->show();
}
