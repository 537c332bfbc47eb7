/*
 * Drives a whole Shell with SDL events, engine worlds and audio, and checks the callbacks, pointer
 * events, screen sizes, pixels and voices that result. The ShellLife fixture makes a new shell for
 * each of its tests and records the pause and quit calls. Events go straight into HandleEvent or
 * through SDL's queue and PumpEvents. A test that follows pointers attaches a world first and
 * steps it before looking at what its handler received.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Frontend::Testing {

namespace {

using Engine::Vector2;

// The other fields stay zero, the window id included, so the tests rely on the shell acting on an
// event that names no real window.
SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

class ShellLife : public testing::Test {
protected:
    void SetUp() override {
        _shell = MakeShell();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use _shell
        // without checking it again.
        ASSERT_NE(_shell, nullptr);
        _shell->SetPauseHandler([this](bool paused) { _pauses.push_back(paused); });
        _shell->SetQuitHandler([this] { ++_quits; });
    }

    std::unique_ptr<Shell> _shell;
    std::vector<bool> _pauses;
    int _quits = 0;
};

TEST_F(ShellLife, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)); // already paused
    EXPECT_TRUE(_shell->IsPaused());
    EXPECT_TRUE(_shell->IsMinimised());
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // already running
    EXPECT_FALSE(_shell->IsPaused());
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Five events give three calls: losing focus pauses, restoring resumes and the last minimise
    // pauses again. The two in between ask for the state the shell is already in and add nothing.
    EXPECT_EQ(_pauses, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(_quits, 0);
}

TEST_F(ShellLife, ClosingAsksOnceToQuitAndStopsThePump) {
    EXPECT_TRUE(_shell->PumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 only if the event was queued. With 0, for a filtered event, the next
    // pump would have no quit to find.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(_shell->PumpEvents());
    // A second request to close, by another event and past the queue, must not call the quit
    // handler again.
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(_quits, 1);
    EXPECT_TRUE(_shell->QuitRequested());
}

TEST_F(ShellLife, LosingFocusMidDragLiftsThePointer) {
    CameraWorld scene;
    std::vector<Engine::PointerPhase> phases;
    scene.World.GetInput().SetPointerHandler([&](const Engine::PointerEvent& e) { phases.push_back(e.Phase); });
    _shell->Attach(scene.World);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    _shell->HandleEvent(press);
    // No button release is sent in this test, so the Up phase can only come from losing focus.
    // Without it the world would go on believing that the pointer is held.
    _shell->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    scene.World.Step(1.0f / 60);
    EXPECT_EQ(phases, (std::vector<Engine::PointerPhase>{Engine::PointerPhase::Down, Engine::PointerPhase::Up}));
    EXPECT_FALSE(scene.World.GetInput().IsPointerDown());
}

TEST_F(ShellLife, TheWorldsScreenFollowsTheWindowAndPointersMapAtTheNewSize) {
    CameraWorld scene;
    _shell->Attach(scene.World);
    EXPECT_EQ(scene.World.ScreenSize(), (Vector2{540, 960}));

    SDL_SetWindowSize(_shell->GetWindow().Native(), 300, 500);
    // The window was resized behind the shell's back through SDL, and this pump has to carry the
    // new size over to the attached world.
    ASSERT_TRUE(_shell->PumpEvents());
    EXPECT_EQ(_shell->GetWindow().Size(), (Vector2{300, 500}));
    EXPECT_EQ(scene.World.ScreenSize(), _shell->GetWindow().OutputSize());

    std::vector<Engine::PointerEvent> events;
    scene.World.GetInput().SetPointerHandler([&](const Engine::PointerEvent& e) { events.push_back(e); });
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 75;
    press.button.y = 100;
    _shell->HandleEvent(press);
    scene.World.Step(1.0f / 60);
    ASSERT_EQ(events.size(), 1u);
    // SDL gives window units from the top, the world wants output pixels from the bottom. So x is
    // only scaled, while y is scaled and then flipped: at a scale of 1 the press at (75, 100) in a
    // 300 x 500 window arrives at (75, 400).
    const Vector2 scale = _shell->GetWindow().PixelScale();
    EXPECT_FLOAT_EQ(events[0].Position.x, 75 * scale.x);
    EXPECT_FLOAT_EQ(events[0].Position.y, scene.World.ScreenSize().y - 100 * scale.y);

    // The drawing is the new size too: the world fills it.
    const PixelImage image = DrawAndRead(*_shell);
    EXPECT_EQ(image.Width, static_cast<int>(scene.World.ScreenSize().x));
    EXPECT_TRUE(Near(image.At(image.Width - 1, image.Height - 1), scene.Camera->BackgroundColor(), 1));
}

TEST_F(ShellLife, AFixedScreenKeepsItsSizeWithBarsAround) {
    // A tall screen in a square window is limited by the height: 1920 units fit in 400 pixels, so
    // the width is 400 * 1080 / 1920 = 225. That leaves 87.5 pixels of bar on each side, which is
    // why x = 5 is black and x = 200 shows the world.
    auto shell = MakeShell(400, 400, Vector2{1080, 1920});
    ASSERT_NE(shell, nullptr);
    CameraWorld scene;
    shell->Attach(scene.World);
    EXPECT_EQ(scene.World.ScreenSize(), (Vector2{1080, 1920}));
    const PixelImage image = DrawAndRead(*shell);
    EXPECT_TRUE(Same(image.At(5, 200), SDL_Color{0, 0, 0, 255}));              // a bar
    EXPECT_TRUE(Near(image.At(200, 200), scene.Camera->BackgroundColor(), 1)); // the screen
    EXPECT_NEAR(shell->Mapping().ViewportSize().x, 400 * 1080.0f / 1920.0f, 1e-3f);
}

TEST_F(ShellLife, AttachingTheSameWorldAgainKeepsItsSound) {
    ShellOptions options;
    options.Window.Renderer = RendererKind::Software;
    options.Haptics = false;
    auto shell = Shell::Create(options);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->Audio(), nullptr);
    ASSERT_TRUE(shell->Audio()->IsOpen());
    CameraWorld scene;
    shell->Attach(scene.World);
    Engine::AudioSystem& audio = scene.World.GetSystem<Engine::AudioSystem>();
    ASSERT_EQ(audio.Output(), &shell->Audio()->Mixer());
    // Pausing comes before Play so that the voice counts below do not depend on how quickly a
    // device gets through the clip, 48000 samples at a rate of 48000.
    shell->Audio()->SetPaused(true);
    auto& source = scene.World.CreateGameObject("Speaker").AddComponent<Engine::AudioSource>();
    source.SetClip(std::make_shared<const Engine::AudioClip>("hum", 48000, std::vector<float>(48000, 0.1f)));
    source.Play();
    ASSERT_EQ(shell->Audio()->Mixer().ActiveVoiceCount(), 1u);
    // Detaching clears the system's output, as the end of this test shows, so attaching the world
    // that is already there must not go through a detach or the playing voice could be lost.
    shell->Attach(scene.World);
    EXPECT_EQ(audio.Output(), &shell->Audio()->Mixer());
    EXPECT_EQ(shell->Audio()->Mixer().ActiveVoiceCount(), 1u);
    shell->Detach();
    EXPECT_EQ(audio.Output(), nullptr);
}

TEST_F(ShellLife, AWorldThatGoesFirstIsLetGo) {
    {
        CameraWorld scene;
        _shell->Attach(scene.World);
        EXPECT_EQ(_shell->AttachedWorld(), &scene.World);
    }
    // Nobody called Detach, so the shell has to notice the end of the world by itself. A pointer
    // left over here would send the Draw and the pump below into a destroyed object.
    EXPECT_EQ(_shell->AttachedWorld(), nullptr);
    _shell->Draw(); // draws black, reaches into nothing
    EXPECT_TRUE(_shell->PumpEvents());
}

TEST_F(ShellLife, AScreenshotIsAPngOfTheDrawing) {
    Engine::World world;
    Engine::GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& square = world.CreateGameObject("Square", &canvas.GetTransform());
    auto& rect = square.AddComponent<Engine::UI::RectTransform>();
    // Anchor and pivot both sit at (0, 1), the top-left corner with y up. At 540 x 960 the square
    // then covers pixels 0 to 99 each way, so (10, 10) is inside and (150, 10) is past it.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({200, 200}); // 100 x 100 pixels at the top-left corner
    square.AddComponent<Engine::UI::Image>().SetColor(Engine::Color::FromHex(0xff8000));
    _shell->Attach(world);
    _shell->UpdateMapping();
    _shell->Draw();

    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("glimmet-shot-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(_shell->SaveScreenshot(path));
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the PNG holds, which the offsets in
    // at() depend on. The buffer is the caller's to free with stbi_image_free.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * width + x) * 4; };
    EXPECT_EQ(at(10, 10)[0], 0xff);
    EXPECT_EQ(at(10, 10)[1], 0x80);
    EXPECT_EQ(at(10, 10)[2], 0x00);
    EXPECT_EQ(at(150, 10)[0], 0x10); // the background past the square (no camera: a near-black)
    stbi_image_free(pixels);
    std::filesystem::remove(path);

    Engine::CapturingLogSink log;
    EXPECT_FALSE(_shell->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent-folder/shot.png"));
}

TEST_F(ShellLife, RunFrameStepsDrawsAndStopsOnQuit) {
    CameraWorld scene;
    _shell->Attach(scene.World);
    std::vector<float> steps;
    const auto step = [&](float seconds) {
        steps.push_back(seconds);
        scene.World.Step(seconds);
    };
    EXPECT_TRUE(_shell->RunFrame(step));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit is found before the step function is called, so this frame adds no second entry to
    // steps and the world's frame count stays at 1.
    EXPECT_FALSE(_shell->RunFrame(step));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], 1.0f / 60);
    EXPECT_EQ(scene.World.GetTime().FrameCount(), 1);
}

TEST_F(ShellLife, FrameTimesAreRealAndCapped) {
    // The first call has no earlier frame to measure from and gives a fixed 1/60. Later calls give
    // measured time, which may be almost nothing here, so only its limits are checked.
    EXPECT_FLOAT_EQ(_shell->NextFrameSeconds(), 1.0f / 60);
    const float next = _shell->NextFrameSeconds();
    EXPECT_GE(next, 0.0f);
    EXPECT_LE(next, Shell::MAX_FRAME_SECONDS);
}

TEST(ShellHaptics, TheShellInstallsControllerRumbleAndTakesItBack) {
    ShellOptions options;
    options.Window.Renderer = RendererKind::Software;
    options.Audio = false;
    {
        auto shell = Shell::Create(options);
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(shell->Haptics(), nullptr);
        EXPECT_EQ(&Engine::Haptics::Current(), shell->Haptics());
        Engine::Haptics::Current().HeavyImpact(); // no controller: nothing happens
    }
    // With the shell gone, Current() must lead to a NullHaptics and not to the object the shell
    // took with it.
    EXPECT_NE(dynamic_cast<Engine::NullHaptics*>(&Engine::Haptics::Current()), nullptr);
}

} // namespace

} // namespace Frontend::Testing
