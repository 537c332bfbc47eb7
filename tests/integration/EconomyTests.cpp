// Coin earned by miners on real levels, held against the trip arithmetic worked out from the table rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "IntegrationTest.h"
#include "TripModel.h"
#include "core/events/Events.h"
#include "engine/core/Log.h"
#include "game/buffs/Buff.h"

namespace Game::Integration {
namespace {

namespace Events = EventSystem::Events;

struct TripCase {
    int32_t Level;
    int Bought;                // characters bought, merged into one (1 or 2)
    int32_t IncomeUpgrade;     // stored level of the income upgrade "3"
    int Trips;                 // trips checked, all before the end stone can break
    std::vector<int64_t> Paid; // worked out by hand, for the reader; the model must agree
};

// Level 1, lane 0: three level1 stones (health 14, value 1), the end stone (56, value 5). A level-1 character hits
// for 1 with capacity 5, and trips run over from one stone to the next: the 42 hits on the level1 stones make eight
// trips of 5, and the ninth ends with 2 of them and 3 on the end stone, 2 + 15.
// Level 2, lane 0: level1, level1, level2 (35, value 2), ... A level-2 character hits for 2, capacity 11, so six hits
// a trip (12 >= 11): 12, then 2 + 10, then 4 + 8 × 2 and 12 × 2; income level 3 adds 20 %, fractions dropped.
const TripCase TRIPS[] = {
    {1, 1, 1, 9, {5, 5, 5, 5, 5, 5, 5, 5, 17}},
    {2, 2, 3, 4, {14, 14, 24, 28}},
};

TEST(MinerTrips, ABoughtCharacterOnALaneSlotEarnsWhatTheTablesSay) {
    for (const TripCase& row : TRIPS) {
        SCOPED_TRACE("level " + std::to_string(row.Level));
        Engine::CapturingLogSink log;
        GameplayFixture game;
        SetUpgradeLevel(game, "3", row.IncomeUpgrade);
        game.PlayerData().SetCoin(17); // the second character's price: 14 × 1.27, truncated
        game.LoadLevel(row.Level);

        std::vector<Entities::MinerCharacter*> bought;
        for (int i = 0; i < row.Bought; ++i) {
            bought.push_back(game.Buy());
            ASSERT_NE(nullptr, bought.back());
        }
        EXPECT_EQ(row.Bought == 1 ? 17 : 0, game.Coin()) << "the first is free, the second costs 17";
        Entities::IGridSlot* standing = bought.front()->GridSlot();
        if (row.Bought == 2) {
            game.Drag(*bought[1]->GridSlot(), *standing);
        }
        Entities::MinerCharacter* character = game.CharacterOn(*standing);
        ASSERT_NE(nullptr, character);
        ASSERT_EQ(row.Bought, character->Level());
        game.Drag(*standing, game.LaneSlot(0));
        ASSERT_EQ(character, game.CharacterOn(game.LaneSlot(0)));
        game.PlayerData().SetCoin(0);

        TripModel model(LaneStones(game, 0), game.Tables().Characters.GetCharacterStats(character->Level()));
        std::vector<int64_t> expected;
        for (int trip = 0; trip < row.Trips; ++trip) {
            expected.push_back(Pay(model.NextTrip().Bag, IncomeUpgradePercent(row.IncomeUpgrade)));
        }
        EXPECT_EQ(row.Paid, expected) << "the hand count and the model disagree";
        EXPECT_EQ(expected, PlayTrips(game, *character, row.Trips));
        EXPECT_EQ(0, game.LevelCompletedCount());
        ExpectQuiet(log);
    }
}

// Level 5, lane 0: level1, level2, then the two level3 stones (105, value 3) of an income buff of 25 %, then level2,
// level3, level4. A level-4 character (damage 14, capacity 91: seven hits a trip) restored on the lane slot.
TEST(MinerTrips, AnIncomeBuffOpensWhenItsStonesAreGoneAndRaisesThePayOfEveryTripFromThen) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    SaveGrid(game, {{"12", {0, 4}, true}}); // 3 × 4 ordinary slots "0" to "11", then the lanes' slots
    std::vector<Events::ActivateAreaBuff> announced;
    std::vector<std::string> destroyed;
    std::vector<std::string> destroyedAtAnnouncement;
    game.Bus().Subscribe<Events::OnStoneDestruction>(EventSystem::TypedHandler<Events::OnStoneDestruction>(
        [&](const Events::OnStoneDestruction& e) { destroyed.push_back(e.ID); }));
    game.Bus().Subscribe<Events::ActivateAreaBuff>(
        EventSystem::TypedHandler<Events::ActivateAreaBuff>([&](const Events::ActivateAreaBuff& e) {
            if (announced.empty()) {
                destroyedAtAnnouncement = destroyed;
            }
            announced.push_back(e);
        }));
    game.LoadLevel(5);
    ASSERT_TRUE(announced.empty()) << "nothing is open on a fresh level";
    Entities::MinerCharacter* character = game.CharacterOn(game.LaneSlot(0));
    ASSERT_NE(nullptr, character);
    ASSERT_EQ(4, character->Level());

