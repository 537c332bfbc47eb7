/*
 * Builds a small world with a real pool manager, one pooled label template and a canvas, then
 * checks the life of a floating label. A label is spawned under the canvas, drifts by a given
 * offset and returns to its pool when the drift ends. The second test returns it early through the
 * pool, which must also end the drift.
 */
#include "ui/game/FloatingText.h"

#include <gtest/gtest.h>

#include "core/di/AutoInjector.h"
#include "core/di/DependencyContainer.h"
#include "core/pool/Pool.h"
#include "core/pool/PoolManager.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UiTests {
namespace {

using Game::UI::FloatingText;

constexpr const char* TEMPLATE_ID = "floating_text";

// A pool of floating labels; world ones and UI ones (under a canvas) come from the same template.
class FloatingTextTest : public ::testing::Test {
protected:
    FloatingTextTest() {
        Container.Clear();
        Engine::Prefabs::Register("FloatingTextLabel", [](Engine::GameObject& root) {
            root.AddComponent<DependencyInjection::AutoInjector>();
            root.AddComponent<Engine::UI::RectTransform>();
            root.AddComponent<Engine::UI::Text>("");
            root.AddComponent<FloatingText>(TEMPLATE_ID);
        });
        // The id, the prefab name and the component type have to agree across these registrations,
        // since the pool is resolved below by type and id.
        PoolSystem::PoolTemplates::Register<FloatingText>("FloatingTextLabel");
        PoolSystem::PoolContainer pools;
        pools.PoolDataList = {{TEMPLATE_ID, "FloatingTextLabel"}};
        // Created inactive so that the manager gets its pool list before it is activated; the pool
        // is resolved only after that.
        Engine::GameObject& object = World.CreateGameObject("PoolManager", nullptr, false);
        auto& manager = object.AddComponent<PoolSystem::PoolManager>(std::vector<PoolSystem::PoolContainer>{pools});
        object.SetActive(true);
        Container.Register<PoolSystem::IPoolManager>(manager);
        Pool = Container.Resolve<PoolSystem::Pool<FloatingText>>(TEMPLATE_ID);

        Engine::GameObject& canvas = World.CreateGameObject("Canvas", nullptr, false);
        canvas.AddComponent<Engine::UI::RectTransform>();
        canvas.AddComponent<Engine::UI::Canvas>();
        canvas.SetActive(true);
        Canvas = &canvas.GetTransform();
    }
    // The destructor body runs before members are destroyed, so the shared container is emptied
    // while World and its pool still exist.
    ~FloatingTextTest() override { Container.Clear(); }

    void Wait(float seconds) {
        // The small tolerance absorbs rounding in the repeated 0.05f sums, which could otherwise
        // add a step: 0.25 s takes exactly five.
        for (float passed = 0; passed < seconds - 1e-4f; passed += 0.05f) {
            World.Step(0.05f);
        }
    }

    DependencyInjection::DependencyContainer& Container = DependencyInjection::DependencyContainer::Instance();
    Engine::World World;
    PoolSystem::Pool<FloatingText>* Pool = nullptr;
    Engine::Transform* Canvas = nullptr;
};

TEST_F(FloatingTextTest, ALabelOnTheCanvasDriftsInCanvasUnitsThenGoesBackToItsPool) {
    FloatingText* label = Pool->Spawn(Canvas, false);
    ASSERT_NE(nullptr, label);
    label->SetText("+25");
    label->SetColor(Engine::Color::FromHex(0xFFD54A));
    EXPECT_EQ("+25", label->text());
    auto* rect = label->GetComponent<Engine::UI::RectTransform>();
    rect->SetAnchoredPosition({10, 20});

    // The offset is relative to the anchored position, so the drift ends at (10, 20 + 150) = (10,
    // 170).
    label->Float({0, 150, 0}, 0.5f, Engine::Ease::OutQuad);
    Wait(0.25f);
    EXPECT_GT(rect->AnchoredPosition().y, 20);
    EXPECT_EQ(1u, Pool->ActiveCount());
    Wait(0.3f);
    EXPECT_FLOAT_EQ(10, rect->AnchoredPosition().x);
    EXPECT_FLOAT_EQ(170, rect->AnchoredPosition().y);
    EXPECT_EQ(0u, Pool->ActiveCount());
}

TEST_F(FloatingTextTest, ALevelChangeReturningTheLabelEndsItsDrift) {
    FloatingText* label = Pool->Spawn(Canvas, false);
    label->Float({0, 150, 0}, 0.5f, Engine::Ease::Linear);
    Wait(0.1f);
    Pool->RecycleAll();
    Engine::CapturingLogSink log;
    // Runs past the 0.4 s left of the drift, when a drift still alive would try to return the
    // label.
    Wait(0.6f);
    EXPECT_EQ(0u, Pool->ActiveCount());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()); // not recycled a second time
}

} // namespace
} // namespace UiTests
