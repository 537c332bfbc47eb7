#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "data/stats/StringStat.h"
#include "data/utils/JsonParser.h"

namespace PlayerDataSystem::Models::Stats {

// Keeps a value together with its JSON text (the held value), for the object and list stats. Written with a text it
// notifies when the text differs and rebuilds the value from it; written with a value it notifies unless that is the
// very value it holds (a value shared through a pointer, changed in place, is not a change; a null pointer is
// ignored). Read as text it returns the JSON, as V a copy of the value rebuilt from it; any other type logs
// "Cannot get typeof ..." and throws.
//
// Subclasses hear OnHold whenever the held value is replaced (the object stat follows its model's changes there).
template <typename V>
class JsonHeldStat : public StringStat {
public:
    // An empty text gives a new V; any other text must be the JSON of a V (JsonParseError otherwise).
    void Reconstruct(const std::string& value) override {
        std::shared_ptr<V> rebuilt = FromText(value);
        _currentValue = value;
        Hold(std::move(rebuilt));
    }

protected:
    JsonHeldStat() : StringStat(std::string()) {}

    // Takes initial (a new V when null) and its JSON as the held value.
    void HoldInitial(std::shared_ptr<V> initial) {
        if (!initial) {
            initial = std::make_shared<V>();
        }
        _currentValue = Utils::JsonParser::ToJson(*initial);
        Hold(std::move(initial));
    }
    void HoldInitialText(std::string text) {
        std::shared_ptr<V> rebuilt = FromText(text);
        _currentValue = std::move(text);
        Hold(std::move(rebuilt));
    }

    const std::shared_ptr<V>& Held() const { return _held; }
    virtual void OnHold(const std::shared_ptr<V>& previous, const std::shared_ptr<V>& next) {
        (void)previous;
        (void)next;
    }

    void GetValue(std::type_index type, void* value) override {
        Reconstruct(_currentValue);
        if (type == typeid(std::string)) {
            *static_cast<std::string*>(value) = _currentValue;
        } else if (type == typeid(V)) {
            *static_cast<V*>(value) = *_held;
        } else {
            detail::FailCannotGet(type, typeid(V));
        }
    }

    bool SetValue(std::type_index type, const void* value) override {
        if (type == typeid(std::string)) {
            return ParseString(*static_cast<const std::string*>(value));
        }
        if (type == typeid(std::shared_ptr<V>)) {
            return Serialize(*static_cast<const std::shared_ptr<V>*>(value));
        }
        if (type == typeid(V)) {
            const V& given = *static_cast<const V*>(value);
            return &given == _held.get() ? false : Serialize(std::make_shared<V>(given));
        }
        detail::ThrowCannotCast(type, typeid(V));
    }

    // The held value changed in place: take its JSON again.
    void TakeJsonAgain() {
        _currentValue = Utils::JsonParser::ToJson(*_held);
        SetIsDirty(true);
    }
    void Hold(std::shared_ptr<V> next) {
        std::shared_ptr<V> previous = std::move(_held);
        _held = std::move(next);
        OnHold(previous, _held);
    }

private:
    static std::shared_ptr<V> FromText(const std::string& text) {
        return text.empty() ? std::make_shared<V>() : std::make_shared<V>(Utils::JsonParser::FromJson<V>(text));
    }

    bool Serialize(const std::shared_ptr<V>& next) {
        if (!next || next == _held) {
            return false;
        }
        _currentValue = Utils::JsonParser::ToJson(*next);
        Hold(next);
        SetIsDirty(true);
        return true;
    }

    bool ParseString(const std::string& text) {
        if (text == _currentValue) {
            return false;
        }
        Reconstruct(text);
        SetIsDirty(true);
        return true;
    }

    std::shared_ptr<V> _held; // shared with whoever handed it in
};

} // namespace PlayerDataSystem::Models::Stats
