#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "util/json/Json.h"

namespace LevelSystem {

// The data members a level may set on a component, declared once by the component in place of run-time reflection:
//
//     void DeclareLevelData(LevelDataMemberList& members) override {
//         LevelObjectBehaviourBase::DeclareLevelData(members); // a subclass lists its base's members first
//         members.Add("isLocked", &isLocked);
//     }
//
// An entry's JSON is read as the member's type (numbers for enums); a member without an entry keeps its value.
class LevelDataMemberList {
public:
    struct Member {
        std::string Name;
        // Reads JSON text into the member; false, with the reason in error, when the text does not fit its type.
        std::function<bool(std::string_view json, std::string& error)> Read;
        std::function<std::string()> Write; // the member's current value as JSON text
        // The member's current value as a number, for the checks of what a kind of object may hold; none for a
        // member that is not a number, a flag or an enumeration (enumerations give their underlying value).
        std::function<std::optional<double>()> Number;
    };

    // field must outlive the list (a member of the declaring component).
    template <typename T>
    void Add(std::string name, T* field) {
        _members.push_back({std::move(name),
                            [field](std::string_view json, std::string& error) {
                                return Nobbin::Utilities::Json::TryRead(json, *field, error);
                            },
                            [field] { return Nobbin::Utilities::Json::Write(*field); },
                            [field] { return AsNumber(*field); }});
    }

    // A property: read and written through the component's own getter and setter.
    template <typename T>
    void AddProperty(std::string name, std::function<T()> get, std::function<void(T)> set) {
        _members.push_back({std::move(name),
                            [set](std::string_view json, std::string& error) {
                                T value{};
                                if (!Nobbin::Utilities::Json::TryRead(json, value, error)) {
                                    return false;
                                }
                                set(std::move(value));
                                return true;
                            },
                            [get] { return Nobbin::Utilities::Json::Write(get()); },
                            [get] { return AsNumber(get()); }});
    }

    const std::vector<Member>& Members() const { return _members; }
    void Clear() { _members.clear(); } // keeps the storage, for a list reused object after object
    const Member* Find(std::string_view name) const {
        for (const Member& m : _members) {
            if (m.Name == name) {
                return &m;
            }
        }
        return nullptr;
    }

private:
    template <typename T>
    static std::optional<double> AsNumber(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<double>(value);
        } else {
            return std::nullopt;
        }
    }

    std::vector<Member> _members;
};

// A component whose data members a level may set.
class ILevelDataMembers {
public:
    virtual ~ILevelDataMembers() = default;
    virtual void DeclareLevelData(LevelDataMemberList& members) = 0;
};

} // namespace LevelSystem
