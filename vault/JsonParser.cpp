#include "vault/JsonParser.h"

#include <cstring>
#include <exception>

bool JsonParser::nestingWithin(std::string_view text, std::size_t maxDepth) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t depth = 0;
    for (std::size_t at = 0; at < size; ++at) {
        switch (data[at]) {
        case '"': {
            // Strings are most of a vault file: jump from quote to quote. A quote closes the
            // string unless an odd run of backslashes stands before it.
            std::size_t from = at + 1;
            for (;;) {
                const void* quote = std::memchr(data + from, '"', size - from);
                if (quote == nullptr) {
                    // Unterminated: the parser refuses it anyway.
                    return true;
                }
                const auto end = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
                std::size_t backslashes = 0;
                while (end - backslashes > at + 1 && data[end - backslashes - 1] == '\\') {
                    ++backslashes;
                }
                if (backslashes % 2 == 0) {
                    at = end;
                    break;
                }
                from = end + 1;
            }
            break;
        }
        case '[':
        case '{':
            if (++depth > maxDepth) {
                return false;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<nlohmann::json> JsonParser::parse(std::string_view text) {
    // nlohmann's lexer takes a NUL byte for the end of the input and would accept whatever
    // follows it; in JSON text a raw NUL is never valid.
    if (text.find('\0') != std::string_view::npos || !nestingWithin(text, kMaxDepth)) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception&) {
        // The parser's own error (syntax, encoding, memory) is of no use to any caller.
        return std::nullopt;
    }
}
