/*
 * Builds the two flying reward icons and makes each known twice under one prefab name: to the
 * prefab registry, with the function that assembles it, and to the pool templates, with
 * BasicPoolObject as the type handed out. BuildIcon holds what they share.
 */
#include "ui/game/CurrencyIconPrefabs.h"

#include <string>

#include "core/di/AutoInjector.h"
#include "core/pool/BasicPoolObject.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

namespace {

void BuildIcon(Engine::GameObject& root, const char* templateId, const char* sprite) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    auto& rect = root.AddComponent<Engine::UI::RectTransform>();
    rect.SetSizeDelta({CurrencyIconPrefabs::ICON_SIZE, CurrencyIconPrefabs::ICON_SIZE});
    root.AddComponent<Engine::UI::Image>(sprite).SetRaycastTarget(false);
    root.AddComponent<PoolSystem::BasicPoolObject>(templateId);
}

} // namespace

void CurrencyIconPrefabs::Register() {
    // These template ids equal COIN_POOL and DIAMOND_POOL of CurrencyElement; the gem icon goes by
    // "diamond", although its prefab and sprite say gem.
    Engine::Prefabs::Register(COIN_ICON_PREFAB, [](Engine::GameObject& root) { BuildIcon(root, "coin", "icon_coin"); });
    Engine::Prefabs::Register(GEM_ICON_PREFAB,
                              [](Engine::GameObject& root) { BuildIcon(root, "diamond", "icon_gem"); });
    PoolSystem::PoolTemplates::Register<PoolSystem::BasicPoolObject>(COIN_ICON_PREFAB);
    PoolSystem::PoolTemplates::Register<PoolSystem::BasicPoolObject>(GEM_ICON_PREFAB);
}

} // namespace Game::UI
