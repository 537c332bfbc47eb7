#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

namespace Engine {

namespace detail {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An open store file that passed its checks, with the statements a commit runs.
struct SqliteStore {
    Database Db; // first, so it closes after the statements are finalized
    Statement Begin;
    Statement Commit;
    Statement Rollback;
    Statement Upsert;   // ?1 key, ?2 kind, ?3 value
    Statement Erase;    // ?1 key
    Statement EraseAll; // the commit after a DeleteAll starts with it
};

} // namespace detail

namespace {

constexpr int32_t APPLICATION_ID = 0x474C4D50; // "GLMP" in the file header marks the file as one of our stores
constexpr int SCHEMA_VERSION = 1;
constexpr int SAFETY_CHECKPOINT_PAGES = 4096; // ~16 MB of journal at 4 KB pages; normally Flush comes first
constexpr int BUSY_TIMEOUT_MS = 1000;
constexpr double CLOCK_TOLERANCE = 1e-6; // frame times summed in floating point must not miss the second by rounding
constexpr const char* JOURNAL_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// How a value's type is kept in the kind column. The value column has no declared type, so SQLite keeps integers,
// reals and text as given; a NaN float is stored as NULL (SQLite has no NaN) and reads back as NaN.
enum Kind : int { KIND_INT = 1, KIND_FLOAT = 2, KIND_STRING = 3 };

// Why a file cannot serve as a store. Code is SQLite's primary result code, or WRONG_SCHEMA.
struct StoreFailure {
    int Code;
    std::string Reason;
    bool ValuesRead = false; // a sound store that cannot be written: the values loaded from it are good
};
constexpr int WRONG_SCHEMA = -1;

// Failures that say nothing about the file itself: it is left in place and the caller hears of it.
bool IsFileFault(int code) {
    return code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_NOMEM && code != SQLITE_FULL;
}

[[noreturn]] void Fail(sqlite3* db) {
    throw StoreFailure{sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
}

void Execute(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(db);
    }
}

detail::Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        Fail(db);
    }
    return detail::Statement(raw);
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string_view();
}

// The first column of the first row of a query (a pragma), as text.
std::string QueryText(sqlite3* db, const char* sql) {
    detail::Statement statement = Prepare(db, sql);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_DONE) {
        return {};
    }
    if (result != SQLITE_ROW) {
        Fail(db);
    }
    return std::string(ColumnText(statement.get(), 0));
}

int64_t QueryInt(sqlite3* db, const char* sql) {
    detail::Statement statement = Prepare(db, sql);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        Fail(db);
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// Reads every row into values; returns how many rows are of no form this store writes (they are left alone).
size_t LoadValues(sqlite3* db, InMemoryPreferences& values) {
    detail::Statement select = Prepare(db, "SELECT key, kind, value FROM preferences");
    sqlite3_stmt* row = select.get();
    size_t skipped = 0;
    int result;
    while ((result = sqlite3_step(row)) == SQLITE_ROW) {
        const std::string key(ColumnText(row, 0));
        const int64_t kind = sqlite3_column_int64(row, 1);
        const int type = sqlite3_column_type(row, 2);
        const int64_t number = sqlite3_column_int64(row, 2);
        if (kind == KIND_INT && type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            values.StoreInt(key, static_cast<int32_t>(number));
        } else if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values.StoreFloat(key, static_cast<float>(sqlite3_column_double(row, 2)));
        } else if (kind == KIND_FLOAT && type == SQLITE_NULL) {
            values.StoreFloat(key, std::numeric_limits<float>::quiet_NaN());
        } else if (kind == KIND_STRING && type == SQLITE_TEXT) {
            values.StoreString(key, ColumnText(row, 2));
        } else {
            ++skipped;
        }
    }
    if (result != SQLITE_DONE) {
        Fail(db);
    }
    return skipped;
}

