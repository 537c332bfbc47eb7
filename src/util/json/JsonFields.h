#pragma once

#include <string_view>
#include <tuple>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Nobbin::Utilities::Json {

// One JSON member of a record: the member's JSON name and the field it is read into and written from.
template <typename Owner, typename Member>
struct JsonField {
    std::string_view Name;
    Member Owner::*Pointer;
};

template <typename Owner, typename Member>
constexpr JsonField<Owner, Member> Field(std::string_view name, Member Owner::*pointer) {
    return {name, pointer};
}

// A name that JSON writes as it stands: no control characters, quotes or backslashes.
constexpr bool IsPlainJsonName(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

// A record lists its members once, in the order they are written:
//     static constexpr auto JsonFields() { return std::tuple{Field("id", &SlotState::slotId), ...}; }
// Types that cannot carry the function (the engine's vectors) specialise this instead.
template <typename T>
struct JsonFieldsOf {};

template <typename T>
requires requires {
    T::JsonFields();
}
struct JsonFieldsOf<T> {
    static constexpr auto Get() { return T::JsonFields(); }
};

template <typename T>
concept JsonRecord = requires {
    JsonFieldsOf<T>::Get();
};

template <>
struct JsonFieldsOf<Engine::Vector2> {
    static constexpr auto Get() { return std::tuple{Field("x", &Engine::Vector2::x), Field("y", &Engine::Vector2::y)}; }
};

template <>
struct JsonFieldsOf<Engine::Vector3> {
    static constexpr auto Get() {
        return std::tuple{Field("x", &Engine::Vector3::x), Field("y", &Engine::Vector3::y),
                          Field("z", &Engine::Vector3::z)};
    }
};

// A rotation: {"x", "y", "z", "w"}.
template <>
struct JsonFieldsOf<Engine::Quaternion> {
    static constexpr auto Get() {
        return std::tuple{Field("x", &Engine::Quaternion::x), Field("y", &Engine::Quaternion::y),
                          Field("z", &Engine::Quaternion::z), Field("w", &Engine::Quaternion::w)};
    }
};

} // namespace Nobbin::Utilities::Json
