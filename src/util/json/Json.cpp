#include "util/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Nobbin::Utilities::Json {

struct JsonWriter::Impl {
    explicit Impl(bool prettyPrint)
        : Pretty(prettyPrint), Buffer(nullptr, INITIAL_CAPACITY), Compact(Buffer), Indented(Buffer) {}

    static constexpr size_t INITIAL_CAPACITY = 8192; // a level's stone container fits without growing

    template <typename F>
    void Apply(F&& write) {
        if (Pretty) {
            write(Indented);
        } else {
            write(Compact);
        }
    }

    // RapidJSON writes its output a character at a time, and reloading the buffer's end pointer after every
    // character makes that several nanoseconds each: most of the cost of a save. So text goes out in one copy:
    // RapidJSON writes the separator it owes (an empty raw value of the right type keeps its bookkeeping), then the
    // text is appended to the buffer directly.
    void Raw(std::string_view text, rapidjson::Type type, bool quoted) {
        Apply([&](auto& w) { w.RawValue("", 0, type); });
        char* out = Buffer.Push(text.size() + (quoted ? 2 : 0));
        if (quoted) {
            *out++ = '"';
            out[text.size()] = '"';
        }
        text.copy(out, text.size());
    }

    // A member name or a string value. Texts that need escaping go through RapidJSON's escaping writer.
    void Text(std::string_view text, bool isKey) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
        });
        if (plain) {
            Raw(text, rapidjson::kStringType, /*quoted=*/true);
            return;
        }
        const auto length = static_cast<rapidjson::SizeType>(text.size());
        Apply([&](auto& w) { isKey ? w.Key(text.data(), length) : w.String(text.data(), length); });
    }

    bool Pretty;
    rapidjson::StringBuffer Buffer;
    rapidjson::Writer<rapidjson::StringBuffer> Compact;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> Indented;
};

JsonWriter::JsonWriter(bool prettyPrint) : _impl(std::make_unique<Impl>(prettyPrint)) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::StartObject() {
    _impl->Apply([](auto& w) { w.StartObject(); });
}
void JsonWriter::EndObject() {
    _impl->Apply([](auto& w) { w.EndObject(); });
}
void JsonWriter::StartArray() {
    _impl->Apply([](auto& w) { w.StartArray(); });
}
void JsonWriter::EndArray() {
    _impl->Apply([](auto& w) { w.EndArray(); });
}
void JsonWriter::Key(std::string_view name) {
    _impl->Text(name, /*isKey=*/true);
}
void JsonWriter::Null() {
    _impl->Apply([](auto& w) { w.Null(); });
}
void JsonWriter::Bool(bool value) {
    _impl->Apply([&](auto& w) { w.Bool(value); });
}
void JsonWriter::Int(int32_t value) {
    _impl->Apply([&](auto& w) { w.Int(value); });
}
void JsonWriter::Int64(int64_t value) {
    _impl->Apply([&](auto& w) { w.Int64(value); });
}
void JsonWriter::String(std::string_view value) {
    _impl->Text(value, /*isKey=*/false);
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    char text[32];
    size_t length = 0;
    if (value == 0 && std::signbit(value)) {
        // "-0" would read back as the integer 0; the fraction keeps the sign.
        constexpr std::string_view NEGATIVE_ZERO = "-0.0";
        NEGATIVE_ZERO.copy(text, NEGATIVE_ZERO.size());
        length = NEGATIVE_ZERO.size();
    } else {
        length = static_cast<size_t>(std::to_chars(text, text + sizeof(text), value).ptr - text);
    }
    _impl->Raw(std::string_view(text, length), rapidjson::kNumberType, /*quoted=*/false);
}

std::string JsonWriter::Text() const {
    return std::string(_impl->Buffer.GetString(), _impl->Buffer.GetSize());
}

void JsonReadError::AddMember(std::string_view name) {
    std::string segment(name);
    if (!_path.empty() && _path.front() != '[') {
        segment.push_back('.');
    }
    _path.insert(0, segment);
}

void JsonReadError::AddIndex(size_t index) {
    std::string segment(1, '[');
    segment.append(std::to_string(index)).push_back(']');
    if (!_path.empty() && _path.front() != '[') {
        segment.push_back('.');
    }
    _path.insert(0, segment);
}

std::string JsonReadError::Describe() const {
    return _path.empty() ? _message : _message + " at " + _path;
}

