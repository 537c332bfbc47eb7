#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Fuzz {

// Stops the run with the reason, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %.*s %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Table lookups warn about rows they do not find; a fuzz run would drown in those lines.
inline void QuietLog() {
    static const bool quiet = [] {
        Engine::Log::SetStandardErrorEnabled(false);
        return true;
    }();
    (void)quiet;
}

// The error lines the game wrote while it lives: a refusal must come with one.
class ErrorLines final : public Engine::ILogSink {
public:
    ErrorLines() { Engine::Log::AddSink(this); }
    ~ErrorLines() override { Engine::Log::RemoveSink(this); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) {
            last = std::string(message);
            ++count;
        }
    }

    int count = 0;
    std::string last;
};

// A text that failed to read must say why; one that read must write a text that reads back to the same text.
// read(text, value, error) -> bool fills value; write(value) -> its text. Gives what the text read as, if anything.
template <typename T, typename Read, typename Write>
std::optional<T> CheckRoundTrip(std::string_view text, Read read, Write write) {
    T value{};
    std::string error;
    if (!read(text, value, error)) {
        if (error.empty()) {
            Fail("a refused text gave no reason");
        }
        return std::nullopt;
    }
    const std::string written = write(value);
    T again{};
    if (!read(written, again, error)) {
        Fail("what was written does not read back:", error);
    }
    if (write(again) != written) {
        Fail("what was written reads back as something else:", written);
    }
    return value;
}

} // namespace Fuzz
