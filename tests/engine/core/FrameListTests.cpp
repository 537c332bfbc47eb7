#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace {

using Engine::FramePhase;
using Engine::World;
using Journal = std::vector<std::string>;

// A hook that adds many hooks to its own phase keeps running with its own state intact, every added one runs in the
// same pass behind the others, and from the next pass all run in their order.
TEST(FrameHooks, AHookAddingManyToItsOwnPhaseKeepsRunning) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    constexpr int ADDED = 64;
    bool added = false;
    world.AddHook(FramePhase::Render, [&journal, &world, &added, begins = std::string("adder begins"),
                                       ends = std::string("adder ends")] {
        journal.push_back(begins);
        if (!std::exchange(added, true)) {
            for (int i = 0; i < ADDED; ++i) {
                world.AddHook(
                    FramePhase::Render, [&journal, i] { journal.push_back(std::to_string(i)); }, ADDED - i);
            }
        }
        journal.push_back(ends); // its captures must have stayed where they were
    });
    world.Step(1.0f / 60);
    ASSERT_EQ(static_cast<size_t>(ADDED + 2), journal.size());
    EXPECT_EQ("adder begins", journal.front());
    EXPECT_EQ("adder ends", journal[1]);
    for (int i = 0; i < ADDED; ++i) {
        EXPECT_EQ(std::to_string(i), journal[static_cast<size_t>(i) + 2]) << "the same pass, in the order added";
    }
    journal.clear();
    world.Step(1.0f / 60);
    ASSERT_EQ(static_cast<size_t>(ADDED + 2), journal.size());
    EXPECT_EQ("adder begins", journal.front()) << "order 0 comes before the higher orders";
    EXPECT_EQ(std::to_string(ADDED - 1), journal[2]) << "from the next pass by order";
    EXPECT_EQ("0", journal.back());
}

// Logs its name in Update and LateUpdate and runs a one-off action in its Update.
class Ticker : public Engine::Component {
public:
    Ticker(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}
    std::function<void()> OnNextUpdate;

protected:
    void Update() override {
        _journal->push_back(_name);
        if (auto action = std::exchange(OnNextUpdate, nullptr)) {
            action();
        }
    }
    void LateUpdate() override { _journal->push_back(std::string("late ").append(_name)); }

private:
    Journal* _journal;
    std::string _name;
};

// Many objects switched off at once (a pool putting its objects away) leave the per-frame lists mostly empty; the
// lists close those places, and objects switched on again, between frames or by another one's Update, still tick in
// creation order, in the pass where their turn is still to come.
TEST(FrameLists, ObjectsSwitchedBackOnAfterMostWereOffTickInTheirPlaces) {
    constexpr int COUNT = 40;
    Journal journal;
    World world;
    std::vector<Engine::GameObject*> objects;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < COUNT; ++i) {
        objects.push_back(&world.CreateGameObject(std::to_string(i)));
        tickers.push_back(&objects.back()->AddComponent<Ticker>(journal, std::to_string(i)));
    }
    world.Step(1.0f / 60);
    auto frame = [](const std::vector<int>& updated, const std::vector<int>& late) {
        Journal expected;
        for (int i : updated) {
            expected.push_back(std::to_string(i));
        }
        for (int i : late) {
            expected.push_back(std::string("late ").append(std::to_string(i)));
        }
        return expected;
    };

    for (int i = 1; i < COUNT - 1; ++i) {
        objects[static_cast<size_t>(i)]->SetActive(false);
    }
    journal.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(frame({0, 39}, {0, 39}), journal);

    objects[20]->SetActive(true);
    objects[5]->SetActive(true);
    journal.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(frame({0, 5, 20, 39}, {0, 5, 20, 39}), journal) << "switched on between frames";

    // The last one switches on one before it: that one's Update turn has passed, its LateUpdate has not. The first
    // one switches on one after it, whose turn is still to come.
    tickers[39]->OnNextUpdate = [&] { objects[10]->SetActive(true); };
    tickers[0]->OnNextUpdate = [&] { objects[30]->SetActive(true); };
    journal.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(frame({0, 5, 20, 30, 39}, {0, 5, 10, 20, 30, 39}), journal) << "switched on during the pass";
    journal.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(frame({0, 5, 10, 20, 30, 39}, {0, 5, 10, 20, 30, 39}), journal);

    // Off again during a pass, before and after their turns, then all back on.
    tickers[20]->OnNextUpdate = [&] {
        objects[5]->SetActive(false);
        objects[30]->SetActive(false);
    };
    journal.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(frame({0, 5, 10, 20, 39}, {0, 10, 20, 39}), journal);
    for (Engine::GameObject* object : objects) {
        object->SetActive(true);
    }
    journal.clear();
    world.Step(1.0f / 60);
    std::vector<int> all;
    for (int i = 0; i < COUNT; ++i) {
        all.push_back(i);
    }
    EXPECT_EQ(frame(all, all), journal);
}

} // namespace
