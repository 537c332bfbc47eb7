// What the glimmet window shows of the real game, started through the session as the program starts it: the level's
// lanes, stones and slots where the camera puts them, a bought character on its slot, the UI's text, a character
// dragged with the mouse, and a landscape window.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameWindowSupport.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "game/stones/IBreakable.h"
#include "game/upgrades/CharacterPurchase.h"
#include "levels/objects/Road.h"

namespace Frontend::Testing {

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Visual;

// Run after each purchase or drop before a pixel is sampled: while those effects still play, the
// pixel at the body's centre could show them instead of the body.
constexpr int SETTLE_FRAMES = 60; // a bought or dropped character's pop and sparkles are over

// Whether a pixel shows a character's body (a faceted capsule): its colour as some facet of it is lit.
bool ShowsBody(SDL_Color pixel, const Visual& body) {
    // With 24 steps the facet directions lie 7.5 degrees apart: 25 pitches from straight down to
    // straight up, and 48 yaws around the full circle for each. Each normal has length 1, and the
    // tolerance of 4 covers shades that fall between two tried directions.
    constexpr int STEPS = 24;
    for (int i = 0; i <= STEPS; ++i) {
        const float pitch = Engine::Mathf::PI * (static_cast<float>(i) / STEPS - 0.5f);
        for (int j = 0; j < 2 * STEPS; ++j) {
            const float yaw = Engine::Mathf::PI * static_cast<float>(j) / STEPS;
            const Vector3 normal{std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)};
            if (Near(pixel, WorldRenderer::Shade(body.Tint, normal), 4)) {
                return true;
            }
        }
    }
    return false;
}

// The capsule among a character's visuals.
const Visual* BodyOf(Game::Entities::IGridItem& item) {
    // The last enabled capsule found is the one returned, and null when the character has none, so
    // callers assert on the result before they use it.
    const Visual* body = nullptr;
    for (const Visual* look : VisualsOf(item.Transform().GetGameObject())) {
        body = look->Shape == Engine::VisualShape::Capsule ? look : body;
    }
    return body;
}

// The tests here share one method: LevelSamples lists world points with the colour each should
// show, and Check projects them through the current camera and compares pixels. The picture and
// the projection must belong to the same moment, so no frame may run between taking the image and
// checking it.
class LevelInWindow : public GameWindow {
protected:
    // Checks each point that is on screen and not under the UI; returns how many were checked.
    struct Sample {
        std::string What;
        Vector3 World;
        std::function<bool(SDL_Color)> Shows;
    };
    // Points that are skipped do not fail, so a level wholly out of view would pass with a count
    // of 0. Callers therefore have to compare the returned count with the number of samples.
    int Check(const PixelImage& image, const std::vector<Sample>& samples) {
        int checked = 0;
        for (const Sample& sample : samples) {
            SCOPED_TRACE(sample.What);
            const std::optional<Vector2> at = Projected(sample.World);
            if (!at || UnderUi(*at)) {
                continue;
            }
            ++checked;
            const SDL_Color pixel = PixelAt(image, *at);
            EXPECT_TRUE(sample.Shows(pixel)) << "pixel " << Describe(pixel) << " at (" << at->x << ", " << at->y << ")";
        }
        return checked;
    }

    std::vector<Sample> LevelSamples() {
        std::vector<Sample> samples;
        // The predicate refers to the visual itself and keeps no copy of its tint, so samples are
        // good only while the level they were taken from is loaded.
        const auto flatTop = [](const Visual& look) {
            return [&look](SDL_Color pixel) { return Near(pixel, WorldRenderer::Shade(look.Tint, Vector3::Up())); };
        };
        for (Game::Entities::IGridSlot* slot : Level().GridSlots()) {
            const Visual* look = slot->Transform().GetGameObject().GetComponent<Visual>();
            EXPECT_NE(look, nullptr);
            // Only available slots are sampled. The point is the centre of the top face, half the
            // height above the visual's middle, so the one shade to expect is that of an upward
            // normal.
            if (look && slot->IsAvailable()) {
                samples.push_back(
                    {"slot " + slot->SlotId(), WorldPoint(*look, {0, look->Size.y * 0.5f, 0}), flatTop(*look)});
            }
        }
        const Engine::Transform& root = Level().CurrentLevelObject()->GetTransform();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            const Engine::GameObject& child = root.GetChild(i).GetGameObject();
            if (child.ActiveInHierarchy() && child.GetComponent<LevelSystem::Road>()) {
                // The road's near end, before the first stone (a unit strip scaled to the lane's length).
                const Visual& road = *child.GetComponent<Visual>();
                samples.push_back(
                    {"road " + child.GetName(), WorldPoint(road, {0, road.Size.y * 0.5f, -0.42f}), flatTop(road)});
            }
        }
        // A stone is sampled at its centre, which lies inside the solid. Which face covers that
        // pixel depends on the camera, so ShowsSolid accepts the shade of several faces where the
        // flat tops accept one.
        for (Game::Entities::IBreakable* stone : Level().Breakables()) {
            const Visual* look = stone->Transform().GetGameObject().GetComponentInChildren<Visual>();
            EXPECT_NE(look, nullptr);
            if (look) {
                samples.push_back({"stone " + stone->StoneId(), WorldPoint(*look, {}),
                                   [look](SDL_Color pixel) { return ShowsSolid(pixel, look->Tint); }});
            }
        }
        return samples;
    }
};

