/*
 * Pins down the exact text of numbers shown in the UI, mostly through tables of input and expected
 * output. FormatNumber3 shortens big integers to at most one decimal, FormatNumber shortens 32-bit
 * values to at most two, and FormatGeneral writes a float without a suffix. All three write the
 * same process-wide decimal separator, so tests that depend on it fix it first.
 */
#include "ui/game/HelperExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace UiTests {
namespace {

using Game::UI::HelperExtensions;

// Restores the environment's separator however the test ends.
struct SeparatorGuard {
    // The separator outlives a test, so a value left behind would change the output expected by
    // the next one.
    explicit SeparatorGuard(std::string separator) { HelperExtensions::SetDecimalSeparator(std::move(separator)); }
    ~SeparatorGuard() { HelperExtensions::SetDecimalSeparator(std::nullopt); }
};

// Numbers are kept as text because the largest ones do not fit a 64-bit integer literal.
struct CompactCase {
    const char* Number; // decimal text of the big integer
    const char* Expected;
};

// The suffix follows the exact integer while the fraction comes from single precision: 999,999,999
// stays below the B threshold, yet its float divided by 10^6 is exactly 1000, giving "1000M".
// 999,999 gives 999.999, whose fraction is kept and rounded, hence "1000.0K". QT is the last
// suffix, so larger values only grow in digits.
TEST(HelperExtensions, FormatNumber3FollowsItsSuffixTable) {
    SeparatorGuard dot(".");
    const CompactCase cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"-5", "-5"},
        {"-2500", "-2500"}, // every negative stays below the first suffix
        {"1000", "1K"},
        {"1099", "1K"}, // 1.099: its fraction is below 0.1
        {"1100", "1.1K"},
        {"1950", "2.0K"}, // rounded to one decimal, never re-scaled
        {"12345", "12.3K"},
        {"999999", "1000.0K"},
        {"1000000", "1M"},
        {"2500000", "2.5M"},
        {"999999999", "1000M"}, // the float of 999,999,999 is 10^9
        {"1000000000", "1B"},
        {"1234567890", "1.2B"},
        {"999999999999", "1000B"},
        {"1000000000000", "1T"},
        {"1500000000000", "1.5T"},
        {"1000000000000000", "1QT"},
        {"2500000000000000000", "2500QT"},
        {"100000000000000000000", "100000QT"},
    };
    for (const CompactCase& row : cases) {
        SCOPED_TRACE(row.Number);
        EXPECT_EQ(row.Expected, HelperExtensions::FormatNumber3(mpz_class(row.Number)));
    }
}

// Past 10^18 the shown value outgrows 32 bits and, much later, single precision; it is written out in full.
TEST(HelperExtensions, FormatNumber3WritesHugeNumbersInFullWithoutOverflow) {
    SeparatorGuard dot(".");
    EXPECT_EQ("10000000000QT", HelperExtensions::FormatNumber3(mpz_class("10000000000000000000000000")));
    // 3·10^24 / 10^15 = 3·10^9, just past the signed 32-bit limit of 2,147,483,647.
    EXPECT_EQ("3000000000QT", HelperExtensions::FormatNumber3(mpz_class("3000000000000000000000000")));

    std::string units(46, '0'); // 10^45 units of 10^15
    units[0] = '1';
    std::string number(61, '0');
    number[0] = '1';
    // Single precision ends near 3.4·10^38, so these 10^45 units can only come out right from
    // integer arithmetic.
    EXPECT_EQ(units + "QT", HelperExtensions::FormatNumber3(mpz_class(number)));
    std::string negative(62, '0'); // -7·10^60, below any float
    negative[0] = '-';
    negative[1] = '7';
    EXPECT_EQ(negative, HelperExtensions::FormatNumber3(mpz_class(negative)));
}

// Trailing zeros are dropped here: 999,999 rounds to 1000.00 and reads "1000K", where
// FormatNumber3 gives "1000.0K".
TEST(HelperExtensions, FormatNumberRoundsPricesToTwoDecimalsHalvesToEven) {
    SeparatorGuard dot(".");
    struct Case {
        int32_t Number;
        const char* Expected;
    };
    const Case cases[] = {
        {0, "0"},          {999, "999"},       {1000, "1K"},       {1500, "1.5K"},
        {2000, "2K"},      {1234, "1.23K"},    {1005, "1K"}, // 100.5 hundredths: to even, down
        {1015, "1.02K"},                                     // 101.5 hundredths: to even, up
        {999999, "1000K"}, {1234567, "1.23M"}, {1000000000, "1B"}, {2147483647, "2.15B"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Number);
        EXPECT_EQ(row.Expected, HelperExtensions::FormatNumber(row.Number));
    }
}

// The level percentage of an upgrade: (level − 1) × 0.2 × 100 in single precision.
TEST(HelperExtensions, FormatGeneralShowsSinglePrecisionValuesAsWritten) {
    SeparatorGuard dot(".");
    const char* expected[] = {"0", "20", "40", "60", "80", "100", "120"};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        // Single precision leaves an error that must not show: at level 4, 3 × 0.2f × 100 is about
        // 60.000004 and still has to read "60".
        const float fill = static_cast<float>(level - 1) * 0.2f;
        EXPECT_EQ(expected[level - 1], HelperExtensions::FormatGeneral(fill * 100));
    }
    EXPECT_EQ("1.23", HelperExtensions::FormatGeneral(1.23f));
    // -2^31 is exact in a float, so all ten digits are expected, with no exponent.
    EXPECT_EQ("-2147483648", HelperExtensions::FormatGeneral(-2147483648.0f));
}

TEST(HelperExtensions, TheSeparatorSetForTheProcessIsWrittenEverywhere) {
    SeparatorGuard comma(",");
    EXPECT_EQ("1,1K", HelperExtensions::FormatNumber3(1100));
    EXPECT_EQ("2,0K", HelperExtensions::FormatNumber3(1950));
    EXPECT_EQ("1,5K", HelperExtensions::FormatNumber(1500));
    EXPECT_EQ("1,23M", HelperExtensions::FormatNumber(1234567));
    EXPECT_EQ("2K", HelperExtensions::FormatNumber(2000)); // no fraction, no separator
    EXPECT_EQ("1,23", HelperExtensions::FormatGeneral(1.23f));
}

TEST(HelperExtensions, TheLocaleSeparatorIsADotInTheCLocaleAndForUnknownLocales) {
    EXPECT_EQ(".", HelperExtensions::LocaleDecimalSeparator("C"));
    EXPECT_EQ(".", HelperExtensions::LocaleDecimalSeparator("POSIX"));
    EXPECT_EQ(".", HelperExtensions::LocaleDecimalSeparator("xx_NOWHERE.UTF-8"));
    // Clears any override so that the next line compares the fallback with the locale's separator,
    // whichever the machine uses.
    HelperExtensions::SetDecimalSeparator(std::nullopt);
    EXPECT_EQ(HelperExtensions::LocaleDecimalSeparator(""), HelperExtensions::DecimalSeparator());
}

} // namespace
} // namespace UiTests
