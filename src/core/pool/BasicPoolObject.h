#pragma once

#include <string>
#include <utility>

#include "core/pool/BasePoolObject.h"

namespace PoolSystem {

// A pooled object with nothing of its own, for simple pooled visuals such as flying currency icons.
class BasicPoolObject : public BasePoolObject<BasicPoolObject> {
public:
    BasicPoolObject() = default;
    explicit BasicPoolObject(std::string templateId) : BasePoolObject(std::move(templateId)) {}
};

} // namespace PoolSystem
