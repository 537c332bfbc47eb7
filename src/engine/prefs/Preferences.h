#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Why stored values are written through at once rather than at the next write-behind tick.
enum class FlushReason { Save, LevelLoad, Pause, Quit, SceneChange };

// The key-value store of player values: typed 32-bit integers, floats and strings under text keys. A key holds one
// value of one type; reading it as another type gives the fallback. Reads and writes go to memory; back ends decide
// when memory reaches disk (see SqlitePreferences).
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes everything to the back end now (a quiet moment: also a good time to tidy the journal).
    virtual void Save() { Flush(FlushReason::Save); }
    virtual void Flush(FlushReason reason) = 0;

    // The process's store; an in-memory one until the game installs another. Not owned.
    static Preferences& Current();
    static void SetCurrent(Preferences* preferences); // nullptr goes back to the built-in in-memory store
};

} // namespace Engine
