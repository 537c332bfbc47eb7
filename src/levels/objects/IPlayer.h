#pragma once

namespace LevelSystem {

class ILevelObject;

// What a trigger object looks for on the collider that enters it. No object of the game is one; level designers
// give it to whatever should set triggers off.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual void OnInteractedWith(ILevelObject& other) = 0;
};

} // namespace LevelSystem
