/*
 * Serves each player-data property by reading or writing its preference key through PrefsManager
 * on every call. Getters of numbers and durations test the range on the way out, while setters
 * pass the value on untested. Level-state saves run through SaveList, which checks whether the
 * store still holds the text saved last and then skips, exchanges or rewrites it. Upgrade reads go
 * through UpgradeStates, which parses the JSON again only when the stored text has changed. Init
 * has to run before play, since it reads the checked keys and then registers the stats from Prefs.
 */
#include "data/player/PlayerData.h"

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/PrefsManager.h"
#include "data/player/PrefKeys.h"
#include "data/records/UpgradeTypes.h"
#include "data/stats/BigIntStat.h"
#include "data/stats/BoolStat.h"
#include "data/stats/IntStat.h"
#include "data/stats/ObjectStat.h"
#include "data/stats/TimeSpanStat.h"
#include "engine/prefs/Preferences.h"

namespace Game::Scripts::Core::Models {
namespace {

using PlayerDataSystem::PrefsManager;
using namespace PlayerDataSystem::Models::Stats;

// What ToJson writes for a level-state container holding an empty list: the frame its records are written into.
template <typename Container, typename State>
std::string EmptyListText(std::optional<State> Container::*state) {
    // A new container has no state at all, so an empty one is put in first; without it the text
    // would hold no list for records to go into.
    Container container;
    container.*state = State{};
    return PlayerDataSystem::Utils::JsonParser::ToJson(container);
}

// The first-run upgrade container: the three play upgrades by name, at level 0.
Models::UpgradeStateContainer DefaultUpgradeStates() {
    Models::UpgradeStateContainer container;
    for (const std::string_view id : {Game::Models::UpgradeTypes::MovementSpeed, Game::Models::UpgradeTypes::DigSpeed,
                                      Game::Models::UpgradeTypes::Income}) {
        // The id is stored twice, as the dictionary's key and inside the state, and the two must
        // agree.
        container.UpgradeStateDictionary.Add(std::string(id), Game::Models::UpgradeState{std::string(id), 0});
    }
    return container;
}

// These two serve both as the registered defaults in Prefs and as the getters' fallbacks, so a
// missing key reads the same as a first run.
constexpr bool FIRST_RUN_SOUND = true;
constexpr bool FIRST_RUN_HAPTIC = true;

// The value when it lies within [min, max]; otherwise the damage is reported and firstRun given in its place.
int32_t Checked(std::string_view key, int32_t value, int32_t min, int32_t max, int32_t firstRun,
                std::string_view expected) {
    // Both ends belong to the range: with 0 to 7, a stored 7 is returned as it is, while 8 is
    // reported as "8" and firstRun comes back.
    if (value >= min && value <= max) {
        return value;
    }
    PrefsManager::ReportInvalid(key, std::to_string(value), expected);
    return firstRun;
}

// A balance has no upper limit, so only the sign is tested: 0 passes, and -5 is reported as "-5"
// and read as 0.
mpz_class CheckedBalance(std::string_view key, mpz_class value) {
    if (value >= 0) {
        return value;
    }
    PrefsManager::ReportInvalid(key, value.get_str(10), "a balance of 0 or more");
    return 0;
}

} // namespace

// The six getters are called only for their range check and the report it makes; their results are
// dropped. A new property with a checked range belongs in this list, ahead of the base's Init.
void PlayerData::Init() {
    (void)Level();
    (void)Coin();
    (void)Diamond();
    (void)TimeSpent();
    (void)SpawnerCount();
    (void)TutorialStep();
    BasePlayerData::Init();
}

// Each cache starts with the frame of its own container. Nothing has been saved through it yet, so
// the first save of each key reads the stored container before writing.
PlayerData::PlayerData()
    : _gridText(EmptyListText(&Models::GridStateContainer::GridState)),
      _stoneText(EmptyListText(&Models::BreakableStateContainer::BreakableState)),
      _areaBuffText(EmptyListText(&Models::AreaBuffStateContainer::AreaBuffState)) {}

// The grid, stone and area buff keys are left out on purpose of the saves: SaveList takes its
// short ways only for keys without a registered stat, so adding one here would send every save of
// it through SetObjectText.
PlayerDataSystem::StatDictionary PlayerData::Prefs() const {
    PlayerDataSystem::StatDictionary prefs;
    prefs.Add(std::string(PrefKeys::Level), std::make_shared<IntStat>(FIRST_LEVEL));
    prefs.Add(std::string(PrefKeys::Coin), std::make_shared<BigIntStat>(0));
    prefs.Add(std::string(PrefKeys::Diamond), std::make_shared<BigIntStat>(0));
    prefs.Add(std::string(PrefKeys::TimeSpent), std::make_shared<TimeSpanStat>());
    prefs.Add(std::string(PrefKeys::SoundEnabled), std::make_shared<BoolStat>(FIRST_RUN_SOUND));
    prefs.Add(std::string(PrefKeys::HapticEnabled), std::make_shared<BoolStat>(FIRST_RUN_HAPTIC));
    prefs.Add(std::string(PrefKeys::UpgradeStateContainer),
              std::make_shared<ObjectStat<Models::UpgradeStateContainer>>(DefaultUpgradeStates()));
    prefs.Add(std::string(PrefKeys::SpawnerCount),
              std::make_shared<IntStat>(0, 0, std::numeric_limits<int32_t>::max()));
    prefs.Add(std::string(PrefKeys::TutorialStep), std::make_shared<IntStat>(0));
    prefs.Add(std::string(PrefKeys::LevelAnalyticsData),
              std::make_shared<ObjectStat<::LevelAnalyticsData>>(::LevelAnalyticsData{}));
    return prefs;
}

// A stored 0 is reported and read as 1, the same value a missing key gives.
int32_t PlayerData::Level() const {
    return Checked(PrefKeys::Level, PrefsManager::GetInt(PrefKeys::Level, FIRST_LEVEL), FIRST_LEVEL,
                   std::numeric_limits<int32_t>::max(), FIRST_LEVEL, "a level of 1 or more");
}
void PlayerData::SetLevel(int32_t value) {
    PrefsManager::SetInt(PrefKeys::Level, value);
}

mpz_class PlayerData::Coin() const {
    return CheckedBalance(PrefKeys::Coin, PrefsManager::GetBigInt(PrefKeys::Coin, 0));
}
void PlayerData::SetCoin(const mpz_class& value) {
    PrefsManager::SetBigInt(PrefKeys::Coin, value);
}

mpz_class PlayerData::Diamond() const {
    return CheckedBalance(PrefKeys::Diamond, PrefsManager::GetBigInt(PrefKeys::Diamond, 0));
}
void PlayerData::SetDiamond(const mpz_class& value) {
    PrefsManager::SetBigInt(PrefKeys::Diamond, value);
}

PlayerDataSystem::TimeSpan PlayerData::TimeSpent() const {
    const PlayerDataSystem::TimeSpan spent =
        PrefsManager::GetTimeSpan(PrefKeys::TimeSpent, PlayerDataSystem::TimeSpan::zero());
    if (spent >= PlayerDataSystem::TimeSpan::zero()) {
        return spent;
    }
    // The cast to whole seconds drops the fraction towards zero, so a stored -1.5 seconds is
    // reported as -1.
    PrefsManager::ReportInvalid(PrefKeys::TimeSpent,
                                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(spent).count()),
                                "a duration of 0 seconds or more");
    return PlayerDataSystem::TimeSpan::zero();
}
void PlayerData::SetTimeSpent(PlayerDataSystem::TimeSpan value) {
    PrefsManager::SetTimeSpan(PrefKeys::TimeSpent, value);
}

