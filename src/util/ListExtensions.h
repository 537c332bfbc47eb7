#pragma once

#include <vector>

#include "engine/core/Log.h"

namespace Game::Utilities {

struct ListExtensions {
    static constexpr const char* EMPTY_LIST_WARNING = "The list is empty.";

    // The last element, or (after one warning) a default-made value when the list is empty.
    template <typename T>
    static T LastElement(const std::vector<T>& list) {
        if (list.empty()) {
            Engine::Log::Warning(EMPTY_LIST_WARNING);
            return T{};
        }
        return list.back();
    }
};

} // namespace Game::Utilities
