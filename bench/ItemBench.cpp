// Showing an item: VaultItem::info of a typical login (read its file, parse it, derive the item
// key, decrypt and parse the payload), what happens on every click on an item row.
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "bench/BenchVault.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

void info(benchmark::State& state) {
    const auto vault = Vault::initWithPath(loginVault().path(), Vault::Host::Dropbox);
    if (!vault->authenticate(BenchVault::password) || !vault->loadContents() ||
        vault->items().size() != 1) {
        state.SkipWithError("the login vault does not open");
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
    state.counters["payload_bytes"] = static_cast<double>(loginPayload().dump().size());
}

BENCHMARK(info)->Name("Item/info/login")->Unit(benchmark::kMicrosecond);

} // namespace
