/*
 * Cuts the JSON out of its JavaScript statement by comparing only the two ends; the result views
 * the caller's text, which must outlive it.
 */
#include "opvault/ScriptWrapper.h"

namespace opvault {
namespace {

// The explicit length keeps the NUL, which would otherwise end the literal.
constexpr std::string_view kSpace{" \t\r\n\f\v\0", 7};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace

std::optional<std::string_view>
ScriptWrapper::unwrap(std::string_view text, std::string_view opening, std::string_view closing) {
    const std::string_view statement = trimmed(text);
    // The size test comes first so that opening and closing cannot overlap and the subtraction
    // below cannot wrap.
    if (statement.size() < opening.size() + closing.size() || !statement.starts_with(opening) ||
        !statement.ends_with(closing)) {
        return std::nullopt;
    }
    return statement.substr(opening.size(), statement.size() - opening.size() - closing.size());
}

} // namespace opvault
