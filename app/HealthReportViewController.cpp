/*
 * Shows the password audit of the vault's items as a summary and a sortable table. Setting the
 * root controller collects the items and starts the first audit; the worker's callback leads
 * through showResult() to showReport(), which fills the table. Choosing a breach list runs the
 * same path again over the same m_items. clearReport() is the common way to stop: it joins the
 * running worker before anything it feeds is emptied or replaced, so there is one audit at a time.
 * Outlets may be null, so each use checks them.
 */
#include "app/HealthReportViewController.h"

#include "app/ItemTypeAppearance.h"
#include "app/MainViewController.h"
#include "app/VaultViewController.h"
#include "content/ItemTypes.h"
#include "detail/VaultItemDetailViewController.h"
#include "vault/ListedItem.h"
#include "vault/VaultReader.h"

#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>

namespace {

// A cell that reads and sorts as its text.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Leaving out Qt::ItemIsEditable keeps the cell read-only.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// A cell that sorts by a number (Qt::UserRole) and reads as its text.
class KeyedItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        // With keys on both sides the numbers decide: "2 minutes" (120) sorts before "1 hour"
        // (3600), which the texts would put the other way round. Without them the comparison falls
        // back to the texts in the user's locale.
        if (mine.isValid() && theirs.isValid()) {
            return mine.toDouble() < theirs.toDouble();
        }
        return text().localeAwareCompare(other.text()) < 0;
    }
};

QTableWidgetItem* keyed(const QString& text, double key) {
    auto* item = new KeyedItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(Qt::UserRole, key);
    return item;
}

} // namespace

HealthReportViewController::HealthReportViewController() {
    // The worker sends no progress signal, it just counts in an atomic, so the bar polls that
    // count ten times a second.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { updateProgress(); });
}

HealthReportViewController::~HealthReportViewController() {
    // Joins the worker before the items (and the vault behind them) can go.
    m_worker.reset();
}

void HealthReportViewController::setMainViewController(MainViewController* controller) {
    m_mainViewController = controller;
    if (controller == nullptr) {
        return;
    }
    // The lock (or another vault) takes the browser away: stop reading and empty the report at
    // once, before the vault wipes its key, then close.
    connect(controller, &MainViewController::browserChanged, this, [this] {
        // The signal matters here only when the browser is gone; while there is one, the report
        // stays open.
        if (m_mainViewController == nullptr ||
            m_mainViewController->vaultViewController() != nullptr) {
            return;
        }
        clearReport();
        m_items.clear();
        dismissController(this);
    });
    const std::shared_ptr<VaultReader> vault = controller->vault();
    // Without a vault the list is empty, and the audit then ends with an empty report.
    m_items = vault ? HealthAuditWorker::auditedItems(vault->listedItems())
                    : std::vector<std::shared_ptr<ListedItem>>();
    startAudit(std::nullopt);
}

void HealthReportViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (m_reportTable) {
        m_reportTable->setColumnCount(ColumnCount);
        // The labels must stay in the order of the Column enum, since showReport() places its
        // cells by those values.
        m_reportTable->setHorizontalHeaderLabels(
            {tr("Title"), tr("Type"), tr("Strength"), tr("Time to Crack"), tr("Reused"),
             tr("Last Changed"), tr("Plain HTTP Website"), tr("One-Time Code"), tr("Breached")});
        m_reportTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_reportTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_reportTable->setSelectionMode(QAbstractItemView::SingleSelection);
        m_reportTable->verticalHeader()->hide();
        m_reportTable->horizontalHeader()->setStretchLastSection(true);
        // The signal also comes from keyboard moves, and with row -1 when the table loses its
        // current cell; selectRow() ignores negative rows.
        connect(m_reportTable, &QTableWidget::currentCellChanged, this,
                [this](int row) { selectRow(row); });
    }
    if (m_cancelButton) {
        connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelAudit(); });
    }
    if (m_breachButton) {
        connect(m_breachButton, &QPushButton::clicked, this, [this] { chooseBreachList(); });
    }
}

