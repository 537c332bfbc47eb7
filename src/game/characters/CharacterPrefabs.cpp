/*
 * Builds the miner character's template in code and registers it under its prefab name.
 * BuildCharacterMiner puts the components on the root, then builds ten bodies and their gear under
 * two separate children, and finally passes the collected pointers to the character through Wire.
 * Bodies and gear start inactive; the character later switches on one body, which shows its own
 * gear. Colours and gear come from constant tables indexed or filtered by level.
 */
#include "game/characters/CharacterPrefabs.h"

#include <string>
#include <vector>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/MinerCharacter.h"

namespace Game::Entities::CharacterPrefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Engine::Visual;
using Engine::VisualShape;

// Index 0 belongs to level 1. The array takes its size from BODY_COUNT, and a missing entry would
// silently be 0, which is black, so raising the count calls for more colours.
constexpr unsigned BODY_COLORS[BODY_COUNT] = {0x9aa5b1, 0x6fbf73, 0x3fb8af, 0x4a90d9, 0x7b61d6,
                                              0xc44fb0, 0xe0555b, 0xef8a3c, 0xf2c53d, 0xfff1a8};

// The gear a look wears from some level on; each look has its own pieces.
struct PropKind {
    const char* Name;
    // Lowest level that wears the piece; every higher look keeps it. Level 4 has helmet, lamp and
    // pick, and level 9 and up all five.
    int FromLevel;
    VisualShape Shape;
    Vector3 Size;
    Vector3 Offset; // above the body's top (y) or beside it
    unsigned Color;
};
constexpr PropKind PROP_KINDS[] = {
    {"Helmet", 2, VisualShape::Box, {0.46f, 0.14f, 0.46f}, {0, 0.05f, 0}, 0xd9a441},
    {"Lamp", 3, VisualShape::Sphere, {0.12f, 0.12f, 0.12f}, {0, 0.08f, -0.24f}, 0xfff6c2},
    {"Pick", 4, VisualShape::Box, {0.07f, 0.62f, 0.07f}, {0.34f, -0.45f, 0}, 0x8a8f98},
    {"Pack", 6, VisualShape::Box, {0.4f, 0.4f, 0.18f}, {0, -0.55f, 0.3f}, 0x7a5230},
    {"Crown", 9, VisualShape::Cylinder, {0.34f, 0.12f, 0.34f}, {0, 0.2f, 0}, 0xffd700},
};

// "<prefix>_<n>", built by appending (g++ 12 warns falsely on chained string additions at -O3).
std::string Numbered(const char* prefix, int n) {
    std::string name(prefix);
    name.push_back('_');
    name.append(std::to_string(n));
    return name;
}

GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
    return parent.GetWorld().CreateGameObject(name, &parent.GetTransform(), active);
}

// The look of one level: a capsule growing a little with the level, its gear hung under props.
CharacterBody& BuildBody(GameObject& bodies, GameObject& props, int level) {
    const float grow = static_cast<float>(level - 1);
    // Level 1 is 0.5 wide and 0.8 high, level 10 is 0.68 wide and 1.16 high. The added 0.05 lifts
    // the body onto the base disc, so the tops lie at 0.85 and 1.21.
    const Vector3 size{0.5f + 0.02f * grow, 0.8f + 0.04f * grow, 0.5f + 0.02f * grow};
    const float top = 0.05f + size.y;
    // Created inactive, so that SetProps below finds the body switched off and keeps its gear
    // hidden too.
    GameObject& object = Child(bodies, Numbered("Body", level), false);
    object.AddComponent<Visual>(VisualShape::Capsule, size, BodyColor(level), Vector3{0, 0.05f + size.y * 0.5f, 0});
    auto& body = object.AddComponent<CharacterBody>();
    std::vector<GameObject*> gear;
    for (const PropKind& kind : PROP_KINDS) {
        if (level < kind.FromLevel) {
            continue;
        }
        // Gear hangs under the props object, not under the body, so switching the body does not
        // reach it through the hierarchy; the list given to SetProps makes that link.
        GameObject& prop = Child(props, Numbered(kind.Name, level), false);
        // Heights are measured from this body's top, so gear rises with the level: the level 2
        // helmet is centred at 0.89 + 0.05 = 0.94.
        prop.AddComponent<Visual>(kind.Shape, kind.Size, Color::FromHex(kind.Color),
                                  Vector3{kind.Offset.x, top + kind.Offset.y, kind.Offset.z});
        gear.push_back(&prop);
    }
    body.SetProps(gear);
    return body;
}

