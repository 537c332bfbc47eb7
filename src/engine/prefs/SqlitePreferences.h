#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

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
// way, and the values it held go on in the fresh store. A sound store that can be read but not written where it
// lies (a read-only folder, a full disk) stays as it is and the run goes on with the values it held. When a file
// cannot be written or moved, the values of this run are kept in memory only (IsPersistent() is false): the values a
// readable store held, none from a damaged one; that is said once, and the store is opened again at every flush and
// every REOPEN_SECONDS of ticks, quietly, until it takes the run's values (said once more, as information). A commit
// that fails (a full disk) keeps its changes and is tried again a second later; the failure is said once, and so is
// the first commit that works again. A store file removed or replaced while the game runs is found at the next
// commit: the run's values are written to a fresh file in its place (a replacement that is damaged is moved aside
// first; one that is a sound store of its own is left alone and the run keeps its values in memory).
//
// Keys and values reach SQLite only as bound parameters. Single-threaded, like the frame loop that drives it.
class SqlitePreferences final : public Preferences {
public:
    static constexpr std::string_view FILE_NAME = "preferences.db";
    static constexpr double WRITE_BEHIND_SECONDS = 1.0;
    static constexpr double REOPEN_SECONDS = 5.0; // how often a store kept in memory tries its file again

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
    void ExchangeString(std::string_view key, std::string& text) override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override {
        return _values.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
    PreferenceType TypeOf(std::string_view key) const override { return _values.TypeOf(key); }
    bool HoldsString(std::string_view key, std::string_view text) const override {
        return _values.HoldsString(key, text);
    }
    uint64_t WriteVersion(std::string_view key) const override { return _values.WriteVersion(key); }
    std::vector<std::string> Keys() const override { return _values.Keys(); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Commits what is unsaved, then checkpoints the journal into the file.
    void Flush(FlushReason reason) override;
    // Commits what is unsaved once it has waited WRITE_BEHIND_SECONDS of ticked time. Negative, NaN and infinite
    // times count as nothing.
    void Tick(double realSeconds) override;

    // False while changes cannot reach the file: the run keeps its values in memory, or the last commit failed.
    bool CanSave() const override { return _store != nullptr && !_failing; }
    // Called after every commit and checkpoint that reached the file: for a platform whose files need one more step
    // to be kept (a web page copies its file system to the browser's storage). None by default; one for the process.
    static void SetAfterWriteHook(void (*hook)());

    const std::filesystem::path& FilePath() const { return _file; }
    bool IsPersistent() const { return _store != nullptr; }
    bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }
    uint64_t CommitCount() const { return _commits; } // transactions committed so far, by ticks and flushes alike

    // A fault in the write path for tests: while on, every commit of every store fails as a full disk makes it fail,
    // after its statements ran and before they are committed (so the rollback path runs too).
    static void SimulateFullDisk(bool on);
    // Called by every commit of every store once its changes are staged and before they are made durable: the values
    // in memory are then what the file is about to hold. For tools that record what reached the disk; none by
    // default.
    static void SetCommitObserver(std::function<void()> observer);

private:
    void MarkDirty(std::string_view key);
    bool Commit(); // false when SQLite refused; the changes stay unsaved and are tried again a second later
    bool CommitOnce(bool mayCheckpoint);
    void Checkpoint(bool quiet = false);
    void Open();
    // Opens the file again for a run that keeps its values in memory and writes them there; false when it cannot yet.
    bool Reattach();
    // The file the open store writes to is no longer at its path: the run goes on in memory until Reattach.
    void LoseFile();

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
    // The in-memory values came from the file with this identity (device, inode); none: from no file that still
    // counts. Reattach writes the run's values only into that file or into a fresh one.
    std::optional<std::pair<uint64_t, uint64_t>> _origin;
    bool _mayReattach = true; // false once a store appeared that this run must leave alone
    double _lastReopen = 0;   // _clock at the last Reattach tried by a tick
    uint64_t _commits = 0;
};

} // namespace Engine
