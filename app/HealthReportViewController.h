#pragma once

#include "app/HealthAuditWorker.h"
#include "toolkit/ViewController.h"

#include <memory>
#include <optional>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

class ListedItem;
class MainViewController;

// The health report (Vault ▸ Health Report…): every login and password item decrypted on a
// worker thread with progress and Cancel, then a sortable table of what each password is found
// to be (weak with its zxcvbn score and crack time, reused, old, on http, with a one-time code,
// breached). Selecting a row shows its item in the window. No cell shows a password. Check
// Breached Passwords… audits again against a downloaded list, searched where it lies.
//
// The report is emptied and closed when the browser goes (the lock, another vault), before the
// vault lets go of its key: the worker is stopped and joined first.
class HealthReportViewController : public ViewController {
    Q_OBJECT

public:
    enum Column {
        TitleColumn,
        TypeColumn,
        StrengthColumn,
        CrackTimeColumn,
        ReusedColumn,
        ChangedColumn,
        WebsiteColumn,
        OneTimeColumn,
        BreachedColumn,
        ColumnCount
    };

    HealthReportViewController();
    ~HealthReportViewController() override;

    // The root controller; set while it prepares the segue "healthReport", which starts the
    // audit. Not owned.
    void setMainViewController(MainViewController* controller);

    QLabel* summaryLabel() const { return m_summaryLabel; }
    void setSummaryLabel(QLabel* label) { m_summaryLabel = label; }
    QProgressBar* progressBar() const { return m_progressBar; }
    void setProgressBar(QProgressBar* bar) { m_progressBar = bar; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    void setCancelButton(QPushButton* button) { m_cancelButton = button; }
    QPushButton* breachButton() const { return m_breachButton; }
    void setBreachButton(QPushButton* button) { m_breachButton = button; }
    QTableWidget* reportTable() const { return m_reportTable; }
    void setReportTable(QTableWidget* table) { m_reportTable = table; }

    void viewDidLoad() override;

    // Starts (again) the audit of the vault's items, against `breachList` when given.
    virtual void startAudit(std::optional<std::string> breachList);
    virtual void cancelAudit();
    // Asks for the breach list, then audits again with it.
    virtual void chooseBreachList();
    // Stops the audit and empties the report (the lock).
    void clearReport();
    bool isAuditing() const { return m_worker && m_worker->pending(); }

    // The crack time in the user's words, zxcvbn's rounding.
    static QString crackTimeText(double seconds);

signals:
    // The audit ended with a report shown (tests wait for it).
    void reportShown();

private:
    void showResult(HealthAuditWorker::Result result);
    void showReport(const HealthAudit::Report& report, int unreadable);
    void updateProgress();
    void selectRow(int row);

    QPointer<MainViewController> m_mainViewController;
    QPointer<QLabel> m_summaryLabel;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_breachButton;
    QPointer<QTableWidget> m_reportTable;
    std::unique_ptr<HealthAuditWorker> m_worker;
    std::vector<std::shared_ptr<ListedItem>> m_items;
    QTimer m_progressTimer;
};
