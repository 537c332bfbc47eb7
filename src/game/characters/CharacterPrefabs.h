#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vector.h"

namespace Engine {
class AnimatorController;
class GameObject;
} // namespace Engine

namespace Game::Entities {

class MinerCharacter;

// The character template and its pool item type. The pool container entry is { "TemplateId": "character_miner",
// "Template": "CharacterMiner" } (assets/Data/Pools/Core.json).
namespace CharacterPrefabs {

constexpr std::string_view CHARACTER_MINER_PREFAB = "CharacterMiner";
constexpr std::string_view CHARACTER_LAYER = "Character";
constexpr int BODY_COUNT = 10; // looks for levels 1 to 10; higher levels keep the last

// The box a touch picks a character by, on the layer "Character", standing on the object's origin.
constexpr Engine::Vector3 PICK_SIZE{0.7f, 1.0f, 0.7f};
constexpr Engine::Vector3 PICK_CENTER{0, 0.5f, 0};

// The body colour of a level's look, from stone grey at level 1 through green, blue, violet and red to gold.
Engine::Color BodyColor(int level);

// "Idle" and "Selected", switched by the bool "IsSelected"; shared by every character.
std::shared_ptr<const Engine::AnimatorController> SelectionAnimator();

// Adds a miner character's parts to root (inactive, being built): injector, pick box, base with the level number,
// animator, the character, a level label, one body per level with its props, and the spawn and merge particles.
MinerCharacter& BuildCharacterMiner(Engine::GameObject& root);

// Defines the layer "Character", registers the "CharacterMiner" prefab and MinerCharacter as its pool's item type.
// Idempotent.
void Register();

} // namespace CharacterPrefabs

} // namespace Game::Entities
