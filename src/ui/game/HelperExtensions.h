#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>

namespace Game::UI {

// The number formats of every amount the game shows, with the decimal separator of the user's locale.
class HelperExtensions {
public:
    HelperExtensions() = delete;

    // Balances, compactly: below 1,000 as they are (negatives too); then thousands "K", millions "M", billions "B",
    // 10^12 "T" and from 10^15 on "QT", the largest. The shown value a is the number divided for its suffix as a
    // single-precision float (T and QT divide in double by 10^12 and 10^15 narrowed to floats). When the fraction of
    // a is below 0.1 only its whole part is shown, otherwise one decimal, halves rounded away from zero, never
    // re-scaled afterwards: 999 "999", 1,099 "1K", 1,100 "1.1K", 1,950 "2.0K", 999,999 "1000.0K", 10^12 "1T",
    // 2.5·10^18 "2500QT". Any number formats, however large: a whole part past the 32-bit range is written out in
    // full.
    static std::string FormatNumber3(const mpz_class& number);

    // Prices: thousands "K", millions "M", billions "B", the divided value rounded to two decimals (halves to even)
    // and written without trailing zeros: 999 "999", 1,500 "1.5K", 2,000 "2K", 1,234,567 "1.23M", 999,999 "1000K".
    static std::string FormatNumber(int32_t number);

    // A float in general notation with at most seven significant digits and no trailing zeros ("60", "1.23"), as
    // single-precision values are shown: the nearest float to 60 prints as "60", not "60.000004". Written out in
    // full where seven digits would need an exponent.
    static std::string FormatGeneral(float value);

    // The separator the formats write between whole part and fraction: the one set for this process, else that of
    // the locale the environment names for numbers (LC_ALL, then LC_NUMERIC, then LANG), read once; "." in the C
    // locale and wherever the named locale is not installed.
    static const std::string& DecimalSeparator();
    // Sets the separator used from now on; none goes back to the environment's.
    static void SetDecimalSeparator(std::optional<std::string> separator);
    // The decimal separator of a locale by name ("" for the one the environment names); "." when there is no such
    // locale.
    static std::string LocaleDecimalSeparator(const char* localeName);
};

} // namespace Game::UI
