/*
 * Does the type-independent work of a pool with two lists of handles: instances in reserve and
 * instances handed out. Spawn moves one from the front of the reserve to the handed-out list,
 * building it through CreateItem when no living one is left, and Recycle moves it back to the end.
 * The placing overloads run plain Spawn first, so they set the transform last. Handles of
 * destroyed instances stay listed until Spawn or RecycleAll meets them.
 */
#include "core/pool/Pool.h"

#include <algorithm>

#include "core/di/IDependencyInjector.h"
#include "core/pool/ICreationCallbackReceiver.h"
#include "core/pool/IRecycleCallbackReceiver.h"
#include "core/pool/ISpawnCallbackReceiver.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Prefabs.h"

namespace PoolSystem::detail {

namespace {

// The object's first injector, run only when its mode is the moment at hand.
void InjectIfMode(Engine::GameObject& instance, DependencyInjection::InjectMode mode) {
    if (auto* injector = instance.GetComponent<DependencyInjection::IDependencyInjector>()) {
        if (injector->GetInjectMode() == mode) {
            injector->InjectDependencies();
        }
    }
}

} // namespace

void PoolCore::SetTemplate(const PoolTemplate& poolTemplate) {
    if (poolTemplate.ItemType == _itemType) {
        _template = poolTemplate;
    }
}

std::string PoolCore::Name() const {
    return PoolTemplates::PoolObjectName(_template.TemplateId);
}

Engine::Component* PoolCore::CreateItem() {
    Engine::Transform* parent = _parent.Get();
    Engine::World* world = parent ? &parent->GetWorld() : Engine::World::Current();
    Engine::GameObject* instance = world ? Engine::Prefabs::Instantiate(*world, _template.Prefab, parent) : nullptr;
    if (!instance) {
        Engine::Log::Error(Name() + ": could not build an instance of the prefab '" + _template.Prefab + "'");
        return nullptr;
    }
    Engine::Component* item = _findItem(*instance);
    if (!item) {
        Engine::Log::Error(Name() + ": the prefab '" + _template.Prefab + "' builds no component the pool hands out");
        // The instance already exists in the world at this point, so it is destroyed here;
        // otherwise each failed call would leave an object behind.
        instance->SetActive(false);
        instance->GetWorld().Destroy(*instance);
        return nullptr;
    }
    InjectIfMode(*instance, DependencyInjection::InjectMode::Create);
    if (auto* receiver = instance->GetComponent<ICreationCallbackReceiver>()) {
        receiver->OnCreated();
    }
    instance->SetActive(false);
    // The returned item is already in reserve, so a caller that wants to use it must still take it
    // out through Spawn.
    _inactiveItems.emplace_back(item);
    return item;
}

Engine::Component* PoolCore::Spawn() {
    Engine::Component* item = nullptr;
    // Skips entries whose instance is gone: with a destroyed one, A and B in reserve, this drops
    // the first, takes A and leaves B.
    while (!item && !_inactiveItems.empty()) {
        item = _inactiveItems.front().Get(); // none when destroyed meanwhile
        _inactiveItems.pop_front();
    }
    if (!item) {
        if (!CreateItem()) {
            return nullptr;
        }
        // The loop above emptied the reserve, so the entry CreateItem appended is at the front.
        item = _inactiveItems.front().Get();
        _inactiveItems.pop_front();
    }
    // Listed before activation, injection and OnSpawned, so a Recycle called from one of them
    // finds the item.
    _activeItems.emplace_back(item);
    Engine::GameObject& instance = item->GetGameObject();
    instance.SetActive(true);
    InjectIfMode(instance, DependencyInjection::InjectMode::Spawn);
    if (auto* receiver = instance.GetComponent<ISpawnCallbackReceiver>()) {
        receiver->OnSpawned();
    }
    return item;
}

Engine::Component* PoolCore::Spawn(Engine::Transform* parent, bool worldPositionStays) {
    Engine::Component* item = Spawn();
    if (item) {
        item->GetTransform().SetParent(parent, worldPositionStays);
    }
    return item;
}

Engine::Component* PoolCore::Spawn(Engine::Vector3 position, Engine::Quaternion rotation) {
    Engine::Component* item = Spawn();
    if (item) {
        item->GetTransform().SetPosition(position);
        item->GetTransform().SetRotation(rotation);
    }
    return item;
}

Engine::Component* PoolCore::Spawn(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) {
    Engine::Component* item = Spawn();
    if (item) {
        // The parent goes first, so the position and rotation set afterwards decide the final
        // placement.
        item->GetTransform().SetParent(parent, true);
        item->GetTransform().SetPosition(position);
        item->GetTransform().SetRotation(rotation);
    }
    return item;
}

void PoolCore::Recycle(Engine::Component& item) {
    const auto handedOut =
        std::find(_activeItems.begin(), _activeItems.end(), Engine::Handle<Engine::Component>(&item));
    if (handedOut == _activeItems.end()) {
        // Putting it in reserve twice would hand one instance out to two users.
        Engine::Log::Error(Name() + ": '" + item.GetGameObject().GetName() +
                           "' is not handed out by this pool and was not recycled");
        return;
    }
    Engine::GameObject& instance = item.GetGameObject();
    instance.SetActive(false);
    item.GetTransform().SetParent(_parent.Get(), false);
    _activeItems.erase(handedOut);
    // Joins at the back while Spawn takes from the front: recycling C into a reserve of A and B
    // makes C the last of the three handed out.
    _inactiveItems.emplace_back(&item);
    if (auto* receiver = instance.GetComponent<IRecycleCallbackReceiver>()) {
        receiver->OnRecycled();
    }
}

void PoolCore::RecycleAll() {
    // Starts from the front on each pass because Recycle erases from this same list, which would
    // invalidate an iterator kept across the call.
    while (!_activeItems.empty()) {
        if (Engine::Component* item = _activeItems.front().Get()) {
            Recycle(*item);
        } else {
            _activeItems.erase(_activeItems.begin()); // destroyed while handed out
        }
    }
}

// Can be less than the list's size: three entries with one destroyed count as 2.
size_t PoolCore::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_activeItems.begin(), _activeItems.end(), [](const auto& item) { return !item.IsNone(); }));
}

size_t PoolCore::InactiveCount() const {
    return static_cast<size_t>(
        std::count_if(_inactiveItems.begin(), _inactiveItems.end(), [](const auto& item) { return !item.IsNone(); }));
}

} // namespace PoolSystem::detail
