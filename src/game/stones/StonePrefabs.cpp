/*
 * Builds the object trees for ordinary stones and the end stone. Register hands two builder
 * functions to the prefab registry and ties each prefab name to a pool item type. Both builders
 * start with AddBreakable, which creates the breakable and the parent objects for looks and
 * effects, then add their own looks and hit effects and finish with the health display. The
 * breakable reaches its parts through the pointers and lists filled here, so a new part has to be
 * stored in it as well as added to the tree.
 */
#include "game/stones/StonePrefabs.h"

#include <array>
#include <string>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stones/BreakableVisual.h"
#include "game/stones/EndStone.h"
#include "game/stones/HealthBarAnchor.h"
#include "game/stones/Stone.h"

namespace Game::Entities {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// Stone levels 1 to 6, from plain rock to the richest ore.
constexpr std::array<unsigned, 6> STONE_COLOURS = {0x8a8178, 0xb8733e, 0x5d7fa3, 0x4f9a5a, 0x8a55b0, 0xd9a93a};
constexpr unsigned END_STONE_COLOUR = 0x3b3f4a;
constexpr unsigned GLOW_COLOUR = 0x6ff3ff;
constexpr int HEALTH_BAR_SORT_ORDER = -10; // under the game's panels
constexpr float HIT_EFFECT_SECONDS = 0.35f;

GameObject& Child(GameObject& parent, std::string name) {
    return parent.GetWorld().CreateGameObject(std::move(name), &parent.GetTransform());
}

// The effect sits at half the block's height and at z -0.5, on the face of the unit collider.
// Particles go from the given colour to the same colour at alpha 0, so they fade out instead of
// vanishing.
Engine::ParticleEffect& AddHitEffect(GameObject& parent, std::string name, Color colour) {
    GameObject& object = Child(parent, std::move(name));
    object.GetTransform().SetLocalPosition({0, 0.5f, -0.5f});
    auto& effect = object.AddComponent<Engine::ParticleEffect>(HIT_EFFECT_SECONDS);
    Engine::ParticleLook look;
    look.StartColor = colour;
    look.EndColor = {colour.r, colour.g, colour.b, 0};
    look.Size = 0.12f;
    look.Count = 10;
    look.Spread = 2.5f;
    look.Gravity = 6;
    effect.SetLook(look);
    return effect;
}

// With equal anchors, as in the defaults, size is the rectangle's own size; with anchors from 0 to
// 1 it is added to the parent's size, so {0, 0} fills the parent.
Engine::UI::RectTransform& AddRect(GameObject& object, Vector2 size, Vector2 anchorMin = {0.5f, 0.5f},
                                   Vector2 anchorMax = {0.5f, 0.5f}) {
    auto& rect = object.AddComponent<Engine::UI::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(size);
    return rect;
}

// The health display: a canvas of its own whose bar follows the stone on screen.
template <typename T>
void AddHealthDisplay(GameObject& root, Breakable<T>& breakable) {
    GameObject& canvasObject = Child(root, "HealthBar");
    auto& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortOrder(HEALTH_BAR_SORT_ORDER);
    GameObject& barObject = Child(canvasObject, "Bar");
    // Both anchors lie in one corner of the canvas, so the bar stays 140 by 22 whatever size the
    // canvas has.
    auto& bar = AddRect(barObject, {140, 22}, {0, 0}, {0, 0});
    auto& anchor = canvasObject.AddComponent<HealthBarAnchor>();
    anchor.target = &root.GetTransform();
    anchor.bar = &bar;

    GameObject& outerObject = Child(barObject, "Outer");
    AddRect(outerObject, {0, 0}, {0, 0}, {1, 1});
    auto& outer = outerObject.AddComponent<Engine::UI::Image>("health_bar_outer");
    outer.SetColor(Color::FromHex(0x1b1b1f, 0.85f));
    outer.SetRaycastTarget(false);

    GameObject& fillObject = Child(barObject, "Fill");
    // The negative size makes the fill smaller than the bar: 140 - 6 = 134 wide and 22 - 6 = 16
    // high, which leaves the dark outer image visible as a frame.
    AddRect(fillObject, {-6, -6}, {0, 0}, {1, 1});
    auto& fill = fillObject.AddComponent<Engine::UI::Image>("health_bar_fill");
    fill.SetColor(Color::FromHex(0x54d16a));
    fill.SetFillMethod(Engine::UI::FillMethod::Horizontal);
    fill.SetFillOrigin(Engine::UI::FillOrigin::Left);
    fill.SetRaycastTarget(false);

    GameObject& labelObject = Child(barObject, "Level");
    auto& labelRect = AddRect(labelObject, {44, 44}, {0, 0.5f}, {0, 0.5f});
    // Measured from the middle of the bar's left edge, so the level number stays beside the bar
    // even if the bar's width changes.
    labelRect.SetAnchoredPosition({-28, 0});
    auto& label = labelObject.AddComponent<Engine::UI::Text>("1");
    label.SetFontSize(30);

    breakable.canvas = &canvas;
    breakable.outerImage = &outer;
    breakable.healthBarImage = &fill;
    breakable.levelText = &label;
}

// What both kinds share: layer, injector, collider, and the parents of looks and effects.
template <typename T>
T& AddBreakable(GameObject& root, const char* templateId) {
    root.SetLayer(Engine::LayerMask::Define(StonePrefabs::BREAKABLE_LAYER));
    root.AddComponent<DependencyInjection::AutoInjector>();
    // A cube of side 1 centred at height 0.5 reaches from the ground to height 1, whatever look
    // the builder adds later.
    auto& collider = root.AddComponent<Engine::BoxCollider>(Vector3{0, 0.5f, 0}, Vector3::One());
    auto& breakable = root.AddComponent<T>(templateId);
    breakable.collider = &collider;
    // Both builders dereference these two parents as soon as this returns, so they must be set
    // here.
    breakable.visualParent = &Child(root, "Visual");
    breakable.particleParent = &Child(root, "Particles");
    return breakable;
}

void BuildStone(GameObject& root) {
    root.SetTag(Stone::TAG);
    auto& stone = AddBreakable<Stone>(root, Stone::TEMPLATE_ID);
    GameObject& visuals = *stone.visualParent.Get();
    GameObject& particles = *stone.particleParent.Get();
    // Each pass adds one look and one hit effect, which keeps the two lists in step: entry i of
    // both belongs to stone level i + 1. For i = 0 that gives the objects Level1 and Hit1 in the
    // first colour.
    for (size_t i = 0; i < STONE_COLOURS.size(); ++i) {
        const Color colour = Color::FromHex(STONE_COLOURS[i]);
        GameObject& lookObject = Child(visuals, "Level" + std::to_string(i + 1));
        // Half of 0.92 is 0.46, so the box stands on the ground; a new height needs a new offset
        // of half that height.
        lookObject.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Vector3{0.92f, 0.92f, 0.92f}, colour,
                                                Vector3{0, 0.46f, 0});
        stone.breakableVisuals.emplace_back(&lookObject.AddComponent<BreakableVisual>());
        stone.hitParticles.emplace_back(&AddHitEffect(particles, "Hit" + std::to_string(i + 1), colour));
    }
    GameObject& glowObject = Child(particles, "Glow");
    glowObject.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto& glow = glowObject.AddComponent<Engine::ParticleEffect>(1.2f, true);
    Engine::ParticleLook glowLook;
    glowLook.StartColor = Color::FromHex(GLOW_COLOUR);
    glowLook.EndColor = Color::FromHex(GLOW_COLOUR, 0);
    glowLook.Size = 0.08f;
    glowLook.Count = 8;
    glowLook.Spread = 0.6f;
    glow.SetLook(glowLook);
    stone.glowParticle = &glow;
    AddHealthDisplay(root, stone);
}

