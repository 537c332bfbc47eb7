/*
 * Turns numbers into short label text such as "1.3K", with the decimal mark of the user's locale.
 * The two number formatters pick a unit by magnitude, scale the value and append the suffix.
 * Digits are first written by conversions that ignore the locale, and only then is the '.' swapped
 * for the separator. That separator is shared state: an explicit override wins, otherwise the
 * environment's locale is read once and kept.
 */
#include "ui/game/HelperExtensions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <langinfo.h>
#include <locale.h>
#define GLIMMET_HAS_NEWLOCALE 1
#else
#include <locale>
#endif

namespace Game::UI {

namespace {

constexpr std::string_view DEFAULT_SEPARATOR = ".";

// An unset optional means no override. The function-local static is built on first use, so callers
// in other static initialisers are served too.
std::optional<std::string>& SeparatorOverride() {
    static std::optional<std::string> separator;
    return separator;
}

// '.' written by the locale-independent conversions, as the user's separator.
std::string WithSeparator(std::string text) {
    const std::string& separator = HelperExtensions::DecimalSeparator();
    // Only the first '.' is replaced, so the text must hold a single number without grouping;
    // whole numbers pass through unchanged.
    if (const size_t dot = text.find('.'); dot != std::string::npos && separator != DEFAULT_SEPARATOR) {
        text.replace(dot, 1, separator);
    }
    return text;
}

// get_d cuts extra bits toward zero, then the cast rounds to a float, so about seven significant
// digits survive.
float ToFloat(const mpz_class& number) {
    return static_cast<float>(number.get_d());
}

// A whole float (an integer value) in full, whatever its size.
std::string WholeText(float whole) {
    // The upper test is strict because the int32 maximum becomes 2^31 as a float, which would
    // overflow the cast; the minimum, -2^31, is exact and allowed.
    if (whole >= static_cast<float>(std::numeric_limits<int32_t>::min()) &&
        whole < static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::to_string(static_cast<int32_t>(whole));
    }
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(whole), std::chars_format::fixed, 0);
    return std::string(text, result.ptr);
}

// One decimal of the float's exact value, halves away from zero. Only floats below 2^23 have a fraction, so the
// tenths fit easily; the product by ten is exact in double.
std::string OneDecimalText(float value) {
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    // The sign is written separately because integer division would lose it: -0.5 gives magnitude
    // 5, then "-", "0", ".5".
    const int64_t magnitude = static_cast<int64_t>(std::fabs(tenths));
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

} // namespace

// Units are chosen on the exact integer, before any rounding. Negative numbers all fall in the
// first branch and get no suffix. For example 1250 becomes 1.25 and shows as "1.3K", while 1050
// shows as "1K".
std::string HelperExtensions::FormatNumber3(const mpz_class& number) {
    static const mpz_class THOUSAND(1000);
    static const mpz_class MILLION(1000000);
    static const mpz_class BILLION(1000000000);
    static const mpz_class TRILLION("1000000000000");
    static const mpz_class QUADRILLION("1000000000000000");
    // 10^12 and 10^15 as single-precision floats, divided by in double.
    constexpr double TRILLION_DIVISOR = static_cast<double>(1e12f);
    constexpr double QUADRILLION_DIVISOR = static_cast<double>(1e15f);

    float shown;
    std::string suffix;
    if (number < THOUSAND) {
        shown = ToFloat(number);
    } else if (number < MILLION) {
        shown = ToFloat(number) / 1000.0f;
        suffix = "K";
    } else if (number < BILLION) {
        shown = ToFloat(number) / 1000000.0f;
        suffix = "M";
    } else if (number < TRILLION) {
        shown = ToFloat(number) / 1000000000.0f;
        suffix = "B";
    } else if (number < QUADRILLION) {
        shown = static_cast<float>(number.get_d() / TRILLION_DIVISOR);
        suffix = "T";
    } else {
        shown = static_cast<float>(number.get_d() / QUADRILLION_DIVISOR);
        suffix = "QT";
    }

    // An empty suffix here can only mean a huge negative number, which is printed whole; otherwise
    // the integer division drops the remainder.
    if (!std::isfinite(shown)) {
        // Past the float range (about 3.4·10^38 of the suffix's unit): the exact whole number of units.
        const mpz_class units = suffix.empty() ? number : mpz_class(number / QUADRILLION);
        return units.get_str() + suffix;
    }
    const float whole = std::trunc(shown);
    // A fraction below a tenth is dropped along with its separator, so no label ends in ".0"
    // merely because of a tiny remainder.
    if (static_cast<double>(shown - whole) < static_cast<double>(0.1f)) {
        return WholeText(whole) + suffix;
    }
    return WithSeparator(OneDecimalText(shown)) + suffix;
}

std::string HelperExtensions::FormatNumber(int32_t number) {
    float value = static_cast<float>(number);
    const char* suffix = "";
    if (number >= 1000000000) {
        suffix = "B";
        value /= 1000000000.0f;
    } else if (number >= 1000000) {
        suffix = "M";
        value /= 1000000.0f;
    } else if (number >= 1000) {
        suffix = "K";
        value /= 1000.0f;
    }
    // Scaling by 100 keeps two decimals: 1234567 becomes 1.234567, then 123, then 1.23, giving
    // "1.23M".
    value = std::nearbyint(value * 100.0f) / 100.0f; // the default rounding mode: halves to even
    return FormatGeneral(value) + suffix;
}

std::string HelperExtensions::FormatGeneral(float value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    std::string written(text, result.ptr);
    // Seven-digit general format switches to an exponent for large or tiny values; 20000000 comes
    // out as "2e+07" and is rewritten as "20000000".
    if (written.find('e') != std::string::npos) {
        result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        written.assign(text, result.ptr);
    }
    return WithSeparator(std::move(written));
}

const std::string& HelperExtensions::DecimalSeparator() {
    if (const std::optional<std::string>& set = SeparatorOverride()) {
        return *set;
    }
    // Read on the first call that finds no override; later locale changes in the environment go
    // unnoticed.
    static const std::string fromEnvironment = LocaleDecimalSeparator("");
    return fromEnvironment;
}

// Passing nullopt removes the override and brings back the environment's separator.
void HelperExtensions::SetDecimalSeparator(std::optional<std::string> separator) {
    SeparatorOverride() = std::move(separator);
}

std::string HelperExtensions::LocaleDecimalSeparator(const char* localeName) {
#ifdef GLIMMET_HAS_NEWLOCALE
    // A locale object of its own: the process's C locale (which number parsing elsewhere relies on) is left alone.
    locale_t locale = newlocale(LC_NUMERIC_MASK, localeName ? localeName : "", static_cast<locale_t>(nullptr));
    // An unknown locale name yields a null handle, so the default separator is used.
    if (!locale) {
        return std::string(DEFAULT_SEPARATOR);
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    // Copied before freelocale, since radix points into data owned by the locale.
    std::string separator = radix && *radix ? radix : std::string(DEFAULT_SEPARATOR);
    freelocale(locale);
    return separator;
#else
    try {
        const std::locale locale(localeName ? localeName : "");
        return std::string(1, std::use_facet<std::numpunct<char>>(locale).decimal_point());
    } catch (const std::runtime_error&) {
        return std::string(DEFAULT_SEPARATOR);
    }
#endif
}

} // namespace Game::UI
