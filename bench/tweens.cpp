// The tween pass of a busy frame: 1,000 running tweens (moves, scales, turns and float tweens, each on its own object,
// endlessly back and forth) and 50 running sequences of three steps, plus a churn case where short tweens and delayed
// calls are made and finish every frame, as miner walks and UI effects do, and a case of objects that keep turning
// (a level's animated decorations: a sequence of one relative turn with ever more incremental loops).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

Engine::Ease Curve(int i) {
    return static_cast<Engine::Ease>(1 + i % (Engine::EASE_COUNT - 1));
}

void Populate(Engine::World& world, std::vector<float>& values) {
    using Engine::Tweens;
    values.assign(250, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        Engine::Transform& t = world.CreateGameObject("tweened").GetTransform();
        const float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
        Engine::Tween tween;
        switch (i % 4) {
        case 0:
            tween = Tweens::Move(t, {static_cast<float>(i % 10), 0, static_cast<float>(i)}, duration);
            break;
        case 1:
            tween = Tweens::Scale(t, 1.5f, duration);
            break;
        case 2:
            tween = Tweens::LocalRotate(t, Engine::Vector3{0, 90, 0}, duration);
            break;
        default:
            float& value = values[static_cast<size_t>(i / 4)];
            tween = Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 100, duration);
            break;
        }
        tween.SetEase(Curve(i)).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 50; ++i) {
        Engine::Transform& t = world.CreateGameObject("sequenced").GetTransform();
        Tweens::CreateSequence()
            .Append(Tweens::LocalMove(t, {0, 1, 0}, 0.4f).SetRelative())
            .Append(Tweens::Scale(t, 0.8f, 0.3f))
            .Join(Tweens::LocalRotate(t, Engine::Vector3{0, 0, 30}, 0.3f))
            .AppendInterval(0.2f)
            .SetLoops(-1, Engine::LoopType::Restart);
    }
}

void ReportPerFrame(benchmark::State& state) {
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The Tweens phase alone: one manager pass over 1,050 running tweens and sequences.
void BM_TweenPass(benchmark::State& state) {
    Engine::World world;
    std::vector<float> values;
    Populate(world, values);
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    world.Step(FRAME);
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
    }
    benchmark::DoNotOptimize(values.data());
    ReportPerFrame(state);
}

// The same load through whole frames (the world's own loop over 1,050 objects included).
void BM_TweenFrame(benchmark::State& state) {
    Engine::World world;
    std::vector<float> values;
    Populate(world, values);
    world.Step(FRAME);
    for (auto _ : state) {
        world.Step(FRAME);
    }
    benchmark::DoNotOptimize(values.data());
    ReportPerFrame(state);
}

// Every frame 20 walks of a tenth of a second and 2 delayed calls are made; about 120 walks run at any time.
void BM_TweenChurn(benchmark::State& state) {
    Engine::World world;
    std::vector<Engine::Transform*> walkers;
    for (int i = 0; i < 20; ++i) {
        walkers.push_back(&world.CreateGameObject("walker").GetTransform());
    }
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    int calls = 0;
    int frame = 0;
    for (auto _ : state) {
        for (Engine::Transform* walker : walkers) {
            Engine::Tweens::Move(*walker, {0, 0, static_cast<float>(frame % 10)}, 0.1f).SetEase(Engine::Ease::Linear);
        }
        tweens.DelayedCall(0.05f, [&calls] { ++calls; });
        tweens.DelayedCall(0.05f, [&calls] { ++calls; }).SetUnscaledTime();
        tweens.Update(FRAME, FRAME);
        ++frame;
    }
    benchmark::DoNotOptimize(calls);
    ReportPerFrame(state);
}

// 200 objects turning 120 degrees every 2 s for good, each through a sequence of one relative turn of 2^31 - 1
// incremental loops, as level objects animate; a pass over them, a frame's time apart.
void BM_TurningLoops(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < 200; ++i) {
        Engine::Transform& t = world.CreateGameObject("turning").GetTransform();
        t.SetLocalEulerAngles({0, static_cast<float>(i), 0});
        Engine::Tweens::CreateSequence().Append(Engine::Tweens::LocalRotate(t, Engine::Vector3{0, 120, 0}, 2)
                                                    .SetEase(Engine::Ease::Linear)
                                                    .SetRelative()
                                                    .SetLoops(2147483647, Engine::LoopType::Incremental));
    }
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    world.Step(FRAME);
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
    }
    ReportPerFrame(state);
}

} // namespace

BENCHMARK(BM_TweenPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurningLoops)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
