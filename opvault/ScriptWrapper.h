#pragma once

#include <optional>
#include <string_view>

namespace opvault {

// The format's .js files are one JavaScript statement around one JSON object: `var profile=` …
// `;`, `loadFolders(` … `);`, `ld(` … `);`. These take the JSON text out of them.
class ScriptWrapper {
public:
    ScriptWrapper() = delete;

    static constexpr std::string_view kProfileOpening = "var profile=";
    static constexpr std::string_view kProfileClosing = ";";
    static constexpr std::string_view kFoldersOpening = "loadFolders(";
    static constexpr std::string_view kFoldersClosing = ");";
    static constexpr std::string_view kBandOpening = "ld(";
    static constexpr std::string_view kBandClosing = ");";

    // The text between `opening` and `closing`, which must be the first and the last characters
    // of `text` apart from white space (and the NUL bytes some writers end their files with).
    // Empty when they are not.
    static std::optional<std::string_view> unwrap(std::string_view text, std::string_view opening,
                                                  std::string_view closing);
};

} // namespace opvault
