/*
 * Checks the numbers of a table row and keeps the text of the first one that breaks its rule. A
 * failed check goes through Fail, which joins the row's place, member, value and rule into one
 * sentence; the checks return the same object so that they can be chained.
 */
#include "game/tables/TableRows.h"

#include <cmath>
#include <cstdio>

namespace Game::Models {

namespace {

constexpr std::string_view FLOAT_ABOVE_ZERO = "a finite number above 0";
constexpr std::string_view FLOAT_NOT_NEGATIVE = "a finite number, 0 or more";
constexpr std::string_view INTEGER_ABOVE_ZERO = "above 0";
constexpr std::string_view INTEGER_NOT_NEGATIVE = "0 or more";

std::string FloatText(float value) {
    if (std::isnan(value)) {
        return "is not a number (null or NaN)";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return std::string("is ") + text;
}

} // namespace

RowFaults& RowFaults::Positive(std::string_view member, float value) {
    // Infinity is above 0, so the comparison alone would let it through; NaN fails both tests.
    if (!(std::isfinite(value) && value > 0)) {
        Fail(member, FloatText(value), FLOAT_ABOVE_ZERO);
    }
    return *this;
}

RowFaults& RowFaults::Positive(std::string_view member, int32_t value) {
    if (value <= 0) {
        Fail(member, "is " + std::to_string(value), INTEGER_ABOVE_ZERO);
    }
    return *this;
}

RowFaults& RowFaults::NotNegative(std::string_view member, float value) {
    if (!(std::isfinite(value) && value >= 0)) {
        Fail(member, FloatText(value), FLOAT_NOT_NEGATIVE);
    }
    return *this;
}

RowFaults& RowFaults::NotNegative(std::string_view member, int32_t value) {
    if (value < 0) {
        Fail(member, "is " + std::to_string(value), INTEGER_NOT_NEGATIVE);
    }
    return *this;
}

void RowFaults::Fail(std::string_view member, const std::string& value, std::string_view rule) {
    // Later faults are dropped, so the order of the chained checks decides which one is reported.
    if (!_fault) {
        _fault = _row + "." + std::string(member) + " " + value + "; it must be " + std::string(rule);
    }
}

} // namespace Game::Models
