#pragma once

#include <vector>

#include "engine/haptics/Haptics.h"

namespace Engine {

// Keeps every vibration asked for, in order, for tests to read.
class RecordingHaptics final : public Haptics {
public:
    void MediumImpact() override { _recorded.push_back(HapticKind::MediumImpact); }
    void HeavyImpact() override { _recorded.push_back(HapticKind::HeavyImpact); }
    void Success() override { _recorded.push_back(HapticKind::Success); }

    const std::vector<HapticKind>& Recorded() const { return _recorded; }
    void Clear() { _recorded.clear(); }

private:
    std::vector<HapticKind> _recorded;
};

} // namespace Engine
