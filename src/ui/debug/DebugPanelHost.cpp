/*
 * Builds the debug panel's pages from the option list and keeps the values on them current.
 * Opening ties the options to the game's services, lays the pages out again if the list has
 * changed, shows the panel and then a page. A press on a row's button reaches the host through its
 * handle, calls Step, Toggle or Run with the option's name and hands the outcome to Report. Page
 * names, built pages and built tabs share one index, which LayOutPages sets up and ShowPage relies
 * on.
 */
#include "ui/debug/DebugPanelHost.h"

#include <algorithm>
#include <utility>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/remote/IRemoteData.h"
#include "ui/debug/DebugUiElements.h"

namespace Game::UI::Debug {

namespace {

using detail::Placement;
using detail::TopLeft;

// The distance from one row's top to the next. The row's own box is 12 lower, 92 units, which
// leaves the gap between rows.
constexpr float ROW_HEIGHT = 104;
constexpr float ROW_TOP = 24;
constexpr float NAME_WIDTH = 440;
// Controls start 10 units right of the name column. A number row then runs 450-550 for minus,
// 560-860 for the value and 870-970 for plus; a toggle spans the same 450-970.
constexpr float CONTROLS_X = 450;
constexpr float CONTROL_HEIGHT = 80;
constexpr float NAME_FONT = 34;
constexpr float VALUE_FONT = 40;
constexpr float NOTE_FONT = 30;
constexpr float TAB_FONT = 34;

// Stretches across the page's width and hangs from its top edge; -60 leaves 30 units free on each
// side. With top = 24 the row covers 24 to 116 below the edge, and the next one starts at 128.
constexpr Placement RowAt(float top) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-60, ROW_HEIGHT - 12}};
}

// A scene object that is on its way out: hidden at once and renamed, so nothing finds it by name before the end of
// the frame removes it.
void Retire(Engine::GameObject& object) {
    object.SetActive(false);
    object.SetName("");
    object.GetWorld().Destroy(object);
}

// The listener holds the host by its checked handle: a click after the host is gone does nothing.
template <typename Call>
void OnClick(Engine::UI::Button& button, Engine::Handle<DebugPanelHost> host, Call call) {
    // The listener outlives this call, so it takes copies of the handle and of call.
    button.OnClick().AddListener([host, call] {
        if (DebugPanelHost* alive = host.Get()) {
            call(*alive);
        }
    });
}

} // namespace

// Leaves the handles to the scene parts empty; the methods then find no trigger or panel, and
// IsOpen stays false.
DebugPanelHost::DebugPanelHost() : DebugPanelHost(Parts{}) {}

// _options is declared before _debugOptions, so the list exists when DebugOptions is built on it
// and is destroyed after it. Keep that order in the class.
DebugPanelHost::DebugPanelHost(Parts parts)
    : _debugOptions(std::make_unique<DebugOptions>(_options)), _trigger(parts.trigger), _panel(parts.panel),
      _tabs(parts.tabs), _pages(parts.pages), _close(parts.close) {
    _options.AddContainer(*_debugOptions);
}

DebugPanelHost::~DebugPanelHost() = default;

// Open and Close are tied to the buttons only here, so the parts must already have their Button
// components; a part without one gets no listener.
void DebugPanelHost::Awake() {
    Engine::Handle<DebugPanelHost> self(this);
    if (Engine::GameObject* trigger = _trigger.Get()) {
        if (auto* button = trigger->GetComponent<Engine::UI::Button>()) {
            OnClick(*button, self, [](DebugPanelHost& host) { host.Open(); });
        }
    }
    if (Engine::GameObject* close = _close.Get()) {
        if (auto* button = close->GetComponent<Engine::UI::Button>()) {
            OnClick(*button, self, [](DebugPanelHost& host) { host.Close(); });
        }
    }
}

void DebugPanelHost::EnableTrigger() {
    if (Engine::GameObject* trigger = _trigger.Get()) {
        trigger->SetActive(true);
    }
}

bool DebugPanelHost::IsTriggerEnabled() const {
    const Engine::GameObject* trigger = _trigger.Get();
    return trigger && trigger->ActiveSelf();
}

