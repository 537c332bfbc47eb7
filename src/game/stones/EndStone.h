#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/stones/Breakable.h"

namespace Game::Entities {

// The stone at the far end of the lanes. Its health comes from the level ("EndStoneHealth", 100 when not positive);
// its bar appears from the first hit on and shows no level. Breaking it completes the level, once.
class EndStone final : public Breakable<EndStone> {
public:
    static constexpr const char* TEMPLATE_ID = "end_stone";
    static constexpr int32_t DEFAULT_HEALTH = 100;

    int32_t EndStoneHealth = 0; // level data

    EndStone() = default;
    explicit EndStone(std::string templateId) { SetTemplateId(std::move(templateId)); }

    EndStone* AsEndStone() override { return this; }
    void CreateStoneStats() override;
    void DeclareLevelData(LevelSystem::LevelDataMemberList& members) override;
    void OnSpawned() override;

    bool HasAnnouncedCompletion() const { return _isDes; }

protected:
    float FreshDefaultHealth() const override; // EndStoneHealth, or 100 when it is not positive
    void SetUI() override;
    void EnableStoneByType(int32_t level) override;
    bool DestroyBreakable(BreakCause cause) override;

private:
    bool _isDes = false; // OnLevelCompleted has been fired
};

} // namespace Game::Entities
