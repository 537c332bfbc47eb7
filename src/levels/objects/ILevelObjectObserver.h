#pragma once

namespace LevelSystem {

// Told by the loader once every object of the level is built, placed and has its data.
class ILevelObjectObserver {
public:
    virtual ~ILevelObjectObserver() = default;
    virtual void OnObjectIsReady() = 0;
};

} // namespace LevelSystem
