#include "util/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Nobbin::Utilities::Json {
namespace {

// Floats of at least this size round to infinity.
constexpr double FLOAT_OVERFLOW = 0x1.ffffffp127;

bool ShortestTextReadsAs(float candidate, double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), candidate);
    double read = 0;
    std::from_chars(text, written.ptr, read);
    return read == value;
}

// The float whose shortest text was parsed into this double. Rounding twice (text to double, double to float) goes
// wrong only when the double falls exactly halfway between two floats (of all floats, only 7.038531e-26 does);
// then the float is the one whose own shortest text reads as that double.
float FloatFromParsedDouble(double value) {
    const float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) == value) {
        return rounded;
    }
    const float neighbour = std::nextafter(rounded, value > rounded ? std::numeric_limits<float>::infinity()
                                                                    : -std::numeric_limits<float>::infinity());
    const double halfway = (static_cast<double>(rounded) + static_cast<double>(neighbour)) / 2;
    if (halfway != value || ShortestTextReadsAs(rounded, value)) {
        return rounded;
    }
    return ShortestTextReadsAs(neighbour, value) ? neighbour : rounded;
}

} // namespace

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

bool JsonValue::IsNull() const {
    return _value->IsNull();
}
bool JsonValue::IsObject() const {
    return _value->IsObject();
}
bool JsonValue::IsArray() const {
    return _value->IsArray();
}

std::optional<JsonValue> JsonValue::FindMember(std::string_view name) const {
    const rapidjson::Value key(rapidjson::StringRef(name.data(), name.size()));
    const auto found = _value->FindMember(key);
    if (found == _value->MemberEnd()) {
        return std::nullopt;
    }
    return JsonValue(&found->value);
}

size_t JsonValue::Size() const {
    if (_value->IsArray()) {
        return _value->Size();
    }
    return _value->IsObject() ? _value->MemberCount() : 0;
}

JsonValue JsonValue::Element(size_t index) const {
    return JsonValue(&(*_value)[static_cast<rapidjson::SizeType>(index)]);
}

std::string_view JsonValue::MemberName(size_t index) const {
    const rapidjson::Value& name = (_value->MemberBegin() + static_cast<std::ptrdiff_t>(index))->name;
    return std::string_view(name.GetString(), name.GetStringLength());
}

JsonValue JsonValue::MemberValue(size_t index) const {
    return JsonValue(&(_value->MemberBegin() + static_cast<std::ptrdiff_t>(index))->value);
}

bool JsonValue::Read(int32_t& out, JsonReadError& error) const {
    if (!_value->IsInt()) {
        error.Fail("expected a 32-bit integer");
        return false;
    }
    out = _value->GetInt();
    return true;
}

bool JsonValue::Read(int64_t& out, JsonReadError& error) const {
    if (!_value->IsInt64()) {
        error.Fail("expected a 64-bit integer");
        return false;
    }
    out = _value->GetInt64();
    return true;
}

bool JsonValue::Read(float& out, JsonReadError& error) const {
    if (_value->IsNull()) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (!_value->IsNumber()) {
        error.Fail("expected a number");
        return false;
    }
    const double value = _value->GetDouble();
    if (std::fabs(value) >= FLOAT_OVERFLOW) {
        error.Fail("number out of range for a float");
        return false;
    }
    out = FloatFromParsedDouble(value);
    return true;
}

bool JsonValue::Read(bool& out, JsonReadError& error) const {
    if (!_value->IsBool()) {
        error.Fail("expected true or false");
        return false;
    }
    out = _value->GetBool();
    return true;
}

bool JsonValue::Read(std::string& out, JsonReadError& error) const {
    if (_value->IsNull()) {
        out.clear();
        return true;
    }
    if (!_value->IsString()) {
        error.Fail("expected a string");
        return false;
    }
    out.assign(_value->GetString(), _value->GetStringLength());
    return true;
}

JsonDocument::JsonDocument() : _document(std::make_unique<rapidjson::Document>()) {}
JsonDocument::~JsonDocument() = default;

bool JsonDocument::Parse(std::string_view text, std::string& error) {
    // Parsed in place in a copy of its own: strings are then used where they lie instead of being copied a
    // character at a time. The copy ends at the first NUL, so a NUL inside the text is refused first.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "A NUL character inside the text. (at offset " + std::to_string(nul) + ")";
        return false;
    }
    _text.assign(text.data(), text.size());
    _document->ParseInsitu<rapidjson::kParseFullPrecisionFlag>(_text.data());
    if (!_document->HasParseError()) {
        return true;
    }
    error = std::string(rapidjson::GetParseError_En(_document->GetParseError())) + " (at offset " +
            std::to_string(_document->GetErrorOffset()) + ")";
    return false;
}

JsonValue JsonDocument::Root() const {
    return JsonValue(_document.get());
}

} // namespace Nobbin::Utilities::Json
