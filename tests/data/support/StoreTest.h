#pragma once

#include <gtest/gtest.h>

#include "data/PrefsManager.h"
#include "data/support/StoreInspection.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"

namespace DataTests {

// Each case runs on an empty store of its own with an empty stat registry, and captures the log.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        Engine::Preferences::SetCurrent(&store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
    }
    ~StoreTest() override {
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    Stored At(std::string_view key) const { return StoredAt(store, key); }

    Engine::InMemoryPreferences store;
    Engine::CapturingLogSink log;
};

} // namespace DataTests
