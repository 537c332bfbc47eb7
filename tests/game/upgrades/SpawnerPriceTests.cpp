#include "game/upgrades/SpawnerPrice.h"

#include <gtest/gtest.h>

namespace {
using Game::Controllers::SpawnerPriceFor;

struct PriceCase {
    int32_t SpawnerCount;
    int32_t BasePrice;
    int64_t Expected;
};

TEST(SpawnerPrice, PriceFollowsPurchaseCount) {
    // The last two rows come out one higher in double precision: the single-precision products set the price.
    constexpr PriceCase CASES[] = {
        {0, 100, 0},      {1, 100, 127}, {2, 100, 161},     {27, 100, 63489}, {28, 100, 8000},
        {500, 100, 8000}, {-1, 100, 0},  {1, 14, 17},       {2, 14, 22},      {3, 14, 28},
        {27, 14, 8888},   {1, 0, 0},     {10, 1000, 10915}, {27, 28, 17776},  {24, 58, 17976},
    };
    for (const PriceCase& row : CASES) {
        SCOPED_TRACE(testing::Message() << row.SpawnerCount << " bought, base " << row.BasePrice);
        EXPECT_EQ(row.Expected, SpawnerPriceFor(row.SpawnerCount, row.BasePrice));
    }
}

} // namespace