// The platform's VFS with one change, for the write-ahead journal: SQLite writes each journal frame as two calls, its
// 24-byte header and then its page at the very next offset, and this VFS hands the two to the file as one write. The
// header is held back only until the next call on the journal file (any call writes it first), which within a commit
// is its page, so the bytes, their order and what a commit leaves on disk are the platform's own; a kill between the
// two calls falls inside a commit that has not finished, as before. Files other than journals are the platform's.
namespace wal {

constexpr int FRAME_HEADER_SIZE = 24;
constexpr const char* VFS_NAME = "glimmet-wal";

struct File {
    sqlite3_file Base;    // its methods are METHODS below
    sqlite3_file* Real;   // the platform's file, in the same allocation, right after this struct
    sqlite3_int64 HeldAt; // where the held header goes; meaningful while Held
    unsigned char* Frame; // header and page side by side for the one write (sqlite3_malloc'd, freed at Close)
    int FrameSize;        // bytes Frame holds room for
    bool Held;
    unsigned char Header[FRAME_HEADER_SIZE];
};
static_assert(sizeof(File) % 8 == 0, "the platform's file that follows must stay 8-byte aligned");

sqlite3_vfs* g_platform = nullptr;

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->Real;
}

// Writes a held header on its own: something other than its page comes next.
int Release(sqlite3_file* file) {
    File* own = reinterpret_cast<File*>(file);
    if (!own->Held) {
        return SQLITE_OK;
    }
    own->Held = false;
    return own->Real->pMethods->xWrite(own->Real, own->Header, FRAME_HEADER_SIZE, own->HeldAt);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File* own = reinterpret_cast<File*>(file);
    if (own->Held && offset == own->HeldAt + FRAME_HEADER_SIZE && amount > 0) {
        const int size = FRAME_HEADER_SIZE + amount;
        if (size > own->FrameSize) {
            void* grown = sqlite3_realloc(own->Frame, size);
            if (!grown) {
                return Release(file) == SQLITE_OK ? own->Real->pMethods->xWrite(own->Real, data, amount, offset)
                                                  : SQLITE_IOERR_WRITE;
            }
            own->Frame = static_cast<unsigned char*>(grown);
            own->FrameSize = size;
        }
        own->Held = false;
        std::memcpy(own->Frame, own->Header, FRAME_HEADER_SIZE);
        std::memcpy(own->Frame + FRAME_HEADER_SIZE, data, static_cast<size_t>(amount));
        return own->Real->pMethods->xWrite(own->Real, own->Frame, size, own->HeldAt);
    }
    if (const int released = Release(file); released != SQLITE_OK) {
        return released;
    }
    if (amount == FRAME_HEADER_SIZE) {
        std::memcpy(own->Header, data, FRAME_HEADER_SIZE);
        own->HeldAt = offset;
        own->Held = true;
        return SQLITE_OK;
    }
    return own->Real->pMethods->xWrite(own->Real, data, amount, offset);
}

// Every other call writes a held header first, then is the platform's.
template <auto Method, typename... Args>
int Forward(sqlite3_file* file, Args... args) {
    if (const int released = Release(file); released != SQLITE_OK) {
        return released;
    }
    sqlite3_file* real = RealOf(file);
    return (real->pMethods->*Method)(real, args...);
}

int Close(sqlite3_file* file) {
    const int released = Release(file);
    File* own = reinterpret_cast<File*>(file);
    sqlite3_free(own->Frame);
    own->Frame = nullptr;
    own->FrameSize = 0;
    sqlite3_file* real = own->Real;
    const int closed = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return released != SQLITE_OK ? released : closed;
}

int SectorSize(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xShmMap(real, region, size, extend, memory);
}

void ShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    real->pMethods->xShmBarrier(real);
}

