#pragma once

#include <string>
#include <typeindex>

#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// A text; notifies when the new text differs from the held one. A stat built without a text holds none, which
// differs from every text, the empty one too; read, none gives the empty text.
class StringStat : public detail::ValueStat<std::string> {
public:
    StringStat() : ValueStat(std::string()), _isNone(true) {}
    explicit StringStat(std::string initial) : ValueStat(std::move(initial)) {}

    bool IsNone() const { return _isNone; }

    // Takes the text as the held value and rebuilds whatever the stat keeps beside it; a plain text keeps nothing.
    virtual void Reconstruct(const std::string& value);

protected:
    bool SetValue(std::type_index type, const void* value) override;

private:
    bool _isNone = false; // no text was ever given
};

namespace detail {

// "Cannot cast value of type <value> to type <model>", thrown as InvalidCastException.
[[noreturn]] void ThrowCannotCast(std::type_index value, std::type_index model);
// Logs "Cannot get typeof <asked> to type <model>" as an error and throws it as InvalidCastException.
[[noreturn]] void FailCannotGet(std::type_index asked, std::type_index model);

} // namespace detail
} // namespace PlayerDataSystem::Models::Stats