TEST_F(LevelInWindow, TheFirstLevelShowsItsLaneStonesAndSlotsWhereTheCameraProjectsThem) {
    Open();
    ASSERT_EQ(Level().Lanes().size(), 1u);
    const std::vector<Sample> samples = LevelSamples();
    const int checked = Check(Look(), samples);
    // At least three quarters of the samples must have been checked, written without a division
    // that would round: of 10 samples, 8 pass (32 >= 30) and 7 do not (28 < 30).
    EXPECT_GE(checked * 4, static_cast<int>(samples.size()) * 3) << "most of the level is in view and not under UI";
}

TEST_F(LevelInWindow, ALevelWithThreeLanesShowsThemAll) {
    Open();
    // Three rounds of the key and Continue lead from the first level to a later one. The lane
    // count asserted below confirms that the level reached is one this test can use.
    for (int level = 1; level < 4; ++level) {
        Game().Key('D');
        Game().Continue();
    }
    Game().Frames(2);
    ASSERT_EQ(Level().Lanes().size(), 3u);
    const std::vector<Sample> samples = LevelSamples();
    const int checked = Check(Look(), samples);
    EXPECT_GE(checked * 2, static_cast<int>(samples.size())) << "the level's near half at least is in view";
    // Check passes over points that are out of view, so a lane missing from the screen would go
    // unnoticed there. Each lane's slot is therefore projected on its own.
    for (Game::Entities::ILane* lane : Level().Lanes()) {
        EXPECT_TRUE(Projected(lane->GetGridSlot().Transform().Position()).has_value()) << "every lane's slot shows";
    }
}

TEST_F(LevelInWindow, ABoughtCharacterShowsOnItsSlot) {
    Open();
    Game::Entities::IGridSlot* slot = Game().Slot("0");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->GridItem(), nullptr);
    // Taken before the purchase, to be compared later at the very same pixel. Without it, a slot
    // that already had the body's colour would pass as a character.
    const PixelImage empty = Look();

    Game().Buy(1);
    Game().Frames(SETTLE_FRAMES);
    ASSERT_NE(slot->GridItem(), nullptr);
    const Visual* body = BodyOf(*slot->GridItem());
    ASSERT_NE(body, nullptr);
    // An empty local point is the middle of the body, and it is projected only after the frames
    // above, once the character is at rest.
    const std::optional<Vector2> at = Projected(WorldPoint(*body, {}));
    ASSERT_TRUE(at.has_value());
    ASSERT_FALSE(UnderUi(*at));
    const PixelImage bought = Look();
    EXPECT_TRUE(ShowsBody(PixelAt(bought, *at), *body)) << Describe(PixelAt(bought, *at));
    EXPECT_FALSE(Same(PixelAt(empty, *at), PixelAt(bought, *at))) << "the empty slot looked the same";
}

