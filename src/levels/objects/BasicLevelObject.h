#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "levels/objects/LevelObjectBehaviourBase.h"

namespace LevelSystem {

// A placed object with no behaviour of its own (the rocks along the lanes); it may carry an animation.
class BasicLevelObject final : public LevelObjectBehaviourBase<BasicLevelObject> {
public:
    static constexpr std::string_view TEMPLATE_ID = "basic_object";

    BasicLevelObject() : LevelObjectBehaviourBase(std::string(TEMPLATE_ID)) {}
    explicit BasicLevelObject(std::string templateId) : LevelObjectBehaviourBase(std::move(templateId)) {}
};

} // namespace LevelSystem