bool PlayerData::SoundEnabled() const {
    return PrefsManager::GetBool(PrefKeys::SoundEnabled, FIRST_RUN_SOUND);
}
void PlayerData::SetSoundEnabled(bool value) {
    PrefsManager::SetBool(PrefKeys::SoundEnabled, value);
}

bool PlayerData::HapticEnabled() const {
    return PrefsManager::GetBool(PrefKeys::HapticEnabled, FIRST_RUN_HAPTIC);
}
void PlayerData::SetHapticEnabled(bool value) {
    PrefsManager::SetBool(PrefKeys::HapticEnabled, value);
}

int32_t PlayerData::SpawnerCount() const {
    return Checked(PrefKeys::SpawnerCount, PrefsManager::GetInt(PrefKeys::SpawnerCount, 0), 0,
                   std::numeric_limits<int32_t>::max(), 0, "a count of 0 or more");
}
void PlayerData::SetSpawnerCount(int32_t value) {
    PrefsManager::SetInt(PrefKeys::SpawnerCount, value);
}

// SaveGridState also calls this, dropping the result, to have unreadable text set aside before it
// is overwritten.
Models::GridStateContainer PlayerData::GridStateContainer() const {
    return PrefsManager::GetObject<Models::GridStateContainer>(PrefKeys::GridStateContainer);
}
// Leaves _gridText alone: the next SaveGridState finds that the key holds another text and reads
// the container before it saves.
void PlayerData::SetGridStateContainer(const Models::GridStateContainer& value) {
    PrefsManager::SetObject(PrefKeys::GridStateContainer, value);
}