// Each text is tested by difference: the frame is drawn with the whole list and again with that
// one item left out, so any pixel that changes is the text's doing.
TEST_F(LevelInWindow, TheUisTextIsDrawnInsideItsRectangle) {
    Open();
    Game().Frames(2);
    Engine::World& world = Game().Session().World();
    const std::vector<Engine::UI::DrawItem> items = Engine::UI::BuildDrawList(world);
    const ScreenMapping& mapping = _shell->Mapping();
    int texts = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Texts with no runs draw nothing and would fail the count of changed pixels, so they are
        // passed over.
        if (items[i].Kind != Engine::UI::DrawKind::Text || !items[i].Runs || items[i].Runs->empty()) {
            continue;
        }
        std::string shown;
        for (const Engine::UI::TextRun& run : *items[i].Runs) {
            shown += run.Text;
        }
        SCOPED_TRACE("text '" + shown + "'");
        // The frame with and without this text: it changes pixels inside its rectangle, none outside.
        std::vector<Engine::UI::DrawItem> without = items;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        SDL_Renderer* renderer = _shell->GetWindow().Renderer();
        // Draws world and UI straight to the renderer without running a game frame, so both
        // pictures show the same state. The clear keeps the first picture from showing through in
        // the second, and the world goes first because the UI lies over it.
        const auto draw = [&](const std::vector<Engine::UI::DrawItem>& list) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            _shell->GetWorldRenderer().Draw(world, mapping);
            _shell->GetUiRenderer().DrawItems(list, mapping);
            return *Screenshot::Read(renderer);
        };
        const PixelImage with = draw(items);
        const PixelImage bare = draw(without);
        const Engine::UI::Rect bounds = items[i].Quad.Bounds();
        // Screen y grows upwards and drawing y downwards, so the top edge, Y + Height, gives the
        // smaller drawing y. With the corners swapped, no pixel would count as inside.
        const Vector2 a = mapping.ScreenToOutput({bounds.X, bounds.Y + bounds.Height}); // top-left in the drawing
        const Vector2 b = mapping.ScreenToOutput({bounds.X + bounds.Width, bounds.Y});
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                if (Same(with.At(x, y), bare.At(x, y))) {
                    continue;
                }
                // Two pixels of slack on each side allow for rounding and soft glyph edges at the
                // border of the rectangle.
                const bool in = x >= a.x - 2 && x <= b.x + 2 && y >= a.y - 2 && y <= b.y + 2;
                ++(in ? inside : outside);
            }
        }
        EXPECT_GT(inside, 20) << "the text drew (almost) nothing";
        EXPECT_EQ(outside, 0) << "the text drew outside its rectangle";
        ++texts;
    }
    // Guards against a loop that skipped every item and so checked nothing.
    EXPECT_GE(texts, 1) << "the game scene shows some text (the level number at least)";
}

TEST_F(LevelInWindow, DraggingWithTheMouseMovesTheCharacterOnScreen) {
    Open();
    Game().Buy(1);
    Game().Frames(SETTLE_FRAMES);
    Game::Entities::IGridSlot* from = Game().Slot("0");
    Game::Entities::IGridSlot* to = &Level().Lanes().front()->GetGridSlot();
    ASSERT_NE(from->GridItem(), nullptr);
    const Visual* body = BodyOf(*from->GridItem());
    ASSERT_NE(body, nullptr);
    const std::optional<Vector2> before = Projected(WorldPoint(*body, {}));
    ASSERT_TRUE(before.has_value());
    // The colour is kept for the end of the test, where the same pixel must have changed. The
    // check that it shows the body makes that later difference meaningful.
    const SDL_Color standing = PixelAt(Look(), *before);
    ASSERT_TRUE(ShowsBody(standing, *body)) << Describe(standing);

    // The mouse, in window points, from the character to the lane's slot, as SDL reports it.
    const Engine::Camera& camera = Camera();
    // Goes from the world to the engine's screen and from there to window points, the space in
    // which SDL reports the mouse. Drawing pixels would be wrong wherever window and output differ
    // in size.
    const auto windowPoint = [&](Vector3 world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return WindowPoint({screen.x, screen.y});
    };
    const Vector3 start = from->Transform().Position() + Game::Entities::CharacterPrefabs::PICK_CENTER;
    const Vector3 end = to->Transform().Position();
    // Sends one event and then runs three frames, so the game handles each step of the drag before
    // the next one arrives.
    const auto send = [&](Uint32 type, Vector2 point) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        // Motion also carries the held left button, which marks it as a drag.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(point.x);
            event.motion.y = static_cast<int>(point.y);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(point.x);
            event.button.y = static_cast<int>(point.y);
        }
        _shell->HandleEvent(event);
        Game().Frames(3);
    };
    send(SDL_MOUSEBUTTONDOWN, windowPoint(start));
    // The moves go to 0.25, 0.5, 0.75 and 1 of the way, so the pointer already rests on the target
    // when the button is released there.
    for (int i = 1; i <= 4; ++i) {
        send(SDL_MOUSEMOTION, windowPoint(Vector3::Lerp(start, end, static_cast<float>(i) / 4)));
    }
    send(SDL_MOUSEBUTTONUP, windowPoint(end));
    Game().Frames(SETTLE_FRAMES);

    ASSERT_EQ(from->GridItem(), nullptr) << "the character left its slot";
    ASSERT_NE(to->GridItem(), nullptr) << "and stands on the lane's";
    // The body is looked up again through the lane's slot, so the pixel checks concern whatever
    // stands there now.
    const Visual* moved = BodyOf(*to->GridItem());
    ASSERT_NE(moved, nullptr);
    const std::optional<Vector2> after = Projected(WorldPoint(*moved, {}));
    ASSERT_TRUE(after.has_value());
    const PixelImage image = Look();
    EXPECT_TRUE(ShowsBody(PixelAt(image, *after), *moved)) << Describe(PixelAt(image, *after));
    EXPECT_FALSE(Same(PixelAt(image, *before), standing)) << "nothing is left where it stood";
    EXPECT_GT((*before - *after).Magnitude(), 50.0f) << "it moved on screen";
}

