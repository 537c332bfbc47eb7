#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Game::Entities {

// Which places of a level's stone list changed their saved state since their owner last looked: a stone that reports
// its changes marks its place whenever its BreakableInfo is written. Each place is listed once until it is taken.
class StoneChangeLog {
public:
    explicit StoneChangeLog(size_t places) : _marked(places, 0) {}

    void Mark(size_t place) {
        if (place < _marked.size() && !_marked[place]) {
            _marked[place] = 1;
            _changed.push_back(place);
        }
    }

    // The places marked since the last Take, in the order they were first marked, put in out; the log starts over.
    void Take(std::vector<size_t>& out) {
        out.swap(_changed);
        _changed.clear();
        for (const size_t place : out) {
            _marked[place] = 0;
        }
    }

private:
    std::vector<uint8_t> _marked; // per place: listed in _changed
    std::vector<size_t> _changed;
};

} // namespace Game::Entities
