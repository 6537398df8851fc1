#pragma once

// Shows the wait cursor over the whole application while it lives, for work that runs
// synchronously on the GUI thread (unlocking, loading the item index). Restored on every way out
// of the scope, failures included.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
