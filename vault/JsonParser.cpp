#include "vault/JsonParser.h"

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace {

// The SAX events of the whole text, turned into one value per element of the top-level array
// the way nlohmann's own DOM builder makes values (a repeated object key keeps its last value).
class ArrayElementsHandler final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ArrayElementsHandler(const std::function<void(nlohmann::json&&)>& element)
        : m_element(element) {}

    bool null() override { return value(nullptr); }
    bool boolean(bool flag) override { return value(flag); }
    bool number_integer(number_integer_t number) override { return value(number); }
    bool number_unsigned(number_unsigned_t number) override { return value(number); }
    bool number_float(number_float_t number, const string_t& /*text*/) override {
        return value(number);
    }
    bool string(string_t& text) override { return value(std::move(text)); }
    bool binary(binary_t& bytes) override {
        return value(nlohmann::json::binary(std::move(bytes)));
    }
    bool start_object(std::size_t /*elements*/) override {
        return open(nlohmann::json::value_t::object);
    }
    bool key(string_t& name) override {
        m_slot = &(*m_open.back())[std::move(name)];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t /*elements*/) override {
        return open(nlohmann::json::value_t::array);
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

private:
    // Where the next value goes: the element itself, the end of the innermost open array, or
    // the member of the innermost open object whose key came last.
    nlohmann::json* place() {
        if (m_open.empty()) {
            return &m_current;
        }
        nlohmann::json& container = *m_open.back();
        if (container.is_array()) {
            auto& array = container.get_ref<nlohmann::json::array_t&>();
            array.emplace_back();
            return &array.back();
        }
        return m_slot;
    }

    bool value(nlohmann::json&& made) {
        if (!m_started) {
            return false; // a top-level scalar
        }
        *place() = std::move(made);
        if (m_open.empty()) {
            deliver();
        }
        return true;
    }

    bool open(nlohmann::json::value_t type) {
        if (!m_started) {
            m_started = true;
            return type == nlohmann::json::value_t::array;
        }
        nlohmann::json* container = place();
        *container = nlohmann::json(type);
        m_open.push_back(container);
        return true;
    }

    bool close() {
        if (m_open.empty()) {
            return true; // the top-level array; the parser refuses anything after it
        }
        m_open.pop_back();
        if (m_open.empty()) {
            deliver();
        }
        return true;
    }

    void deliver() {
        m_element(std::move(m_current));
        m_current = nullptr;
    }

    const std::function<void(nlohmann::json&&)>& m_element;
    bool m_started = false;
    nlohmann::json m_current;
    // The containers of the current element that are still open, outermost first. Each is the
    // last value placed in the one before it, so adding to the innermost moves none of them.
    std::vector<nlohmann::json*> m_open;
    nlohmann::json* m_slot = nullptr;
};

// The checks parse() makes before it hands the text to the parser library.
bool parsable(std::string_view text) {
    // nlohmann's lexer takes a NUL byte for the end of the input and would accept whatever
    // follows it; in JSON text a raw NUL is never valid.
    return text.find('\0') == std::string_view::npos &&
           JsonParser::nestingWithin(text, JsonParser::kMaxDepth);
}

} // namespace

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
    if (!parsable(text)) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception&) {
        // The parser's own error (syntax, encoding, memory) is of no use to any caller.
        return std::nullopt;
    }
}

bool JsonParser::parseArrayElements(std::string_view text,
                                    const std::function<void(nlohmann::json&&)>& element) {
    if (!parsable(text)) {
        return false;
    }
    try {
        ArrayElementsHandler handler(element);
        return nlohmann::json::sax_parse(text.begin(), text.end(), &handler);
    } catch (const std::exception&) {
        return false;
    }
}
