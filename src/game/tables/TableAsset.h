#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/resources/Resources.h"
#include "util/json/Json.h"

namespace Game::Models {

// The loader of a table asset: the file's JSON read into a T (members named as T declares them), refused when
// T::FindFault() names a fault. The error text is the reason Resources reports after the file's path.
template <typename T>
std::optional<T> ReadTableAsset(std::string_view text, std::string& error) {
    T table;
    if (!Nobbin::Utilities::Json::TryRead(text, table, error)) {
        return std::nullopt;
    }
    if (std::optional<std::string> fault = table.FindFault()) {
        error = std::move(*fault);
        return std::nullopt;
    }
    return table;
}

// Makes Resources::Load<T> read .json files with ReadTableAsset<T>, replacing any loader of T.
template <typename T>
void RegisterTableAsset() {
    Engine::Resources::RegisterLoader<T>(&ReadTableAsset<T>, ".json");
}

} // namespace Game::Models
