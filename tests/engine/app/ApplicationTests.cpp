/*
 * Checks that asking to quit and telling the listeners are separate steps: Quit records a flag and
 * an exit code, while NotifyQuitting calls the listeners. This state is static and shared by the
 * tests, so the fixture resets it before and after each one.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace Engine;

class ApplicationQuit : public testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

TEST_F(ApplicationQuit, QuitOnlyRaisesTheRequestTheLoopReads) {
    std::vector<std::string> told;
    const auto id = Application::AddQuittingListener([&] { told.push_back("flush"); });
    EXPECT_FALSE(Application::IsQuitRequested());

    Application::Quit(3);

    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(3, Application::ExitCode());
    EXPECT_TRUE(told.empty()); // the listeners wait for the loop to stop
    Application::RemoveQuittingListener(id);
}

TEST_F(ApplicationQuit, QuittingListenersAreToldOnceInOrderAndMayRemoveEachOther) {
    std::vector<std::string> told;
    Application::ListenerId third = 0;
    const auto first = Application::AddQuittingListener([&] {
        told.push_back("first");
        // Captured by reference because third gets its id after this lambda is made. Removing a
        // listener that is still waiting its turn must keep it from being called in the same pass.
        Application::RemoveQuittingListener(third);
    });
    const auto second = Application::AddQuittingListener([&] { told.push_back("second"); });
    third = Application::AddQuittingListener([&] { told.push_back("third"); });

    Application::NotifyQuitting();
    Application::NotifyQuitting();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), told);

    // Reset lets the notice go out again but keeps the listeners, which is why second is told once
    // more and has to be removed by hand.
    Application::Reset();
    Application::RemoveQuittingListener(first);
    Application::NotifyQuitting();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "second"}), told);
    Application::RemoveQuittingListener(second);
}

} // namespace