const sqlite3_io_methods METHODS = {
    3,
    Close,
    Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    Write,
    Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    Forward<&sqlite3_io_methods::xSync, int>,
    Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    Forward<&sqlite3_io_methods::xLock, int>,
    Forward<&sqlite3_io_methods::xUnlock, int>,
    Forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
    Forward<&sqlite3_io_methods::xFileControl, int, void*>,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    Forward<&sqlite3_io_methods::xShmLock, int, int, int>,
    ShmBarrier,
    Forward<&sqlite3_io_methods::xShmUnmap, int>,
    Forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    Forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_WAL)) {
        return g_platform->xOpen(g_platform, name, file, flags, outFlags);
    }
    File* own = reinterpret_cast<File*>(file);
    own->Base.pMethods = nullptr;
    own->Real = reinterpret_cast<sqlite3_file*>(own + 1);
    own->Held = false;
    own->HeldAt = 0;
    own->Frame = nullptr;
    own->FrameSize = 0;
    const int opened = g_platform->xOpen(g_platform, name, own->Real, flags, outFlags);
    if (opened == SQLITE_OK && own->Real->pMethods) {
        own->Base.pMethods = &METHODS;
    } else if (own->Real->pMethods) {
        own->Real->pMethods->xClose(own->Real);
    }
    return opened;
}

// The VFS's name, registered once for the process the first time a store opens.
const char* Name() {
    static const bool registered = [] {
        g_platform = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = *g_platform; // the platform's own calls, but for opening files
        vfs.zName = VFS_NAME;
        vfs.pNext = nullptr;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + g_platform->szOsFile;
        vfs.xOpen = Open;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? VFS_NAME : nullptr;
}

} // namespace wal

// Opens file and checks that it is a sound store of ours (an empty or new file becomes one), then loads it into
// values. Throws StoreFailure, with the file and its journal left untouched, when it is not.
std::unique_ptr<detail::SqliteStore> OpenStore(const std::filesystem::path& file, InMemoryPreferences& values,
                                               size_t& skipped, bool* created = nullptr) {
    auto store = std::make_unique<detail::SqliteStore>();
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, wal::Name());
    store->Db.reset(db);
    if (opened != SQLITE_OK) {
        Fail(db);
    }
    try {
        sqlite3_extended_result_codes(db, 0);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // Only reads until the file is known to be ours (or new): another program's database is left as it was.
        if (const std::string check = QueryText(db, "PRAGMA quick_check"); check != "ok") {
            throw StoreFailure{SQLITE_CORRUPT, check};
        }
        const int64_t application = QueryInt(db, "PRAGMA application_id");
        const int64_t version = QueryInt(db, "PRAGMA user_version");
        const int64_t objects = QueryInt(db, "SELECT count(*) FROM sqlite_schema");
        const bool fresh = application == 0 && version == 0 && objects == 0;
        if (created) {
            *created = fresh;
        }
        if (!fresh && application != APPLICATION_ID) {
            throw StoreFailure{WRONG_SCHEMA, "not a preferences store"};
        }
        if (!fresh && version != SCHEMA_VERSION) {
            throw StoreFailure{WRONG_SCHEMA, "store version " + std::to_string(version) + " is not " +
                                                 std::to_string(SCHEMA_VERSION)};
        }
        // SQLite opens some files for reading only and says nothing until the first write: a file format newer
        // than it writes, a file it may not write. Every save would fail then, so such a store is found here.
        if (sqlite3_db_readonly(db, "main") == 1) {
            if (!fresh) {
                skipped = LoadValues(db, values);
            }
            throw StoreFailure{SQLITE_READONLY, "SQLite opens it read-only", !fresh};
        }
        Execute(db, "PRAGMA journal_mode=WAL");
        Execute(db, "PRAGMA synchronous=NORMAL");
        Execute(db, "PRAGMA wal_autocheckpoint=" + std::to_string(SAFETY_CHECKPOINT_PAGES));
        if (fresh) {
            Execute(db, "BEGIN IMMEDIATE;"
                        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                        " WITHOUT ROWID;"
                        "PRAGMA application_id=" +
                            std::to_string(APPLICATION_ID) + ";PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) +
                            ";COMMIT");
        }
        store->Begin = Prepare(db, "BEGIN IMMEDIATE");
        store->Commit = Prepare(db, "COMMIT");
        store->Rollback = Prepare(db, "ROLLBACK");
        store->Upsert = Prepare(db, "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
                                    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        store->Erase = Prepare(db, "DELETE FROM preferences WHERE key = ?1");
        store->EraseAll = Prepare(db, "DELETE FROM preferences");
        skipped = LoadValues(db, values);
    } catch (const StoreFailure&) {
        // Closing must not fold the journal into a damaged file: whoever looks at it later sees it as it was.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        throw;
    }
    return store;
}

