// One frame of a busy scene: 1,000 active components with a transform and an update, 200 box colliders and 50 ray
// casts against them per frame.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

#ifndef RAYS
// A build may define RAYS itself to change the load; at 50, each of the ten x positions is cast
// five times a frame.
#define RAYS 50
#endif

class Spinner : public Engine::Component {
protected:
    void Update() override {
        Engine::Transform& t = GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        // Closes a thousandth of the gap to 1 each frame, so y stays bounded however long the run:
        // 0 becomes 0.001, then 0.001999.
        p.y = p.y * 0.999f + 0.001f;
        t.SetLocalPosition(p);
    }
};

class RayCaster : public Engine::Component {
public:
    int Hits = 0;

protected:
    void Update() override {
        Engine::Physics& physics = GetWorld().GetPhysics();
        for (int i = 0; i < RAYS; ++i) {
            Engine::RaycastHit hit;
            // Whole-number x from -5 to 4, so i = 13 gives -2.
            const float x = static_cast<float>(i % 10) - 5.0f;
            if (physics.Raycast({{x, 0.5f, -1}, {0, 0, 1}}, hit, 200.0f)) {
                ++Hits;
            }
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine::World world;
    // The fixed seed repeats the same sequence of draws in every run, which keeps timings
    // comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-5, 5);
    for (int i = 0; i < 1000; ++i) {
        Engine::GameObject& go = world.CreateGameObject("spinner");
        // z falls between 0 and 100, ahead of the rays' start at -1 and within their 200 reach.
        go.GetTransform().SetPosition({spread(random), 0, spread(random) * 10 + 50});
        go.AddComponent<Spinner>();
        // These colliders sit on spinners, so they move every frame.
        if (i < 200) {
            go.AddComponent<Engine::BoxCollider>();
        }
    }
    RayCaster& caster = world.CreateGameObject("caster").AddComponent<RayCaster>();
    // The first step runs untimed, keeping its one-off work out of the measurement.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(caster.Hits);
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
