/*
 * Builds the debug panel's object tree in code and fills one page with two working multiplier
 * widgets, a sweeping slider and a turning wheel. BuildDebugPanel creates the trigger, frame, tabs
 * and page area, hands them to a DebugPanelHost component, then has BuildSlider and BuildWheel
 * make the widgets under a showcase object. Each widget reports multiplier changes to a text
 * label, and AddMultiplierOptions exposes its state as options of the same page. The callbacks
 * hold handles and check them before use, so they do nothing, or return a fallback value, once a
 * widget is gone. The root is activated last, and the host is then registered in the dependency
 * container.
 */
#include "ui/debug/DebugPanel.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/debug/DebugPanelHost.h"
#include "ui/debug/DebugUiElements.h"
#include "ui/game/CircularMultiplierElement.h"
#include "ui/game/HorizontalMultiplierElement.h"
#include "ui/game/IDebugPanelHost.h"

namespace Game::UI::Debug {

namespace {

using detail::CreateElement;
using detail::CreateLabel;
using detail::FULL;
using detail::Placement;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

constexpr int MULTIPLIERS_PRIORITY = 2; // after the remote values

// On the left edge below the coin counter, across from the settings button, clear of the game's own controls.
constexpr Placement TRIGGER_PLACE{{0, 1}, {0, 1}, {0, 1}, {40, -180}, {170, 90}};

constexpr float SLIDER_HALF_WIDTH = 450; // the pointer's x runs over [-450, 450]
constexpr float SLIDER_SPEED = 450;      // a sweep every two seconds
constexpr float SLIDER_UP = 760;         // from the page's bottom edge
// The number of entries sets the number of zones and their width, so adding a multiplier here
// re-divides the bar.
const std::vector<float> SLIDER_MULTIPLIERS{2, 3, 5};

constexpr float WHEEL_SIZE = 480;
constexpr float WHEEL_UP = 300;   // the wheel's centre, from the page's bottom edge
constexpr float WHEEL_SPEED = 90; // degrees per second
constexpr float WHEEL_LABEL_RADIUS = 150;
// Each entry is a multiplier with its start and end angle in degrees. The areas meet end to end
// from 0 to 360, so the drawn zones leave no gap and do not overlap.
const std::vector<MultiplierArea> WHEEL_AREAS{{2, 0, 90}, {3, 90, 180}, {5, 180, 270}, {1.5f, 270, 360}};

// Picked by index modulo the array's size, so a fifth zone would take the first colour again.
const Color ZONE_COLORS[] = {Color::FromHex(0x2F6FB5), Color::FromHex(0x3C9A5F), Color::FromHex(0xC7892B),
                             Color::FromHex(0x8A4FB0)};

// Anchors to the middle of the parent's bottom edge with the pivot at the element's own centre, so
// up is the height of the centre, not of the lower edge.
constexpr Placement FromBottom(float up, Vector2 size) {
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, up}, size};
}

Engine::UI::Text& Reading(Engine::World& world, std::string name, Engine::Transform* parent, float up) {
    return CreateLabel(world, std::move(name), parent, FromBottom(up, {900, 70}), "", 44);
}

