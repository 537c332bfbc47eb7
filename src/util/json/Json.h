#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/OrderedDictionary.h"
#include "util/json/JsonFields.h"

namespace Nobbin::Utilities::Json {

// Writes JSON text token by token, compact or indented. Floats are written as the shortest text that reads back to
// the same single-precision value (0.1f as 0.1). A non-finite float has no JSON form: it is written as null, which
// no reader takes for a number, so such a text reads back as damaged.
class JsonWriter {
public:
    explicit JsonWriter(bool prettyPrint);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    void Key(std::string_view name);
    // A member name known to need no escaping (see IsPlainJsonName), written without looking at it.
    void PlainKey(std::string_view name);
    void Null();
    void Bool(bool value);
    void Int(int32_t value);
    void Int64(int64_t value);
    void Float(float value);
    void String(std::string_view value);
    std::string Text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// What went wrong while reading a parsed document into a value, and where ("GridState.slotStates[1].cInfo.level").
class JsonReadError {
public:
    void Fail(std::string message) { _message = std::move(message); }
    // Called on the way out of a failed read, innermost first.
    void AddMember(std::string_view name);
    void AddIndex(size_t index);
    std::string Describe() const;

private:
    std::string _message;
    std::string _path;
};

namespace detail {
// One value of a parsed document. Texts point into the document's own copy of the JSON text; the elements of an
// array, and the name and value of each member of an object (name first), lie side by side in the document's node
// list from First on.
struct JsonNode {
    enum class Kind : uint8_t { Null, False, True, Number, String, Array, Object };
    Kind Type = Kind::Null;
    uint32_t Size = 0;          // characters of a number or string, elements of an array, members of an object
    const char* Text = nullptr; // a number's own text (as written) or a string's decoded text
    size_t First = 0;           // index of an array's or object's first node
};
} // namespace detail

// A read-only view of one value of a parsed document; valid while the document lives.
class JsonValue {
public:
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    std::optional<JsonValue> FindMember(std::string_view name) const; // none when the object has no such member
    size_t Size() const;                                              // elements of an array, members of an object
    JsonValue Element(size_t index) const;
    std::string_view MemberName(size_t index) const;
    JsonValue MemberValue(size_t index) const;

