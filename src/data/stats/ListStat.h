#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "data/stats/StringStat.h"
#include "data/utils/JsonParser.h"

namespace PlayerDataSystem::Models::Stats {

// Keeps a list together with its JSON text (the held value), with the rules of ObjectStat: written with a text it
// notifies when the text differs; written with a list it notifies unless that is the very list it holds. Read as
// text it returns the JSON, as std::vector<T> a copy of the list rebuilt from it; any other type logs and throws.
template <typename T>
class ListStat : public StringStat {
public:
    using List = std::vector<T>;

    // Holds an empty list and the empty text.
    ListStat() : StringStat(std::string()), _currentList(std::make_shared<List>()) {}
    explicit ListStat(std::shared_ptr<List> initial) : StringStat(std::string()), _currentList(std::move(initial)) {
        if (!_currentList) {
            _currentList = std::make_shared<List>();
        }
        _currentValue = Utils::JsonParser::ToJson(*_currentList);
    }
    explicit ListStat(const List& initial) : ListStat(std::make_shared<List>(initial)) {}

    const List& CurrentList() const { return *_currentList; }
    std::type_index GetStatType() const override { return typeid(List); }

    // An empty text gives an empty list; any other text must be the JSON of a list of T (JsonParseError otherwise).
    void Reconstruct(const std::string& value) override {
        _currentList =
            value.empty() ? std::make_shared<List>() : std::make_shared<List>(Utils::JsonParser::FromJson<List>(value));
        _currentValue = value;
    }

protected:
    void GetValue(std::type_index type, void* value) override {
        Reconstruct(_currentValue);
        if (type == typeid(std::string)) {
            *static_cast<std::string*>(value) = _currentValue;
        } else if (type == typeid(List)) {
            *static_cast<List*>(value) = *_currentList;
        } else {
            detail::FailCannotGet(type, typeid(List));
        }
    }

    bool SetValue(std::type_index type, const void* value) override {
        if (type == typeid(std::string)) {
            return ParseString(*static_cast<const std::string*>(value));
        }
        if (type == typeid(std::shared_ptr<List>)) {
            return SerializeList(*static_cast<const std::shared_ptr<List>*>(value));
        }
        if (type == typeid(List)) {
            const List& given = *static_cast<const List*>(value);
            return &given == _currentList.get() ? false : SerializeList(std::make_shared<List>(given));
        }
        detail::ThrowCannotCast(type, typeid(List));
    }

private:
    bool SerializeList(const std::shared_ptr<List>& list) {
        if (!list || list == _currentList) {
            return false;
        }
        _currentValue = Utils::JsonParser::ToJson(*list);
        _currentList = list;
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

    std::shared_ptr<List> _currentList; // shared with whoever handed it in
};

} // namespace PlayerDataSystem::Models::Stats
