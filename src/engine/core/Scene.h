#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Transform;
class World;

// A set of scene objects loaded together. Owns its objects; unloading destroys them at the end of the frame.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    int GetBuildIndex() const { return _buildIndex; }
    World& GetWorld() const { return *_world; }
    bool IsUnloading() const { return _unloading; }

    // Creates an object in this scene, under parent when given (the parent must belong to this scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr, bool active = true);

    // Every object of the scene in the order it came into the scene (created here or moved here), destroyed-but-not-
    // yet-removed ones included.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const {
        CloseHoles();
        return _objects;
    }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const; // first live object with that name

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    // Moves an object and all its descendants into target's ownership.
    static void MoveHierarchy(GameObject& root, Scene& target);

    // One started component in a per-frame list, at its place in the frame order: by its object's arrival in the
    // scene, then by the component's place on the object (components are numbered as they are added). None once it
    // left the list; such holes are closed when they are many.
    struct Ticker {
        uint64_t Arrival;
        int ComponentId;
        Component* Item;
        bool Before(uint64_t arrival, int componentId) const {
            return Arrival < arrival || (Arrival == arrival && ComponentId < componentId);
        }
    };
    struct TickerList {
        std::vector<Ticker> Items;
        size_t Holes = 0;
        // Closes the holes once they are more than half the list, so walks pass few of them. Never while the list
        // is walked. A component coming back after that is inserted at its place instead of filling its hole.
        void CloseHolesIfMany() {
            if (Holes * 2 > Items.size()) {
                std::erase_if(Items, [](const Ticker& t) { return t.Item == nullptr; });
                Holes = 0;
            }
        }
        // The first item not before (arrival, componentId).
        std::vector<Ticker>::iterator Find(uint64_t arrival, int componentId) {
            return std::lower_bound(Items.begin(), Items.end(), arrival,
                                    [componentId](const Ticker& t, uint64_t a) { return t.Before(a, componentId); });
        }
    };

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    size_t IndexOf(const GameObject& object) const; // _objects.size() when not here
    void CloseHoles() const;
    // Frees every object whose destroy hooks ran, taking its components out of the per-frame lists first, and closes
    // the holes.
    void RemoveDestroyed();

    World* _world;
    std::string _name;
    int _buildIndex;
    bool _unloading = false;
    // Objects by arrival, with holes (none) where an object moved to another scene; _arrivals is the same length and
    // holds each slot's arrival number, rising, so an object's slot is found by halving. Holes are closed before the
    // list is handed out, or once they are half of it.
    mutable std::vector<std::unique_ptr<GameObject>> _objects;
    mutable std::vector<uint64_t> _arrivals;
    mutable size_t _holes = 0;
    // Started, active and enabled components wanting FixedUpdate, Update and LateUpdate (World::HookList), each list
    // in frame order.
    TickerList _tickers[3];
};

} // namespace Engine
