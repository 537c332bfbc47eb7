#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace Game::Bench {

// Keeps the game's log off standard error while attached, and keeps none of its lines (a miner logs one on most
// hits, so a capture would grow through the whole run).
class QuietLog final : public Engine::ILogSink {
public:
    QuietLog() {
        Engine::Log::AddSink(this);
        Engine::Log::SetStandardErrorEnabled(false);
    }
    ~QuietLog() override {
        Engine::Log::SetStandardErrorEnabled(true);
        Engine::Log::RemoveSink(this);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    void Write(Engine::LogLevel, std::string_view) override {}
};

} // namespace Game::Bench
