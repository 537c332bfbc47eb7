#pragma once

#include <string>

namespace PoolSystem {

// A pooled object seen without its type: the id of the template it was made from.
class IPoolObjectBase {
public:
    virtual ~IPoolObjectBase() = default;
    virtual const std::string& GetTemplateId() const = 0;
};

} // namespace PoolSystem
