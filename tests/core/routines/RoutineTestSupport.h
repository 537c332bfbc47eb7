#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/routines/RoutineController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace RoutineSystem::Testing {

// A world to drive frames in, the log captured, and every RoutineFinished key recorded.
class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        _listener =
            RoutineController::RoutineFinished().Subscribe([this](const std::string& key) { Finished.push_back(key); });
    }
    ~RoutineTest() override { RoutineController::RoutineFinished().Unsubscribe(_listener); }

    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) {
            World.Step(seconds);
        }
    }

    Engine::CapturingLogSink Log; // declared before the world, so it outlives the routines dying with it
    Engine::World World;
    std::vector<std::string> Finished;

private:
    RoutineFinishedSignal::ListenerId _listener = 0;
};

} // namespace RoutineSystem::Testing