// The slider: three zones side by side, their labels, a pointer sweeping over them and a reading above.
HorizontalMultiplierElement& BuildSlider(Engine::World& world, Engine::Transform& page) {
    GameObject& bar =
        CreateElement(world, "DebugHorizontalMultiplier", &page, FromBottom(SLIDER_UP, {2 * SLIDER_HALF_WIDTH, 90}));
    Engine::Transform* root = &bar.GetTransform();
    // 900 units over three multipliers give 300 per zone.
    const float zoneWidth = 2 * SLIDER_HALF_WIDTH / static_cast<float>(SLIDER_MULTIPLIERS.size());
    MultiplierElementParts parts;
    parts.multipliers = SLIDER_MULTIPLIERS;
    for (size_t i = 0; i < SLIDER_MULTIPLIERS.size(); ++i) {
        // Anchored to the bar's left edge and stretched to its full height. The zones start at 0,
        // 300 and 600 and are 296 wide, which leaves a gap of 4 between neighbours.
        const Placement zone{{0, 0}, {0, 1}, {0, 0.5f}, {zoneWidth * static_cast<float>(i), 0}, {zoneWidth - 4, 0}};
        GameObject& image = CreateElement(world, "DebugHorizontalZone_" + std::to_string(i), root, zone);
        image.AddComponent<Engine::UI::Image>().SetColor(ZONE_COLORS[i % std::size(ZONE_COLORS)]);
        image.SetActive(true);
        // The texts are collected in the same order as the multipliers, so index i means the same
        // zone in both lists. They are created blank, as the widget gets them through parts.
        parts.multiplierTexts.push_back(
            &CreateLabel(world, "DebugHorizontalLabel_" + std::to_string(i), &image.GetTransform(), FULL, "", 40));
    }
    // Anchored to the bar's centre, so its x uses the same scale as minX and maxX below: -450 is
    // the left end, 0 the middle. At 140 high it sticks out 25 above and below the 90 high bar.
    GameObject& arrow = CreateElement(world, "DebugHorizontalArrow", root,
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-SLIDER_HALF_WIDTH, 0}, {14, 140}});
    arrow.AddComponent<Engine::UI::Image>().SetColor(Color::White());
    arrow.SetActive(true);
    parts.arrow = arrow.GetComponent<Engine::UI::RectTransform>();

    HorizontalMultiplierSettings settings;
    settings.speed = SLIDER_SPEED;
    settings.minX = -SLIDER_HALF_WIDTH;
    settings.maxX = SLIDER_HALF_WIDTH;
    // The component is added once all its parts exist and before the bar is activated, so the
    // widget does not go live half built.
    auto& element = bar.AddComponent<HorizontalMultiplierElement>(parts, settings);
    bar.SetActive(true);
    return element;
}

// The wheel: a disc of zones drawn with radial fills, their labels, a pointer turning from the top and a reading.
CircularMultiplierElement& BuildWheel(Engine::World& world, Engine::Transform& page) {
    GameObject& wheel =
        CreateElement(world, "DebugWheelMultiplier", &page, FromBottom(WHEEL_UP, {WHEEL_SIZE, WHEEL_SIZE}));
    Engine::Transform* root = &wheel.GetTransform();
    MultiplierElementParts parts;
    for (size_t i = 0; i < WHEEL_AREAS.size(); ++i) {
        const MultiplierArea& area = WHEEL_AREAS[i];
        GameObject& zone = CreateElement(world, "DebugWheelZone_" + std::to_string(i), root, FULL);
        auto& image = zone.AddComponent<Engine::UI::Image>("circle");
        image.SetColor(ZONE_COLORS[i % std::size(ZONE_COLORS)]);
        // Each zone's image spans the whole wheel square and shows only a slice of it, so the
        // zones overlap as rectangles and are kept from catching touches.
        image.SetRaycastTarget(false);
        // The pointer rests pointing up and turns counter-clockwise, as angles grow: so does each zone's fill.
        image.SetFillMethod(Engine::UI::FillMethod::Radial360);
        image.SetFillOrigin(Engine::UI::FillOrigin::Top);
        image.SetFillClockwise(false);
        // An area of 90 degrees fills 0.25 of the disc.
        image.SetFillAmount((area.maxAngle - area.minAngle) / 360.0f);
        // The fill begins at the top of the image, so turning the image by minAngle moves that
        // beginning to where the area starts. The area from 90 to 180 therefore runs from the left
        // side to the bottom.
        zone.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, area.minAngle));
        zone.SetActive(true);

        // Area angles count from the top, but cos and sin count from +x, hence the added 90. For
        // the area from 0 to 90 the middle is 45 + 90 = 135 degrees, which puts the label at about
        // (-106, 106), in the upper left.
        const float middle = (area.minAngle + area.maxAngle) * 0.5f + 90; // from +x, counter-clockwise
        const float radians = middle * Engine::Mathf::DEG2RAD;
        const Placement at{{0.5f, 0.5f},
                           {0.5f, 0.5f},
                           {0.5f, 0.5f},
                           {WHEEL_LABEL_RADIUS * std::cos(radians), WHEEL_LABEL_RADIUS * std::sin(radians)},
                           {140, 60}};
        parts.multiplierTexts.push_back(&CreateLabel(world, "DebugWheelLabel_" + std::to_string(i), root, at, "", 40));
        parts.multipliers.push_back(area.multiplier);
    }
    // The pivot is the middle of the pointer's lower end and sits on the wheel's centre, so
    // rotation swings it like a clock hand. Its length of 240 is the wheel's radius.
    GameObject& arrow = CreateElement(world, "DebugWheelArrow", root,
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {14, WHEEL_SIZE * 0.5f}});
    arrow.AddComponent<Engine::UI::Image>().SetColor(Color::White());
    arrow.SetActive(true);
    parts.arrow = arrow.GetComponent<Engine::UI::RectTransform>();

    CircularMultiplierSettings settings;
    settings.rotationSpeed = WHEEL_SPEED;
    // The parts and the settings both come from WHEEL_AREAS, so the labels match the areas as long
    // as the loop above keeps their order.
    settings.multiplierAreas = WHEEL_AREAS;
    auto& element = wheel.AddComponent<CircularMultiplierElement>(parts, settings);
    wheel.SetActive(true);
    return element;
}

