#pragma once

#include <string>
#include <vector>

#include "core/events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Game::Controllers {
class IGrid;
class ILaneController;
} // namespace Game::Controllers
namespace Engine {
class Transform;
}

namespace Game::UI {

class SpawnerButton;
class UpgradeButton;

// The first-time tutorial: eight steps (0 to 7) stored as TutorialStep, each showing a hint through the overlay's
// events and waiting for the player to do what it shows. Buying a character (0), sending it down a lane (1), buying
// another once 18 coins are there (2), merging the two while the lanes wait (3), sliding the view from level 2 on
// (4), opening the upgrade panel once a gem is there (5), buying the income upgrade (6) and closing the panel (7).
// Steps 0, 2, 5 and 6 freeze game time until the player acts; the delays between steps run in real time.
//
// Every change of TutorialStep and every level start (but that of level 4) shows the stored step again, so a game
// closed in the middle resumes the step it was at. A hint that points at a control that is missing, or not on the
// screen, freezes nothing: the game never waits frozen for a tap that cannot happen. Subscriptions are kept once
// each, so showing a step again never makes one action count twice.
class TutorialController final : public Engine::Component {
public:
    static constexpr int LAST_STEP = 7;
    static constexpr int SKIPPED_LEVEL = 4;
    static constexpr int SPAWN_COIN_THRESHOLD = 18;
    static constexpr float POINT_DURATION = 9999999;
    static constexpr float SLIDE_DURATION = 5;
    static constexpr float GESTURE_TRANSITION = 1;
    static constexpr const char* TAUGHT_UPGRADE_ID = "3";

    static constexpr const char* SPAWN_TEXT = "Spawn Glimmet Miners";
    static constexpr const char* PLACE_TEXT = "Place the Glimmet Miner";
    static constexpr const char* MERGE_TEXT = "Merge the Glimmet Miners";
    static constexpr const char* SLIDE_TEXT = "Slide the screen";
    static constexpr const char* OPEN_UPGRADES_TEXT = "Open Upgrade Panel";
    static constexpr const char* UPGRADE_TEXT = "Upgrade the Glimmet Miners";
    static constexpr const char* CLOSE_UPGRADES_TEXT = "Close Upgrade Panel";

    // The controls the steps point at, set by the builder; the buttons named "UpgradeButton" and "BackButton" are
    // looked up in the scene when their step starts.
    struct Parts {
        SpawnerButton* spawnerButton = nullptr;
        std::vector<UpgradeButton*> upgradeButtons;
    };
    void SetParts(const Parts& parts);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum Watch : unsigned {
        ADD_BUTTON = 1u << 0,
        CHARACTER_SPAWN = 1u << 1,
        LEVEL_UP = 1u << 2,
        SLIDE = 1u << 3,
        PANEL_SHOWN = 1u << 4,
        UPGRADED = 1u << 5,
        PANEL_HIDDEN = 1u << 6,
        COIN = 1u << 7,
        DIAMOND = 1u << 8,
        LEVEL = 1u << 9,
    };

    void ResolveServices();
    int Step() const;
    void Evaluate();
    void Watch(unsigned what, bool on);
    bool Watches(unsigned what) const { return (_watching & what) != 0; }

    void ShowSpawnerHint();
    void ShowPlaceHint();
    void ShowMergeHint();
    void ShowSlideHint();
    void ShowUpgradePanelHint();
    void ShowUpgradeHint();
    void ShowBackHint();
    // Points at a control; returns false (showing nothing) when the control is missing or hidden.
    bool PointAt(Engine::Transform* control, const char* text);
    void ShowGesture(Engine::Vector2 from, Engine::Vector2 to, const char* text, float duration,
                     EventSystem::Events::Callback completed, float transition = GESTURE_TRANSITION);
    void CloseHand();
    void Freeze(bool frozen);
    // Moves from step to step + 1 after seconds of real time, if the step is still that one then.
    void AdvanceAfter(int step, float seconds);
    void AfterRealtime(float seconds, void (*run)(TutorialController&));
    void PauseLanes(bool paused);
    Engine::Transform* FindNamed(const char* name) const;

    void OnTutorialStepChanged();
    void OnLevelStarted(const EventSystem::Events::OnLevelStarted& e);
    void OnAddButtonClicked();
    void OnCharacterSpawn();
    void OnCharacterLevelUp();
    void OnSlideCamera();
    void OnUpgradePanelShown();
    void OnUpgraded();
    void OnUpgradePanelHidden();
    void OnCoinChanged();
    void OnDiamondChanged();
    void OnLevelChanged();

    Engine::Handle<SpawnerButton> _spawnerButton;
    std::vector<Engine::Handle<UpgradeButton>> _upgradeButtons;
    EventSystem::EventBus* _eventBus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Controllers::ILaneController* _laneController = nullptr;
    Controllers::IGrid* _grid = nullptr;
    unsigned _watching = 0;
    bool _subscribed = false;
    bool _froze = false; // this controller set the time scale to 0
    int _delayCount = 0;
};

} // namespace Game::UI