    // Each fails (false, with the reason in error) when the value is not of the kind asked for. Numbers are read
    // from their text, exactly: a float is the float nearest to the written number (so the shortest text of a float
    // reads back as the same bits), an integer must be written without fraction or exponent and fit its width.
    // A null is no number: it fails for every number kind. It reads as the empty text for a string.
    bool Read(int32_t& out, JsonReadError& error) const;
    bool Read(int64_t& out, JsonReadError& error) const;
    bool Read(float& out, JsonReadError& error) const;
    bool Read(bool& out, JsonReadError& error) const;
    bool Read(std::string& out, JsonReadError& error) const;

private:
    friend class JsonDocument;
    JsonValue(const detail::JsonNode* node, const detail::JsonNode* nodes) : _node(node), _nodes(nodes) {}
    const detail::JsonNode* _node;
    const detail::JsonNode* _nodes; // the document's node list, where an array's or object's children lie
};

// A parsed JSON text. Parsing is iterative, so the call stack does not grow with the nesting, and refuses texts
// nested deeper than MAX_DEPTH arrays and objects. Numbers are kept as their text and converted when read.
class JsonDocument {
public:
    // Arrays and objects open at once. Saved states and assets nest under a dozen levels.
    static constexpr size_t MAX_DEPTH = 64;

    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False when the text is not JSON, or nests too deep, with the reason and the byte offset in error.
    bool Parse(std::string_view text, std::string& error);
    JsonValue Root() const; // only after a successful Parse

private:
    std::vector<detail::JsonNode> _nodes; // the root is the last one
    std::string _text;                    // the parsed copy; the nodes' texts point into it
};

class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsDictionary : std::false_type {};
template <typename T>
struct IsDictionary<Utilities::OrderedDictionary<T>> : std::true_type {};

template <typename T>
void WriteJson(JsonWriter& writer, const T& value) {
    if constexpr (JsonRecord<T>) {
        writer.StartObject();
        std::apply(
            [&](const auto&... field) { ((writer.Key(field.Name), WriteJson(writer, value.*(field.Pointer))), ...); },
            JsonFieldsOf<T>::Get());
        writer.EndObject();
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteJson(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (IsVector<T>::value) {
        writer.StartArray();
        for (const auto& element : value) {
            WriteJson(writer, element);
        }
        writer.EndArray();
    } else if constexpr (IsDictionary<T>::value) {
        writer.StartObject();
        for (const auto& [key, element] : value) {
            writer.Key(key);
            WriteJson(writer, element);
        }
        writer.EndObject();
    } else if constexpr (std::is_enum_v<T>) {
        writer.Int(static_cast<int32_t>(value)); // enums are stored as their number
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        writer.Int(value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        writer.Int64(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else {
        static_assert(std::is_same_v<T, std::string>, "no JSON form for this type");
        writer.String(value);
    }
}

// Members missing from the text keep the value they have; members the record does not declare are ignored.
template <typename T>
bool ReadJson(const JsonValue& json, T& value, JsonReadError& error) {
    if constexpr (JsonRecord<T>) {
        if (!json.IsObject()) {
            error.Fail("expected an object");
            return false;
        }
        return std::apply(
            [&](const auto&... field) {
                const auto readMember = [&](const auto& member) {
                    const std::optional<JsonValue> found = json.FindMember(member.Name);
                    if (found && !ReadJson(*found, value.*(member.Pointer), error)) {
                        error.AddMember(member.Name);
                        return false;
                    }
                    return true;
                };
                return (readMember(field) && ...);
            },
            JsonFieldsOf<T>::Get());
    } else if constexpr (IsOptional<T>::value) {
        if (json.IsNull()) {
            value.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!ReadJson(json, inner, error)) {
            return false;
        }
        value = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        value.clear();
        if (json.IsNull()) {
            return true;
        }
        if (!json.IsArray()) {
            error.Fail("expected an array");
            return false;
        }
        value.reserve(json.Size());
        for (size_t i = 0; i < json.Size(); ++i) {
            typename T::value_type element{};
            if (!ReadJson(json.Element(i), element, error)) {
                error.AddIndex(i);
                return false;
            }
            value.push_back(std::move(element));
        }
        return true;
    } else if constexpr (IsDictionary<T>::value) {
        value.Clear();
        if (json.IsNull()) {
            return true;
        }
        if (!json.IsObject()) {
            error.Fail("expected an object");
            return false;
        }
        value.Reserve(json.Size());
        for (size_t i = 0; i < json.Size(); ++i) {
            typename T::Entry::second_type element{};
            if (!ReadJson(json.MemberValue(i), element, error)) {
                error.AddMember(json.MemberName(i));
                return false;
            }
            value.Set(json.MemberName(i), std::move(element));
        }
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        int32_t number = 0;
        if (!json.Read(number, error)) {
            return false;
        }
        value = static_cast<T>(number);
        return true;
    } else {
        return json.Read(value, error);
    }
}

} // namespace detail

// JSON text of a value: records declare their members once (JsonFields); a none value (an empty optional) is
// written as null; a dictionary as an object keyed by its keys. Compact unless prettyPrint.
template <typename T>
std::string Write(const T& value, bool prettyPrint = false) {
    JsonWriter writer(prettyPrint);
    detail::WriteJson(writer, value);
    return writer.Text();
}

// Reads into a fresh T and moves it into value; on failure value is left as it was and error tells what was wrong
// and where. Members missing from the text keep their defaults; members the record does not declare are ignored.
template <typename T>
bool TryRead(std::string_view json, T& value, std::string& error) {
    JsonDocument document;
    if (!document.Parse(json, error)) {
        return false;
    }
    T result{};
    JsonReadError readError;
    if (!detail::ReadJson(document.Root(), result, readError)) {
        error = readError.Describe();
        return false;
    }
    value = std::move(result);
    return true;
}

// As TryRead, failing with JsonParseError.
template <typename T>
T Read(std::string_view json) {
    T value{};
    std::string error;
    if (!TryRead(json, value, error)) {
        throw JsonParseError(error);
    }
    return value;
}

} // namespace Nobbin::Utilities::Json