// Unlike an ordinary stone it gets no tag and no glow, and its lists hold a single look and a
// single hit effect.
void BuildEndStone(GameObject& root) {
    auto& endStone = AddBreakable<EndStone>(root, EndStone::TEMPLATE_ID);
    const Color colour = Color::FromHex(END_STONE_COLOUR);
    GameObject& lookObject = Child(*endStone.visualParent.Get(), "Look");
    // Centred at 0.8, the box spans heights 0 to 1.6, so it rises above the shared collider, which
    // ends at 1.
    lookObject.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Vector3{1, 1.6f, 1}, colour, Vector3{0, 0.8f, 0});
    endStone.breakableVisuals.emplace_back(&lookObject.AddComponent<BreakableVisual>());
    endStone.hitParticles.emplace_back(&AddHitEffect(*endStone.particleParent.Get(), "Hit", colour));
    AddHealthDisplay(root, endStone);
}

} // namespace

void StonePrefabs::Register() {
    Engine::LayerMask::Define(BREAKABLE_LAYER);
    Engine::Prefabs::Register(STONE_PREFAB, BuildStone);
    Engine::Prefabs::Register(END_STONE_PREFAB, BuildEndStone);
    // The pool templates refer to the prefabs by name, so these names must match the ones
    // registered with the builders above.
    PoolSystem::PoolTemplates::Register<Stone>(STONE_PREFAB);
    PoolSystem::PoolTemplates::Register<EndStone>(END_STONE_PREFAB);
}

} // namespace Game::Entities
