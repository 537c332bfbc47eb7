#include "engine/prefs/PreferencesTicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace Engine {
namespace {

// Records the ticks it is given, and where in the frame they came, in a shared journal.
class TickRecorder final : public Preferences {
public:
    TickRecorder(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    void SetInt(std::string_view, int32_t) override {}
    int32_t GetInt(std::string_view, int32_t fallback) const override { return fallback; }
    void SetFloat(std::string_view, float) override {}
    float GetFloat(std::string_view, float fallback) const override { return fallback; }
    void SetString(std::string_view, std::string_view) override {}
    std::string GetString(std::string_view, std::string_view fallback) const override { return std::string(fallback); }
    bool HasKey(std::string_view) const override { return false; }
    void DeleteKey(std::string_view) override {}
    void DeleteAll() override {}
    void Flush(FlushReason) override {}
    void Tick(double realSeconds) override { _journal.push_back(_name + " " + std::to_string(realSeconds)); }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

TEST(PreferencesTicker, TicksTheCurrentStoreWithTheFramesRealTimeAfterTheOtherFrameEndHooks) {
    std::vector<std::string> journal;
    TickRecorder first("first", journal);
    TickRecorder second("second", journal);
    Preferences::SetCurrent(&first);
    World world;
    world.GetSystem<PreferencesTicker>();
    world.AddHook(
        FramePhase::FrameEnd, [&] { journal.push_back("hook"); }, 1000);
    world.GetTime().SetTimeScale(0);
    world.Step(0.25f);
    world.Step(2.0f); // beyond the cap on a frame's game time
    Preferences::SetCurrent(&second);
    world.Step(0.5f);
    Preferences::SetCurrent(nullptr);
    const std::vector<std::string> expected = {"hook",           "first 0.250000", "hook",
                                               "first 2.000000", "hook",           "second 0.500000"};
    EXPECT_EQ(expected, journal);
}

// Frames played ahead of real time (a catch-up, a headless run) tick the store by the clock handed over, whatever
// their own delta; handing none over goes back to the frame's delta.
TEST(PreferencesTicker, TicksByAClocksAdvanceBetweenFrameEndsOnceOneIsHandedOver) {
    std::vector<std::string> journal;
    TickRecorder store("store", journal);
    Preferences::SetCurrent(&store);
    double now = 100;
    World world;
    PreferencesTicker& ticker = world.GetSystem<PreferencesTicker>();
    ticker.UseClock([&now] { return now; });
    world.Step(1.0f / 60);
    now += 0.125;
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    now += 2.0;
    world.Step(0.5f);
    ticker.UseClock(nullptr);
    world.Step(0.25f);
    Preferences::SetCurrent(nullptr);
    const std::vector<std::string> expected = {"store 0.000000", "store 0.125000", "store 0.000000", "store 2.000000",
                                               "store 0.250000"};
    EXPECT_EQ(expected, journal);
}

} // namespace
} // namespace Engine
