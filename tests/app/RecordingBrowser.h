#pragma once

#include "agilekeychain/VaultItem.h"
#include "app/VaultViewController.h"
#include "vault/ListedItem.h"

#include <memory>
#include <vector>

namespace apptest {

// A browser that records the items the outline reports as selected, in order.
class RecordingBrowser : public VaultViewController {
public:
    void didSelectVaultItem(std::shared_ptr<ListedItem> item) override {
        selected.push_back(std::move(item));
    }
    std::vector<std::shared_ptr<ListedItem>> selected;
};

} // namespace apptest
