/*
 * Draws worlds through the shell's world renderer, reads the finished picture back and checks
 * single pixels or pixel counts against what the renderer's own Project and Shade functions
 * predict. LevelDrawing loads a level of the game and takes one picture in its setup, which its
 * tests then only look at. SceneDrawing starts from a scene with a camera, to which a test adds
 * what it needs before it draws, as often as it likes. Both keep the same order: attach the world,
 * update the mapping, clear, draw, read back. A separate test checks Project itself against the
 * camera, since the pixel checks rely on it to find their points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/Visual.h"
#include "game/buffs/BuffMaterial.h"
#include "game/lanes/MinerBag.h"
#include "integration/GameplayFixture.h"
#include "levels/objects/Road.h"

namespace Frontend::Testing {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Visual;
using Engine::VisualShape;

// A visual's point of its own local space, in the world.
Vector3 WorldPoint(const Visual& visual, Vector3 local) {
    // Offset belongs to the visual's local space, so it is added before the transform; added
    // afterwards it would not turn or scale with the object.
    return visual.GetTransform().TransformPoint(visual.Offset + local);
}

// Whether a pixel shows one of the faces of a solid of this colour the camera can see from above and in front.
bool ShowsSolid(SDL_Color pixel, Color tint) {
    // The light on a face depends on its normal, so one colour gives up to four pixel values here.
    // Down and Forward are left out: a pixel matching only those counts as a miss.
    for (const Vector3 normal : {Vector3::Up(), Vector3::Back(), Vector3::Left(), Vector3::Right()}) {
        if (Near(pixel, WorldRenderer::Shade(tint, normal))) {
            return true;
        }
    }
    return false;
}

// The active visual at or below an object (a stone shows the look of its level only).
const Visual* ActiveVisual(const Engine::GameObject& object) {
    return object.GetComponentInChildren<Visual>();
}

// Holds one picture of level 1, taken in SetUp. Projected uses the live camera and mapping, so a
// test that moved either would look for its points in the wrong places of the stored picture.
class LevelDrawing : public testing::Test {
protected:
    void SetUp() override {
        _shell = MakeShell();
        ASSERT_NE(_shell, nullptr);
        _shell->Attach(_game.World());
        _game.LoadLevel(1);
        _game.Frames(2);
        _shell->UpdateMapping();
        _shell->Draw(); // the UI would hide nothing here, but the checks below are of the world alone
        // Wipes the full frame just drawn, UI included, so the picture read below holds the world
        // and nothing left over from it.
        SDL_RenderClear(_shell->GetWindow().Renderer());
        _shell->GetWorldRenderer().Draw(_game.World(), _shell->Mapping());
        // Read with no present in between: SDL does not promise that the back buffer keeps its
        // contents after one.
        std::optional<PixelImage> image = Screenshot::Read(_shell->GetWindow().Renderer());
        ASSERT_TRUE(image.has_value());
        _image = std::move(*image);
    }

    // A point without a projection fails the test but does not stop it: the caller goes on with
    // (0, 0), the picture's corner.
    Vector2 Projected(Vector3 world) {
        std::optional<Vector2> point = WorldRenderer::Project(_game.Camera(), world, _shell->Mapping());
        EXPECT_TRUE(point.has_value());
        return point.value_or(Vector2{});
    }

    // The top of a flat thing, seen at its middle, in its colour lit from above.
    void ExpectFlatTop(const Visual& visual, const std::string& what) {
        SCOPED_TRACE(what);
        // Half the height above the visual's middle is its top face: a slab 0.06 high is sampled
        // 0.03 up, in local units.
        const SDL_Color pixel = PixelAt(_image, Projected(WorldPoint(visual, {0, visual.Size.y * 0.5f, 0})));
        EXPECT_TRUE(Near(pixel, WorldRenderer::Shade(visual.Tint, Vector3::Up())))
            << "pixel " << Describe(pixel) << " for colour (" << visual.Tint.r << ", " << visual.Tint.g << ", "
            << visual.Tint.b << ")";
    }

    // Declared before the shell and so destroyed after it: the shell is attached to this world and
    // has to go first.
    Game::Integration::GameplayFixture _game;
    std::unique_ptr<Shell> _shell;
    PixelImage _image;
};

TEST_F(LevelDrawing, SlotsAreDrawnWhereTheCameraProjectsThem) {
    ASSERT_EQ(_game.Slots().size(), 13u); // the grid's twelve and the lane's own
    for (size_t i = 0; i < _game.Slots().size(); ++i) {
        const Visual* look = _game.Slots()[i]->Transform().GetGameObject().GetComponent<Visual>();
        ASSERT_NE(look, nullptr);
        ExpectFlatTop(*look, "slot " + std::to_string(i));
    }
}

TEST_F(LevelDrawing, TheLaneIsDrawnWithItsSlotAndRoad) {
    ASSERT_EQ(_game.LaneList().size(), 1u);
    const Visual* slot = _game.LaneSlot(0).Transform().GetGameObject().GetComponent<Visual>();
    ASSERT_NE(slot, nullptr);
    ExpectFlatTop(*slot, "lane slot");

    std::vector<const Visual*> roads;
    const Engine::Transform& root = _game.LevelRoot()->GetTransform();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const Engine::GameObject& child = root.GetChild(i).GetGameObject();
        // Only the level root's direct children are searched, and inactive ones are passed over,
        // so the count below is of the roads in play.
        if (child.ActiveInHierarchy() && child.GetComponent<LevelSystem::Road>()) {
            roads.push_back(child.GetComponent<Visual>());
        }
    }
    ASSERT_EQ(roads.size(), 1u);
    // The road's near end, before the first stone (the road is a unit strip scaled to the lane's length).
    const Visual& road = *roads.front();
    // A unit strip runs from -0.5 to 0.5, so -0.42 lies 0.08 of its length in from the near end:
    // on a road 10 long, 0.8 from the edge.
    const SDL_Color pixel = PixelAt(_image, Projected(WorldPoint(road, {0, road.Size.y * 0.5f, -0.42f})));
    EXPECT_TRUE(Near(pixel, WorldRenderer::Shade(road.Tint, Vector3::Up()))) << Describe(pixel);
}

TEST_F(LevelDrawing, StonesAndTheEndStoneStandOnTheRoad) {
    ASSERT_EQ(_game.BreakableList().size(), 4u); // three stones and the end stone
    for (size_t i = 0; i < _game.BreakableList().size(); ++i) {
        SCOPED_TRACE("breakable " + std::to_string(i));
        const Visual* look = ActiveVisual(_game.BreakableList()[i]->Transform().GetGameObject());
        ASSERT_NE(look, nullptr);
        // The point is the middle of the solid, inside it. The pixel there shows whichever face
        // lies in front, so the check accepts several shades.
        const SDL_Color pixel = PixelAt(_image, Projected(WorldPoint(*look, {})));
        EXPECT_TRUE(ShowsSolid(pixel, look->Tint)) << Describe(pixel);
    }
}

TEST_F(LevelDrawing, TheScreenOutsideTheLevelIsTheCameraBackground) {
    // The third column from the left and the third row from the bottom: the last row is Height -
    // 1, so a picture 960 high is read at row 957.
    const SDL_Color corner = _image.At(2, _image.Height - 3);
    // The background is compared as it is, without Shade, because it is not a lit surface.
    EXPECT_TRUE(Near(corner, _game.Camera().BackgroundColor(), 1)) << Describe(corner);
    // At one visual each, the slots, the road and the breakables come to 13 + 1 + 4 = 18, so more
    // than 20 needs other parts of the level to be drawn too.
    EXPECT_GT(_shell->GetWorldRenderer().LastStats().Visuals, 20u);
}

// The renderer's projection is the camera's own, through the screen mapping, letterboxed or not.
TEST(WorldProjection, AgreesWithTheCamera) {
    // A square window showing a tall fixed screen forces bars at the sides: 1920 fits into 400 at
    // a scale of about 0.208, which leaves the picture 225 wide.
    auto shell = MakeShell(400, 400, Vector2{1080, 1920});
    ASSERT_NE(shell, nullptr);
    CameraWorld scene({1, 9, -14}, 35);
    shell->Attach(scene.World);
    shell->UpdateMapping();
    ASSERT_EQ(scene.World.ScreenSize(), (Vector2{1080, 1920}));
    // The points lie to the left, to the right and straight ahead of the camera's x of 1, and from
    // 5 to 34 units in front of its z of -14.
    for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{-2, 0.5f, 6}, Vector3{3, 2, 20}, Vector3{1, 0, -9}}) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y) + ", " + std::to_string(point.z));
        const Vector3 screen = scene.Camera->WorldToScreenPoint(point);
        // The expected point takes two steps, the camera's world to screen and then the mapping's
        // screen to window. Project has to give the same result in one, within a thousandth of a
        // pixel.
        const Vector2 expected = shell->Mapping().ScreenToOutput({screen.x, screen.y});
        const std::optional<Vector2> drawn = WorldRenderer::Project(*scene.Camera, point, shell->Mapping());
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(drawn->x, expected.x, 1e-3f);
        EXPECT_NEAR(drawn->y, expected.y, 1e-3f);
    }
    // Six units behind the camera. Dividing by a negative depth would give a mirrored point, so
    // the caller must get none at all.
    EXPECT_FALSE(WorldRenderer::Project(*scene.Camera, {1, 9, -20}, shell->Mapping()).has_value()); // behind
}

// A test adds visuals to _scene and calls Draw after each change. Objects stay in the scene
// between draws, so one that should no longer show has to be switched off.
class SceneDrawing : public testing::Test {
protected:
    void SetUp() override {
        _shell = MakeShell(400, 400);
        ASSERT_NE(_shell, nullptr);
        _shell->Attach(_scene.World);
    }

    // Each call clears first, so pictures do not pile up. The world is not stepped here: a draw
    // shows the scene exactly as the test left it. A failed read comes back as a default-made
    // image.
    PixelImage Draw() {
        _shell->UpdateMapping();
        SDL_RenderClear(_shell->GetWindow().Renderer());
        _shell->GetWorldRenderer().Draw(_scene.World, _shell->Mapping());
        return Screenshot::Read(_shell->GetWindow().Renderer()).value_or(PixelImage{});
    }

    // Unlike the one in LevelDrawing, this reports nothing when a point has no projection and
    // returns (0, 0), so callers pass points in front of the camera.
    Vector2 Projected(Vector3 world) const {
        return WorldRenderer::Project(*_scene.Camera, world, _shell->Mapping()).value_or(Vector2{});
    }

    int CountNear(const PixelImage& image, Color colour) const {
        return CountPixels(image, 0, 0, image.Width, image.Height,
                           [&](SDL_Color pixel) { return ShowsSolid(pixel, colour); });
    }

    CameraWorld _scene;
    std::unique_ptr<Shell> _shell;
};

TEST_F(SceneDrawing, NearerSolidsCoverFartherOnes) {
    const Color far = Color::FromHex(0x2050e0);
    const Color near = Color::FromHex(0xe04020);
    // Added near first, so only the depth order can put it on top.
    _scene.Add("Near", VisualShape::Box, {0, 0.5f, 1}, {1, 1, 1}, near);
    // With a radius of 1.25 the sphere begins at z 1.75, behind the box's back at 1.5. The two do
    // not cut into each other, so their depth order is clear.
    _scene.Add("Far", VisualShape::Sphere, {0, 0.8f, 3}, {2.5f, 2.5f, 2.5f}, far);
    const PixelImage image = Draw();
    const SDL_Color pixel = PixelAt(image, Projected({0, 0.5f, 1}));
    EXPECT_TRUE(ShowsSolid(pixel, near)) << Describe(pixel);
    // The sphere is wider than the box and must still show around it; without this check the test
    // would also pass if the sphere were not drawn at all.
    EXPECT_GT(CountNear(image, far), 100);
}

TEST_F(SceneDrawing, FlatThingsOnTheGroundDrawUnderSolidsAndSmallOverLarge) {
    const Color ground = Color::FromHex(0x406030);
    const Color slot = Color::FromHex(0x5b6778);
    const Color stone = Color::FromHex(0xb8733e);
    // Added from the top down, the reverse of the order they must be painted in, so drawing in
    // order of creation would bury the stone.
    _scene.Add("Stone", VisualShape::Box, {0, 0.5f, 0}, {1, 1, 1}, stone);
    // The slot's top is at -0.03 + 0.03 = 0 and the ground's at -0.02 + 0.02 = 0. The two lie in
    // one plane, so height cannot decide between them and their size has to.
    _scene.Add("Slot", VisualShape::Box, {0, -0.03f, 0}, {3, 0.06f, 3}, slot);
    _scene.Add("Ground", VisualShape::Box, {0, -0.02f, 0}, {8, 0.04f, 8}, ground);
    const PixelImage image = Draw();
    EXPECT_TRUE(ShowsSolid(PixelAt(image, Projected({0, 0.5f, 0})), stone));
    // At 1.2 the point is outside the stone (half width 0.5) but on the slot (1.5); at 3, below,
    // it is off the slot but still on the ground (4).
    EXPECT_TRUE(Near(PixelAt(image, Projected({1.2f, 0, 1.2f})), WorldRenderer::Shade(slot, Vector3::Up())));
    EXPECT_TRUE(Near(PixelAt(image, Projected({3, 0, 3})), WorldRenderer::Shade(ground, Vector3::Up())));
}

// Each shape covers its middle in its own colour, lit (its red and blue stay well above its green).
TEST_F(SceneDrawing, EveryShapeDraws) {
    const Color colour = Color::FromHex(0xd04fb0);
    // Compares channels instead of exact shades, as curved sides take many. Unlit, the colour is
    // 208, 79, 176: red leads green by 129 and blue leads it by 97, so an evenly dimmed pixel
    // passes down to about 0.42 of full light.
    const auto magenta = [](SDL_Color c) { return c.r > c.g + 40 && c.b > c.g + 40; };
    for (const VisualShape shape :
         {VisualShape::Box, VisualShape::Cylinder, VisualShape::Sphere, VisualShape::Quad, VisualShape::Capsule}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Visual& visual = _scene.Add("Shape", shape, {0, 0.6f, 0}, {1, 1.2f, 1}, colour);
        if (shape == VisualShape::Quad) {
            visual.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 180, 0)); // two-sided: seen from behind
        }
        const PixelImage image = Draw();
        EXPECT_TRUE(magenta(PixelAt(image, Projected({0, 0.6f, 0}))));
        EXPECT_GT(CountPixels(image, 0, 0, image.Width, image.Height, magenta), 1000);
        // The next shape stands in the same place in the same colour, so this one must be gone or
        // it could pass the check for it.
        visual.GetGameObject().SetActive(false);
    }
}

TEST_F(SceneDrawing, NothingBehindTheCameraOrDisabledOrInactiveDraws) {
    const Color colour = Color::FromHex(0xe0e020);
    _scene.Add("Behind", VisualShape::Box, {0, 6, -9}, {1, 1, 1}, colour);
    // Stands where other tests do see a box, so only its disabled state can keep it out of the
    // picture.
    _scene.Add("Disabled", VisualShape::Box, {0, 0.5f, 0}, {1, 1, 1}, colour).SetEnabled(false);
    _scene.Add("Inactive", VisualShape::Box, {1, 0.5f, 0}, {1, 1, 1}, colour).GetGameObject().SetActive(false);
    const PixelImage image = Draw();
    EXPECT_EQ(CountNear(image, colour), 0);
    // The statistics count what was drawn, not what the world holds: three visuals exist and none
    // is counted.
    EXPECT_EQ(_shell->GetWorldRenderer().LastStats().Visuals, 0u);
}

// A road crossing the near plane keeps its part in front of the camera.
TEST_F(SceneDrawing, GroundReachingBehindTheCameraIsCutAtTheNearPlane) {
    const Color road = Color::FromHex(0x8c6b4d);
    // Forty long about z 0, the road runs from -20 to 20, so its near corners have no projection.
    // Dropping every face with such a corner would lose the whole top.
    _scene.Add("Road", VisualShape::Box, {0, -0.02f, 0}, {2, 0.04f, 40}, road);
    const PixelImage image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, Projected({0, 0, 0})), WorldRenderer::Shade(road, Vector3::Up())));
    EXPECT_TRUE(Near(PixelAt(image, Projected({0, 0, 8})), WorldRenderer::Shade(road, Vector3::Up())));
}

// The miner's bag shows its load: its blend shape grows its look, and the next frame draws it bigger.
TEST_F(SceneDrawing, ABagDrawsAsFullAsItsBlendShapeSays) {
    const Color leather = Color::FromHex(0xa47a4a);
    Engine::GameObject& object = _scene.World.CreateGameObject("Bag");
    object.GetTransform().SetPosition({0, 0.5f, 0});
    auto& bag = object.AddComponent<Game::Entities::MinerBag>();
    // The bag changes the visual it finds in look, so the link is made before the first weight is
    // set.
    bag.look = &object.AddComponent<Visual>(VisualShape::Sphere, bag.emptySize, leather);

    const auto brown = [](SDL_Color c) { return c.r > c.b + 30 && c.r > c.g; };
    const auto count = [&](const PixelImage& image) {
        return CountPixels(image, 0, 0, image.Width, image.Height, brown);
    };
    bag.SetBlendShapeWeight(0, Game::Entities::MinerBag::EMPTY);
    // No world step lies between the new weight and the draw, so the bag's look must have its new
    // size as soon as SetBlendShapeWeight returns.
    const int empty = count(Draw());
    bag.SetBlendShapeWeight(0, Game::Entities::MinerBag::FULL);
    const int full = count(Draw());
    EXPECT_GT(empty, 50);
    // Twice the width and height cover about 2 * 2 = 4 times the area, so a factor of 3 leaves
    // room for edge pixels.
    EXPECT_GT(full, empty * 3); // twice as wide and more than twice as tall
}

// An area buff's patch scrolls: its stripes lie where the material's texture offset puts them.
TEST_F(SceneDrawing, StripesFollowTheMaterialsTextureOffset) {
    const Color patch = Color::FromHex(0x4aa3ff);
    Visual& look = _scene.Add("Patch", VisualShape::Box, {0, 0.01f, 0}, {3, 0.02f, 3}, patch);
    auto& material = look.GetGameObject().AddComponent<Game::Entities::BuffMaterial>();

    // Texture point (u, v) of the top; a light band where frac((u + v + offset) * bands) < 1/2.
    auto topPoint = [&](float u, float v) { return Vector3{-1.5f + 3 * u, 0.02f, -1.5f + 3 * v}; };
    const Color base = WorldRenderer::Shade(patch, Vector3::Up());
    const float bands = WorldRenderer::STRIPE_BANDS;
    struct Row {
        float OffsetX;
        bool StripeAtSample; // at (u, v) = (0.4, 0.4): (0.8 + offset) * 3
    };
    // With 3 bands the sample is at 0.8 * 3 = 2.4, fraction 0.4, in a light band. Half a band on
    // gives 2.9 and half a band back 1.9, both fraction 0.9 and dark; a whole band gives 3.4 and
    // is light again.
    for (const Row row : {Row{0, true}, Row{0.5f / bands, false}, Row{1.0f / bands, true}, Row{-0.5f / bands, false}}) {
        SCOPED_TRACE(row.OffsetX);
        material.SetMainTextureOffset({row.OffsetX, 0});
        const PixelImage image = Draw();
        const SDL_Color pixel = PixelAt(image, Projected(topPoint(0.4f, 0.4f)));
        // A stripe is any pixel that is not the base colour, so the test does not depend on how
        // light the bands are.
        EXPECT_EQ(!Near(pixel, base), row.StripeAtSample) << Describe(pixel);
    }
}

// Without a material the same patch is one flat colour.
TEST_F(SceneDrawing, APatchWithoutMaterialHasNoStripes) {
    const Color patch = Color::FromHex(0x4aa3ff);
    _scene.Add("Patch", VisualShape::Box, {0, 0.01f, 0}, {3, 0.02f, 3}, patch);
    const PixelImage image = Draw();
    const Color base = WorldRenderer::Shade(patch, Vector3::Up());
    // Along the middle (v = 0.5) stripes would put these points at 2.1, 2.7, 3.3 and 3.9 bands, so
    // the first and third would be light and fail.
    for (const float u : {0.2f, 0.4f, 0.6f, 0.8f}) {
        EXPECT_TRUE(Near(PixelAt(image, Projected({-1.5f + 3 * u, 0.02f, 0})), base));
    }
}

TEST_F(SceneDrawing, PlayingParticlesDrawAndStoppedOnesDoNot) {
    Engine::GameObject& object = _scene.World.CreateGameObject("Burst");
    object.GetTransform().SetPosition({0, 1, 0});
    auto& effect = object.AddComponent<Engine::ParticleEffect>(1.0f);
    Engine::ParticleLook look;
    look.StartColor = Color::FromHex(0x00ff40);
    // The same colour at both ends, so a particle's age does not change the pixels that are
    // counted.
    look.EndColor = Color::FromHex(0x00ff40);
    look.Size = 0.2f;
    look.Count = 20;
    look.Spread = 1;
    effect.SetLook(look);
    const auto green = [](SDL_Color c) { return c.g > 200 && c.r < 40 && c.b < 100; };

    // The effect exists but has not been played, so its look alone must draw nothing.
    PixelImage image = Draw();
    EXPECT_EQ(CountPixels(image, 0, 0, image.Width, image.Height, green), 0);

    effect.Play();
    _scene.World.Step(0.3f);
    image = Draw();
    EXPECT_GT(CountPixels(image, 0, 0, image.Width, image.Height, green), 20);
    // The count of particles is exact, while the pixel check above is loose because particles may
    // overlap.
    EXPECT_EQ(_shell->GetWorldRenderer().LastStats().Particles, 20u);

    effect.Stop();
    // Drawn without a step after Stop: the particles already in the air must vanish at once, not
    // live out their time.
    image = Draw();
    EXPECT_EQ(CountPixels(image, 0, 0, image.Width, image.Height, green), 0);
}

TEST_F(SceneDrawing, ALabelIsDrawnOnItsVisual) {
    const Color base = Color::FromHex(0x2b2f36);
    Visual& look = _scene.Add("Base", VisualShape::Cylinder, {0, 0.025f, 0}, {1.5f, 0.05f, 1.5f}, base);
    // The two pictures differ in the label alone, so every changed pixel between them belongs to
    // it.
    const PixelImage plain = Draw();
    look.Label = "7";
    const PixelImage labelled = Draw();
    // The cylinder's top is at 0.025 + 0.025 = 0.05, and -0.45 is in front of its middle, inside
    // the radius of 0.75.
    const Vector2 top = Projected({0, 0.05f, -0.45f});
    const int x = static_cast<int>(top.x);
    const int y = static_cast<int>(top.y);
    int changed = 0;
    // A window of 60 by 60 pixels around that point; of its 3600 pixels more than 15 have to
    // change.
    for (int py = y - 30; py < y + 30; ++py) {
        for (int px = x - 30; px < x + 30; ++px) {
            changed += Same(plain.At(px, py), labelled.At(px, py)) ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 15);
    EXPECT_EQ(_shell->GetWorldRenderer().LastStats().Labels, 1u);
}

TEST_F(SceneDrawing, AWorldWithoutCameraDrawsItsBackgroundOnly) {
    Engine::World world;
    world.CreateGameObject("Thing").AddComponent<Visual>(VisualShape::Box, Vector3::One(), Color::White());
    _shell->Attach(world);
    _shell->UpdateMapping();
    _shell->GetWorldRenderer().Draw(world, _shell->Mapping());
    EXPECT_EQ(_shell->GetWorldRenderer().LastStats().Visuals, 0u);
    // The local world is destroyed when the test returns, before the fixture's shell, so the shell
    // must let go of it first.
    _shell->Detach();
}

} // namespace

} // namespace Frontend::Testing
