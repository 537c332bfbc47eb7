#pragma once

#include <filesystem>
#include <string>

namespace Game::Sim {

class SimGame;

// A record of the stored state as the game holds it, for checking what a killed run left on disk. Each frame adds
// "T <seconds>"; a frame after which, or a commit of the store before which, the level, the balances or the grid
// held in the store differ from the last record adds "S <seconds> <JSON object of those keys, as stored>", and a
// frame whose open panel changed adds "P <seconds> <panel>". Lines go straight to the file with no buffer of the
// process's own, so a process killed at any moment leaves every line of the frames it finished (the kernel keeps them;
// only a machine that stops loses them).
class StateTrace {
public:
    explicit StateTrace(const std::filesystem::path& file); // truncates; throws std::runtime_error naming the file
    ~StateTrace();
    StateTrace(const StateTrace&) = delete;
    StateTrace& operator=(const StateTrace&) = delete;

    void AfterFrame(const SimGame& game);
    // Records the state a commit of the store is about to make durable (the level-load flush runs mid-frame).
    void BeforeCommit(const SimGame& game);

private:
    void Append(const std::string& line);
    std::string StateLine(const SimGame& game); // the "S" line when the state changed, else nothing

    int _fd = -1;
    std::string _state;
    std::string _panel;
};

// Figures of a long run, one JSON line every `every` seconds of game time: game time, level, resident memory (kB),
// the number of objects in the world, the objects under each pool of the game scene, and the bytes of the store
// with its journal files.
class ResourceProbe {
public:
    ResourceProbe(const std::filesystem::path& file, double every); // throws std::runtime_error naming the file
    ~ResourceProbe();
    ResourceProbe(const ResourceProbe&) = delete;
    ResourceProbe& operator=(const ResourceProbe&) = delete;

    void AfterFrame(SimGame& game);

private:
    int _fd = -1;
    double _every;
    double _next = 0;
};

} // namespace Game::Sim
