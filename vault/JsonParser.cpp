#include "vault/JsonParser.h"

#include <exception>

bool JsonParser::nestingWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char character : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (character == '\\') {
                escaped = true;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        switch (character) {
        case '"':
            inString = true;
            break;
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
