#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Game::Sim {

class SimGame;

// A sensible player, through the same input as a finger: keeps every lane worked by its best characters, merges
// equal characters (onto the lanes first), buys a character whenever it can afford one and a slot is free, buys the
// upgrades it can afford, and continues at each level end. One decision every DECISION_SECONDS of game time.
//
// A new player's tutorial is played as its hints ask: a hint pointing at a control is tapped where its frame is, the
// slide hint is slid with its own gesture, and the character is placed or merged when the hint shows it. Until a
// hint that is on its way shows (the tutorial waits between steps), the bot leaves the step alone.
class Bot {
public:
    static constexpr double DECISION_SECONDS = 0.5;
    static constexpr double SAMPLE_SECONDS = 60; // how often the coin and diamond balances are recorded
    static constexpr double DEFAULT_MINUTES = 60;

    struct Level {
        int32_t number = 0;
        std::string id;
        double seconds = 0; // game time from the level's start to its end stone's fall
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

    Bot(SimGame& game, std::ostream& progress);

    // Plays until `levels` levels are finished or `minutes` of game time have passed.
    Result Play(std::optional<int> levels, double minutes);

    // The summary line: everything in it follows from the options, so the same seed gives the same line.
    static std::string Summary(const Result& result, uint64_t seed);

private:
    bool Act(); // one decision; false when there was nothing to do
    // The decision while the tutorial runs; false when the bot plays as it would without it.
    bool FollowTutorial();
    bool PlaceOnLanes();
    bool MergeOnGrid();
    bool BuyUpgrade();
    bool PromoteOntoLanes();
    void TakeSample();

    SimGame& _game;
    std::ostream& _progress;
    Result _result;
    double _nextSample = 0;
};

} // namespace Game::Sim