void HealthReportViewController::startAudit(std::optional<std::string> breachList) {
    // Stops and joins a previous worker and empties the table, so an old result can't arrive
    // during the new audit and a failed audit leaves no stale rows.
    clearReport();
    // The worker gets its own copy of the item pointers. Its callback may capture this because the
    // worker is owned here and is joined in the destructor.
    m_worker = std::make_unique<HealthAuditWorker>(
        m_items, std::move(breachList), QDateTime::currentSecsSinceEpoch(),
        [this](HealthAuditWorker::Result result) { showResult(std::move(result)); });
    if (m_progressBar) {
        // A range of 0 to 0 would turn QProgressBar into an endless busy indicator, so the maximum
        // is at least 1 even with no items.
        m_progressBar->setRange(0, std::max(1, m_worker->itemsTotal()));
        m_progressBar->setValue(0);
        m_progressBar->show();
    }
    if (m_cancelButton) {
        m_cancelButton->setEnabled(true);
    }
    if (m_breachButton) {
        // Disabled until the audit ends or is cancelled, so the button can't start another one
        // over it.
        m_breachButton->setEnabled(false);
    }
    if (m_summaryLabel) {
        m_summaryLabel->setText(
            tr("Checking the passwords of %1 items…").arg(m_worker->itemsTotal()));
    }
    m_worker->start();
    m_progressTimer.start();
}

void HealthReportViewController::cancelAudit() {
    if (!isAuditing()) {
        return;
    }
    // Waits until the worker has finished its current item. showResult() won't be called after
    // this, so the timer and the buttons are reset here instead.
    m_worker->cancel();
    m_progressTimer.stop();
    if (m_summaryLabel) {
        m_summaryLabel->setText(tr("The check was cancelled; nothing is reported."));
    }
    if (m_cancelButton) {
        m_cancelButton->setEnabled(false);
    }
    if (m_breachButton) {
        m_breachButton->setEnabled(true);
    }
}

void HealthReportViewController::chooseBreachList() {
    const QString path =
        QFileDialog::getOpenFileName(view(), tr("Choose a List of Breached Passwords"), QString(),
                                     tr("SHA-1 hash lists (*.txt);;All files (*)"));
    // The path is empty when the dialog is dismissed; the report on show then stays as it is.
    if (!path.isEmpty()) {
        startAudit(path.toStdString());
    }
}

void HealthReportViewController::clearReport() {
    if (m_worker) {
        // After this returns the thread has ended and a result already queued is dropped, so the
        // worker can be deleted.
        m_worker->cancel();
        m_worker.reset();
    }
    m_progressTimer.stop();
    if (m_reportTable) {
        // Sorting stays off until showReport() has filled the table again.
        m_reportTable->setSortingEnabled(false);
        m_reportTable->setRowCount(0);
    }
}

void HealthReportViewController::updateProgress() {
    if (m_worker && m_progressBar) {
        m_progressBar->setValue(m_worker->itemsDone());
    }
}

QString HealthReportViewController::crackTimeText(double seconds) {
    // Months count 31 days and years 12 such months, so a year here is 372 days and a century
    // 37,200 days.
    constexpr double minute = 60, hour = 60 * minute, day = 24 * hour, month = 31 * day,
                     year = 12 * month, century = 100 * year;
    const auto rounded = [](double value) {
        return static_cast<long long>(std::llround(value));
    };
    const auto count = [](long long value, const QString& one, const QString& many) {
        // The singular depends on the rounded value: 80 seconds is 1.33 minutes and reads "1
        // minute", while 90 seconds is 1.5, rounds up and reads "2 minutes".
        return value == 1 ? one : many.arg(value);
    };
    if (seconds < 1) {
        return tr("less than a second");
    }
    // The unit is chosen from the unrounded value and the rounding comes after, so 59.7 seconds
    // reads "60 seconds", not "1 minute".
    if (seconds < minute) {
        return count(rounded(seconds), tr("1 second"), tr("%1 seconds"));
    }
    if (seconds < hour) {
        return count(rounded(seconds / minute), tr("1 minute"), tr("%1 minutes"));
    }
    if (seconds < day) {
        return count(rounded(seconds / hour), tr("1 hour"), tr("%1 hours"));
    }
    if (seconds < month) {
        return count(rounded(seconds / day), tr("1 day"), tr("%1 days"));
    }
    if (seconds < year) {
        return count(rounded(seconds / month), tr("1 month"), tr("%1 months"));
    }
    if (seconds < century) {
        return count(rounded(seconds / year), tr("1 year"), tr("%1 years"));
    }
    // Everything from 100 of these years up ends here, infinity included.
    return tr("centuries");
}

