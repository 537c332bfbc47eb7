#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/di/IHasAutoInjector.h"
#include "core/di/IInjectable.h"
#include "core/events/Events.h"
#include "data/records/UpgradeState.h"
#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Game::Controllers {
class IGrid;
class UpgradeController;
} // namespace Game::Controllers
namespace Game::Models {
class UpgradeDataContainer;
struct UpgradeData;
} // namespace Game::Models
namespace Engine::UI {
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace Game::UI {

// A button of the upgrade panel: buys the next level of one upgrade with gems (UpgradeController::Upgrade). It shows
// the price of the next level with the gem picture ("<sprite=0>"), or "MAX" once the upgrade is at its top level,
// and, except for the spawner's entry "0", the level as a fill and a percentage (level 1 "%0", each level 20 more).
// It is clickable while the upgrade is affordable and not at its top level.
//
// Its fields are filled by an AutoInjector on its object (Construct mode). It listens to the balances and the bus
// from its start until it is destroyed, and to its button's clicks while enabled.
class UpgradeButton : public Engine::Component,
                      public DependencyInjection::IInjectable,
                      public DependencyInjection::IHasAutoInjector {
public:
    static constexpr std::string_view PRICE_SPRITE = "<sprite=0>";
    static constexpr std::string_view MAX_TEXT = "MAX";
    static constexpr std::string_view LEVEL_FORMAT = "%{0}";
    static constexpr std::string_view SPAWNER_UPGRADE_ID = "0"; // shows no level fill
    static constexpr float FILL_PER_LEVEL = 0.2f;
    static constexpr float CHECK_UI_DELAY = 0.1f; // seconds of real time

    // The scene wiring, set by the builder.
    struct Parts {
        Engine::UI::Button* button = nullptr;
        Engine::UI::Text* upgradeCostText = nullptr;
        Engine::UI::Image* levelFillImage = nullptr; // none for the spawner
        Engine::UI::Text* valueText = nullptr;       // none for the spawner
    };

    explicit UpgradeButton(std::string id) : _id(std::move(id)) {}
    void SetParts(const Parts& parts);

    const std::string& GetId() const { return _id; }
    bool CheckUpgrade() const; // UpgradeController::IsAffordable(id)
    // Refreshes 0.1 s (real time) later with the state read now; the game panel asks when the upgrade panel opens.
    void CheckUI();

    void DeclareInjections(DependencyInjection::InjectionList& list) override;
    void OnFieldValuesInjected() override {}

    Engine::UI::Button* GetButton() const { return _button.Get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnCoinChanged();
    virtual void OnDiamondChanged();
    virtual void OnUpgradeHappened(const EventSystem::Events::OnUpgraded& obj);
    virtual void UpdateUi(const Models::UpgradeState& upgradeState);
    virtual void OnButtonClicked();

    void SetClickable(bool clickable);
    std::optional<Models::UpgradeState> CurrentState() const;
    void LookUpUpgradeData();
    // Shows the current state, or makes the button unclickable when the upgrade has no state.
    void Refresh();

    const std::string _id;
    Engine::Handle<Engine::UI::Text> _upgradeCostText;
    EventSystem::EventBus* _eventBus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Controllers::UpgradeController* _upgradeController = nullptr;
    Models::UpgradeDataContainer* _upgradeDataContainer = nullptr;
    Controllers::IGrid* _grid = nullptr;
    const Models::UpgradeData* _upgradeData = nullptr; // the table entry of _id; valid while the table lives

private:
    // Non-virtual entry points for the subscriptions, which are named by (object, member).
    void HandleCoinChanged() { OnCoinChanged(); }
    void HandleDiamondChanged() { OnDiamondChanged(); }
    void HandleUpgraded(const EventSystem::Events::OnUpgraded& e) { OnUpgradeHappened(e); }
    void HandleLevelLoaded(const EventSystem::Events::OnLevelLoaded& e);

    Engine::Handle<Engine::UI::Button> _button;
    Engine::Handle<Engine::UI::Image> levelFillImage;
    Engine::Handle<Engine::UI::Text> valueText;
    Engine::ListenerId _clickListener = 0;
    Engine::Sequence _checkUiCall;
    bool _subscribed = false; // the start's subscriptions are in place
};

} // namespace Game::UI
