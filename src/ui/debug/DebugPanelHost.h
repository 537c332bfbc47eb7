#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/debug/DebugOption.h"
#include "ui/debug/DebugOptions.h"
#include "ui/game/IDebugPanelHost.h"

namespace Engine {
class GameObject;
namespace UI {
class Text;
} // namespace UI
} // namespace Engine

namespace Game::UI::Debug {

// The game's own debug panel: an overlay on the UI canvas that lists the options by category, one page per category
// with a tab for each. Numbers are stepped with - and +, true-or-false values flip with a press, texts are shown (a
// script or a test sets them), actions are buttons with a line of note beside them. The panel stays hidden, and so
// does the small button that opens it, until the debug activation button enables the trigger; the panel has a close
// button of its own.
//
// It holds the debug options (DebugOptions), and ties them to the game's services the first time it is opened or
// an option is used through it, once the game scene has registered them. Other parts add options of their own (a
// container, or one option) at any time; the pages are laid out again at the next opening.
//
// Scene objects, all uniquely named so the headless runner can tap them: "DebugPanelTrigger", "DebugPanel",
// "DebugPanelClose", "DebugTab_<category>", "DebugPage_<category>", and per option "DebugOption_<name>" with
// "DebugMinus_<name>" / "DebugValue_<name>" / "DebugPlus_<name>" (numbers), "DebugToggle_<name>" (true or false),
// "DebugValue_<name>" (texts and values that can only be read), "DebugRun_<name>" and "DebugNote_<name>" (actions).
class DebugPanelHost final : public Engine::Component, public Game::UI::IDebugPanelHost {
public:
    // The parts BuildDebugPanel makes; they belong to the scene.
    struct Parts {
        Engine::GameObject* trigger = nullptr; // hidden until EnableTrigger
        Engine::GameObject* panel = nullptr;   // hidden until Open
        Engine::GameObject* close = nullptr;   // a button on the panel
        Engine::GameObject* tabs = nullptr;    // the row of page tabs
        Engine::GameObject* pages = nullptr;   // where the pages go
    };

    DebugPanelHost();
    explicit DebugPanelHost(Parts parts);
    ~DebugPanelHost() override;

    DebugOptionList& Options() { return _options; }
    const DebugOptionList& Options() const { return _options; }
    DebugOptions& GameOptions() { return *_debugOptions; }
    const std::vector<std::string>& PageNames() const { return _pageNames; } // as last laid out

    void AddOptionContainer(IDebugOptionContainer& container) { _options.AddContainer(container); }
    void AddOption(DebugOption option) { _options.Add(std::move(option)); }

    // Shows the button that opens the panel.
    void EnableTrigger() override;
    bool IsTriggerEnabled() const;

    void Open();
    void Close();
    bool IsOpen() const;
    // Shows the page of a category (the first one when the name is none of them).
    void ShowPage(std::string_view category);
    // The category whose page shows; empty before the first opening.
    const std::string& ShownPage() const { return _shownPage; }
    // A scene object made to stand on a category's page below its options (a widget to watch). It is moved under
    // the page when the pages are laid out.
    void AttachToPage(std::string category, Engine::GameObject& content);

    // What the panel's buttons do, for a script or a test: the same limits, messages in error when refused.
    bool SetValue(std::string_view name, const DebugValue& value, std::string& error);
    bool Run(std::string_view name, std::string& error);
    bool Step(std::string_view name, int steps, std::string& error);
    bool Toggle(std::string_view name, std::string& error);

    // Ties the debug options to the game's services when they are all registered; a later call does nothing.
    void EnsureInitialized();

protected:
    void Awake() override;      // the trigger opens the panel, the close button closes it
    void LateUpdate() override; // the values shown follow the options while the panel is open

private:
    struct Row {
        std::string Name;
        Engine::Handle<Engine::UI::Text> Value;
    };
    struct Attachment {
        std::string Category;
        Engine::Handle<Engine::GameObject> Content;
    };

    void LayOutPages();
    Engine::GameObject& BuildPage(const std::string& category, const std::vector<const DebugOption*>& options);
    void BuildRow(Engine::GameObject& page, const DebugOption& option, float top);
    void RefreshValues();
    void Report(bool done, const std::string& error);

    DebugOptionList _options;
    std::unique_ptr<DebugOptions> _debugOptions;
    Engine::Handle<Engine::GameObject> _trigger;
    Engine::Handle<Engine::GameObject> _panel;
    Engine::Handle<Engine::GameObject> _tabs;
    Engine::Handle<Engine::GameObject> _pages;
    Engine::Handle<Engine::GameObject> _close;
    std::vector<Engine::ListenerId> _listeners;                  // on the trigger's and the close button's clicks
    std::vector<Engine::Handle<Engine::GameObject>> _builtPages; // and their tabs, in _builtTabs
    std::vector<Engine::Handle<Engine::GameObject>> _builtTabs;
    std::vector<std::string> _pageNames;
    std::vector<Row> _rows;
    std::vector<Attachment> _attachments;
    uint64_t _laidOutVersion = 0; // the list's version the pages were laid out for; 0: never
    std::string _shownPage;
};

} // namespace Game::UI::Debug