// A reading that follows a widget's change notification.
void ShowChanges(IMultiplierElement& element, Engine::UI::Text& reading, std::string prefix) {
    // The subscription can outlive the label, so the callback keeps a handle and looks the label
    // up at each change. The prefix is copied into it for the same reason: the parameter ends with
    // this call.
    Engine::Handle<Engine::UI::Text> text(&reading);
    element.SubscribeMultiplierChanged([text, prefix](float multiplier) {
        if (Engine::UI::Text* label = text.Get()) {
            label->SetText(prefix + MultiplierElement::MultiplierLabel(multiplier));
        }
    });
}

// The page name serves as the category, which groups these options with the widgets they control.
// Values with a null setter can only be read.
void AddMultiplierOptions(DebugPanelHost& host, HorizontalMultiplierElement& slider, CircularMultiplierElement& wheel) {
    const std::string page(MULTIPLIERS_PAGE);
    Engine::Handle<HorizontalMultiplierElement> horizontal(&slider);
    Engine::Handle<CircularMultiplierElement> circular(&wheel);
    // This is the pointer's own RectTransform, so HorizontalPointerX below reads and moves the
    // pointer without going through the widget.
    Engine::Handle<Engine::UI::RectTransform> pointer(slider.Arrow());

    host.AddOption(DebugOption::Bool(
        "HorizontalActive", page, MULTIPLIERS_PRIORITY, [horizontal] { return horizontal && horizontal->IsActive(); },
        [horizontal](bool active) {
            if (horizontal) {
                horizontal->SetIsActive(active);
            }
        }));
    host.AddOption(DebugOption::Float(
        "HorizontalPointerX", page, MULTIPLIERS_PRIORITY,
        [pointer] { return pointer ? pointer->AnchoredPosition().x : 0.0f; },
        [pointer](float x) {
            // Only x is replaced; y is read back, so the pointer stays at its height on the bar.
            if (pointer) {
                pointer->SetAnchoredPosition({x, pointer->AnchoredPosition().y});
            }
        },
        DebugRange{-SLIDER_HALF_WIDTH, SLIDER_HALF_WIDTH}, 50));
    host.AddOption(DebugOption::Float(
        "HorizontalMultiplier", page, MULTIPLIERS_PRIORITY,
        [horizontal] { return horizontal ? horizontal->GetMultiplier() : 1.0f; }, nullptr));
    host.AddOption(DebugOption::Bool(
        "WheelActive", page, MULTIPLIERS_PRIORITY, [circular] { return circular && circular->IsActive(); },
        [circular](bool active) {
            if (circular) {
                circular->SetIsActive(active);
            }
        }));
    // The range stops just short of 360, which is the same direction as 0. Stepping does not wrap
    // around: + at 350 would reach 365 and is clamped to 359.999.
    host.AddOption(DebugOption::Float(
        "WheelAngle", page, MULTIPLIERS_PRIORITY, [circular] { return circular ? circular->CurrentAngle() : 0.0f; },
        [circular](float degrees) {
            if (circular) {
                circular->SetCurrentAngle(degrees);
            }
        },
        DebugRange{0, 359.999}, 15));
    host.AddOption(DebugOption::Float(
        "WheelMultiplier", page, MULTIPLIERS_PRIORITY,
        [circular] { return circular ? circular->GetMultiplier() : 0.0f; }, nullptr));
}

} // namespace