// Called by the worker on the GUI thread, once its thread is joined, so isAuditing() is already
// false and the widgets can be changed directly.
void HealthReportViewController::showResult(HealthAuditWorker::Result result) {
    m_progressTimer.stop();
    if (m_cancelButton) {
        m_cancelButton->setEnabled(false);
    }
    if (m_breachButton) {
        m_breachButton->setEnabled(true);
    }
    if (m_progressBar) {
        m_progressBar->hide();
    }
    // A failure concerns the breach list, not the items. The table stays empty as startAudit()
    // left it, reportShown is not emitted, and the breach button is enabled again for another
    // choice.
    if (!result) {
        if (m_summaryLabel) {
            m_summaryLabel->setText(
                result.error() == HealthAuditWorker::Failure::BreachListNotAHashList
                    ? tr("That file is no list of SHA-1 hashes (one HASH:COUNT a line).")
                    : tr("That file cannot be read."));
        }
        return;
    }
    showReport(result->report, result->unreadable);
    emit reportShown();
}

void HealthReportViewController::showReport(const HealthAudit::Report& report, int unreadable) {
    if (m_summaryLabel) {
        QStringList lines;
        lines << tr("Items checked: %1.").arg(report.entries.size());
        lines << tr("Weak: %1. Reused: %2 (in %3 groups). Unchanged for over three years: %4. "
                    "On plain HTTP websites: %5.")
                     .arg(report.weakCount())
                     .arg(report.reusedCount())
                     .arg(report.reuseGroupCount())
                     .arg(report.oldCount())
                     .arg(report.insecureCount());
        lines << tr("With a one-time code: %1. Logins without one: %2.")
                     .arg(report.withOneTimePasswordCount())
                     .arg(report.loginsWithoutOneTimePasswordCount());
        // The line is left out when no list was searched, so that a missing check doesn't read as
        // zero breached passwords.
        if (report.breachChecked) {
            lines << tr("Found in the breach list: %1.").arg(report.breachedCount());
        }
        if (unreadable > 0) {
            lines << tr("Items that could not be read and are left out: %1.").arg(unreadable);
        }
        m_summaryLabel->setText(lines.join(u'\n'));
    }
    if (!m_reportTable) {
        return;
    }
    // Sorting must be off while the rows are filled: with it on, setting a cell in the sorted
    // column could move the row, and the cells after it would land in another item's row.
    m_reportTable->setSortingEnabled(false);
    m_reportTable->setRowCount(static_cast<int>(report.entries.size()));
    const QLocale locale;
    for (int row = 0; row < static_cast<int>(report.entries.size()); ++row) {
        const HealthAudit::Entry& entry = report.entries[static_cast<std::size_t>(row)];
        QTableWidgetItem* title = cell(QString::fromStdString(entry.title));
        // The identifier travels with the title cell when the table is sorted, which is how
        // selectRow() finds the item. It has a role of its own, apart from the sort key in
        // Qt::UserRole.
        title->setData(Qt::UserRole + 1, QString::fromStdString(entry.identifier));
        m_reportTable->setItem(row, TitleColumn, title);
        const ItemType* type = findItemType(entry.type);
        // A type that findItemType() doesn't know is shown by its raw name.
        m_reportTable->setItem(
            row, TypeColumn,
            cell(type != nullptr ? QCoreApplication::translate("ItemType", type->singularName)
                                 : QString::fromStdString(entry.type)));
        if (entry.hasPassword) {
            QTableWidgetItem* strength =
                keyed(entry.weak ? tr("%1 of 4, weak").arg(entry.strength.score)
                                 : tr("%1 of 4").arg(entry.strength.score),
                      entry.strength.score);
            m_reportTable->setItem(row, StrengthColumn, strength);
            // Sorted by the seconds themselves, so two cells that both read "centuries" still keep
            // their order.
            m_reportTable->setItem(
                row, CrackTimeColumn,
                keyed(crackTimeText(entry.strength.crackSeconds), entry.strength.crackSeconds));
        } else {
            // The key -1 puts items without a password below the lowest score, 0, and below the
            // shortest crack time.
            m_reportTable->setItem(row, StrengthColumn, keyed(tr("no password"), -1));
            m_reportTable->setItem(row, CrackTimeColumn, keyed(QString(), -1));
        }
        // The key is the number of items sharing the password, not the group: 3 items in group 2
        // read "3 items (group 2)" and sort as 3. Unshared passwords are blank and sort as 0.
        m_reportTable->setItem(
            row, ReusedColumn,
            keyed(entry.reused()
                      ? tr("%1 items (group %2)").arg(entry.sharedBy).arg(entry.reuseGroup)
                      : QString(),
                  entry.reused() ? entry.sharedBy : 0));
        // A time of 0 or less stands for an unknown date. As the key is the time in seconds,
        // unknown dates sort before the known ones and older passwords before newer ones.
        const QString changed =
            entry.passwordChanged > 0
                ? locale.toString(QDateTime::fromSecsSinceEpoch(entry.passwordChanged).date(),
                                  QLocale::ShortFormat)
                : tr("unknown");
        m_reportTable->setItem(
            row, ChangedColumn,
            keyed(entry.old ? tr("%1, over three years ago").arg(changed) : changed,
                  static_cast<double>(entry.passwordChanged)));
        // The cell has room for one address, so just the first insecure website is shown.
        m_reportTable->setItem(row, WebsiteColumn,
                               cell(entry.insecureWebsites.empty()
                                        ? QString()
                                        : QString::fromStdString(entry.insecureWebsites.front())));
        // "no" is kept for logins; other items without a one-time code stay blank.
        m_reportTable->setItem(row, OneTimeColumn,
                               cell(entry.hasOneTimePassword ? tr("yes")
                                    : entry.isLogin          ? tr("no")
                                                             : QString()));
        // Three cases are kept apart: no value is blank with key -1, a count of 0 reads "not
        // found", and a higher count is shown with the locale's digit grouping. The key is the
        // plain number, so 950 sorts before 1,200.
        m_reportTable->setItem(row, BreachedColumn,
                               entry.timesBreached
                                   ? keyed(*entry.timesBreached > 0
                                               ? tr("seen %1 times")
                                                     .arg(locale.toString(static_cast<qulonglong>(
                                                         *entry.timesBreached)))
                                               : tr("not found"),
                                           static_cast<double>(*entry.timesBreached))
                                   : keyed(QString(), -1));
    }
    // Turning sorting on sorts the finished table at once by the header's current column, so row
    // numbers no longer follow report.entries.
    m_reportTable->setSortingEnabled(true);
    m_reportTable->resizeColumnsToContents();
}

void HealthReportViewController::selectRow(int row) {
    if (!m_reportTable || row < 0 || m_mainViewController == nullptr) {
        return;
    }
    const QTableWidgetItem* title = m_reportTable->item(row, TitleColumn);
    // A row that has not been filled yet has no title cell.
    if (title == nullptr) {
        return;
    }
    const std::string identifier = title->data(Qt::UserRole + 1).toString().toStdString();
    VaultViewController* browser = m_mainViewController->vaultViewController();
    if (browser == nullptr) {
        return;
    }
    // The row can't index m_items, because sorting reorders the rows and unreadable items have
    // none. The identifier is looked up instead; if no item has it, nothing is selected.
    for (const auto& item : m_items) {
        if (item->identifier() == identifier) {
            browser->didSelectVaultItem(item);
            return;
        }
    }
}
