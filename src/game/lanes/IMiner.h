#pragma once

namespace Game::Entities {

// What a character asks of the miner it has out: come back, fast (five times its walking speed) or not.
class IMiner {
public:
    virtual ~IMiner() = default;
    virtual void ReturnBase(bool isFast) = 0;
};

} // namespace Game::Entities
