#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "data/interfaces/IObservableModel.h"
#include "data/stats/JsonHeldStat.h"

namespace PlayerDataSystem::Models::Stats {

// Keeps a model object together with its JSON text, with the rules of JsonHeldStat. When the held model raises
// PropertyChanged the stat takes its new JSON and notifies; it writes nothing to the preferences itself.
template <typename TT>
class ObjectStat : public JsonHeldStat<TT> {
    static_assert(std::is_base_of_v<Interfaces::IObservableModel, TT> && std::is_default_constructible_v<TT>,
                  "an object stat holds an observable model with a parameterless constructor");

public:
    // An empty text holds a new TT; any other text must be the JSON of a TT (JsonParseError otherwise).
    explicit ObjectStat(std::string initial) { this->HoldInitialText(std::move(initial)); }
    explicit ObjectStat(std::shared_ptr<TT> initial) { this->HoldInitial(std::move(initial)); }
    explicit ObjectStat(const TT& initial) : ObjectStat(std::make_shared<TT>(initial)) {}
    ~ObjectStat() override { this->Hold(nullptr); }

    std::type_index GetStatType() const override { return typeid(Interfaces::IObservableModel); }

protected:
    // Follows the held model, so a model shared with its owner and changed in place reaches the stat.
    void OnHold(const std::shared_ptr<TT>& previous, const std::shared_ptr<TT>& next) override {
        if (previous) {
            previous->PropertyChanged.Unsubscribe(ChangeListener(this, &ObjectStat::OnPropertyChanged));
        }
        if (next) {
            next->PropertyChanged.Subscribe(ChangeListener(this, &ObjectStat::OnPropertyChanged));
        }
    }

private:
    void OnPropertyChanged() { this->TakeJsonAgain(); }
};

} // namespace PlayerDataSystem::Models::Stats