Models::BreakableStateContainer PlayerData::BreakableStateContainer() const {
    return PrefsManager::GetObject<Models::BreakableStateContainer>(PrefKeys::BreakableStateContainer);
}
void PlayerData::SetBreakableStateContainer(const Models::BreakableStateContainer& value) {
    PrefsManager::SetObject(PrefKeys::BreakableStateContainer, value);
}

// Records is either the full list or a ListChanges; both go to the cache's Write. The caller's
// readStored runs only when the key may hold something other than the last save.
template <typename Record, typename Records, typename ReadStored>
void PlayerData::SaveList(std::string_view key, SavedList<Record>& saved, const Records& records,
                          ReadStored readStored) {
    PlayerDataSystem::Utils::ListJsonCache<Record>& cache = saved.text;
    // This must be settled before Write replaces the cached text. The version is compared first
    // because it is cheap: saved 5 against stored 5 is enough, while 5 against 6, or an unknown 0,
    // falls back to comparing the whole text.
    const bool holdsLastSave = cache.Written() && cache.ReadsBack() &&
                               ((saved.version != 0 && PrefsManager::TextVersion(key) == saved.version) ||
                                PrefsManager::HoldsText(key, cache.Text()));
    if (!holdsLastSave) {
        // Comes before any write, since the new text would otherwise replace damaged text that the
        // getter still has to set aside.
        readStored();
    }
    const std::string& text = cache.Write(records);
    // A key with a registered stat goes to SetObjectText below even when its text is unchanged.
    if (holdsLastSave && !PrefsManager::Prefs().Find(key)) {
        // The version is taken again although nothing is written: the match may have come from
        // comparing texts, and the next save can then go by the version alone.
        if (!cache.Changed()) {
            // The store holds this very text, and no stat listens to the key: writing it again changes nothing.
            saved.version = PrefsManager::TextVersion(key);
        } else {
            // The store holds the text before, which it gives back in exchange for the new one.
            cache.HandOver(
                [&saved, key](std::string& kept) { saved.version = PrefsManager::ExchangeObjectText(key, kept); });
        }
        return;
    }
    // Keeping the version of this write lets the next save skip both the read and the text
    // comparison, provided nobody else writes the key in between.
    saved.version = PrefsManager::SetObjectText(key, text);
}

void PlayerData::SaveGridState(const Models::GridState& state) {
    SaveList(PrefKeys::GridStateContainer, _gridText, state.slotStates, [this] { (void)GridStateContainer(); });
}
void PlayerData::SaveBreakableState(const Models::BreakableState& state) {
    SaveList(PrefKeys::BreakableStateContainer, _stoneText, state.breakableStates,
             [this] { (void)BreakableStateContainer(); });
}
// Shares the key and _stoneText with SaveBreakableState, so full and partial saves can follow one
// another and each builds on the text of the one before.
void PlayerData::SaveBreakableChanges(const PlayerDataSystem::Utils::ListChanges<Models::BreakableInfo>& changes) {
    SaveList(PrefKeys::BreakableStateContainer, _stoneText, changes, [this] { (void)BreakableStateContainer(); });
}
void PlayerData::SaveAreaBuffState(const Models::AreaBuffState& state) {
    SaveList(PrefKeys::AreaBuffStateContainer, _areaBuffText, state.areaBuffStates,
             [this] { (void)AreaBuffStateContainer(); });
}