namespace {

using detail::JsonNode;
using Kind = JsonNode::Kind;

// Builds the node list from the reader's events. A value's children are gathered on a stack while it is open and
// moved into the node list, side by side, when it closes; the value itself then takes their place on the stack.
class DocumentBuilder {
public:
    DocumentBuilder(std::vector<JsonNode>& nodes, size_t textSize) : _nodes(nodes) {
        _nodes.clear();
        // About one value per half dozen characters of a compact save; a huge text grows the list as it goes.
        constexpr size_t MOST_RESERVED = 1 << 16;
        _nodes.reserve(std::min(textSize / 6 + 1, MOST_RESERVED));
        _pending.reserve(64);
    }

    bool TooDeep() const { return _tooDeep; }
    // Moves the root, the one value left on the stack after a complete text, to the end of the node list.
    void Finish() {
        _nodes.push_back(_pending.back());
        _pending.clear();
    }

    bool Null() { return Push(Kind::Null); }
    bool Bool(bool value) { return Push(value ? Kind::True : Kind::False); }
    // The text is parsed in place, so texts handed over lie in the document's copy and need no copy of their own.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return Push(Kind::Number, text, length); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Push(Kind::String, text, length); }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return Push(Kind::String, text, length); }
    bool StartObject() { return Open(); }
    bool EndObject(rapidjson::SizeType members) { return Close(Kind::Object, members, size_t{members} * 2); }
    bool StartArray() { return Open(); }
    bool EndArray(rapidjson::SizeType elements) { return Close(Kind::Array, elements, elements); }
    // Numbers arrive as text only (kParseNumbersAsStringsFlag); these complete the handler's shape.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }

private:
    bool Push(Kind kind, const char* text = nullptr, uint32_t size = 0) {
        _pending.push_back(JsonNode{kind, size, text, 0});
        return true;
    }
    bool Open() {
        if (++_depth > JsonDocument::MAX_DEPTH) {
            _tooDeep = true;
            return false; // ends the parse here
        }
        return true;
    }
    bool Close(Kind kind, uint32_t size, size_t children) {
        --_depth;
        const size_t first = _nodes.size();
        const auto from = _pending.end() - static_cast<std::ptrdiff_t>(children);
        _nodes.insert(_nodes.end(), from, _pending.end());
        _pending.erase(from, _pending.end());
        _pending.push_back(JsonNode{kind, size, nullptr, first});
        return true;
    }

    std::vector<JsonNode>& _nodes;
    std::vector<JsonNode> _pending; // values of the arrays and objects still open, and the root once read
    size_t _depth = 0;
    bool _tooDeep = false;
};

std::string_view TextOf(const JsonNode& node) {
    return std::string_view(node.Text, node.Size);
}

// An integer's text has no fraction and no exponent, as our writer writes integers.
bool IsIntegerText(std::string_view text) {
    return text.find_first_of(".eE") == std::string_view::npos;
}

// Whether a number's magnitude is below one, from its text alone (JSON grammar: -? int (. digits)? ([eE] [+-]?
// digits)?). Used where a conversion was out of range, to tell a number too small for the type from one too large.
bool IsBelowOne(std::string_view text) {
    size_t i = text.starts_with('-') ? 1 : 0;
    // The number lies in [10^(order-1), 10^order): the integer part's digits count up, the zeros that open a
    // fraction after a zero integer part count down, then the exponent adds.
    int64_t order = 0;
    bool seenDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        seenDigit = seenDigit || text[i] != '0';
        order += seenDigit ? 1 : 0;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (!seenDigit && text[i] != '0') {
                seenDigit = true;
            } else if (!seenDigit) {
                --order;
            }
        }
    }
    if (!seenDigit) {
        return true; // zero
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        i += (i < text.size() && (text[i] == '-' || text[i] == '+')) ? 1 : 0;
        constexpr int64_t FAR_ENOUGH = int64_t{1} << 40; // past any float's or double's range, no overflow
        int64_t exponent = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = std::min(FAR_ENOUGH, exponent * 10 + (text[i] - '0'));
        }
        order += negative ? -exponent : exponent;
    }
    return order <= 0;
}

