#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BasePlayerData.h"
#include "data/player/IPlayerData.h"
#include "data/utils/ListJsonCache.h"

namespace Game::Scripts::Core::Models {

// The player data over the preferences store. It holds no values of its own: every property goes to the store (the
// level-state saves keep the text they wrote last, only to skip work, never to answer a read; the upgrade container
// read last is kept beside its text and answers only while the key holds exactly that text). Ten keys have
// a registered stat (first-run default and change notification); the three level-state containers have none.
// Created once by the game scene's installer, which calls Init() once.
//
// A stored value outside what it can mean (a negative balance, duration or purchase count, a level below 1, a
// tutorial step outside 0 to LAST_TUTORIAL_STEP) is damage: the getter reports it naming the key and the value, the
// value is kept aside (PrefsManager) and the first-run value is returned. A key missing after start-up reads as its
// first-run value too.
class PlayerData final : public PlayerDataSystem::BasePlayerData<PlayerData>,
                         public Game::Scripts::Core::Interfaces::IPlayerData {
public:
    static constexpr int32_t FIRST_LEVEL = 1;
    static constexpr int32_t LAST_TUTORIAL_STEP = 7; // the tutorial's final step, kept once reached

    PlayerData();

    // Reads the checked keys first, so that damage among them is kept aside before registering writes the first-run
    // value in its place; each stat then holds what is stored.
    void Init() override;
    // New stats, in the order their defaults are written: Level, Coin, Diamond, TimeSpent, SoundEnabled,
    // HapticEnabled, UpgradeStateContainer, SpawnerCount, TutorialStep, LevelAnalyticsData.
    PlayerDataSystem::StatDictionary Prefs() const override;

    int32_t Level() const override;
    void SetLevel(int32_t value) override;
    mpz_class Coin() const override;
    void SetCoin(const mpz_class& value) override;
    mpz_class Diamond() const override;
    void SetDiamond(const mpz_class& value) override;
    PlayerDataSystem::TimeSpan TimeSpent() const override;
    void SetTimeSpent(PlayerDataSystem::TimeSpan value) override;
    bool SoundEnabled() const override;
    void SetSoundEnabled(bool value) override;
    bool HapticEnabled() const override;
    void SetHapticEnabled(bool value) override;
    int32_t SpawnerCount() const override;
    void SetSpawnerCount(int32_t value) override;
    Models::GridStateContainer GridStateContainer() const override;
    void SetGridStateContainer(const Models::GridStateContainer& value) override;
    Models::BreakableStateContainer BreakableStateContainer() const override;
    void SetBreakableStateContainer(const Models::BreakableStateContainer& value) override;
    Models::UpgradeStateContainer UpgradeStateContainer() const override;
    void SetUpgradeStateContainer(const Models::UpgradeStateContainer& value) override;
    std::optional<Game::Models::UpgradeState> FindUpgradeState(std::string_view id) const override;
    int32_t TutorialStep() const override;
    void SetTutorialStep(int32_t value) override;
    Models::AreaBuffStateContainer AreaBuffStateContainer() const override;
    void SetAreaBuffStateContainer(const Models::AreaBuffStateContainer& value) override;
    ::LevelAnalyticsData LevelAnalyticsData() const override;
    void SetLevelAnalyticsData(const ::LevelAnalyticsData& value) override;

    // Store what the base's do, with less work. While a key holds exactly the text its save wrote last, that text
    // is known to read back, so the stored container is not read again; only the records that changed since are
    // written to text again, and the new text is exchanged with the store's instead of copied. Anything else under
    // the key (no save yet, another writer, damage) is read through the container's getter first, which keeps damage
    // aside as it always has.
    void SaveGridState(const Models::GridState& state) override;
    void SaveBreakableState(const Models::BreakableState& state) override;
    // Only the stones at the changed places are compared and written to text again (ListJsonCache).
    void SaveBreakableChanges(const PlayerDataSystem::Utils::ListChanges<Models::BreakableInfo>& changes) override;
    void SaveAreaBuffState(const Models::AreaBuffState& state) override;

private:
    // A level-state key's text as its save wrote it last, and the store's write version of the key right after
    // that write: while the key's version still reads the same, the key holds that text without comparing it.
    template <typename Record>
    struct SavedList {
        explicit SavedList(std::string holder) : text(std::move(holder)) {}
        PlayerDataSystem::Utils::ListJsonCache<Record> text;
        uint64_t version = 0; // 0: not known; the stored text is compared
    };

    template <typename Record, typename Records, typename ReadStored>
    static void SaveList(std::string_view key, SavedList<Record>& saved, const Records& records, ReadStored readStored);

    SavedList<Models::SlotState> _gridText;
    SavedList<Models::BreakableInfo> _stoneText;
    SavedList<Models::AreaBuffInfo> _areaBuffText;
    // The upgrade container as last read, beside the exact text it was read from. While the key holds that text a
    // read is a copy of it; any other text (a new level stored, another writer, damage) is read as it always was, and
    // kept in its place when it read well.
    mutable std::string _upgradeText;
    mutable std::optional<Models::UpgradeStateContainer> _upgradeStates;

    // The kept upgrade container once it stands for what the key holds (read again first when it does not), or
    // none when the key holds no container.
    const Models::UpgradeStateContainer* UpgradeStates() const;
};

} // namespace Game::Scripts::Core::Models