// Failures that say the file is damaged or not a store of ours, so that it goes aside: all but those where the
// folder or the disk let SQLite down (a journal it cannot make, a write with no room, a read that failed).
bool IsDamage(int code) {
    return code != SQLITE_CANTOPEN && code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_READONLY &&
           code != SQLITE_PERM && code != SQLITE_NOLFS;
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

// The file a path names now, as (device, inode); none when nothing is there. A store file renamed over, removed or
// replaced by a folder while the store has it open shows as another identity.
std::optional<std::pair<uint64_t, uint64_t>> FileIdentity(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino));
}

// A "file:" URI for path with the given query; characters with a meaning in URIs are escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string uri = "file:";
    for (const char c : path.native()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += HEX[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += HEX[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Reads a store that cannot be opened for writing where it lies (a read-only folder: SQLite cannot make the
// journal's index file there; a full disk). The file must pass the same checks as an open one. Reads only; false,
// with values untouched, when it is not a sound store of ours even so.
bool ReadStoreReadOnly(const std::filesystem::path& file, InMemoryPreferences& values, size_t& skipped) {
    // Read-only first, so a journal beside it is read as well; "immutable" when even that needs a write (the
    // journal's index), which a read-only folder does not allow.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        detail::Database db(raw);
        if (opened != SQLITE_OK) {
            continue;
        }
        try {
            if (QueryText(raw, "PRAGMA quick_check") != "ok" ||
                QueryInt(raw, "PRAGMA application_id") != APPLICATION_ID ||
                QueryInt(raw, "PRAGMA user_version") != SCHEMA_VERSION) {
                return false;
            }
            InMemoryPreferences read;
            const size_t unknown = LoadValues(raw, read);
            for (const std::string& key : read.Keys()) {
                const PreferenceValue* value = read.Find(key);
                if (const int32_t* number = std::get_if<int32_t>(value)) {
                    values.StoreInt(key, *number);
                } else if (const float* real = std::get_if<float>(value)) {
                    values.StoreFloat(key, *real);
                } else {
                    values.StoreString(key, std::get<std::string>(*value));
                }
            }
            skipped = unknown;
            return true;
        } catch (const StoreFailure& failure) {
            if (IsDamage(failure.Code)) {
                return false;
            }
            // Else the journal could not be read or made here (its index, a full disk): read the file alone.
        }
    }
    return false;
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames file, and any journal files beside it, to "<file>.corrupt-<time>-<n>" with the first n that names nothing
// yet. None, with the reason in error, when the file itself cannot be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               const SqlitePreferences::RenameFile& rename, std::string& error) {
    const std::string stem = file.string() + ".corrupt-" + TimeStamp() + "-";
    std::string aside;
    for (int n = 1;; ++n) {
        aside = stem + std::to_string(n);
        bool taken = PathExists(aside);
        for (const char* suffix : JOURNAL_SUFFIXES) {
            taken = taken || PathExists(aside + suffix);
        }
        if (!taken) {
            break;
        }
    }
    std::error_code failure;
    rename(file, aside, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    for (const char* suffix : JOURNAL_SUFFIXES) {
        const std::string journal = file.string() + suffix;
        if (!PathExists(journal)) {
            continue;
        }
        rename(journal, aside + suffix, failure);
        if (failure) {
            std::filesystem::remove(journal, failure); // a stale journal must never be replayed into the fresh store
        }
    }
    return aside;
}

// The path in double quotes, as log lines name files.
std::string Quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text.append(path.native()).push_back('"');
    return text;
}

// Runs a statement without results and makes it ready to run again.
bool Run(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    return result == SQLITE_DONE;
}

// Binds ?2 and ?3 of the upsert. Text is bound without a copy: the map holds it until the statement has run.
void BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, KIND_INT);
        sqlite3_bind_int(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, KIND_FLOAT);
        if (std::isnan(*real)) {
            sqlite3_bind_null(statement, 3);
        } else {
            sqlite3_bind_double(statement, 3, *real);
        }
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, KIND_STRING);
        sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

void (*afterWriteHook)() = nullptr;

void AfterWrite() {
    if (afterWriteHook) {
        afterWriteHook();
    }
}

} // namespace

