#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Sim {

class SimGame;
struct Board;

// How a bot player spends its attention and its money.
//
// - Eager acts the moment it can: keeps every lane worked by its best characters, merges equal characters (onto the
//   lanes first), buys a character whenever it can afford one and a slot is free, buys the upgrades it can afford.
// - Thrifty looks at its gems first and buys the cheapest upgrade level it can pay (so the three kinds rise
//   together), then merges and places as the eager one does, but buys a character only when its coin covers that
//   character twice over, keeping a reserve rather than spending down to nothing.
// - Casual plays as the eager one for CASUAL_VISIT_SECONDS at the start of every CASUAL_PERIOD_SECONDS of game time
//   and leaves the game alone in between: the miners on the lanes keep digging, and a finished level waits on its
//   level-end panel until the next visit.
enum class Strategy { Eager, Thrifty, Casual };

std::string_view StrategyName(Strategy strategy);
std::optional<Strategy> ParseStrategy(std::string_view name);
// The names, for messages: "eager, thrifty, casual".
std::string StrategyNames();

// A bot player, through the same input as a finger, with one of the strategies above. One decision every
// DECISION_SECONDS of game time, and it continues at each level end.
//
// A new player's tutorial is played as its hints ask: a hint pointing at a control is tapped where its frame is, the
// slide hint is slid with its own gesture, and the character is placed or merged when the hint shows it. Until a
// hint that is on its way shows (the tutorial waits between steps), the bot leaves the step alone.
class Bot {
public:
    static constexpr double DECISION_SECONDS = 0.5;
    static constexpr double SAMPLE_SECONDS = 60; // how often the coin and diamond balances are recorded
    static constexpr double CURVE_SECONDS = 15;  // how often a level's coin and gem curve takes a point
    static constexpr double CASUAL_PERIOD_SECONDS = 600;
    static constexpr double CASUAL_VISIT_SECONDS = 30;
    static constexpr double DEFAULT_MINUTES = 60;
    static constexpr std::array<const char*, 3> PLAY_UPGRADES = {"1", "2", "3"}; // movement, digging, income

    struct CurvePoint {
        double seconds = 0; // game time since the bot started
        double coin = 0;
        double gems = 0;
    };
    struct Level {
        int32_t number = 0;
        std::string id;
        double seconds = 0; // game time from the level's start to its end stone's fall
        int32_t purchases = 0;
        int32_t merges = 0;
        int32_t upgrades = 0;              // upgrade levels bought during the level
        int32_t highestCharacterLevel = 0; // on the grid and the lanes, at any decision of the level
        std::string coinAtEnd;             // the last balance the bot saw before the end stone fell
        std::string gemsAtEnd;
        std::string peakCoin;
        // The longest stretch of the level during which the coin covered the next character and stayed unspent.
        double longestUnspentSeconds = 0;
        std::array<int32_t, 3> upgradeLevels{}; // of PLAY_UPGRADES, at the level's end
        bool allUpgradesBought = false;         // every one of PLAY_UPGRADES at its highest level
        std::vector<CurvePoint> curve;
    };
    struct Sample {
        double seconds = 0;
        std::string coin;
        std::string diamond;
    };
    struct Result {
        std::vector<Level> levels;
        std::vector<Sample> samples;
        int64_t frames = 0;
        bool reachedLevelTarget = false;
    };

    Bot(SimGame& game, std::ostream& progress, Strategy strategy = Strategy::Eager);

    // Plays until `levels` levels are finished or `minutes` of game time have passed.
    Result Play(std::optional<int> levels, double minutes);

    // The summary line: everything in it follows from the options, so the same seed gives the same line.
    static std::string Summary(const Result& result, uint64_t seed);

private:
    bool Act(); // one decision; false when there was nothing to do
    bool IsVisiting(double sinceStart) const;
    // The decision while the tutorial runs; false when the bot plays as it would without it.
    bool FollowTutorial(const Board& board);
    // The decisions below each read the board the decision started from and end it when they act.
    bool PlaceOnLanes(const Board& board);
    bool MergeOnGrid(const Board& board);
    bool BuyUpgrade();
    bool BuyCheapestUpgrade();
    bool BuyCharacter();
    void Upgrade(std::string_view id); // one level of an affordable upgrade, on the upgrade panel
    bool PromoteOntoLanes(const Board& board);
    void Drag(const std::string& from, const std::string& to);
    void Observe(double sinceStart); // the level's figures, before each decision
    void FinishLevel(Level& level);
    void TakeSample();

    SimGame& _game;
    std::ostream& _progress;
    Strategy _strategy;
    Result _result;
    Level _level; // the level in progress
    double _nextSample = 0;
    double _nextCurvePoint = 0;
    double _unspentSince = -1; // since when the coin covers the next character; -1 while it does not
};

} // namespace Game::Sim
