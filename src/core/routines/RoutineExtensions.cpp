/*
 * Wraps routine starts, adds a one-shot listener for the end of a keyed routine, and makes random
 * text identifiers. Both start overloads reject an empty routine, then move it on to
 * RoutineController. The one-shot listener sits on the controller's shared finished signal, so it
 * must be subscribed before the routine starts to catch one that ends in its first step.
 */
#include "core/routines/RoutineExtensions.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>

namespace RoutineSystem {

void StartRoutine(Routine routine, std::string key) {
    if (routine.IsEmpty()) {
        throw std::invalid_argument("Null routine");
    }
    RoutineController::StartRoutine(std::move(key), std::move(routine));
}

void StartRoutine(Routine routine) {
    if (routine.IsEmpty()) {
        throw std::invalid_argument("Null routine");
    }
    RoutineController::StartRoutine(std::move(routine));
}

RoutineFinishedSignal::ListenerId OnRoutineWithKeyCompleted(std::string key, std::function<void()> onComplete) {
    struct Pending {
        std::string Key;
        std::function<void()> OnComplete;
        RoutineFinishedSignal::ListenerId Id = 0;
    };
    // Shared state, because the listener needs the id that Subscribe returns only after the lambda
    // has been built.
    auto pending = std::make_shared<Pending>(Pending{std::move(key), std::move(onComplete)});
    RoutineFinishedSignal& signal = RoutineController::RoutineFinished();
    pending->Id = signal.Subscribe([pending](const std::string& finished) {
        if (finished != pending->Key || pending->Id == 0) {
            return;
        }
        // The id is zeroed before onComplete runs, so a finish of the same key told from inside
        // that callback is ignored.
        RoutineController::RoutineFinished().Unsubscribe(std::exchange(pending->Id, 0));
        if (auto onComplete = std::move(pending->OnComplete)) {
            onComplete();
        }
    });
    return pending->Id;
}

std::string GenerateUniqueString() {
    // Unique within a run, the same sequence in every run, so a seeded game replays exactly.
    static std::mt19937_64 random{0x756E697175650001u};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t word = random();
        for (size_t b = 0; b < 8; ++b) {
            bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(ALPHABET[(buffer >> bits) & 0x3F]);
        }
    }
    // 16 bytes are 128 bits: 21 characters take 126 of them, and the last 2 bits are shifted left
    // by 4 to fill a 22nd.
    if (bits > 0) {
        text.push_back(ALPHABET[(buffer << (6 - bits)) & 0x3F]);
    }
    // Base64 would pad 16 bytes with "=="; the padding and every "+" are left out.
    std::erase(text, '+');
    return text;
}

} // namespace RoutineSystem