void SqlitePreferences::SetAfterWriteHook(void (*hook)()) {
    afterWriteHook = hook;
}

SqlitePreferences::SqlitePreferences(const std::filesystem::path& folder)
    : SqlitePreferences(folder, [](const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::error_code& error) { std::filesystem::rename(from, to, error); }) {}

SqlitePreferences::SqlitePreferences(const std::filesystem::path& folder, RenameFile rename)
    : _file(folder / FILE_NAME), _rename(std::move(rename)) {
    if (folder.empty()) {
        throw PreferencesError("No data folder given for the preferences store");
    }
    EnsureDataFolder(folder);
    Open();
}

SqlitePreferences::~SqlitePreferences() {
    Flush(FlushReason::Quit);
}

namespace {

bool g_fullDisk = false; // SimulateFullDisk

std::function<void()>& CommitObserver() {
    static std::function<void()> observer;
    return observer;
}

// What a fault at opening says about the file, in the words of the log lines.
std::string Problem(const StoreFailure& fault) {
    return (fault.Code == SQLITE_READONLY ? "cannot be written (" : "is damaged or unreadable (") + fault.Reason + ")";
}

} // namespace

void SqlitePreferences::SimulateFullDisk(bool on) {
    g_fullDisk = on;
}

void SqlitePreferences::SetCommitObserver(std::function<void()> observer) {
    CommitObserver() = std::move(observer);
}

void SqlitePreferences::Open() {
    const std::string name = Quoted(_file);
    size_t skipped = 0;
    std::optional<StoreFailure> fault;
    try {
        _store = OpenStore(_file, _values, skipped);
    } catch (const StoreFailure& failure) {
        if (!IsFileFault(failure.Code) && failure.Code != SQLITE_FULL) {
            throw PreferencesError("Cannot open the preferences store " + name + ": " + failure.Reason);
        }
        fault = failure;
    }
    if (!_store && !PathExists(_file.string())) { // nothing to blame but the folder
        throw PreferencesError("Cannot create the preferences store " + name + ": " + fault->Reason);
    }
    if (_store) {
        _origin = FileIdentity(_file);
    } else if (!fault->ValuesRead && !IsDamage(fault->Code)) {
        // Not the file's fault as far as it shows (a read-only folder, a full disk): a store that reads soundly
        // stays where it is, with its values going on in memory until it can be written.
        _values.DeleteAll();
        if (ReadStoreReadOnly(_file, _values, skipped)) {
            _origin = FileIdentity(_file);
            Log::Error("The preferences store " + name + " cannot be written (" + fault->Reason +
                       "); this run keeps its " + std::to_string(_values.Count()) +
                       " values in memory until it can save them");
            fault.reset();
        } else if (fault->Code == SQLITE_FULL || IsRegularFile(_file)) {
            // A file that cannot be read for a reason that does not show it damaged (the disk failing it) is left
            // as it is: moving it aside would put the player's save where the next run does not look.
            _values.DeleteAll();
            throw PreferencesError("Cannot open the preferences store " + name + ": " + fault->Reason);
        }
    }
    if (!_store && fault) {
        const bool carryValues = fault->ValuesRead;
        if (!carryValues) {
            _values.DeleteAll(); // whatever was read before the fault is not trusted
        }
        const std::string problem = Problem(*fault);
        std::string moveError;
        const std::optional<std::filesystem::path> aside = MoveAside(_file, _rename, moveError);
        if (!aside) {
            if (carryValues) {
                _origin = FileIdentity(_file);
            }
            Log::Error("The preferences store " + name + " " + problem + " and could not be moved aside (" + moveError +
                       "); this run keeps its values in memory until it can save them");
            return;
        }
        Log::Error("The preferences store " + name + " " + problem + "; moved it to " + Quoted(*aside) +
                   " and started a fresh store" +
                   (carryValues ? " with the " + std::to_string(_values.Count()) + " values it held" : ""));
        size_t none = 0;
        try {
            _store = OpenStore(_file, _values, none);
        } catch (const StoreFailure& failure) {
            throw PreferencesError("Cannot create a fresh preferences store " + name + ": " + failure.Reason);
        }
        _origin = FileIdentity(_file);
        if (carryValues) {
            for (const std::string& key : _values.Keys()) {
                MarkDirty(key);
            }
            Commit();
        }
    }
    if (skipped > 0) {
        Log::Warning("The preferences store " + name + " holds " + std::to_string(skipped) +
                     " entries of an unknown form; they are ignored");
    }
}

