#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "levels/objects/LevelObjectBehaviourBase.h"

namespace LevelSystem {

// A placed ground pattern (the patch under the grid); no behaviour of its own.
class PatternObject final : public LevelObjectBehaviourBase<PatternObject> {
public:
    static constexpr std::string_view TEMPLATE_ID = "pattern_object";

    PatternObject() : LevelObjectBehaviourBase(std::string(TEMPLATE_ID)) {}
    explicit PatternObject(std::string templateId) : LevelObjectBehaviourBase(std::move(templateId)) {}
};

} // namespace LevelSystem
