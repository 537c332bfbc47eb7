#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/di/AutoInjector.h"
#include "core/di/DependencyContainer.h"
#include "core/di/InjectMode.h"
#include "core/pool/BasePoolObject.h"
#include "core/pool/ICreationCallbackReceiver.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Prefabs.h"

namespace PoolSystem::Testing {

using Trace = std::vector<std::string>;

// A pooled object that writes every pool callback and injection run into a trace, with "(inactive)" when its object
// was inactive at that moment.
class Probe : public BasePoolObject<Probe>, public ICreationCallbackReceiver {
public:
    Probe(Trace* trace, std::string templateId) : BasePoolObject(std::move(templateId)), _trace(trace) {}

    void OnCreated() override { Note("created"); }
    void OnSpawned() override {
        BasePoolObject::OnSpawned();
        Note("spawned");
        GetTransform().SetPosition({9, 9, 9}); // placement by the pool must win over this
    }
    void OnRecycled() override {
        BasePoolObject::OnRecycled();
        Note("recycled");
    }
    void DeclareInjections(DependencyInjection::InjectionList& list) override {
        BasePoolObject::DeclareInjections(list);
        Note("injected");
    }

private:
    void Note(const std::string& what) {
        _trace->push_back(GetGameObject().ActiveInHierarchy() ? what : what + " (inactive)");
    }

    Trace* _trace;
};

// Another item type, for pools that must not be taken for pools of Probe.
class Other : public BasePoolObject<Other> {};

// Registers a prefab of a Probe with an AutoInjector in the given mode, and Probe as its pool's item type.
inline void RegisterProbePrefab(const std::string& prefab, const std::string& templateId, Trace* trace,
                                DependencyInjection::InjectMode mode = DependencyInjection::InjectMode::Create) {
    Engine::Prefabs::Register(prefab, [=](Engine::GameObject& root) {
        root.AddComponent<DependencyInjection::AutoInjector>(mode);
        root.AddComponent<Probe>(trace, templateId);
    });
    PoolTemplates::Register<Probe>(prefab);
}

// A world with the log captured and the process-wide container emptied before and after.
class PoolTest : public ::testing::Test {
protected:
    PoolTest() { DependencyInjection::DependencyContainer::Instance().Clear(); }
    ~PoolTest() override { DependencyInjection::DependencyContainer::Instance().Clear(); }

    Engine::CapturingLogSink Log;
    Engine::World World;
    Trace Events;
};

} // namespace PoolSystem::Testing
