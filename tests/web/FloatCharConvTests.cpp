// The web build's floating-point to_chars and from_chars (cmake/web/FloatCharConv.h), held against this machine's
// C++ library, which has its own: the page's JSON, texts and arguments must read and print as the desktop's do.

#include "../../cmake/web/FloatCharConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks a hand-written set of floating-point conversions by running each input through both
// WebCharConv and the standard library and requiring the same outcome. For printing, two wrappers
// with matching parameters turn a value into a string, and a shared routine feeds them a list of
// hand-picked and pseudo-random values in several formats and precisions, once for double and once
// for float. For reading, both parsers get the same text and are compared on error code,
// characters consumed and resulting value. Only the too-small-buffer test states its expected
// results outright, so the rest are as strict as the library they run against.
template <typename T>
std::string Library(T value, std::optional<std::chars_format> format = {}, int precision = -1) {
    char text[512];
    std::to_chars_result result;
    if (!format) {
        result = std::to_chars(text, text + sizeof text, value);
    } else if (precision < 0) {
        result = std::to_chars(text, text + sizeof text, value, *format);
    } else {
        result = std::to_chars(text, text + sizeof text, value, *format, precision);
    }
    // A non-fatal check is needed here: gtest's ASSERT macros return without a value, which does
    // not compile in a function returning a string.
    EXPECT_EQ(result.ec, std::errc{});
    // to_chars writes no terminating zero, so the end of the text comes from the returned pointer.
    return std::string(text, result.ptr);
}

// Chooses among the three entry points exactly as Library chooses among the std::to_chars
// overloads: no format gives the plain shortest text, a format alone gives the shortest text in
// that format, and a precision of zero or more gives a set number of digits. A precision without a
// format is ignored, and the two selections must stay in step for the comparisons to mean
// anything.
template <typename T>
std::string Ours(T value, std::optional<std::chars_format> format = {}, int precision = -1) {
    char text[512];
    std::to_chars_result result;
    if (!format) {
        result = WebCharConv::Shortest(text, text + sizeof text, value);
    } else if (precision < 0) {
        result = WebCharConv::ShortestOf(text, text + sizeof text, value, *format);
    } else {
        result = WebCharConv::Precise(text, text + sizeof text, value, *format, precision);
    }
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(text, result.ptr);
}

