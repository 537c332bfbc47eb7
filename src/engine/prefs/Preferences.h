#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Why stored values are written through at once rather than at the next write-behind tick.
enum class FlushReason { Save, LevelLoad, Pause, Quit, SceneChange };

// Which of the three types a key holds, if any.
enum class PreferenceType { None, Int, Float, String };

// The key-value store of player values: typed 32-bit integers, floats and strings under text keys. A key holds one
// value of one type; reading it as another type gives the fallback. Reads and writes go to memory; back ends decide
// when memory reaches disk (see SqlitePreferences).
class Preferences {
public:
    virtual ~Preferences(); // a store destroyed while current hands over to the built-in one

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    // SetString for a long text its writer keeps a copy of: text goes under key without being copied, and text is
    // given what the key held as a string before (empty when it held none), for the writer to bring up to date
    // again. It counts as a change without comparing, so call it only for text that differs from what is held.
    virtual void ExchangeString(std::string_view key, std::string& text);
    virtual bool HasKey(std::string_view key) const = 0;
    // The type of the value under key. The base finds it through the typed getters; back ends that know it say so.
    virtual PreferenceType TypeOf(std::string_view key) const;
    // The key holds a string and it is exactly text. The base reads it through GetString; back ends that hold their
    // values compare in place, without a copy.
    virtual bool HoldsString(std::string_view key, std::string_view text) const;
    // A number that moves whenever the value under key is written with a new value or removed, and that no other
    // write in the process is given: while it reads the same, the key holds what it held when it was read. 0 when
    // the key holds nothing or the store does not number its writes (the base); callers then compare the value.
    virtual uint64_t WriteVersion(std::string_view key) const {
        (void)key;
        return 0;
    }
    // Every key the store holds, in no particular order: how a whole save is copied out. Throws PreferencesError
    // for a store that cannot list its keys (the base), rather than passing for an empty one.
    virtual std::vector<std::string> Keys() const;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes everything to the back end now (a quiet moment: also a good time to tidy the journal).
    virtual void Save() { Flush(FlushReason::Save); }
    virtual void Flush(FlushReason reason) = 0;
    // Advances the write-behind clock by realSeconds of real (unscaled) time. Every world calls it on the current
    // store once a frame, at FrameEnd (see PreferencesTicker); a store used without a world is ticked by its owner.
    virtual void Tick(double realSeconds) { (void)realSeconds; }
    // Whether changes reach the back end at the moment. A store that cannot write (a read-only folder, a full disk)
    // keeps its values in memory, says false, and writes again once it can; the game shows that it cannot save.
    virtual bool CanSave() const { return true; }

    // The process's store; an in-memory one until the game installs another. Not owned: the installer keeps it alive.
    static Preferences& Current();
    static void SetCurrent(Preferences* preferences); // nullptr goes back to the built-in in-memory store
};

// A store that cannot be opened at all, or a data folder that cannot be made; the message names the path and why.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Engine
