#pragma once

// The web build's C++ library (Emscripten's libc++ 13) has the integer std::to_chars and std::from_chars but not the
// floating-point ones the game uses for its texts, its JSON and its arguments. The web preset includes this header
// before every C++ file; there it adds them, on the C library's printf and strtod (in the "C" locale the page runs in):
//   to_chars(value)                 the shortest text that reads back as the same value, fixed or scientific,
//                                   whichever is shorter (fixed on a tie)
//   to_chars(value, format)         the shortest text of that format that reads back as the same value (general:
//                                   fixed for decimal exponents from -4 to 5, else scientific)
//   to_chars(value, format, digits) printf's %f, %e or %g with that precision
//   from_chars(text, value)         a number as strtod reads it, but no leading space or plus, and no hex
// Elsewhere (a library that has them) it adds nothing to std.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

// The conversions themselves, on every platform (the tests hold them against a library that has its own).
namespace WebCharConv {

inline std::to_chars_result Put(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc{}};
}

template <typename T>
T Parse(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

template <typename T>
constexpr int MOST_DIGITS = std::is_same_v<T, float> ? 9 : 17;

inline char Conversion(std::chars_format format) {
    switch (format) {
    case std::chars_format::fixed:
        return 'f';
    case std::chars_format::scientific:
        return 'e';
    case std::chars_format::hex:
        return 'a';
    default:
        return 'g';
    }
}

inline int Print(char* buffer, size_t size, char conversion, int precision, double value) {
    const char pattern[] = {'%', '.', '*', conversion, '\0'};
    return std::snprintf(buffer, size, pattern, precision, value);
}

template <typename T>
bool NotFinite(T value, char* first, char* last, std::to_chars_result& result) {
    if (std::isnan(value)) {
        result = Put(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
        return true;
    }
    if (std::isinf(value)) {
        result = Put(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
        return true;
    }
    return false;
}

// The smallest precision of the conversion whose text reads back as value.
template <typename T>
int RoundTripPrecision(char conversion, T value, int from, int to) {
    char buffer[512];
    for (int precision = from; precision < to; ++precision) {
        Print(buffer, sizeof buffer, conversion, precision, static_cast<double>(value));
        if (Parse<T>(buffer, nullptr) == value) {
            return precision;
        }
    }
    return to;
}

// The shortest digits that read back as value, as fixed or scientific. general: %g's choice at its default precision
// (fixed for decimal exponents from -4 to 5); otherwise whichever text is shorter, fixed on a tie.
template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value, bool general = false) {
    std::to_chars_result result;
    if (NotFinite(value, first, last, result)) {
        return result;
    }
    const int digits = RoundTripPrecision('e', value, 0, MOST_DIGITS<T> - 1) + 1;
    char scientific[64];
    const int scientificLength = Print(scientific, sizeof scientific, 'e', digits - 1, static_cast<double>(value));
    const int exponent = value == 0 ? 0 : std::atoi(std::strchr(scientific, 'e') + 1);
    char fixed[512];
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    const int fixedLength = Print(fixed, sizeof fixed, 'f', decimals, static_cast<double>(value));
    const bool useFixed = general ? exponent >= -4 && exponent < 6 : fixedLength <= scientificLength;
    return useFixed ? Put(first, last, fixed, fixedLength) : Put(first, last, scientific, scientificLength);
}

template <typename T>
std::to_chars_result ShortestOf(char* first, char* last, T value, std::chars_format format) {
    std::to_chars_result result;
    if (NotFinite(value, first, last, result)) {
        return result;
    }
    if (format == std::chars_format::general) {
        return Shortest(first, last, value, true);
    }
    const char conversion = Conversion(format);
    const int precision = RoundTripPrecision(conversion, value, 0, conversion == 'f' ? 400 : MOST_DIGITS<T>);
    char buffer[512];
    return Put(first, last, buffer, Print(buffer, sizeof buffer, conversion, precision, static_cast<double>(value)));
}

template <typename T>
std::to_chars_result Precise(char* first, char* last, T value, std::chars_format format, int precision) {
    std::to_chars_result result;
    if (NotFinite(value, first, last, result)) {
        return result;
    }
    char buffer[512];
    return Put(first, last, buffer,
               Print(buffer, sizeof buffer, Conversion(format), precision, static_cast<double>(value)));
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) {
        return {first, std::errc::invalid_argument};
    }
    std::string text(first, last);
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
        text.resize(sign + 1); // no hex here: the number is the 0 before the x
    }
    if (text.size() > sign && std::isspace(static_cast<unsigned char>(text[sign]))) {
        return {first, std::errc::invalid_argument}; // strtod would skip a space after the minus; a number may not
    }
    char* end = nullptr;
    errno = 0;
    const T read = Parse<T>(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc{}};
}

} // namespace WebCharConv

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

_LIBCPP_BEGIN_NAMESPACE_STD

inline to_chars_result to_chars(char* first, char* last, float value) {
    return WebCharConv::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return WebCharConv::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return WebCharConv::ShortestOf(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return WebCharConv::ShortestOf(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return WebCharConv::Precise(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return WebCharConv::Precise(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return WebCharConv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return WebCharConv::Read(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD

#endif
