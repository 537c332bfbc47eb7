/*
 * Writes a snapshot of the running game as JSON, in a single pass over one writer. The scene comes
 * from the session, the player's values and the spawner's price from the dependency container.
 * Positions take two steps: a helper turns a slot or button into an engine screen point, or none,
 * and WritePoint turns that into a window point, or null. Without a game scene the object ends
 * after its first two fields.
 */
#include "frontend/app/PageState.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "frontend/ScreenMapping.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/upgrades/CharacterPurchase.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "tools/sim/DumpFields.h"
#include "tools/sim/SimGame.h"

namespace Frontend {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed because a string_view need not end in a zero. Object keys made from ids are
// written through here too.
void WriteString(Writer& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// The window point (CSS pixel) of an engine screen point.
void WritePoint(Writer& writer, const ScreenMapping& mapping, std::optional<Engine::Vector2> screen) {
    // Written as !(x > 0), the test also catches NaN, and it keeps the divisions below from
    // dividing by zero. Null is still written, so the key before it has its value.
    if (!screen || !mapping.IsOnScreen(*screen) || !(mapping.Output.x > 0) || !(mapping.Output.y > 0)) {
        writer.Null();
        return;
    }
    const Engine::Vector2 output = mapping.ScreenToOutput(*screen);
    writer.StartObject();
    writer.Key("x");
    // Output pixels are scaled to window points: with an output 1080 wide in a window 540 wide, x
    // = 300 becomes 150.
    writer.Double(static_cast<double>(output.x * mapping.Window.x / mapping.Output.x));
    writer.Key("y");
    writer.Double(static_cast<double>(output.y * mapping.Window.y / mapping.Output.y));
    writer.EndObject();
}

// The result is none without a main camera, or when the point's depth is not above 0, that is, not
// in front of the camera.
std::optional<Engine::Vector2> WorldOnScreen(Engine::World& world, Engine::Vector3 at) {
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!camera) {
        return std::nullopt;
    }
    const Engine::Vector3 point = camera->WorldToScreenPoint(at);
    if (!(point.z > 0)) {
        return std::nullopt;
    }
    return Engine::Vector2{point.x, point.y};
}

// None when no object has the name, when it or a parent is inactive, or when it has no
// RectTransform. ScreenRect is already in screen points, so no camera is needed.
std::optional<Engine::Vector2> ButtonCentre(Engine::World& world, std::string_view name) {
    const Engine::GameObject* object = world.ActiveScene().Find(name);
    if (!object || !object->ActiveInHierarchy()) {
        return std::nullopt;
    }
    if (const auto* rect = object->GetComponent<Engine::UI::RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    return std::nullopt;
}

} // namespace

std::string PageStateJson(Game::App::GameSession& session, const ScreenMapping& mapping, bool paused) {
    namespace Interfaces = Game::Scripts::Core::Interfaces;
    auto& container = DependencyInjection::DependencyContainer::Instance();
    const Game::App::GameSceneObjects* scene = session.IsRunning() ? session.GameScene() : nullptr;
    // Asked only once the game scene is up: before it these are not registered, and asking logs an error.
    const bool sceneUp = scene && scene->levelController;
    Interfaces::IPlayerData* player = sceneUp ? container.Resolve<Interfaces::IPlayerData>() : nullptr;
    Game::Controllers::CharacterPurchase* purchase =
        sceneUp ? container.Resolve<Game::Controllers::CharacterPurchase>() : nullptr;

    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("running");
    // The code after the early return uses all three without checking again, so one missing
    // service is reported as not running.
    const bool running = sceneUp && player && purchase;
    writer.Bool(running);
    writer.Key("paused");
    writer.Bool(paused);
    if (!running) {
        writer.EndObject();
        return buffer.GetString();
    }
    Game::Controllers::LevelController& level = *scene->levelController;
    Engine::World& world = session.World();
    writer.Key("level");
    writer.Int(player->Level());
    writer.Key("levelId");
    if (const LevelSystem::LevelData* data = level.CurrentLevelData()) {
        WriteString(writer, data->id);
    } else {
        writer.Null();
    }
    writer.Key("coin");
    // Sent as decimal text, since a script's number is exact only up to 2^53 (9007199254740992)
    // and a balance may be longer.
    WriteString(writer, player->Coin().get_str());
    writer.Key("diamond");
    WriteString(writer, player->Diamond().get_str());
    writer.Key("spawnerCount");
    writer.Int(player->SpawnerCount());
    writer.Key("spawnerPrice");
    writer.Int64(purchase->Price());
    writer.Key("tutorialStep");
    writer.Int(player->TutorialStep());
    writer.Key("timeScale");
    writer.Double(static_cast<double>(world.GetTime().TimeScale()));

    writer.Key("grid");
    // Writes the value that belongs to the "grid" key, through the simulator's own dump code, so
    // the two outputs agree.
    Game::Sim::WriteGridSlots(writer, level);

    writer.Key("upgrades");
    writer.StartObject();
    // Each id takes the place of a key and the level is its value, as in {"id":3}.
    for (const auto& [id, state] : player->UpgradeStateContainer().UpgradeStateDictionary) {
        WriteString(writer, id);
        writer.Int(state.level);
    }
    writer.EndObject();

    writer.Key("points");
    writer.StartObject();
    writer.Key("spawner");
    WritePoint(writer, mapping, ButtonCentre(world, Game::Sim::SimGame::SPAWNER_BUTTON));
    writer.Key("slots");
    writer.StartObject();
    // Each slot gets an entry whatever stands on it; one that cannot be seen has null.
    for (Game::Entities::IGridSlot* slot : level.GridSlots()) {
        WriteString(writer, slot->SlotId());
        WritePoint(writer, mapping, WorldOnScreen(world, slot->Transform().Position()));
    }
    writer.EndObject();
    writer.Key("picks");
    writer.StartObject();
    for (Game::Entities::IGridSlot* slot : level.GridSlots()) {
        WriteString(writer, slot->SlotId());
        // The offset is added in world space, before the projection, so it follows the camera's
        // view as the character does.
        WritePoint(writer, mapping,
                   WorldOnScreen(world, slot->Transform().Position() + Game::Entities::CharacterPrefabs::PICK_CENTER));
    }
    writer.EndObject();
    writer.EndObject();

    writer.EndObject();
    // The text is copied into the returned string before buffer, which owns it, is destroyed.
    return buffer.GetString();
}

} // namespace Frontend
