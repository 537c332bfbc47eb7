/*
 * Implements the compare-then-store write of the text stat and the cast errors the JSON stats
 * raise. The write does not call Reconstruct, which is empty here and exists for subclasses to
 * override.
 */
#include "data/stats/StringStat.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace PlayerDataSystem::Models::Stats {

void StringStat::Reconstruct(const std::string&) {}

bool StringStat::SetValue(std::type_index type, const void* value) {
    ValidateType(type);
    const std::string& given = *static_cast<const std::string*>(value);
    // Without the none check, a first write of the empty text would match the empty placeholder
    // and go unnoticed.
    if (!_isNone && given == _currentValue) {
        return false;
    }
    _isNone = false;
    _currentValue = given;
    return BaseStat::SetValue(type, value);
}

namespace detail {

void ThrowCannotCast(std::type_index value, std::type_index model) {
    throw InvalidCastException("Cannot cast value of type " + Engine::TypeName(value) + " to type " +
                               Engine::TypeName(model));
}

void FailCannotGet(std::type_index asked, std::type_index model) {
    const std::string message = "Cannot get typeof " + Engine::TypeName(asked) + " to type " + Engine::TypeName(model);
    Engine::Log::Error(message);
    throw InvalidCastException(message);
}

} // namespace detail
} // namespace PlayerDataSystem::Models::Stats
