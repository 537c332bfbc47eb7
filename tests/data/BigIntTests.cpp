#include <gtest/gtest.h>

#include <limits>

#include "data/BigInt.h"

TEST(BigInt, ConversionToInt32SaturatesAtTheRangeEnds) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* Value;
        int32_t Expected;
    };
    const Row rows[] = {
        {"0", 0},
        {"-17", -17},
        {"2147483647", MAX},
        {"2147483648", MAX},
        {"-2147483648", MIN},
        {"-2147483649", MIN},
        {"1234567890123456789012345678901234567890", MAX},
        {"-1234567890123456789012345678901234567890", MIN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(row.Expected, PlayerDataSystem::SaturatingToInt32(mpz_class(row.Value, 10)));
    }
}
