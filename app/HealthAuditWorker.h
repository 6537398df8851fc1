#pragma once

#include "content/HealthAudit.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

class ListedItem;

// The health report's audit on a thread of its own, as the unlock's key derivation runs, so
// that the window stays responsive: each item decrypted and assessed (content/HealthAudit),
// then the report. Lives on the GUI thread, which gets the result in `done` from the event loop.
// cancel() and the destructor stop it (it looks between items) and wait for the thread, so that
// it never reads the vault once that is locked; no result is handed over after either.
class HealthAuditWorker : public QObject {
    Q_OBJECT

public:
    enum class Failure { BreachListUnreadable, BreachListNotAHashList };
    struct Outcome {
        HealthAudit::Report report;
        // Items whose file could not be read or decrypted; left out of the report.
        int unreadable = 0;
    };
    using Result = std::expected<Outcome, Failure>;

    // `now` in Unix seconds; `breachList` the path of a sorted SHA-1 list, or empty.
    HealthAuditWorker(std::vector<std::shared_ptr<ListedItem>> items,
                      std::optional<std::string> breachList, std::int64_t now,
                      std::function<void(Result)> done, QObject* parent = nullptr);
    ~HealthAuditWorker() override;
    HealthAuditWorker(const HealthAuditWorker&) = delete;
    HealthAuditWorker& operator=(const HealthAuditWorker&) = delete;

    void start();
    void cancel();
    // Items assessed so far and in all.
    int itemsDone() const { return m_done.load(std::memory_order_relaxed); }
    int itemsTotal() const { return static_cast<int>(m_items.size()); }
    bool pending() const { return m_pending; }

    // Which of `items` the report covers: logins and password items, not in the trash.
    static std::vector<std::shared_ptr<ListedItem>>
    auditedItems(const std::vector<std::shared_ptr<ListedItem>>& items);

private:
    Result run();
    void deliver(Result result);
    void finish();

    std::vector<std::shared_ptr<ListedItem>> m_items;
    std::optional<std::string> m_breachList;
    std::int64_t m_now;
    std::function<void(Result)> m_result;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
    bool m_pending = false;
};
