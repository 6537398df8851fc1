/*
 * Audits a list of vault items on a std::thread and brings the outcome back to the object's own
 * thread as a queued call. The path is start(), run() on the worker thread, then deliver(), which
 * joins the thread and calls the callback. The two threads share the atomic m_done and
 * m_cancelled, while m_pending is touched on the object's side alone and decides whether a
 * delivered result still counts.
 */
#include "app/HealthAuditWorker.h"

#include "content/BreachedPasswordFile.h"
#include "content/ItemListing.h"
#include "content/SecretWipe.h"
#include "vault/DecryptedItem.h"
#include "vault/ListedItem.h"

#include <utility>

HealthAuditWorker::HealthAuditWorker(std::vector<std::shared_ptr<ListedItem>> items,
                                     std::optional<std::string> breachList, std::int64_t now,
                                     std::function<void(Result)> done, QObject* parent)
    : QObject(parent), m_items(std::move(items)), m_breachList(std::move(breachList)), m_now(now),
      m_result(std::move(done)) {}

HealthAuditWorker::~HealthAuditWorker() {
    cancel();
}

std::vector<std::shared_ptr<ListedItem>>
HealthAuditWorker::auditedItems(const std::vector<std::shared_ptr<ListedItem>>& items) {
    std::vector<std::shared_ptr<ListedItem>> audited;
    for (const auto& item : items) {
        if (item && HealthAudit::isAudited(item->type()) && !listingOf(*item).trashed) {
            audited.push_back(item);
        }
    }
    return audited;
}

void HealthAuditWorker::start() {
    // A second call during an audit does nothing. m_cancelled is never reset, so another audit
    // after cancel() takes a new worker.
    if (m_thread.joinable() || m_pending) {
        return;
    }
    m_pending = true;
    m_thread = std::thread([this] {
        Result result = run();
        if (m_cancelled.load(std::memory_order_relaxed)) {
            return;
        }
        // The destructor joins this thread first, so the object outlives this call; the event
        // is dropped if the object is gone by the time it would run.
        auto shared = std::make_shared<Result>(std::move(result));
        QMetaObject::invokeMethod(
            this, [this, shared] { deliver(std::move(*shared)); }, Qt::QueuedConnection);
    });
}

HealthAuditWorker::Result HealthAuditWorker::run() {
    std::optional<BreachedPasswordFile> breaches;
    if (m_breachList) {
        auto opened = BreachedPasswordFile::open(*m_breachList);
        if (!opened) {
            // The list is opened before the first item is decrypted, so a bad file fails without
            // touching the vault.
            return std::unexpected(opened.error() == BreachedPasswordFile::Error::NotAHashList
                                       ? Failure::BreachListNotAHashList
                                       : Failure::BreachListUnreadable);
        }
        breaches.emplace(std::move(*opened));
    }
    Outcome outcome;
    std::vector<HealthAudit::Entry> entries;
    for (const auto& listed : m_items) {
        // The partial outcome returned here goes nowhere: the thread's lambda sees the same flag
        // and posts nothing.
        if (m_cancelled.load(std::memory_order_relaxed)) {
            return outcome;
        }
        auto decrypted = listed->decrypt();
        if (!decrypted) {
            ++outcome.unreadable;
        } else {
            HealthAudit::Item item = HealthAudit::item(
                listingOf(*listed), std::string(listed->identifier()), decrypted->details,
                decrypted->createdAt.value_or(0), decrypted->updatedAt.value_or(0));
            wipeJson(decrypted->details);
            entries.push_back(HealthAudit::assess(item, m_now, breaches ? &*breaches : nullptr));
        }
        // Unreadable items count as done too, so the progress still reaches itemsTotal().
        m_done.fetch_add(1, std::memory_order_relaxed);
    }
    outcome.report = HealthAudit::report(std::move(entries), breaches.has_value());
    return outcome;
}

void HealthAuditWorker::cancel() {
    m_cancelled.store(true, std::memory_order_relaxed);
    finish();
}

void HealthAuditWorker::deliver(Result result) {
    // A result queued just before cancel() still arrives afterwards; m_pending is false by then
    // and drops it.
    if (!m_pending) {
        return;
    }
    // Finishing first means pending() is already false when the callback runs.
    finish();
    m_result(std::move(result));
}

void HealthAuditWorker::finish() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_pending = false;
}
