// Showing an item: VaultItem::info of a typical login and of a 1 MB note (read its file, parse
// it, derive the item key, decrypt and parse the payload), what happens on every click on an item
// row.
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "bench/BenchVault.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// A login as the browser extension saves it: the filled-in form fields, the form's address and
// a short note. About 600 bytes of JSON.
nlohmann::json loginPayload() {
    return nlohmann::json::parse(R"({
        "fields": [
            {"value": "alice.example@example.com", "id": "login_field", "name": "login",
             "type": "T", "designation": "username"},
            {"value": "x7#Kq9!vTz2$Lm4pWd", "id": "password", "name": "password",
             "type": "P", "designation": "password"},
            {"value": "✓", "id": "", "name": "utf8", "type": "I"},
            {"value": "Sign in", "id": "", "name": "commit", "type": "I"}
        ],
        "htmlForm": {"htmlMethod": "post", "htmlAction": "/session", "htmlName": ""},
        "URLs": [{"label": "website", "url": "https://github.com/login"}],
        "notesPlain": "Recovery codes are in the safe. Two-factor app on the old phone."
    })");
}

const BenchVault& loginVault() {
    static const BenchVault vault(nlohmann::json{{"iterations", 1000},
                                                 {"items",
                                                  {{{"type", "webforms.WebForm"},
                                                    {"title", "GitHub"},
                                                    {"location", "https://github.com/login"},
                                                    {"payload", loginPayload()}}}}});
    return vault;
}

// A secure note of 1 MB of text lines: what a pasted log or key file makes.
nlohmann::json notePayload() {
    std::string text;
    text.reserve(std::size_t{1} << 20);
    for (int line = 0; text.size() < (std::size_t{1} << 20); ++line) {
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.\n";
    }
    return {{"notesPlain", text}};
}

const BenchVault& noteVault() {
    static const BenchVault vault(nlohmann::json{{"iterations", 1000},
                                                 {"items",
                                                  {{{"type", "securenotes.SecureNote"},
                                                    {"title", "Long note"},
                                                    {"payload", notePayload()}}}}});
    return vault;
}

void info(benchmark::State& state, const BenchVault& (*vaultOf)(), nlohmann::json (*payload)()) {
    const auto vault = Vault::initWithPath(vaultOf().path(), Vault::Host::Dropbox);
    if (!vault->authenticate(BenchVault::password) || !vault->loadContents() ||
        vault->items().size() != 1) {
        state.SkipWithError("the item's vault does not open");
        return;
    }
    const auto item = vault->items().front();
    for (auto _ : state) {
        auto shown = item->info();
        if (!shown) {
            state.SkipWithError("VaultItem::info failed");
            break;
        }
        benchmark::DoNotOptimize(*shown);
    }
    state.counters["payload_bytes"] = static_cast<double>(payload().dump().size());
}

BENCHMARK_CAPTURE(info, login, loginVault, loginPayload)
    ->Name("Item/info/login")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(info, note1MB, noteVault, notePayload)
    ->Name("Item/info/note1MB")
    ->Unit(benchmark::kMillisecond);

} // namespace
