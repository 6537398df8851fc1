#pragma once

#include "vault/KeyDerivationControl.h"
#include "vault/SecretBytes.h"
#include "vault/UnlockStep.h"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <thread>

#include <QObject>

// One unlock's key derivation and unwrap, on a thread of its own so that the window stays
// responsive. It works on an unlock step read by the GUI thread (a copy that shares nothing with
// the vault) and on its own copy of the password's bytes, and never touches the vault: the GUI
// thread stores the key it hands back.
//
// Lives on the GUI thread. The result is handed to `done` there, from the event loop. cancel()
// and the destructor stop the derivation (it looks at its control every few milliseconds) and
// wait for the thread; no result is handed over after either.
class UnlockWorker : public QObject {
    Q_OBJECT

public:
    using Result = std::expected<SecretBytes, UnlockError>;

    UnlockWorker(std::shared_ptr<const UnlockStep> step, SecretBytes password,
                 std::function<void(Result)> done, QObject* parent = nullptr);
    ~UnlockWorker() override;
    UnlockWorker(const UnlockWorker&) = delete;
    UnlockWorker& operator=(const UnlockWorker&) = delete;

    void start();
    void cancel();
    // How far the key derivation is, from 0 to 1.
    double progress() const;
    // Whether a result is still to come (started, neither handed over nor cancelled).
    bool pending() const { return m_pending; }

    // Workers of the whole process whose result is still to come; tests wait for none.
    static int pendingCount();

private:
    void deliver(Result result);
    void finish();

    std::shared_ptr<const UnlockStep> m_step;
    SecretBytes m_password;
    std::function<void(Result)> m_done;
    KeyDerivationControl m_control;
    std::atomic<std::uint64_t> m_iterationsDone{0};
    std::atomic<std::uint64_t> m_iterationsTotal{0};
    std::thread m_thread;
    bool m_pending = false;
};
