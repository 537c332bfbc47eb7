/*
 * Steps a World in fixed 0.1 s frames and compares the names of the sprites an Image shows against
 * whole expected sequences. Play builds the animated object and leaves the animator in Animator,
 * so a test that stops or destroys it has to call Play first. After that the test drives World
 * itself, and reads the result from the Image or from the captured log.
 */
#include "ui/game/SpriteSheetAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace UiTests {
namespace {

using Game::UI::SpriteSheetAnimator;

class SpriteSheetAnimatorTest : public ::testing::Test {
protected:
    // An image animated over pictures named "0", "1", ..., then the picture shown after each of `frames` frames of
    // 0.1 s, the one shown on creation first.
    std::vector<std::string> Play(int pictures, int frames) {
        std::vector<std::string> sprites;
        for (int i = 0; i < pictures; ++i) {
            sprites.push_back(std::to_string(i));
        }
        // Created inactive and switched on at line end of the setup, so the Image and the
        // animator's sprite list are both in place before the object becomes active.
        Engine::GameObject& object = World.CreateGameObject("Animated", nullptr, false);
        Engine::UI::Image& image = object.AddComponent<Engine::UI::Image>();
        Animator = &object.AddComponent<SpriteSheetAnimator>(&image, sprites);
        object.SetActive(true);
        std::vector<std::string> shown{image.Sprite()};
        for (int i = 0; i < frames; ++i) {
            World.Step(0.1f);
            shown.push_back(image.Sprite());
        }
        return shown;
    }

    // Declared before World, so it exists before the world does and is destroyed after it.
    Engine::CapturingLogSink Log;
    Engine::World World;
    SpriteSheetAnimator* Animator = nullptr;
};

TEST_F(SpriteSheetAnimatorTest, PlaysBackAndForthShowingTheFirstPictureTwiceAtEachTurn) {
    // After the picture shown on creation, three pictures repeat every five frames: 0, 0, 1, 2, 1.
    // Twelve frames give two full rounds and the first two pictures of a third.
    EXPECT_EQ((std::vector<std::string>{"0", "0", "0", "1", "2", "1", "0", "0", "1", "2", "1", "0", "0"}), Play(3, 12));
}

TEST_F(SpriteSheetAnimatorTest, LongerAndShorterListsTurnTheSameWay) {
    // Four pictures repeat every seven frames: 0, 0, 1, 2, 3, 2, 1.
    EXPECT_EQ((std::vector<std::string>{"0", "0", "0", "1", "2", "3", "2", "1", "0", "0", "1"}), Play(4, 10));
}

TEST_F(SpriteSheetAnimatorTest, OnePictureStaysShown) {
    EXPECT_EQ(std::vector<std::string>(6, "0"), Play(1, 5));
}

TEST_F(SpriteSheetAnimatorTest, StoppedItKeepsThePictureItShows) {
    Play(3, 4); // showing "2"
    Animator->Stop();
    // Left running, these two frames would show "1" and then "0".
    World.Step(0.1f);
    World.Step(0.1f);
    EXPECT_FALSE(Animator->IsAnimating());
    EXPECT_EQ("2", Animator->GetComponent<Engine::UI::Image>()->Sprite());
}

TEST_F(SpriteSheetAnimatorTest, WithoutPicturesItSaysSoAndShowsNothing) {
    EXPECT_EQ(std::vector<std::string>(3, ""), Play(0, 2));
    EXPECT_TRUE(Log.ContainsSubstring("has no pictures"));
}

TEST_F(SpriteSheetAnimatorTest, DestroyedMidwayItStopsItsRoutine) {
    Play(3, 2);
    World.Destroy(Animator->GetGameObject());
    // The next picture would have been "1", so a routine still running would have work to do in
    // these frames.
    World.Step(0.1f);
    World.Step(0.1f);
    EXPECT_TRUE(Log.Entries().empty());
}

} // namespace
} // namespace UiTests
