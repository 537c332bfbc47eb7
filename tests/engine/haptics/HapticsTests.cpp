/*
 * Checks that a recording back end keeps requests in call order, and that the shared current back
 * end can be swapped for it and handed back. The back end is installed by pointer, so the second
 * test passes nullptr before its local recorder goes out of scope.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/haptics/RecordingHaptics.h"

namespace {

using Engine::HapticKind;
using Engine::Haptics;

TEST(Haptics, ARecordingBackEndKeepsEveryRequestInOrder) {
    Engine::RecordingHaptics recording;
    recording.MediumImpact();
    recording.Play(HapticKind::HeavyImpact);
    recording.Success();
    recording.Play(HapticKind::MediumImpact);
    EXPECT_EQ((std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::HeavyImpact, HapticKind::Success,
                                       HapticKind::MediumImpact}),
              recording.Recorded());
    recording.Clear();
    EXPECT_TRUE(recording.Recorded().empty());
}

TEST(Haptics, TheCurrentBackEndDoesNothingUntilOneIsInstalled) {
    Haptics& none = Haptics::Current();
    none.HeavyImpact(); // harmless

    Engine::RecordingHaptics recording;
    Haptics::SetCurrent(&recording);
    Haptics::Current().Success();
    Haptics::SetCurrent(nullptr);
    // Sent after the recorder was taken out, so the recorder must still hold one Success, not two.
    Haptics::Current().Success();

    EXPECT_EQ(&none, &Haptics::Current());
    EXPECT_EQ((std::vector<HapticKind>{HapticKind::Success}), recording.Recorded());
}

} // namespace
