#include "frontend/app/PageState.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "GameWindowSupport.h"
#include "app/GameSession.h"

namespace Frontend::Testing {
namespace {

rapidjson::Document Parsed(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    EXPECT_FALSE(document.HasParseError()) << json;
    return document;
}

// The page's state is read by the browser test in place of a glimmet-sim dump, and a finger goes where its points
// say: both are checked against the game itself, in the same window the page uses.
class PageState : public GameWindow {
protected:
    rapidjson::Document State() {
        return Parsed(PageStateJson(Game().Session(), _shell->Mapping(), _shell->IsPaused()));
    }

    // A finger on the window at point (CSS pixels of the page, window points here), as the browser delivers it.
    void Finger(Uint32 type, const rapidjson::Value& point) {
        ASSERT_TRUE(point.IsObject()) << "no point to touch";
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 1;
        event.tfinger.x = static_cast<float>(point["x"].GetDouble()) / _shell->Mapping().Window.x;
        event.tfinger.y = static_cast<float>(point["y"].GetDouble()) / _shell->Mapping().Window.y;
        SDL_PushEvent(&event);
        Game().Frames(2);
    }
};

TEST_F(PageState, HasTheDumpsValuesForTheGameFields) {
    Open();
    Game().Buy(1);
    Game().Move("0", "12");
    Game().Wait(30); // coin from the lane, stones hit, a second purchase affordable
    Game().Buy(1);
    Game().Wait(2);
    const rapidjson::Document page = State();
    const rapidjson::Document dump = Parsed(Game().Dump("check"));
    ASSERT_TRUE(page["running"].GetBool());
    for (const char* field : {"level", "levelId", "coin", "diamond", "spawnerCount", "spawnerPrice", "tutorialStep",
                              "timeScale", "grid", "upgrades"}) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(page.HasMember(field));
        ASSERT_TRUE(dump.HasMember(field));
        EXPECT_TRUE(page[field] == dump[field]);
    }
    EXPECT_EQ(page["spawnerCount"].GetInt(), 2);
}

TEST_F(PageState, SaysNotRunningBeforeTheGameSceneAndAfterQuit) {
    Open();
    Game().Session().Quit();
    const rapidjson::Document page = State();
    EXPECT_FALSE(page["running"].GetBool());
    EXPECT_FALSE(page.HasMember("grid"));
}

struct WindowSize {
    int width, height;
};

// On a wide window the screen is a centred portrait column, so the points carry its offset, and a point computed in
// the wrong space misses the button or the slot.
class PageStateFinger : public PageState, public testing::WithParamInterface<WindowSize> {};

TEST_P(PageStateFinger, OnItsPointsBuysAndDragsToALaneSlot) {
    Open(GetParam().width, GetParam().height);
    Game().Frames(5);

    rapidjson::Document state = State();
    const int bought = state["spawnerCount"].GetInt();
    Finger(SDL_FINGERDOWN, state["points"]["spawner"]);
    Finger(SDL_FINGERUP, state["points"]["spawner"]);
    state = State();
    ASSERT_EQ(state["spawnerCount"].GetInt(), bought + 1) << "the tap missed the spawner button";

    std::string from;
    std::string lane;
    for (const auto& slot : state["grid"].GetObject()) {
        const bool occupied = slot.value["level"].IsInt();
        if (occupied && !slot.value["lane"].GetBool() && from.empty()) {
            from = slot.name.GetString();
        }
        if (!occupied && slot.value["lane"].GetBool() && !slot.value["locked"].GetBool() && lane.empty()) {
            lane = slot.name.GetString();
        }
    }
    ASSERT_FALSE(from.empty()) << "the bought character is on no grid slot";
    ASSERT_FALSE(lane.empty()) << "no free lane slot";
    const rapidjson::Value& pick = state["points"]["picks"][from.c_str()];
    const rapidjson::Value& drop = state["points"]["slots"][lane.c_str()];
    Finger(SDL_FINGERDOWN, pick);
    rapidjson::Document middle(rapidjson::kObjectType);
    for (int step = 1; step <= 4; ++step) {
        const float t = static_cast<float>(step) / 4;
        rapidjson::Value at(rapidjson::kObjectType);
        at.AddMember("x", pick["x"].GetDouble() + (drop["x"].GetDouble() - pick["x"].GetDouble()) * t,
                     middle.GetAllocator());
        at.AddMember("y", pick["y"].GetDouble() + (drop["y"].GetDouble() - pick["y"].GetDouble()) * t,
                     middle.GetAllocator());
        Finger(SDL_FINGERMOTION, at);
    }
    Finger(SDL_FINGERUP, drop);
    Game().Frames(10);
    state = State();
    EXPECT_TRUE(state["grid"][lane.c_str()]["level"].IsInt()) << "the drag did not land on lane slot " << lane;
    EXPECT_TRUE(state["grid"][from.c_str()]["level"].IsNull()) << "the character stayed on slot " << from;
}

INSTANTIATE_TEST_SUITE_P(Windows, PageStateFinger,
                         testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}, WindowSize{360, 800}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
} // namespace Frontend::Testing
