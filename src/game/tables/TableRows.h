#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace Game::Models {

// The lookup rule of the 0-based tables (stone kinds, area-buff kinds): row `index` while the table has it, else the
// last row. An index below 0 is reported (belowTableMessage + the value) and reads row 0.
template <typename Row>
Row ZeroBasedRow(int32_t index, const std::vector<Row>& rows, std::string_view belowTableMessage) {
    if (index < 0 && !rows.empty()) {
        Engine::Log::Warning(std::string(belowTableMessage) + std::to_string(index));
        return rows.front();
    }
    if (index >= 0 && static_cast<size_t>(index) < rows.size()) {
        return rows[static_cast<size_t>(index)];
    }
    return Utilities::ListExtensions::LastElement(rows);
}

} // namespace Game::Models
