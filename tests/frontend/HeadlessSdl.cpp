#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The front end's tests need no display and no sound card: SDL draws into memory and plays into nothing. Set here,
// before any test starts SDL, whatever the machine's own settings say.
class HeadlessSdl final : public testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

[[maybe_unused]] testing::Environment* const HEADLESS = testing::AddGlobalTestEnvironment(new HeadlessSdl);

} // namespace
