#pragma once

#include <memory>

class VaultReader;

// What the selection scene hands its choice to: the controller that remembers the chosen vault
// (the window's root controller). The scene holds it weakly: an implementation must also be a
// QObject, whose destruction the scene notices.
class VaultSelectionDelegate {
public:
    // Takes the vault the user confirmed (never opened by the scene).
    virtual void setVault(std::shared_ptr<VaultReader> vault) = 0;

protected:
    VaultSelectionDelegate() = default;
    VaultSelectionDelegate(const VaultSelectionDelegate&) = default;
    VaultSelectionDelegate& operator=(const VaultSelectionDelegate&) = default;
    ~VaultSelectionDelegate() = default;
};