    // The buff of lane 0 and the stones it lies under, from its box.
    const float laneX = game.LaneAt(0).GetTransform().Position().x;
    Entities::Buff* buff = nullptr;
    for (Entities::IAreaBuff* candidate : game.AreaBuffList()) {
        auto* b = dynamic_cast<Entities::Buff*>(candidate);
        if (b && std::abs(b->GetTransform().Position().x - laneX) < 0.5f) {
            buff = b;
        }
    }
    ASSERT_NE(nullptr, buff);
    ASSERT_EQ(static_cast<int32_t>(Entities::EffectType::Income), buff->typeData);
    const float buffZ = buff->GetTransform().Position().z;
    const float halfDepth = buff->GetTransform().LocalScale().z / 2;
    std::vector<std::string> covered;
    for (const ModelStone& stone : LaneStones(game, 0)) {
        if (std::abs(stone.Z - buffZ) < halfDepth) {
            covered.push_back(stone.Id);
        }
    }
    ASSERT_EQ(2u, covered.size());

    // The model: the trip that breaks the last covered stone is paid after the buff opened, so it gets the bonus.
    TripModel model(LaneStones(game, 0), game.Tables().Characters.GetCharacterStats(4));
    std::vector<int64_t> withBuff;
    std::vector<int64_t> withoutBuff;
    bool open = false;
    for (int trip = 0; trip < 5; ++trip) {
        const ModelTrip planned = model.NextTrip();
        for (const std::string& id : planned.Broken) {
            open = open || id == covered.back();
        }
        withBuff.push_back(Pay(planned.Bag, open ? buff->increaseAmountData : 0));
        withoutBuff.push_back(Pay(planned.Bag, 0));
    }
    // Hand count, a breaking hit paying its whole damage: 1 hit on the level1, 3 on the level2 and 3 on the first
    // level3 stone (14 + 84 + 126); 5 more break it, 2 on the second level3 (210 + 84); 6 hits break that one, one
    // on the next level2: 280 → 350; 2 + 5 hits: 266 → 332.5; then 3 + 4 hits on the level4 (value 4): 350 → 437.5.
    EXPECT_EQ((std::vector<int64_t>{224, 294, 280, 266, 350}), withoutBuff);
    EXPECT_EQ((std::vector<int64_t>{224, 294, 350, 332, 437}), withBuff);

    EXPECT_EQ(withBuff, PlayTrips(game, *character, 5));
    // An open buff announces itself again at every later break; the values stay the same.
    ASSERT_FALSE(announced.empty());
    for (const Events::ActivateAreaBuff& announcement : announced) {
        EXPECT_EQ(Entities::EffectType::Income, announcement.EffectType);
        EXPECT_FLOAT_EQ(25, announcement.IncreaseAmount);
    }
    ASSERT_FALSE(destroyedAtAnnouncement.empty());
    EXPECT_EQ(covered.back(), destroyedAtAnnouncement.back()) << "the buff opens with its last stone, not before";
    EXPECT_TRUE(buff->IsActivated());
    EXPECT_FLOAT_EQ(25, character->AreaBuffBonus(Entities::EffectType::Income));
    ExpectQuiet(log);
}

} // namespace
} // namespace Game::Integration
