// A scene's object list: objects in the order they came into the scene, however many left it for another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

std::vector<std::string> NamesOf(const Engine::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.Objects()) {
        names.push_back(object ? object->GetName() : "<none>");
    }
    return names;
}

// Objects leave a scene one at a time (as pooled objects do when handed out into a level) and come back; the lists
// stay in arrival order with nothing missing and nothing empty in them, and lookups see only what is there.
TEST(Scene, ObjectsStayInArrivalOrderAsOthersComeAndGo) {
    Engine::World world;
    Engine::Scene& level = world.ActiveScene();
    Engine::Scene& kept = world.PersistentScene();
    Engine::GameObject& root = level.CreateGameObject("root");
    std::vector<Engine::GameObject*> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(&level.CreateGameObject("item" + std::to_string(i)));
        world.DontDestroyOnLoad(*items.back());
    }
    // Every other item into the level, under the root, then the first of those back to the persistent scene.
    for (size_t i = 0; i < items.size(); i += 2) {
        items[i]->GetTransform().SetParent(&root.GetTransform());
    }
    items[0]->GetTransform().SetParent(nullptr);
    world.DontDestroyOnLoad(*items[0]);

    std::vector<std::string> expectedKept;
    std::vector<std::string> expectedLevel = {"root"};
    for (size_t i = 1; i < items.size(); i += 2) {
        expectedKept.push_back(items[i]->GetName());
    }
    expectedKept.push_back("item0");
    for (size_t i = 2; i < items.size(); i += 2) {
        expectedLevel.push_back(items[i]->GetName());
    }
    EXPECT_EQ(expectedKept, NamesOf(kept));
    EXPECT_EQ(expectedLevel, NamesOf(level));

    EXPECT_EQ(nullptr, level.Find("item1"));
    EXPECT_EQ(items[2], level.Find("item2"));
    EXPECT_EQ(items[1], kept.Find("item1"));
    ASSERT_EQ(1u, level.RootObjects().size());
    EXPECT_EQ(&root, level.RootObjects()[0]);
    EXPECT_EQ(expectedKept.size(), kept.RootObjects().size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]->GetName());
        EXPECT_EQ(i % 2 == 0 && i > 0 ? &level : &kept, &items[i]->GetScene());
    }

    // Destroying some, in both scenes, leaves the rest in order.
    world.Destroy(*items[1]);
    world.Destroy(*items[4]);
    world.Step(0);
    expectedKept.erase(expectedKept.begin());
    expectedLevel.erase(expectedLevel.begin() + 2);
    EXPECT_EQ(expectedKept, NamesOf(kept));
    EXPECT_EQ(expectedLevel, NamesOf(level));
}

} // namespace
