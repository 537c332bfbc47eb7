#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "data/interfaces/IObservableModel.h"
#include "data/stats/StringStat.h"
#include "data/utils/JsonParser.h"

namespace PlayerDataSystem::Models::Stats {

// Keeps a model object together with its JSON text (the held value). Written with a text, it notifies when the text
// differs and rebuilds the model from it; written with a model, it notifies unless that is the very model it holds
// (a model shared through a pointer, changed in place, is not a change; a null pointer is ignored). When the held model
// raises PropertyChanged the stat takes its new JSON and notifies; it writes nothing to the preferences itself.
//
// Read as text it returns the JSON (rebuilding the model from it), read as TT a copy of the rebuilt model; any other
// type logs "Cannot get typeof ..." and throws.
template <typename TT>
class ObjectStat : public StringStat {
    static_assert(std::is_base_of_v<Interfaces::IObservableModel, TT> && std::is_default_constructible_v<TT>,
                  "an object stat holds an observable model with a parameterless constructor");

public:
    // An empty text holds a new TT; any other text must be the JSON of a TT (JsonParseError otherwise).
    explicit ObjectStat(std::string initial) : StringStat(std::move(initial)) {
        HoldModel(ModelFromText(_currentValue));
    }
    explicit ObjectStat(std::shared_ptr<TT> initial) : StringStat(std::string()) {
        if (!initial) {
            initial = std::make_shared<TT>();
        }
        _currentValue = Utils::JsonParser::ToJson(*initial);
        HoldModel(std::move(initial));
    }
    explicit ObjectStat(const TT& initial) : ObjectStat(std::make_shared<TT>(initial)) {}
    ~ObjectStat() override { HoldModel(nullptr); }

    std::type_index GetStatType() const override { return typeid(Interfaces::IObservableModel); }

    void Reconstruct(const std::string& value) override {
        std::shared_ptr<TT> model = ModelFromText(value);
        _currentValue = value;
        HoldModel(std::move(model));
    }

protected:
    void GetValue(std::type_index type, void* value) override {
        Reconstruct(_currentValue);
        if (type == typeid(std::string)) {
            *static_cast<std::string*>(value) = _currentValue;
        } else if (type == typeid(TT)) {
            *static_cast<TT*>(value) = *_objectModel;
        } else {
            detail::FailCannotGet(type, typeid(TT));
        }
    }

    bool SetValue(std::type_index type, const void* value) override {
        if (type == typeid(std::string)) {
            return ParseString(*static_cast<const std::string*>(value));
        }
        if (type == typeid(std::shared_ptr<TT>)) {
            return SerializeObject(*static_cast<const std::shared_ptr<TT>*>(value));
        }
        if (type == typeid(TT)) {
            const TT& given = *static_cast<const TT*>(value);
            return &given == _objectModel.get() ? false : SerializeObject(std::make_shared<TT>(given));
        }
        detail::ThrowCannotCast(type, typeid(TT));
    }

private:
    static std::shared_ptr<TT> ModelFromText(const std::string& text) {
        return text.empty() ? std::make_shared<TT>() : std::make_shared<TT>(Utils::JsonParser::FromJson<TT>(text));
    }

    void HoldModel(std::shared_ptr<TT> model) {
        if (_objectModel) {
            _objectModel->PropertyChanged.Unsubscribe(ChangeListener(this, &ObjectStat::OnPropertyChanged));
        }
        _objectModel = std::move(model);
        if (_objectModel) {
            _objectModel->PropertyChanged.Subscribe(ChangeListener(this, &ObjectStat::OnPropertyChanged));
        }
    }

    bool SerializeObject(const std::shared_ptr<TT>& model) {
        if (!model || model == _objectModel) {
            return false;
        }
        _currentValue = Utils::JsonParser::ToJson(*model);
        HoldModel(model);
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

    void OnPropertyChanged() {
        _currentValue = Utils::JsonParser::ToJson(*_objectModel);
        SetIsDirty(true);
    }

    std::shared_ptr<TT> _objectModel; // shared with whoever handed it in, so their changes in place reach the stat
};

} // namespace PlayerDataSystem::Models::Stats