// The panel object's own active flag is the only record of being open, so there is no second state
// to keep in step.
bool DebugPanelHost::IsOpen() const {
    const Engine::GameObject* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

// Runs before each use of an option through the host. While a service is still unregistered it
// returns without a trace, and the next call tries again.
void DebugPanelHost::EnsureInitialized() {
    if (_debugOptions->IsInitialized()) {
        return;
    }
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    using Scripts::Core::Interfaces::IPlayerData;
    using Scripts::Core::Interfaces::IRemoteData;
    // All three are checked before the first Resolve, so the options are tied to the full set or
    // to nothing.
    if (!container.IsRegistered<IPlayerData>() || !container.IsRegistered<IRemoteData>() ||
        !container.IsRegistered<EventSystem::EventBus>()) {
        return;
    }
    _debugOptions->Initialize(*container.Resolve<IPlayerData>(), *container.Resolve<IRemoteData>(),
                              *container.Resolve<EventSystem::EventBus>());
}

// The order matters: pages must exist before one can be shown, and the panel must be active before
// ShowPage, because RefreshValues returns at once while it is closed.
void DebugPanelHost::Open() {
    EnsureInitialized();
    LayOutPages();
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(true);
    }
    ShowPage(_shownPage); // shows the current values
}

// Only hides the panel. The pages and _shownPage stay, so the next Open returns to the same page
// and rebuilds nothing unless the list or the attachments have changed.
void DebugPanelHost::Close() {
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

// Category may be a view of _shownPage itself, as it is when Open calls. The search is therefore
// finished before _shownPage is assigned, and category isn't read after that.
void DebugPanelHost::ShowPage(std::string_view category) {
    if (_pageNames.empty()) {
        return;
    }
    const auto found = std::find(_pageNames.begin(), _pageNames.end(), category);
    // An unknown name falls back to index 0. This also covers the first opening, when no page has
    // been chosen yet, and a page whose category has since gone.
    const size_t shown = found == _pageNames.end() ? 0 : static_cast<size_t>(found - _pageNames.begin());
    _shownPage = _pageNames[shown];
    for (size_t i = 0; i < _builtPages.size(); ++i) {
        if (Engine::GameObject* page = _builtPages[i].Get()) {
            page->SetActive(i == shown);
        }
        if (Engine::GameObject* tab = _builtTabs[i].Get()) {
            if (auto* image = tab->GetComponent<Engine::UI::Image>()) {
                image->SetColor(i == shown ? detail::TAB_SHOWN_COLOR : detail::TAB_COLOR);
            }
        }
    }
    RefreshValues();
}

// The entry stays in _attachments for good, since each new lay-out has to move the widget to a
// newly built page. Resetting the version forces that lay-out even when the option list is
// unchanged.
void DebugPanelHost::AttachToPage(std::string category, Engine::GameObject& content) {
    _attachments.push_back({std::move(category), &content});
    _laidOutVersion = 0; // placed at the next lay-out
}

// Rebuilds everything instead of patching single rows; Open is its only caller, so changes made
// while the panel is open wait for the next opening.
void DebugPanelHost::LayOutPages() {
    if (_laidOutVersion != 0 && _laidOutVersion == _options.Version()) {
        return;
    }
    Engine::GameObject* pages = _pages.Get();
    Engine::GameObject* tabs = _tabs.Get();
    // BuildPage uses _pages without a test of its own and depends on this one. The version isn't
    // recorded here, so a later opening tries again.
    if (!pages || !tabs) {
        return;
    }
    // Attached widgets leave the old pages before those go.
    for (const Attachment& attachment : _attachments) {
        if (Engine::GameObject* content = attachment.Content.Get()) {
            // A widget still under an old page would be destroyed along with it, so it waits
            // directly under the pages object.
            content->GetTransform().SetParent(&pages->GetTransform(), false);
        }
    }
    for (auto* built : {&_builtPages, &_builtTabs}) {
        for (const Engine::Handle<Engine::GameObject>& object : *built) {
            if (Engine::GameObject* alive = object.Get()) {
                Retire(*alive);
            }
        }
        built->clear();
    }
    _rows.clear();

    // Categories with options come first, then those known only from attachments, each once; a
    // widget can so have a page without any options.
    _pageNames = _options.Categories();
    for (const Attachment& attachment : _attachments) {
        if (std::find(_pageNames.begin(), _pageNames.end(), attachment.Category) == _pageNames.end()) {
            _pageNames.push_back(attachment.Category);
        }
    }
    Engine::World& world = GetWorld();
    // Each tab takes an equal share of the strip. With four pages the share is 0.25, so the second
    // tab is anchored from 0.25 to 0.5; the -8 in its size leaves 8 units between neighbours.
    const float tabWidth = _pageNames.empty() ? 0 : 1.0f / static_cast<float>(_pageNames.size());
    Engine::Handle<DebugPanelHost> self(this);
    for (size_t i = 0; i < _pageNames.size(); ++i) {
        const std::string& category = _pageNames[i];
        const Placement slot{{tabWidth * static_cast<float>(i), 0},
                             {tabWidth * static_cast<float>(i + 1), 1},
                             {0.5f, 0.5f},
                             {0, 0},
                             {-8, 0}};
        Engine::UI::Button& tab = detail::CreateButton(world, "DebugTab_" + category, &tabs->GetTransform(), slot,
                                                       category, TAB_FONT, detail::TAB_COLOR);
        OnClick(tab, self, [category](DebugPanelHost& host) { host.ShowPage(category); });
        // The tab and its page are added in the same pass, which keeps both vectors in the order
        // of _pageNames.
        _builtTabs.emplace_back(&tab.GetGameObject());

        Engine::GameObject& page = BuildPage(category, _options.InCategory(category));
        for (const Attachment& attachment : _attachments) {
            Engine::GameObject* content = attachment.Content.Get();
            if (content && attachment.Category == category) {
                content->GetTransform().SetParent(&page.GetTransform(), false);
            }
        }
        _builtPages.emplace_back(&page);
    }
    _laidOutVersion = _options.Version();
}

// Stacks the rows downwards in the order given: tops at 24, 128, 232 and so on. An empty list
// gives an empty page, ready for attached widgets.
Engine::GameObject& DebugPanelHost::BuildPage(const std::string& category,
                                              const std::vector<const DebugOption*>& options) {
    Engine::GameObject& page =
        detail::CreateElement(GetWorld(), "DebugPage_" + category, &_pages.Get()->GetTransform(), detail::FULL);
    float top = ROW_TOP;
    for (const DebugOption* option : options) {
        BuildRow(page, *option, top);
        top += ROW_HEIGHT;
    }
    return page; // inactive until shown
}

// Chooses the controls by kind: a run button for actions, minus and plus for writable numbers, a
// toggle for writable booleans, plain text for the rest. Value texts start empty and are filled by
// RefreshValues through _rows.
void DebugPanelHost::BuildRow(Engine::GameObject& page, const DebugOption& option, float top) {
    Engine::World& world = GetWorld();
    Engine::GameObject& row =
        detail::CreateElement(world, "DebugOption_" + option.Name, &page.GetTransform(), RowAt(top));
    Engine::Transform* parent = &row.GetTransform();
    Engine::Handle<DebugPanelHost> self(this);
    // Listeners keep a copy of the name, not the option, so each press looks the option up in the
    // list again.
    const std::string name = option.Name;
    const auto label = [&](const std::string& objectName, float x, float width, const std::string& text, float font,
                           Engine::Color color = Engine::Color::White()) -> Engine::UI::Text& {
        Engine::UI::Text& text_ =
            detail::CreateLabel(world, objectName, parent, TopLeft(x, 0, {width, ROW_HEIGHT - 12}), text, font, color);
        text_.SetAlignment(Engine::UI::TextAlignment::Left);
        return text_;
    };

    if (option.IsAction()) {
        // The warning colour hangs on this exact name; a renamed option would get the ordinary
        // action colour.
        const bool danger = option.Name == "ResetPrefs";
        Engine::UI::Button& run =
            detail::CreateButton(world, "DebugRun_" + name, parent, TopLeft(0, 6, {NAME_WIDTH, CONTROL_HEIGHT}), name,
                                 NAME_FONT, danger ? detail::DANGER_COLOR : detail::ACTION_COLOR);
        OnClick(run, self, [name](DebugPanelHost& host) {
            std::string error;
            host.Report(host.Run(name, error), error);
        });
        if (!option.Note.empty()) {
            label("DebugNote_" + name, CONTROLS_X, 560, option.Note, NOTE_FONT, detail::NOTE_COLOR);
        }
        row.SetActive(true);
        // An action has no value to show, so it adds nothing to _rows.
        return;
    }

    label("DebugName_" + name, 0, NAME_WIDTH, name, NAME_FONT);
    const bool number = option.Kind == DebugOptionKind::Int || option.Kind == DebugOptionKind::Float;
    if (number && !option.IsReadOnly()) {
        Engine::UI::Button& minus =
            detail::CreateButton(world, "DebugMinus_" + name, parent, TopLeft(CONTROLS_X, 6, {100, CONTROL_HEIGHT}),
                                 "-", 56, detail::BUTTON_COLOR);
        OnClick(minus, self, [name](DebugPanelHost& host) {
            std::string error;
            host.Report(host.Step(name, -1, error), error);
        });
        Engine::UI::Text& value = label("DebugValue_" + name, CONTROLS_X + 110, 300, "", VALUE_FONT);
        value.SetAlignment(Engine::UI::TextAlignment::Center);
        Engine::UI::Button& plus =
            detail::CreateButton(world, "DebugPlus_" + name, parent,
                                 TopLeft(CONTROLS_X + 420, 6, {100, CONTROL_HEIGHT}), "+", 56, detail::BUTTON_COLOR);
        OnClick(plus, self, [name](DebugPanelHost& host) {
            std::string error;
            host.Report(host.Step(name, 1, error), error);
        });
        _rows.push_back({name, &value});
    } else if (option.Kind == DebugOptionKind::Bool && !option.IsReadOnly()) {
        Engine::UI::Button& toggle =
            detail::CreateButton(world, "DebugToggle_" + name, parent, TopLeft(CONTROLS_X, 6, {520, CONTROL_HEIGHT}),
                                 "", VALUE_FONT, detail::BUTTON_COLOR);
        OnClick(toggle, self, [name](DebugPanelHost& host) {
            std::string error;
            host.Report(host.Toggle(name, error), error);
        });
        // On a toggle the button's own label shows the value. Were there no label, the handle
        // would be empty and RefreshValues would skip the row.
        _rows.push_back({name, detail::ButtonLabel(toggle)});
    } else {
        _rows.push_back({name, &label("DebugValue_" + name, CONTROLS_X, 560, "", VALUE_FONT)});
    }
    row.SetActive(true);
}

// _rows covers all pages, so rows on hidden pages are passed over before their getter is called.
// Text is set only when it differs, as this runs every frame.
void DebugPanelHost::RefreshValues() {
    if (!IsOpen()) {
        return;
    }
    for (const Row& row : _rows) {
        Engine::UI::Text* text = row.Value.Get();
        const DebugOption* option = _options.Find(row.Name);
        if (!text || !option || !option->Get || !text->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        std::string shown = FormatDebugValue(option->Get());
        if (text->GetText() != shown) {
            text->SetText(std::move(shown));
        }
    }
}

void DebugPanelHost::LateUpdate() {
    RefreshValues();
}

// A button has no caller to return a message to, so a refusal ends up in the log.
void DebugPanelHost::Report(bool done, const std::string& error) {
    if (!done) {
        Engine::Log::Warning("Debug panel: " + error);
    }
    RefreshValues();
}

// This method and the three after it work alike: tie the services, let the list do the work and
// judge the limits, then refresh even after a refusal. They work with the panel closed too.
bool DebugPanelHost::SetValue(std::string_view name, const DebugValue& value, std::string& error) {
    EnsureInitialized();
    const bool done = _options.SetValue(name, value, error);
    RefreshValues();
    return done;
}

bool DebugPanelHost::Run(std::string_view name, std::string& error) {
    EnsureInitialized();
    const bool done = _options.Run(name, error);
    RefreshValues();
    return done;
}

bool DebugPanelHost::Step(std::string_view name, int steps, std::string& error) {
    EnsureInitialized();
    const bool done = _options.Step(name, steps, error);
    RefreshValues();
    return done;
}

bool DebugPanelHost::Toggle(std::string_view name, std::string& error) {
    EnsureInitialized();
    const bool done = _options.Toggle(name, error);
    RefreshValues();
    return done;
}

} // namespace Game::UI::Debug