bool SqlitePreferences::Reattach() {
    if (_store || !_mayReattach) {
        return _store != nullptr;
    }
    const std::string name = Quoted(_file);
    InMemoryPreferences found; // what the file holds; the run's own values stand over it
    size_t skipped = 0;
    bool fresh = false;
    std::unique_ptr<detail::SqliteStore> store;
    try {
        store = OpenStore(_file, found, skipped, &fresh);
    } catch (const StoreFailure& failure) {
        if (!IsFileFault(failure.Code) || !PathExists(_file.string())) {
            return false;
        }
        // A file the folder or the disk still let down stays as it is; one that is damaged, or that SQLite only
        // reads, or a folder in its place, goes aside, as at the start.
        if (!failure.ValuesRead && !IsDamage(failure.Code) && IsRegularFile(_file)) {
            return false;
        }
        std::string moveError;
        const std::optional<std::filesystem::path> aside = MoveAside(_file, _rename, moveError);
        if (!aside) {
            return false;
        }
        Log::Error("The preferences store " + name + " " + Problem(failure) + "; moved it to " + Quoted(*aside) +
                   " and started a fresh store");
        found.DeleteAll();
        try {
            store = OpenStore(_file, found, skipped, &fresh);
        } catch (const StoreFailure&) {
            return false;
        }
    }
    if (!fresh && (!_origin || FileIdentity(_file) != _origin)) {
        // A store this run never read from: someone put it there while the run kept its values in memory.
        _mayReattach = false;
        Log::Warning("The preferences store " + name +
                     " is not the one this run started from; it is left as it is and this run's values stay in "
                     "memory");
        return false;
    }
    _store = std::move(store);
    _origin = FileIdentity(_file);
    _dirty.clear();
    _clearAll = false;
    _dirtySince = _clock;
    for (const std::string& key : found.Keys()) {
        _dirty.insert(key); // removed this run unless the run's values hold it
    }
    for (const std::string& key : _values.Keys()) {
        _dirty.insert(key);
    }
    if (Commit()) {
        Log::Info("The preferences store " + name + " takes changes again; saved the " +
                  std::to_string(_values.Count()) + " values of this run");
    }
    return true;
}

void SqlitePreferences::LoseFile() {
    Log::Error("The preferences store " + Quoted(_file) +
               " was removed or replaced while the game ran; this run keeps its values in memory until it can save "
               "them");
    // The journal beside the path belongs to the file that went: closing folds it into that file and removes it,
    // so it is never read into what stands at the path now.
    _store.reset();
    _dirty.clear();
    _clearAll = false;
    _failing = false;
    _origin.reset();
    _lastReopen = _clock;
}

void SqlitePreferences::SetInt(std::string_view key, int32_t value) {
    if (_values.StoreInt(key, value)) {
        MarkDirty(key);
    }
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (_values.StoreFloat(key, value)) {
        MarkDirty(key);
    }
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (_values.StoreString(key, value)) {
        MarkDirty(key);
    }
}

void SqlitePreferences::ExchangeString(std::string_view key, std::string& text) {
    _values.ExchangeString(key, text);
    MarkDirty(key);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    if (_values.Remove(key)) {
        MarkDirty(key);
    }
}

void SqlitePreferences::DeleteAll() {
    _values.DeleteAll();
    if (!_store) {
        return;
    }
    if (!HasUnsavedChanges()) {
        _dirtySince = _clock;
    }
    _dirty.clear();
    _clearAll = true;
}

