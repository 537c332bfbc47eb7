#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "data/stats/JsonHeldStat.h"

namespace PlayerDataSystem::Models::Stats {

// Keeps a list together with its JSON text, with the rules of JsonHeldStat: read as std::vector<T> it gives a copy of
// the list rebuilt from the text.
template <typename T>
class ListStat : public JsonHeldStat<std::vector<T>> {
public:
    using List = std::vector<T>;

    // Holds an empty list and the empty text.
    ListStat() { this->Hold(std::make_shared<List>()); }
    explicit ListStat(std::shared_ptr<List> initial) { this->HoldInitial(std::move(initial)); }
    explicit ListStat(const List& initial) : ListStat(std::make_shared<List>(initial)) {}

    const List& CurrentList() const { return *this->Held(); }
    std::type_index GetStatType() const override { return typeid(List); }
};

} // namespace PlayerDataSystem::Models::Stats
