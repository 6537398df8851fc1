#pragma once

#include "agilekeychain/VaultItem.h"
#include "app/VaultViewController.h"
#include "vault/ListedItem.h"

#include <memory>
#include <vector>

namespace apptest {

// A browser that records the items the outline reports as selected, in order, and how often it
// reported that none is.
class RecordingBrowser : public VaultViewController {
public:
    void didSelectVaultItem(std::shared_ptr<ListedItem> item) override {
        selected.push_back(std::move(item));
    }
    void didDeselectVaultItem() override { ++deselected; }
    std::vector<std::shared_ptr<ListedItem>> selected;
    int deselected = 0;
};

} // namespace apptest
