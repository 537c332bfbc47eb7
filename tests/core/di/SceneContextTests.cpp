/*
 * Checks how a scene context runs its installers and shares its registrations. Installers are
 * added to a SceneContext first and run later, when an App is created with that context or
 * Initialize is called; each one registers a service in the container and notes its progress in
 * _calls. The context works on the process-wide container, so the fixture clears it around each
 * test.
 */
#include "core/di/SceneContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/di/App.h"
#include "core/di/BaseInstaller.h"
#include "core/di/DependencyContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace DependencyInjection;

struct Service {
    std::string Name;
};

// Registers its own service under its name; a second registration under the same key breaks the install.
class RecordingInstaller final : public BaseInstaller {
public:
    RecordingInstaller(std::vector<std::string>& calls, std::string name, bool registerTwice = false)
        : _calls(calls), _service{std::move(name)}, _registerTwice(registerTwice) {}

    void Install(DependencyContainer& container) override {
        _calls.push_back(_service.Name);
        // The container refers to a member of this component, so the installer must live as long
        // as its entry is used.
        container.Register(_service, _service.Name);
        if (_registerTwice) {
            container.Register(_service, _service.Name);
        }
        // Reached only if no registration threw. An installer with registerTwice leaves its name
        // in the list but no done line.
        _calls.push_back(_service.Name + " done");
    }

private:
    std::vector<std::string>& _calls;
    Service _service;
    bool _registerTwice;
};

class SceneContextTest : public testing::Test {
protected:
    SceneContextTest() { DependencyContainer::Instance().Clear(); }
    // Runs before _world is destroyed, so the entries go before the installers that own the
    // services.
    ~SceneContextTest() override { DependencyContainer::Instance().Clear(); }

    SceneContext& MakeContext(const std::vector<std::pair<std::string, bool>>& installers) {
        Engine::GameObject& go = _world.CreateGameObject("SceneContext");
        auto& context = go.AddComponent<SceneContext>();
        for (const auto& [name, twice] : installers) {
            // The order of this list is the order in which the installers are expected to run.
            context.AddInstaller(go.AddComponent<RecordingInstaller>(_calls, name, twice));
        }
        return context;
    }

    Engine::World _world;
    std::vector<std::string> _calls;
};

TEST_F(SceneContextTest, AppRunsTheInstallersInOrderWhenCreated) {
    SceneContext& context = MakeContext({{"first", false}, {"second", false}});
    // Adding installers runs none of them; creating the App below does.
    EXPECT_TRUE(_calls.empty());

    _world.CreateGameObject("App").AddComponent<App>(context);
    EXPECT_EQ((std::vector<std::string>{"first", "first done", "second", "second done"}), _calls);
    EXPECT_EQ("second", context.Resolve<Service>("second")->Name);
    // Equal addresses show that the context reads the shared container and keeps no copy of its
    // own.
    EXPECT_EQ(DependencyContainer::Instance().Resolve<Service>("first"), context.Resolve<Service>("first"));

    Service extra{"extra"};
    context.Register(extra, "extra");
    EXPECT_EQ(&extra, DependencyContainer::Instance().Resolve<Service>("extra"));
    EXPECT_THROW(context.Register(extra, "extra"), std::invalid_argument);
}

TEST_F(SceneContextTest, AFailingInstallerEndsTheInstallationThere) {
    SceneContext& context = MakeContext({{"first", false}, {"broken", true}, {"last", false}});
    EXPECT_THROW(context.Initialize(), std::invalid_argument);
    EXPECT_EQ((std::vector<std::string>{"first", "first done", "broken"}), _calls);
    // The first of the two registrations succeeded and is not rolled back by the exception. The
    // last installer never ran, so its service is absent.
    EXPECT_TRUE(DependencyContainer::Instance().IsRegistered<Service>("broken"));
    EXPECT_FALSE(DependencyContainer::Instance().IsRegistered<Service>("last"));
}

TEST_F(SceneContextTest, AnAppWithoutAContextSaysSo) {
    Engine::CapturingLogSink log;
    _world.CreateGameObject("App").AddComponent<App>();
    EXPECT_EQ(std::vector<std::string>{"App 'App': no scene context; nothing installed"},
              log.Messages(Engine::LogLevel::Error));
}

} // namespace