Engine::ParticleEffect& BuildParticle(GameObject& root, const std::string& name, float duration,
                                      const Engine::ParticleLook& look) {
    GameObject& object = Child(root, name);
    object.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto& effect = object.AddComponent<Engine::ParticleEffect>(duration);
    effect.SetLook(look);
    return effect;
}

} // namespace

// Clamps to the table: level 0 gives index 0, level 4 index 3 and level 15 index 9, matching the
// way Character picks a body.
Engine::Color BodyColor(int level) {
    const int index = level < 1 ? 0 : level > BODY_COUNT ? BODY_COUNT - 1 : level - 1;
    return Color::FromHex(BODY_COLORS[index]);
}

std::shared_ptr<const Engine::AnimatorController> SelectionAnimator() {
    // Built on the first call and then shared as const, so one character cannot alter it for the
    // others. The parameter name is the constant Character sets, which keeps the two from drifting
    // apart.
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto made = std::make_shared<Engine::AnimatorController>("CharacterMiner");
        made->AddBool(std::string(MinerCharacter::IS_SELECTED));
        made->AddState("Idle", Engine::AnimationClip("Idle", 1.0f));
        made->AddState("Selected", Engine::AnimationClip("Selected", 0.5f));
        made->AddTransition("Idle", "Selected",
                            {Engine::AnimatorCondition::When(std::string(MinerCharacter::IS_SELECTED))});
        made->AddTransition("Selected", "Idle",
                            {Engine::AnimatorCondition::WhenNot(std::string(MinerCharacter::IS_SELECTED))});
        return std::shared_ptr<const Engine::AnimatorController>(std::move(made));
    }();
    return controller;
}

MinerCharacter& BuildCharacterMiner(GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>(DependencyInjection::InjectMode::Create);
    // Defines the layer here as well as in Register, so the builder does not depend on Register
    // having run.
    root.SetLayer(Engine::LayerMask::Define(CHARACTER_LAYER));
    auto& pick = root.AddComponent<Engine::BoxCollider>(PICK_CENTER, PICK_SIZE);
    root.AddComponent<Visual>(VisualShape::Cylinder, Vector3{0.8f, 0.05f, 0.8f}, Color::FromHex(0x2b2f36),
                              Vector3{0, 0.025f, 0});
    auto& animator = root.AddComponent<Engine::Animator>(SelectionAnimator());
    auto& character = root.AddComponent<MinerCharacter>();

    GameObject& label = Child(root, "LevelText");
    label.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({80, 60});
    auto& text = label.AddComponent<Engine::UI::Text>("1");
    text.SetFontSize(40);

    // Filled by position, so the order must follow the fields of CharacterParts. The particles
    // start as null and are set below.
    CharacterParts parts{&pick, &animator, &text, {}, nullptr, nullptr};
    GameObject& bodies = Child(root, "Bodies");
    GameObject& props = Child(root, "Props");
    // Pushed in rising level order, because Character takes index 0 as the look of level 1.
    for (int level = 1; level <= BODY_COUNT; ++level) {
        parts.Bodies.push_back(&BuildBody(bodies, props, level));
    }
    parts.SpawnParticle = &BuildParticle(root, "SpawnParticle", 0.6f,
                                         {Color::FromHex(0xe8f4ff), {0.9f, 0.95f, 1, 0}, 0.08f, 14, 1.2f, 0.5f});
    parts.MergeParticle = &BuildParticle(root, "MergeParticle", 0.9f,
                                         {Color::FromHex(0xffe27a), {1, 0.6f, 0.2f, 0}, 0.12f, 28, 2.4f, 2.0f});
    // Comes last, since Wire copies the list of bodies and the pointers as they are at that
    // moment.
    character.Wire(parts);
    return character;
}

void Register() {
    Engine::LayerMask::Define(CHARACTER_LAYER);
    // Only stores the builder; the parts are made when the prefab is built on a root.
    Engine::Prefabs::Register(std::string(CHARACTER_MINER_PREFAB), [](GameObject& root) { BuildCharacterMiner(root); });
    PoolSystem::PoolTemplates::Register<MinerCharacter>(std::string(CHARACTER_MINER_PREFAB));
}

} // namespace Game::Entities::CharacterPrefabs