// The returned pointer leads into _upgradeStates and holds only until a later call reads the
// container again, so callers copy what they need at once.
const Models::UpgradeStateContainer* PlayerData::UpgradeStates() const {
    if (_upgradeStates && PrefsManager::HoldsText(PrefKeys::UpgradeStateContainer, _upgradeText)) {
        return &*_upgradeStates;
    }
    // Dropped before reading, so that the early return below leaves no old container behind to be
    // matched with a later text.
    _upgradeStates.reset();
    Models::UpgradeStateContainer container =
        PrefsManager::GetObject<Models::UpgradeStateContainer>(PrefKeys::UpgradeStateContainer);
    // Text that does not read is moved away by the getter, so text still under the key is what the container came
    // from; the fallback of a key holding nothing is not kept.
    if (Engine::Preferences::Current().TypeOf(PrefKeys::UpgradeStateContainer) != Engine::PreferenceType::String) {
        return nullptr;
    }
    // Fetched after GetObject, which may have moved the text away; text and container are then
    // replaced together, as the check at the top relies on them belonging to each other.
    _upgradeText = PrefsManager::GetString(PrefKeys::UpgradeStateContainer, "");
    _upgradeStates = std::move(container);
    return &*_upgradeStates;
}

// Hands out a copy, so a caller's changes do not reach the kept container.
Models::UpgradeStateContainer PlayerData::UpgradeStateContainer() const {
    const Models::UpgradeStateContainer* kept = UpgradeStates();
    return kept ? *kept : Models::UpgradeStateContainer{};
}

// Searches the kept container in place and copies just the one state, where the base's version
// copies the whole container first. An unknown id gives none.
std::optional<Game::Models::UpgradeState> PlayerData::FindUpgradeState(std::string_view id) const {
    const Models::UpgradeStateContainer* kept = UpgradeStates();
    const Game::Models::UpgradeState* state = kept ? kept->GetUpgradeState(id) : nullptr;
    return state ? std::optional(*state) : std::nullopt;
}
// The kept container is not updated here; the next read sees that the text differs and parses it
// again.
void PlayerData::SetUpgradeStateContainer(const Models::UpgradeStateContainer& value) {
    PrefsManager::SetObject(PrefKeys::UpgradeStateContainer, value);
}

// The last step is a valid value: 7 is returned, while 8 or -1 is reported and read as 0.
int32_t PlayerData::TutorialStep() const {
    return Checked(PrefKeys::TutorialStep, PrefsManager::GetInt(PrefKeys::TutorialStep, 0), 0, LAST_TUTORIAL_STEP, 0,
                   "a tutorial step from 0 to " + std::to_string(LAST_TUTORIAL_STEP));
}
void PlayerData::SetTutorialStep(int32_t value) {
    PrefsManager::SetInt(PrefKeys::TutorialStep, value);
}

Models::AreaBuffStateContainer PlayerData::AreaBuffStateContainer() const {
    return PrefsManager::GetObject<Models::AreaBuffStateContainer>(PrefKeys::AreaBuffStateContainer);
}
void PlayerData::SetAreaBuffStateContainer(const Models::AreaBuffStateContainer& value) {
    PrefsManager::SetObject(PrefKeys::AreaBuffStateContainer, value);
}

::LevelAnalyticsData PlayerData::LevelAnalyticsData() const {
    return PrefsManager::GetObject<::LevelAnalyticsData>(PrefKeys::LevelAnalyticsData);
}
// Unlike the level-state containers, this key has a registered stat, so listeners can subscribe to
// it.
void PlayerData::SetLevelAnalyticsData(const ::LevelAnalyticsData& value) {
    PrefsManager::SetObject(PrefKeys::LevelAnalyticsData, value);
}

} // namespace Game::Scripts::Core::Models
