/*
 * Builds vault items with a canned answer: one factory prepares a whole file object, the other an
 * error, and info() hands back whichever result was stored.
 */
#include "tests/detail/FakeItem.h"

#include <utility>

namespace detailtests {

FakeItem::FakeItem(std::string type, std::string title, Info info)
    : VaultItem(Token(), {}, "FAKEITEM", std::move(type), std::move(title), ""),
      m_info(std::move(info)) {}

std::shared_ptr<FakeItem> FakeItem::withPayload(std::string type, std::string title,
                                                nlohmann::json payload) {
    // Copies title and type into the object here, because the return statement moves both strings
    // away.
    nlohmann::json file = {{"uuid", "FAKEITEM"},
                           {"title", title},
                           {"typeName", type},
                           {"outerOnly", "must not reach a pane"},
                           {"decrypted", std::move(payload)}};
    return std::make_shared<FakeItem>(std::move(type), std::move(title), std::move(file));
}

std::shared_ptr<FakeItem> FakeItem::failing(std::string type, InfoError error) {
    return std::make_shared<FakeItem>(std::move(type), "Failing", std::unexpected(error));
}

FakeItem::Info FakeItem::info() const {
    // The counter is mutable, so that a const call can still be counted.
    ++m_infoCalls;
    return m_info;
}

} // namespace detailtests