// Hand-picked values (ties between fixed and scientific, powers of ten at the switch, the extremes) and many random
// bit patterns.
template <typename T>
std::vector<T> Values() {
    // 0.000123f shows a tie: as a float, "0.000123" and "1.23e-04" are both eight characters long,
    // and the plain overload then prefers fixed.
    std::vector<T> values = {0,
                             -0.0f,
                             1,
                             -1,
                             0.1f,
                             0.3f,
                             1.0f / 3,
                             123456.789f,
                             100,
                             1200,
                             1e15f,
                             1e16f,
                             1e21f,
                             1e-5f,
                             1e-7f,
                             0.000123f,
                             2.5f,
                             65536,
                             1234567,
                             9.5e-3f,
                             std::numeric_limits<T>::max(),
                             std::numeric_limits<T>::min(),
                             std::numeric_limits<T>::denorm_min(),
                             std::numeric_limits<T>::lowest()};
    // The f-suffixed literals above are rounded to float before being widened, so as a double 0.1f
    // is about 0.10000000149. The double nearest to 0.1 has to be added separately.
    if constexpr (std::is_same_v<T, double>) {
        values.insert(values.end(), {0.1, 1.0 / 3, 123456.789, 1e22, 1e23, 5e-324, 12345678901234567890.0});
    }
    using Bits = std::conditional_t<std::is_same_v<T, float>, uint32_t, uint64_t>;
    // The fixed seed yields the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        // For float the cast keeps the low 32 bits of each 64-bit draw. Random bits spread over
        // the whole exponent range, subnormals included, and the infinities and NaNs among them
        // are dropped below.
        const T value = std::bit_cast<T>(static_cast<Bits>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    return values;
}

template <typename T>
void ExpectSameTexts() {
    for (const T value : Values<T>()) {
        // Hexadecimal text identifies the failing value exactly, even when the decimal texts are
        // what disagree.
        SCOPED_TRACE(Library(value, std::chars_format::hex));
        ASSERT_EQ(Ours(value), Library(value));
        ASSERT_EQ(Ours(value, std::chars_format::scientific), Library(value, std::chars_format::scientific));
        ASSERT_EQ(Ours(value, std::chars_format::general), Library(value, std::chars_format::general));
        // Zero fails the lower bound, so its fixed form is compared only in the precision loop
        // below.
        if (std::fabs(value) < static_cast<T>(1e30) && std::fabs(value) > static_cast<T>(1e-30)) {
            ASSERT_EQ(Ours(value, std::chars_format::fixed), Library(value, std::chars_format::fixed));
        }
        for (const int precision : {0, 2, 7}) {
            for (const auto format :
                 {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
                // Only large values are skipped: tiny ones stay in and must round to the same
                // zeros, as 1e-7 does to "0.00" at precision 2.
                if (format == std::chars_format::fixed && std::fabs(value) > static_cast<T>(1e30)) {
                    continue;
                }
                ASSERT_EQ(Ours(value, format, precision), Library(value, format, precision));
            }
        }
    }
}

TEST(WebCharConv, PrintsDoublesAsTheLibraryDoes) {
    ExpectSameTexts<double>();
}

TEST(WebCharConv, PrintsFloatsAsTheLibraryDoes) {
    ExpectSameTexts<float>();
}

TEST(WebCharConv, PrintsInfinityAndNotANumber) {
    for (const double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        // Comparing texts also works for NaN, which is unequal to itself as a number, and covers
        // how its sign is printed.
        EXPECT_EQ(Ours(value), Library(value));
    }
}

TEST(WebCharConv, SaysWhenTheTextDoesNotFit) {
    // "123.25" takes six characters, twice what the buffer holds. On overflow the returned pointer
    // must be the end of the buffer, as std::to_chars specifies.
    char text[3];
    const std::to_chars_result result = WebCharConv::Shortest(text, text + sizeof text, 123.25);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST(WebCharConv, ReadsAsTheLibraryDoes) {
    for (const std::string_view text : {"1",
                                        "-2.5",
                                        "1e5",
                                        "1E-3",
                                        "0.1",
                                        "3.14abc",
                                        "12.",
                                        ".5",
                                        "1e",
                                        "1e+",
                                        "+1",
                                        " 1",
                                        "- 1",
                                        "-",
                                        "",
                                        "abc",
                                        "0x1p3",
                                        "-0x10",
                                        "1e999",
                                        "-1e999",
                                        "1e-999",
                                        "1e-320",
                                        "inf",
                                        "-infinity",
                                        "nan",
                                        "123456789012345678901234",
                                        "0.30000000000000004",
                                        "-0"}) {
        SCOPED_TRACE(std::string(text));
        for (const bool asFloat : {false, true}) {
            // Starting both results at 42 reveals whether a failed parse touched its output: for
            // "abc" the library leaves the 42 in place, and ours must too.
            double library = 42;
            double ours = 42;
            std::from_chars_result libraryResult;
            std::from_chars_result oursResult;
            // Float is parsed through its own overload rather than narrowed from a double, since
            // the ranges differ: 1e-320 is a subnormal double but lies below the smallest float.
            if (asFloat) {
                float libraryFloat = 42;
                float oursFloat = 42;
                libraryResult = std::from_chars(text.data(), text.data() + text.size(), libraryFloat);
                oursResult = WebCharConv::Read(text.data(), text.data() + text.size(), oursFloat);
                library = libraryFloat;
                ours = oursFloat;
            } else {
                libraryResult = std::from_chars(text.data(), text.data() + text.size(), library);
                oursResult = WebCharConv::Read(text.data(), text.data() + text.size(), ours);
            }
            EXPECT_EQ(oursResult.ec, libraryResult.ec) << (asFloat ? "float" : "double");
            // Offsets show where parsing stopped: "3.14abc" ends after 4 characters, and "1e"
            // after 1 because an exponent without digits is not consumed.
            EXPECT_EQ(oursResult.ptr - text.data(), libraryResult.ptr - text.data()) << (asFloat ? "float" : "double");
            if (std::isnan(library)) {
                EXPECT_TRUE(std::isnan(ours));
            } else {
                // Comparing bits tells -0 from 0, which == would treat as equal. Widening a float
                // to double is exact, so this holds for the float pass as well.
                EXPECT_EQ(std::bit_cast<uint64_t>(ours), std::bit_cast<uint64_t>(library))
                    << (asFloat ? "float " : "double ") << ours << " against " << library;
            }
        }
    }
}

} // namespace