TEST_F(LevelInWindow, ALandscapeWindowShowsThePhoneShapedScreenFullHeightWithBarsAndStillPlays) {
    Open(1280, 720);
    const ScreenMapping& mapping = _shell->Mapping();
    // The height fills the window and the width follows from the phone's shape: 720 * 9 / 16 =
    // 405. The 875 points left over are split between two bars of 437.5, and the origin is rounded
    // down to 437.
    EXPECT_EQ(mapping.Screen, (Vector2{405, 720}));
    EXPECT_EQ(Game().Session().World().ScreenSize(), mapping.Screen);
    EXPECT_FLOAT_EQ(mapping.Scale, 1);
    EXPECT_FLOAT_EQ(mapping.ViewportOrigin.x, 437);

    const PixelImage image = Look();
    // The screen covers x from 437 up to 842, so x = 5 and x = 1275 lie well inside the left and
    // right bars.
    EXPECT_TRUE(Same(image.At(5, 360), SDL_Color{0, 0, 0, 255})) << "a bar";
    EXPECT_TRUE(Same(image.At(1275, 360), SDL_Color{0, 0, 0, 255})) << "a bar";
    const std::vector<Sample> samples = LevelSamples();
    EXPECT_GE(Check(image, samples) * 4, static_cast<int>(samples.size()) * 3);

    // A press on the bars reaches nothing; the game goes on as on a phone: a move by the runner's pointer works.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 20;
    press.button.y = 360;
    _shell->HandleEvent(press);
    // The frame gives the press its chance to reach the game's input; without it the pointer would
    // be up in any case.
    Game().Frames(1);
    EXPECT_FALSE(Game().Session().World().GetInput().IsPointerDown());
    Game().Buy(1);
    Game().Move("0", "12");
    EXPECT_NE(Game().Slot("12")->GridItem(), nullptr);
}

TEST_F(LevelInWindow, ResizingTheWindowKeepsTheScreenFollowingItUpToAPhonesShape) {
    Open();
    struct Row {
        int Width, Height;
        Vector2 Screen;
    };
    // Up to 9:16 the screen is the whole window, as with 480x1000. Wider windows keep their height
    // and limit the width: 500 * 9 / 16 = 281.25, cut to 281, for both 1000x500 and 500x500.
    const Row rows[] = {
        {540, 960, {540, 960}}, {480, 1000, {480, 1000}}, {1000, 500, {281, 500}}, {500, 500, {281, 500}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Width) + "x" + std::to_string(row.Height));
        SDL_SetWindowSize(_shell->GetWindow().Native(), row.Width, row.Height);
        // The new size is taken up while a frame runs, so mapping and world are compared only
        // after one.
        Game().Frames(1);
        EXPECT_EQ(_shell->Mapping().Screen, row.Screen);
        EXPECT_EQ(Game().Session().World().ScreenSize(), row.Screen);
        const std::optional<Vector2> slot = Projected(Game().Slot("12")->Transform().Position());
        EXPECT_TRUE(slot.has_value()) << "the lane's slot stays in view";
    }
}

} // namespace

} // namespace Frontend::Testing
