// Not compiled: the sample that tests/translations/tr-sweep-detects.py runs scripts/check-tr.py on.
// The lines marked "bypass" must be reported, and no others.
#include "gui/Bypass.h"

#include <string>

#include <QMessageBox>

// clang-format off
void shows(QLabel* label, QWidget* window, QAction* action, const QUrl& url) {
    label->setText(QStringLiteral("Hello")); // bypass
    label->setText(tr("Hello"));
    window->setWindowTitle(QString::fromUtf8("Title")); // bypass
    label->setToolTip(QLatin1String("Tip")); // bypass
    QMessageBox::warning(window, tr("Title"), QString::fromLatin1("Body")); // bypass
    auto* made = new QLabel(QStringLiteral("Caption"), window); // bypass
    label->setText(u"Unicode"_s); // bypass
    label->setText("Latin"_L1); // bypass
    label->setPlaceholderText(QString("Plain")); // bypass
    action->setText(
        QStringLiteral("Multi line")); // bypass
    const QString message = QStringLiteral("Returned text"); // bypass
    label->setText(QCoreApplication::translate("Context", "Fine"));
    label->setText(QStringLiteral("<b>%1</b>").arg(tr("Fine")));
    label->setText(QStringLiteral("%1 / %2").arg(1).arg(2));
    label->setPixmap(QPixmap(QStringLiteral(":/images/picture")));
    label->setObjectName(QStringLiteral("allowedName"));
    // label->setText(QStringLiteral("commented out"));
    /* label->setText(QStringLiteral("commented out")); */
    const std::string identifier = "segue";
    const bool secure = url.scheme() == u"https";
    static_cast<void>(made);
    static_cast<void>(message);
    static_cast<void>(secure);
}
// clang-format on
