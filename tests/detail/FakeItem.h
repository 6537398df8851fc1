#pragma once

#include "agilekeychain/VaultItem.h"

#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace detailtests {

// An item whose info() answers a given result without any file or key, and counts the calls.
class FakeItem : public VaultItem {
public:
    using Info = std::expected<nlohmann::json, InfoError>;

    FakeItem(std::string type, std::string title, Info info);

    // An item whose file holds `payload` under "decrypted", beside a few outer members.
    static std::shared_ptr<FakeItem> withPayload(std::string type, std::string title,
                                                 nlohmann::json payload);
    static std::shared_ptr<FakeItem> login(std::string title, nlohmann::json payload) {
        return withPayload("webforms.WebForm", std::move(title), std::move(payload));
    }
    static std::shared_ptr<FakeItem> failing(std::string type, InfoError error);

    Info info() const override;
    int infoCalls() const { return m_infoCalls; }

private:
    Info m_info;
    mutable int m_infoCalls = 0;
};

} // namespace detailtests
