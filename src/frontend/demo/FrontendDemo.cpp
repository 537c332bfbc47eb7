// glimmet-frontend-demo: the desktop front end on a real level, the gameplay put together as the gameplay tests put
// it together. Click "BUY" for miners, drag one onto the lane's slot, drag equal ones together to merge them.
//
//   glimmet-frontend-demo [--level N] [--frames N] [--screenshot PATH] [front end options: --software, --fullscreen,
//                         --size WxH, --screen WxH, --font PATH, --mute]
//
// With --frames the demo plays N frames of 1/60 s each, as fast as it can, then stops (and saves the screenshot of
// the last frame when asked): a display-less run with SDL_VIDEODRIVER=offscreen shows what the window would.

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/Shell.h"
#include "frontend/ShellArguments.h"
#include "integration/GameplayFixture.h"

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr int START_COINS = 150;

struct DemoOptions {
    Frontend::ShellOptions Shell;
    int Level = 1;
    std::optional<int> Frames;
    std::string ScreenshotPath;
};

bool ReadInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<DemoOptions> ReadArguments(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        switch (Frontend::ReadShellArgument(argc, argv, i, options.Shell, error)) {
        case Frontend::ArgumentResult::Taken:
            continue;
        case Frontend::ArgumentResult::Bad:
            std::fprintf(stderr, "glimmet-frontend-demo: %s\n", error.c_str());
            return std::nullopt;
        case Frontend::ArgumentResult::NotMine:
            break;
        }
        const std::string_view arg = argv[i];
        int number = 0;
        if ((arg == "--level" || arg == "--frames") && i + 1 < argc && ReadInt(argv[i + 1], number) && number >= 1) {
            ++i;
            if (arg == "--level") {
                options.Level = number;
            } else {
                options.Frames = number;
            }
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.ScreenshotPath = argv[++i];
        } else {
            std::fprintf(stderr, "glimmet-frontend-demo: unknown or incomplete argument '%s'\n", argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

Engine::GameObject& UiChild(Engine::GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 position, Vector2 size) {
    Engine::GameObject& object = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<Engine::UI::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

Engine::UI::Text& AddText(Engine::GameObject& object, std::string text, float size, Engine::UI::TextAlignment align) {
    auto& label = object.AddComponent<Engine::UI::Text>(std::move(text));
    label.SetFontSize(size);
    label.SetAlignment(align);
    return label;
}

// A small stand-in for the game's panel: the coin balance and a buy button with its price.
struct DemoHud {
    Engine::UI::Text* Coins = nullptr;
    Engine::UI::Text* Price = nullptr;

    explicit DemoHud(Game::Integration::GameplayFixture& game) {
        Engine::World& world = game.World();
        Engine::GameObject& root = world.CreateGameObject("DemoHud", nullptr, false);
        root.AddComponent<Engine::UI::RectTransform>();
        root.AddComponent<Engine::UI::Canvas>().SetSortOrder(10);

        Engine::GameObject& bar = UiChild(root, "TopBar", {0, 1}, {1, 1}, {0, -70}, {-40, 110});
        bar.AddComponent<Engine::UI::Image>("panel").SetColor(Color::FromHex(0x141821, 0.8f));
        UiChild(bar, "CoinIcon", {1, 0.5f}, {1, 0.5f}, {-330, 0}, {70, 70}).AddComponent<Engine::UI::Image>("coin");
        Coins = &AddText(UiChild(bar, "Coins", {1, 0}, {1, 1}, {-150, 0}, {260, 0}), "0", 56,
                         Engine::UI::TextAlignment::Right);

        Engine::GameObject& buy = UiChild(root, "Buy", {0.5f, 0}, {0.5f, 0}, {0, 170}, {420, 150});
        auto& image = buy.AddComponent<Engine::UI::Image>("button");
        image.SetColor(Color::FromHex(0x3fb35a));
        auto& button = buy.AddComponent<Engine::UI::Button>();
        button.OnClick().AddListener([&game] { game.Buy(); });
        AddText(UiChild(buy, "Label", {0, 0.45f}, {1, 1}, {0, 0}, {0, 0}), "BUY", 60,
                Engine::UI::TextAlignment::Center);
        Price = &AddText(UiChild(buy, "Price", {0, 0}, {1, 0.5f}, {0, 6}, {0, 0}), "", 40,
                         Engine::UI::TextAlignment::Center);
        root.SetActive(true);
    }

    void Refresh(Game::Integration::GameplayFixture& game) {
        Coins->SetText(std::to_string(game.Coin()));
        const int64_t price = game.SpawnerPrice();
        Price->SetText(price == 0 ? "FREE" : std::to_string(price) + " <sprite=1>");
    }
};

// A start that shows play at once: some coin, four miners bought, two of them merged and the result on the lane's
// slot.
void Prepare(Game::Integration::GameplayFixture& game) {
    game.PlayerData().SetCoin(START_COINS);
    Game::Entities::MinerCharacter* bought[4] = {game.Buy(), game.Buy(), game.Buy(), game.Buy()};
    if (!bought[0] || !bought[1] || game.LaneList().empty()) {
        return;
    }
    const Engine::Vector3 merged = bought[1]->GetTransform().Position();
    game.Drag(bought[0]->GetTransform().Position(), merged);
    game.Drag(merged, Game::Integration::GameplayFixture::SlotPosition(game.LaneSlot(0)));
}

} // namespace

int main(int argc, char** argv) {
    std::optional<DemoOptions> options = ReadArguments(argc, argv);
    if (!options) {
        return 2;
    }
    std::unique_ptr<Frontend::Shell> shell = Frontend::Shell::Create(options->Shell);
    if (!shell) {
        std::fprintf(stderr, "glimmet-frontend-demo: no window could open (see above)\n");
        return 1;
    }
    Game::Integration::GameplayFixture game;
    shell->Attach(game.World());
    shell->UpdateMapping();
    try {
        game.LoadLevel(options->Level);
    } catch (const std::exception& error) {
        Engine::Log::Error(error.what());
        return 1;
    }
    DemoHud hud(game);
    Prepare(game);

    int frame = 0;
    while (shell->PumpEvents()) {
        const float seconds = options->Frames ? Game::Integration::GameplayFixture::FRAME : shell->NextFrameSeconds();
        game.World().Step(seconds);
        hud.Refresh(game);
        shell->Draw();
        ++frame;
        if (!options->Frames) {
            shell->Present();
        } else if (frame >= *options->Frames) {
            break;
        }
    }
    int status = 0;
    if (!options->ScreenshotPath.empty() && !shell->SaveScreenshot(options->ScreenshotPath)) {
        status = 1;
    }
    shell->Detach();
    return status;
}
