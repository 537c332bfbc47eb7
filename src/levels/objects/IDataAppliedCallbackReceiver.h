#pragma once

namespace LevelSystem {

// Level objects that derive state from their data (stones, area buffs, characters); told by the code that applies
// the data to them, not by the loader.
class IDataAppliedCallbackReceiver {
public:
    virtual ~IDataAppliedCallbackReceiver() = default;
    virtual void OnDataApplied() = 0;
};

} // namespace LevelSystem