template <typename Integer>
bool ReadInteger(const JsonNode& node, Integer& out, JsonReadError& error, const char* kind) {
    if (node.Type != Kind::Number || !IsIntegerText(TextOf(node))) {
        error.Fail(std::string("expected a ") + kind + (node.Type == Kind::Null ? ", found null" : ""));
        return false;
    }
    Integer value = 0;
    const std::string_view text = TextOf(node);
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result == std::errc::result_out_of_range) {
        error.Fail(std::string("number out of range for a ") + kind);
        return false;
    }
    if (result != std::errc() || end != text.data() + text.size()) {
        error.Fail(std::string("expected a ") + kind);
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool JsonValue::IsNull() const {
    return _node->Type == Kind::Null;
}
bool JsonValue::IsObject() const {
    return _node->Type == Kind::Object;
}
bool JsonValue::IsArray() const {
    return _node->Type == Kind::Array;
}

std::optional<JsonValue> JsonValue::FindMember(std::string_view name) const {
    if (_node->Type != Kind::Object) {
        return std::nullopt;
    }
    const JsonNode* member = _nodes + _node->First;
    for (uint32_t i = 0; i < _node->Size; ++i, member += 2) {
        if (TextOf(member[0]) == name) {
            return JsonValue(member + 1, _nodes);
        }
    }
    return std::nullopt;
}

size_t JsonValue::Size() const {
    return _node->Type == Kind::Array || _node->Type == Kind::Object ? _node->Size : 0;
}

JsonValue JsonValue::Element(size_t index) const {
    return JsonValue(_nodes + _node->First + index, _nodes);
}

std::string_view JsonValue::MemberName(size_t index) const {
    return TextOf(_nodes[_node->First + index * 2]);
}

JsonValue JsonValue::MemberValue(size_t index) const {
    return JsonValue(_nodes + _node->First + index * 2 + 1, _nodes);
}

bool JsonValue::Read(int32_t& out, JsonReadError& error) const {
    return ReadInteger(*_node, out, error, "32-bit integer");
}

bool JsonValue::Read(int64_t& out, JsonReadError& error) const {
    return ReadInteger(*_node, out, error, "64-bit integer");
}

bool JsonValue::Read(float& out, JsonReadError& error) const {
    if (_node->Type != Kind::Number) {
        error.Fail(_node->Type == Kind::Null ? "expected a number, found null" : "expected a number");
        return false;
    }
    const std::string_view text = TextOf(*_node);
    float value = 0;
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result == std::errc::result_out_of_range && IsBelowOne(text)) {
        value = text.starts_with('-') ? -0.0f : 0.0f; // too small for a float: the nearest float is zero
    } else if (result == std::errc::result_out_of_range || !std::isfinite(value)) {
        error.Fail("number out of range for a float");
        return false;
    } else if (result != std::errc() || end != text.data() + text.size()) {
        error.Fail("expected a number");
        return false;
    }
    out = value;
    return true;
}

bool JsonValue::Read(bool& out, JsonReadError& error) const {
    if (_node->Type != Kind::True && _node->Type != Kind::False) {
        error.Fail("expected true or false");
        return false;
    }
    out = _node->Type == Kind::True;
    return true;
}

bool JsonValue::Read(std::string& out, JsonReadError& error) const {
    if (_node->Type == Kind::Null) {
        out.clear();
        return true;
    }
    if (_node->Type != Kind::String) {
        error.Fail("expected a string");
        return false;
    }
    out.assign(_node->Text, _node->Size);
    return true;
}

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;

bool JsonDocument::Parse(std::string_view text, std::string& error) {
    // Parsed in place in a copy of its own: strings are then used where they lie instead of being copied a
    // character at a time. The copy ends at the first NUL, so a NUL inside the text is refused first.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "A NUL character inside the text. (at offset " + std::to_string(nul) + ")";
        return false;
    }
    _text.assign(text.data(), text.size());
    // Numbers as text: our conversion is exact and needs no big-number arithmetic of the parser's own.
    constexpr unsigned FLAGS =
        rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    DocumentBuilder builder(_nodes, _text.size());
    rapidjson::InsituStringStream stream(_text.data());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<FLAGS>(stream, builder);
    if (builder.TooDeep()) {
        error = "Arrays and objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels. (at offset " +
                std::to_string(result.Offset()) + ")";
        _nodes.clear();
        return false;
    }
    if (result.IsError()) {
        error = std::string(rapidjson::GetParseError_En(result.Code())) + " (at offset " +
                std::to_string(result.Offset()) + ")";
        _nodes.clear();
        return false;
    }
    builder.Finish();
    return true;
}

JsonValue JsonDocument::Root() const {
    return JsonValue(&_nodes.back(), _nodes.data());
}

} // namespace Nobbin::Utilities::Json