void SqlitePreferences::MarkDirty(std::string_view key) {
    if (!_store) {
        return;
    }
    if (!HasUnsavedChanges()) {
        _dirtySince = _clock;
    }
    if (_dirty.find(key) == _dirty.end()) {
        _dirty.emplace(key);
    }
}

void SqlitePreferences::Tick(double realSeconds) {
    if (!(realSeconds > 0) || !std::isfinite(realSeconds)) {
        return;
    }
    _clock += realSeconds;
    if (!_store) {
        if (_mayReattach && _clock - _lastReopen + CLOCK_TOLERANCE >= REOPEN_SECONDS) {
            _lastReopen = _clock;
            Reattach();
        }
        return;
    }
    if (HasUnsavedChanges() && _clock - _dirtySince + CLOCK_TOLERANCE >= WRITE_BEHIND_SECONDS) {
        Commit();
    }
}

void SqlitePreferences::Flush(FlushReason) {
    if (!_store) {
        Reattach();
    }
    Commit();
    Checkpoint();
}

bool SqlitePreferences::Commit() {
    return CommitOnce(true);
}

bool SqlitePreferences::CommitOnce(bool mayCheckpoint) {
    if (!_store || !HasUnsavedChanges()) {
        return true;
    }
    if (FileIdentity(_file) != _origin) {
        LoseFile();
        return Reattach() && !HasUnsavedChanges();
    }
    detail::SqliteStore& store = *_store;
    bool ok = Run(store.Begin.get());
    if (ok && _clearAll) {
        ok = Run(store.EraseAll.get());
    }
    for (auto it = _dirty.begin(); ok && it != _dirty.end(); ++it) {
        const PreferenceValue* value = _values.Find(*it);
        sqlite3_stmt* statement = value ? store.Upsert.get() : store.Erase.get();
        sqlite3_bind_text64(statement, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            BindValue(statement, *value);
        }
        ok = Run(statement);
    }
    std::string reason;
    int code = SQLITE_OK;
    if (ok && g_fullDisk) {
        ok = false;
        code = SQLITE_FULL;
        reason = sqlite3_errstr(SQLITE_FULL);
    }
    if (ok && CommitObserver()) {
        CommitObserver()();
    }
    ok = ok && Run(store.Commit.get());
    if (!ok) {
        if (reason.empty()) {
            code = sqlite3_errcode(store.Db.get()) & 0xff;
            reason = sqlite3_errmsg(store.Db.get());
        }
        if (!sqlite3_get_autocommit(store.Db.get())) {
            Run(store.Rollback.get());
        }
        // A disk that is full may be full of this store's own journal, which grows between flushes: folded into the
        // file and emptied, it makes room for the commit.
        if (mayCheckpoint && _needsCheckpoint && (code == SQLITE_FULL || code == SQLITE_IOERR)) {
            Checkpoint(true);
            if (!_needsCheckpoint) {
                return CommitOnce(false);
            }
        }
        if (!_failing) {
            Log::Error("Could not save the preferences to " + Quoted(_file) + " (" + reason +
                       "); trying again each second");
        }
        _failing = true;
        _dirtySince = _clock;
        return false;
    }
    if (_failing) {
        Log::Info("Saving the preferences to " + Quoted(_file) + " works again");
    }
    _failing = false;
    _dirty.clear();
    _clearAll = false;
    _needsCheckpoint = true;
    ++_commits;
    AfterWrite();
    return true;
}

void SqlitePreferences::Checkpoint(bool quiet) {
    if (!_store || !_needsCheckpoint) {
        return;
    }
    sqlite3* db = _store->Db.get();
    const int result = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (result == SQLITE_OK) {
        _needsCheckpoint = false;
        AfterWrite();
    } else if (result != SQLITE_BUSY && !quiet && !_failing) { // busy: a reader elsewhere holds the journal; the next
                                                               // flush tries again
        Log::Warning("Could not checkpoint the preferences journal of " + Quoted(_file) + " (" + sqlite3_errmsg(db) +
                     ")");
    }
}

} // namespace Engine
