#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/Preferences.h"

namespace Engine {

namespace detail {
struct SqliteStore;
} // namespace detail

// The default store: an SQLite file (WAL journal, synchronous=NORMAL) in the data folder, fronted by an in-memory
// map that every read and write goes to. Changed keys and deletions are committed together, in one transaction, once
// a second of real time has passed since the oldest unsaved change (the write-behind, driven by Tick), and at once on
// Flush or Save. WAL checkpoints run at Flush, the quiet moments, and not during play; only a session that goes on
// for hours without a flush meets the safety limit (about 16 MB of journal), where SQLite checkpoints by itself.
// A killed process therefore loses at most the last second of changes and never leaves a half-written store.
//
// A file that is damaged or not a store of ours is moved aside, with its journal files, as
// "<file>.corrupt-<yyyyMMdd-HHmmss>-<n>", reported in one error line, and a fresh store starts in its place. A sound
// store that SQLite will only read (a file format it cannot write, a file it may not write) is moved aside the same
// way, and the values it held go on in the fresh store. When a file cannot even be moved, the values of this run are
// kept in memory only (IsPersistent() is false): the values a read-only store held, none from a damaged one; that
// is said once, and nothing is tried again.
//
// Keys and values reach SQLite only as bound parameters. Single-threaded, like the frame loop that drives it.
class SqlitePreferences final : public Preferences {
public:
    static constexpr std::string_view FILE_NAME = "preferences.db";
    static constexpr double WRITE_BEHIND_SECONDS = 1.0;

    // Opens or creates the store in folder (see DefaultDataFolder), creating the folder when missing. Throws
    // PreferencesError when the folder cannot be made, or the file is busy or cannot be opened for a reason that is
    // not the file's fault (disk full, out of memory); the file is then left as it is.
    explicit SqlitePreferences(const std::filesystem::path& folder);
    // Renames a file of the store, setting error when it cannot: how files are moved aside. The default is
    // std::filesystem::rename; tests pass one that fails, to stand for a data folder that takes no changes.
    using RenameFile =
        std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error)>;
    SqlitePreferences(const std::filesystem::path& folder, RenameFile rename);
    ~SqlitePreferences() override; // flushes, as a quit does
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override { return _values.GetInt(key, fallback); }
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float fallback = 0) const override { return _values.GetFloat(key, fallback); }
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override {
        return _values.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
    PreferenceType TypeOf(std::string_view key) const override { return _values.TypeOf(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Commits what is unsaved, then checkpoints the journal into the file.
    void Flush(FlushReason reason) override;
    // Commits what is unsaved once it has waited WRITE_BEHIND_SECONDS of ticked time. Negative, NaN and infinite
    // times count as nothing.
    void Tick(double realSeconds) override;

    // Called after every commit and checkpoint that reached the file: for a platform whose files need one more step
    // to be kept (a web page copies its file system to the browser's storage). None by default; one for the process.
    static void SetAfterWriteHook(void (*hook)());

    const std::filesystem::path& FilePath() const { return _file; }
    bool IsPersistent() const { return _store != nullptr; }
    bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }
    uint64_t CommitCount() const { return _commits; } // transactions committed so far, by ticks and flushes alike

private:
    void MarkDirty(std::string_view key);
    bool Commit(); // false when SQLite refused; the changes stay unsaved and are tried again a second later
    void Checkpoint();
    void Open();

    std::filesystem::path _file;
    RenameFile _rename;
    std::unique_ptr<detail::SqliteStore> _store; // none when values live in memory only
    InMemoryPreferences _values;
    std::unordered_set<std::string, PreferenceKeyHash, std::equal_to<>> _dirty; // keys written or deleted since the
                                                                                // last commit
    bool _clearAll = false;        // DeleteAll since the last commit: the commit empties the table first
    double _clock = 0;             // seconds ticked since the store opened
    double _dirtySince = 0;        // _clock when the oldest unsaved change was made
    bool _needsCheckpoint = false; // commits reached the journal since the last checkpoint
    bool _failing = false;         // the last commit failed; its error has been reported
    uint64_t _commits = 0;
};

} // namespace Engine
