// The store under storage faults: a folder it cannot write in, a full disk, a file swapped out while the game runs.
// In each the run goes on with its values, says once that it cannot save, leaves what is stored as it was, and
// writes again once it can.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferences.h"

namespace Engine {
namespace {

using Testing::TempFolder;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whatever a second process reading the file finds there now, key by key as "key=value".
std::set<std::string> StoredRows(const fs::path& file) {
    std::set<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                rows.insert(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))) + "=" +
                            reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

size_t AsideCount(const fs::path& folder) {
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        count += name.starts_with("preferences.db.corrupt-") && name.find('-', 24) != std::string::npos &&
                 !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    return count;
}

// The store of an earlier run: Level 3 and a coin balance, closed cleanly.
void WriteEarlierRun(const fs::path& folder) {
    SqlitePreferences store(folder);
    store.SetInt("Level", 3);
    store.SetString("Coin", "1234");
}

// Switches the simulated full disk on for the life of the guard.
struct FullDisk {
    FullDisk() { SqlitePreferences::SimulateFullDisk(true); }
    ~FullDisk() { SqlitePreferences::SimulateFullDisk(false); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

TEST(SqliteStorageFaults, AFullDiskKeepsTheRunGoingSaysSoOnceAndSavesEverythingOnceThereIsRoom) {
    TempFolder folder;
    WriteEarlierRun(folder.Path());
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    CapturingLogSink log;
    SqlitePreferences store(folder.Path());
    {
        FullDisk full;
        store.SetInt("Level", 4);
        store.SetString("Coin", "99");
        for (int second = 0; second < 5; ++second) {
            store.Tick(1.0);
            store.SetString("Coin", std::to_string(100 + second));
        }
        store.Flush(FlushReason::LevelLoad);
        EXPECT_FALSE(store.CanSave());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(4, store.GetInt("Level"));
        EXPECT_EQ("104", store.GetString("Coin"));
        EXPECT_EQ(0u, store.CommitCount());
        EXPECT_EQ(1u, log.Count(LogLevel::Error));
        EXPECT_EQ((std::set<std::string>{"Coin=1234", "Level=3"}), StoredRows(file)) << "the stored save changed";
    }
    store.Tick(1.0);
    EXPECT_TRUE(store.CanSave());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ((std::set<std::string>{"Coin=104", "Level=4"}), StoredRows(file));
    EXPECT_EQ(1u, log.Count(LogLevel::Error));
    ASSERT_EQ(1u, log.Count(LogLevel::Info));
    EXPECT_NE(std::string::npos, log.Messages(LogLevel::Info)[0].find("works again"));
}

// Files of this process may grow to a limit for the life of the guard, as on a disk with that much room: a write past
// it fails (and its signal is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _handler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    sighandler_t _handler;
};

TEST(SqliteStorageFaults, ADiskFilledByTheStoresOwnJournalIsEmptiedIntoTheFileToMakeRoom) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    CapturingLogSink log;
    SqlitePreferences store(folder.Path());
    store.SetString("Coin", "0");
    store.Flush(FlushReason::LevelLoad); // the journal is empty from here on
    {
        FileSizeLimit room(256 * 1024);
        // A grid's worth of text changing every second: each commit adds its pages to the journal, which only a
        // flush empties, so the journal reaches the limit long before the file does.
        for (int second = 0; second < 40; ++second) {
            store.SetString("GridStateContainer", std::string(16 * 1024, static_cast<char>('a' + second % 26)));
            store.SetString("Coin", std::to_string(second));
            store.Tick(1.0);
        }
        EXPECT_TRUE(store.CanSave());
        EXPECT_EQ(40u, store.CommitCount() - 1);
    }
    EXPECT_EQ(0u, log.Count(LogLevel::Error));
    EXPECT_EQ(0u, log.Count(LogLevel::Warning));
    EXPECT_EQ(1u, StoredRows(file).count("Coin=39"));
}

TEST(SqliteStorageFaults, AStoreOpenedWhenTheDiskHasNoRoomIsPlayedFromMemoryAndNotMovedAside) {
    TempFolder folder;
    WriteEarlierRun(folder.Path());
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    const std::string original = ReadFile(file);
    CapturingLogSink log;
    std::optional<FileSizeLimit> room(std::in_place, 1024); // not even the journal's header and index fit
    SqlitePreferences store(folder.Path());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(3, store.GetInt("Level"));
    EXPECT_EQ("1234", store.GetString("Coin"));
    store.SetInt("Level", 4);
    store.Flush(FlushReason::LevelLoad);
    EXPECT_EQ(0u, AsideCount(folder.Path())) << "a sound store was taken for a damaged one";
    EXPECT_TRUE(original == ReadFile(file));
    EXPECT_EQ(1u, log.Count(LogLevel::Error));

    room.reset();
    store.Flush(FlushReason::Pause);
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ((std::set<std::string>{"Coin=1234", "Level=4"}), StoredRows(file));
    EXPECT_EQ(1u, log.Count(LogLevel::Error));
}

// A folder that takes no new file: SQLite cannot make the journal beside a store in WAL mode, which is what a
// read-only folder does to it. A folder standing where the journal goes has the same effect for every user.
void BlockJournal(const fs::path& file) {
    fs::create_directory(file.string() + "-wal");
}
void UnblockJournal(const fs::path& file) {
    fs::remove(file.string() + "-wal");
}

TEST(SqliteStorageFaults, AStoreInAFolderThatTakesNoWritesIsPlayedFromMemoryAndSavedWhenTheFolderDoes) {
    TempFolder folder;
    WriteEarlierRun(folder.Path());
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    const std::string original = ReadFile(file);
    BlockJournal(file);
    CapturingLogSink log;
    SqlitePreferences store(folder.Path());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(3, store.GetInt("Level")) << "the stored values are what the run plays with";
    EXPECT_EQ("1234", store.GetString("Coin"));
    ASSERT_EQ(1u, log.Count(LogLevel::Error));
    EXPECT_NE(std::string::npos, log.Messages(LogLevel::Error)[0].find("cannot be written"))
        << log.Messages(LogLevel::Error)[0];

    store.SetInt("Level", 5);
    store.DeleteKey("Coin");
    store.SetString("Diamond", "7");
    for (int second = 0; second < 12; ++second) {
        store.Tick(1.0); // tries the file again now and then, quietly
    }
    store.Flush(FlushReason::LevelLoad);
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_TRUE(original == ReadFile(file)) << "the stored save changed";
    EXPECT_EQ(0u, AsideCount(folder.Path())) << "a sound store is not moved aside";

    UnblockJournal(file);
    store.Flush(FlushReason::Pause);
    EXPECT_TRUE(store.CanSave());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ((std::set<std::string>{"Diamond=7", "Level=5"}), StoredRows(file));
    EXPECT_EQ(1u, log.Count(LogLevel::Error));
    EXPECT_EQ(1u, log.Count(LogLevel::Info));
}

TEST(SqliteStorageFaults, ATickAloneWritesAgainOnceTheFolderTakesWrites) {
    TempFolder folder;
    WriteEarlierRun(folder.Path());
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    BlockJournal(file);
    SqlitePreferences store(folder.Path());
    store.SetInt("Level", 6);
    UnblockJournal(file);
    for (int tick = 0; tick < 4 && !store.CanSave(); ++tick) {
        store.Tick(1.0);
    }
    EXPECT_FALSE(store.CanSave()) << "tried again before REOPEN_SECONDS";
    store.Tick(1.0);
    store.Tick(1.0);
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ((std::set<std::string>{"Coin=1234", "Level=6"}), StoredRows(file));
}

TEST(SqliteStorageFaults, AStoreFileSwappedOutWhileTheGameRunsGetsTheRunsValuesInAFreshFile) {
    struct Row {
        const char* Name;
        std::function<void(const fs::path& file)> Swap;
        size_t Asides; // files kept aside afterwards
    };
    const Row rows[] = {
        {"replaced by garbage",
         [](const fs::path& file) {
             const fs::path garbage = file.string() + ".new";
             WriteFile(garbage, std::string(8192, 'x'));
             fs::rename(garbage, file);
         },
         1},
        {"replaced by a directory",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         1},
        {"removed", [](const fs::path& file) { fs::remove(file); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TempFolder folder;
        WriteEarlierRun(folder.Path());
        const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
        CapturingLogSink log;
        {
            SqlitePreferences store(folder.Path());
            store.SetInt("Level", 4);
            store.Tick(1.0);
            row.Swap(file);
            store.SetString("Coin", "77");
            store.Tick(1.0);
            EXPECT_TRUE(store.CanSave());
            EXPECT_EQ(4, store.GetInt("Level"));
            EXPECT_FALSE(store.HasUnsavedChanges());
            EXPECT_LE(log.Count(LogLevel::Error), 2u);
            EXPECT_GE(log.Count(LogLevel::Error), 1u);
        }
        EXPECT_EQ((std::set<std::string>{"Coin=77", "Level=4"}), StoredRows(file));
        EXPECT_EQ(row.Asides, AsideCount(folder.Path()));
        SqlitePreferences reopened(folder.Path());
        EXPECT_EQ(4, reopened.GetInt("Level"));
    }
}

TEST(SqliteStorageFaults, AStoreOfItsOwnPutInPlaceWhileTheRunIsInMemoryIsLeftAlone) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    WriteFile(file, "not a store");
    const auto refuse = [](const fs::path&, const fs::path&, std::error_code& error) {
        error = std::make_error_code(std::errc::read_only_file_system);
    };
    CapturingLogSink log;
    SqlitePreferences store(folder.Path(), refuse); // damaged and not movable: memory only, with nothing read
    store.SetInt("Level", 1);
    fs::remove(file);
    TempFolder other;
    WriteEarlierRun(other.Path());
    fs::copy_file(other.Path() / SqlitePreferences::FILE_NAME, file);
    store.Flush(FlushReason::Save);
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(1, store.GetInt("Level"));
    EXPECT_EQ((std::set<std::string>{"Coin=1234", "Level=3"}), StoredRows(file));
    EXPECT_EQ(1u, log.Count(LogLevel::Warning));
}

} // namespace
} // namespace Engine