// Expects to be given a canvas to hang the panel on, and returns the host component, which lives
// on the new root object. The host must exist before the options and the showcase can be given to
// it.
DebugPanelHost& BuildDebugPanel(Engine::World& world, Engine::UI::Canvas& canvas) {
    GameObject& root = CreateElement(world, "DebugPanelHost", &canvas.GetTransform(), FULL);
    Engine::Transform* host = &root.GetTransform();

    DebugPanelHost::Parts parts;
    Engine::UI::Button& trigger =
        detail::CreateButton(world, "DebugPanelTrigger", host, TRIGGER_PLACE, "DEBUG", 36, detail::TAB_SHOWN_COLOR);
    parts.trigger = &trigger.GetGameObject();
    // Hidden by its own flag, so activating the root at the end does not bring it up.
    parts.trigger->SetActive(false);

    // Nothing here activates the panel, although its tabs and pages are activated; those show as
    // soon as the panel itself does.
    GameObject& panel = CreateElement(world, "DebugPanel", host, FULL);
    panel.AddComponent<Engine::UI::Image>().SetColor(detail::PANEL_COLOR); // takes every touch while open
    parts.panel = &panel;
    Engine::Transform* frame = &panel.GetTransform();
    CreateLabel(world, "DebugPanelTitle", frame, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {700, 90}}, "DEBUG OPTIONS", 56)
        .SetAlignment(Engine::UI::TextAlignment::Left);
    parts.close =
        &detail::CreateButton(world, "DebugPanelClose", frame, {{1, 1}, {1, 1}, {1, 1}, {-24, -30}, {200, 100}},
                              "CLOSE", 40, detail::DANGER_COLOR)
             .GetGameObject();
    // Stretched across the frame with 20 units free on each side. It starts 160 below the top edge
    // and is 90 high, so it ends at 250.
    GameObject& tabs = CreateElement(world, "DebugTabs", frame, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {-40, 90}});
    tabs.SetActive(true);
    parts.tabs = &tabs;
    // Below the tabs to the bottom edge.
    GameObject& pages =
        CreateElement(world, "DebugPages", frame, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -130}, {-40, -300}});
    // The size of -300 and the shift of -130 leave 280 units free at the top (150 + 130) and 20 at
    // the bottom (150 - 130), which puts the pages 30 below the tabs.
    pages.SetActive(true);
    parts.pages = &pages;

    // All five parts are filled in by now; the component is added with them while the root is
    // still inactive.
    DebugPanelHost& panelHost = root.AddComponent<DebugPanelHost>(parts);

    GameObject& showcase = CreateElement(world, "DebugMultipliers", &pages.GetTransform(), FULL);
    HorizontalMultiplierElement& slider = BuildSlider(world, showcase.GetTransform());
    CircularMultiplierElement& wheel = BuildWheel(world, showcase.GetTransform());
    Engine::UI::Text& sliderReading =
        Reading(world, "DebugHorizontalReading", &showcase.GetTransform(), SLIDER_UP + 90);
    sliderReading.SetText("under the pointer: " + MultiplierElement::MultiplierLabel(SLIDER_MULTIPLIERS.front()));
    ShowChanges(slider, sliderReading, "under the pointer: "); // it starts on the first zone and tells changes only
    // This reading gets no starting text, so it stays blank until the wheel first reports a
    // change. Its centre is at 300 + 240 + 50 = 590, just above the wheel's rim at 540.
    ShowChanges(wheel, Reading(world, "DebugWheelReading", &showcase.GetTransform(), WHEEL_UP + WHEEL_SIZE * 0.5f + 50),
                "under the pointer: ");
    showcase.SetActive(true);
    AddMultiplierOptions(panelHost, slider, wheel);
    // Uses the same page name as the options added just before, so the widgets and their options
    // end up on one page.
    panelHost.AttachToPage(std::string(MULTIPLIERS_PAGE), showcase);

    root.SetActive(true); // the panel and the trigger stay hidden

    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    // Registered under the interface and under the concrete type, so code that knows only one of
    // them still reaches this same host.
    container.ForceRegister<Game::UI::IDebugPanelHost>(panelHost);
    container.ForceRegister<DebugPanelHost>(panelHost);
    return panelHost;
}

} // namespace Game::UI::Debug
