#include <gtest/gtest.h>

#include "core/di/AutoInjector.h"
#include "core/di/DependencyContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace DependencyInjection;

struct Service {};

class Needs : public Engine::Component, public IInjectable {
public:
    void DeclareInjections(InjectionList& list) override {
        ++Declared;
        list.Add(&_service);
    }
    Service* _service = nullptr;
    int Declared = 0;
};

class NotInjectable : public Engine::Component {};

// An injector in Enable mode works from the object's components as they are at each enable: one added or destroyed
// between two enables counts from the next one, and switching on and off with nothing changed fills the same ones.
TEST(AutoInjectorGather, EachEnableWorksFromTheComponentsAsTheyAreThen) {
    DependencyContainer& container = DependencyContainer::Instance();
    container.Clear();
    Service service;
    container.Register(service);
    {
        Engine::World world;
        Engine::GameObject& go = world.CreateGameObject("pooled", nullptr, false);
        go.AddComponent<AutoInjector>(InjectMode::Enable);
        Needs& first = go.AddComponent<Needs>();
        Needs& second = go.AddComponent<Needs>();
        go.SetActive(true);
        EXPECT_EQ(1, first.Declared);
        EXPECT_EQ(1, second.Declared);

        auto reEnable = [&go] {
            go.SetActive(false);
            go.SetActive(true);
        };
        reEnable();
        reEnable();
        EXPECT_EQ(3, first.Declared);
        EXPECT_EQ(3, second.Declared);

        world.Destroy(second); // marked now, freed at the end of the frame
        second._service = nullptr;
        go.AddComponent<NotInjectable>();
        Needs& third = go.AddComponent<Needs>();
        EXPECT_EQ(0, third.Declared) << "added while active: seen from the next enable";
        reEnable();
        EXPECT_EQ(4, first.Declared);
        EXPECT_EQ(3, second.Declared) << "marked for destroying: no longer filled";
        EXPECT_EQ(nullptr, second._service);
        EXPECT_EQ(1, third.Declared);
        EXPECT_EQ(&service, third._service);

        world.Step(1.0f / 60);
        reEnable();
        EXPECT_EQ(5, first.Declared);
        EXPECT_EQ(2, third.Declared);
    }
    container.Clear();
}

} // namespace
