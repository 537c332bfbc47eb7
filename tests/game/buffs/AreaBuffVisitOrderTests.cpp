#include <string>
#include <vector>

#include "AreaBuffTestSupport.h"

namespace Game::Entities {
namespace {

class AreaBuffStoneListTest : public Testing::BuffTest {};

// Stones are told to the patch in the physics' own order every step, which need not be the order they arrived in;
// each stays listed once, in the order of arrival, while they come and go.
TEST_F(AreaBuffStoneListTest, EachStoneOnThePatchIsListedOnceInTheOrderItArrived) {
    Stone& one = StandingStone("1", {0, 0, 20});
    Stone& two = StandingStone("2", {0, 0, 22});
    Stone& three = StandingStone("3", {0, 0, 24});
    Stone& four = StandingStone("4", {0, 0, 26});
    Buff& buff = SpawnBuff("0", 1, 30, 4, 12);
    buff.CreateAreaBuffStats();
    FixedStep();
    EXPECT_TRUE(buff.StoneIDList().empty());

    struct Arrival {
        Stone* Moved;
        float Z;
        std::vector<std::string> Listed;
    };
    const Arrival arrivals[] = {
        {&three, 5, {"3"}},
        {&two, 7, {"3", "2"}},
        {&four, 9, {"3", "2", "4"}},
        {&one, 11, {"3", "2", "4", "1"}},
        {&one, 30, {"3", "2", "4", "1"}}, // leaving does not unlist
        {&one, 6, {"3", "2", "4", "1"}},
    };
    for (const Arrival& row : arrivals) {
        SCOPED_TRACE(row.Moved->StoneId());
        row.Moved->GetTransform().SetPosition({0, 0, row.Z});
        for (int step = 0; step < 3; ++step) {
            FixedStep();
        }
        EXPECT_EQ(row.Listed, buff.StoneIDList());
    }

    Break(four);
    Break(three);
    FixedStep();
    FixedStep();
    EXPECT_EQ((std::vector<std::string>{"2", "1"}), buff.StoneIDList());
    EXPECT_TRUE(Announced.empty());
    Break(two);
    Break(one);
    FixedStep();
    EXPECT_EQ((std::vector<std::string>{"1 30"}), Announced);
}

} // namespace
} // namespace Game::Entities
