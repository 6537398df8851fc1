/*
 * Runs a key unwrapping on its own thread and hands the result to a callback on the object's
 * thread. start launches the thread, which posts its result to deliver through the event queue;
 * deliver and cancel both end in finish, which joins the thread and takes the worker off the
 * shared count. The two threads share the atomic progress figures and the cancel flag.
 */
#include "app/UnlockWorker.h"

#include <string_view>
#include <utility>

namespace {

std::atomic<int> pendingWorkers{0};

} // namespace

UnlockWorker::UnlockWorker(std::shared_ptr<const UnlockStep> step, SecretBytes password,
                           std::function<void(Result)> done, QObject* parent)
    : QObject(parent), m_step(std::move(step)), m_password(std::move(password)),
      m_done(std::move(done)) {
    m_control.progress = [this](std::uint64_t iterationsDone, std::uint64_t total) {
        m_iterationsTotal.store(total, std::memory_order_relaxed);
        m_iterationsDone.store(iterationsDone, std::memory_order_relaxed);
    };
}

UnlockWorker::~UnlockWorker() {
    cancel();
}

void UnlockWorker::start() {
    // A second start while one runs does nothing, as does a start without a step.
    if (m_thread.joinable() || m_pending || !m_step) {
        return;
    }
    m_pending = true;
    ++pendingWorkers;
    m_thread = std::thread([this] {
        const std::string_view password(reinterpret_cast<const char*>(m_password.data()),
                                        m_password.size());
        auto outcome = m_step->unwrapKey(password, m_control);
        if (!outcome) {
            return; // cancelled: nobody waits for a result
        }
        // The event is dropped, and the key in it wiped, if this object is gone by then; the
        // destructor joins this thread first, so the object outlives this call.
        auto result = std::make_shared<Result>(std::move(*outcome));
        QMetaObject::invokeMethod(
            this, [this, result] { deliver(std::move(*result)); }, Qt::QueuedConnection);
    });
}

void UnlockWorker::cancel() {
    // The flag is set before the join; otherwise the caller would wait for the whole derivation.
    m_control.cancelled.store(true, std::memory_order_relaxed);
    finish();
}

double UnlockWorker::progress() const {
    const std::uint64_t total = m_iterationsTotal.load(std::memory_order_relaxed);
    const std::uint64_t done = m_iterationsDone.load(std::memory_order_relaxed);
    // Until the first report the total is 0 and would divide by zero; later, 250 of 1000
    // iterations give 0.25.
    return total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
}

int UnlockWorker::pendingCount() {
    return pendingWorkers.load();
}

void UnlockWorker::deliver(Result result) {
    if (!m_pending) {
        return; // cancelled after the result was posted
    }
    finish();
    m_done(std::move(result));
}

void UnlockWorker::finish() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Lowers the count once per start, however often finish is called.
    if (m_pending) {
        m_pending = false;
        --pendingWorkers;
    }
}
