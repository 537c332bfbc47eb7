/*
 * Turns a whole preferences store into JSON text, checks such text on the way back in, and
 * replaces a store's contents with the result. ReadSave works from the outside inwards: the JSON,
 * the top-level members, the version, each entry, then migration and a trial run of the player
 * data's getters over a scratch store. Nothing in it touches the real store; ReplaceStore is a
 * separate call that takes the finished entries. During the trial run the process's current store
 * and the log's diversion are both swapped, and scope objects put them back.
 */
#include "data/transfer/SaveTransfer.h"

#include <cmath>
#include <limits>

#include "data/player/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "util/json/Json.h"

namespace PlayerDataSystem::Transfer {

namespace {

using Nobbin::Utilities::Json::JsonDocument;
using Nobbin::Utilities::Json::JsonReadError;
using Nobbin::Utilities::Json::JsonValue;
using Nobbin::Utilities::Json::JsonWriter;

// ExportText writes these type names and ReadValue compares against them, so changing one makes
// files exported earlier unreadable.
constexpr std::string_view INT_TYPE = "int";
constexpr std::string_view FLOAT_TYPE = "float";
constexpr std::string_view STRING_TYPE = "string";
// JSON has no number for these three, so WriteFloat writes them as texts and ReadValue turns
// exactly these spellings back into floats.
constexpr std::string_view NAN_TEXT = "NaN";
constexpr std::string_view INFINITY_TEXT = "Infinity";
constexpr std::string_view MINUS_INFINITY_TEXT = "-Infinity";

// The text in double quotes for a message line, control characters written as escapes so the line stays one.
std::string Quoted(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string quoted(1, '"');
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20, so UTF-8 text would be escaped without this cast. A byte 0x1B comes out as \x1b:
        // the high half 1 first, then the low half b.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            quoted.append("\\x").push_back(HEX[byte >> 4]);
            quoted.push_back(HEX[byte & 0xF]);
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

void WriteFloat(JsonWriter& writer, float value) {
    if (std::isnan(value)) {
        writer.String(NAN_TEXT);
    } else if (std::isinf(value)) {
        writer.String(value > 0 ? INFINITY_TEXT : MINUS_INFINITY_TEXT);
    } else {
        writer.Float(value);
    }
}

// Why a key cannot be one of a store's keys, or nothing.
std::optional<std::string> KeyProblem(std::string_view key) {
    if (key.empty()) {
        return "an entry has an empty key";
    }
    // The limit counts bytes, not characters. Only the first 32 bytes go into the message, which
    // keeps the line short however long the key is.
    if (key.size() > SaveTransfer::MAX_KEY_BYTES) {
        return "the key " + Quoted(key.substr(0, 32)) + "... is longer than " +
               std::to_string(SaveTransfer::MAX_KEY_BYTES) + " bytes";
    }
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "the key " + Quoted(key) + " holds a control character";
        }
    }
    return std::nullopt;
}

// The value of one entry object ({"type": ..., "value": ...}); none with error saying why it is not one.
std::optional<Engine::PreferenceValue> ReadValue(const JsonValue& entry, std::string& error) {
    if (!entry.IsObject()) {
        error = "is not an object of \"type\" and \"value\"";
        return std::nullopt;
    }
    // Unknown members are looked for before missing ones, so a misspelt "vale" is named in the
    // message instead of being reported as a missing "value".
    for (size_t i = 0; i < entry.Size(); ++i) {
        const std::string_view name = entry.MemberName(i);
        if (name != "type" && name != "value") {
            error = "has an unknown member " + Quoted(name);
            return std::nullopt;
        }
    }
    const std::optional<JsonValue> type = entry.FindMember("type");
    const std::optional<JsonValue> value = entry.FindMember("value");
    if (!type || !type->IsString()) {
        error = "has no \"type\" text";
        return std::nullopt;
    }
    if (!value) {
        error = "has no \"value\"";
        return std::nullopt;
    }
    std::string typeName;
    JsonReadError readError;
    type->Read(typeName, readError);
    if (typeName == INT_TYPE) {
        int32_t number = 0;
        // The kind is checked as well as the read, so the text "3" is not taken as an int.
        if (value->IsNumber() && value->Read(number, readError)) {
            return number;
        }
        error = "is of type \"int\" but its value is not a whole number from " +
                std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
                std::to_string(std::numeric_limits<int32_t>::max());
        return std::nullopt;
    }
    if (typeName == FLOAT_TYPE) {
        float real = 0;
        // A number such as 1e39 lies beyond a float's range; whether the read fails or gives
        // infinity, it is refused here. Infinity gets in only through its text below.
        if (value->IsNumber() && value->Read(real, readError) && std::isfinite(real)) {
            return real;
        }
        std::string text;
        // A number that failed above also comes this way; it is not a string, so it falls through
        // to the error.
        if (value->IsString() && value->Read(text, readError)) {
            if (text == NAN_TEXT) {
                return std::numeric_limits<float>::quiet_NaN();
            }
            if (text == INFINITY_TEXT || text == MINUS_INFINITY_TEXT) {
                return text == INFINITY_TEXT ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity();
            }
        }
        error = "is of type \"float\" but its value is not a number within a float's range (or \"NaN\", "
                "\"Infinity\", \"-Infinity\")";
        return std::nullopt;
    }
    if (typeName == STRING_TYPE) {
        std::string text;
        if (value->IsString() && value->Read(text, readError)) {
            return text;
        }
        error = "is of type \"string\" but its value is not a text";
        return std::nullopt;
    }
    error = "has the unknown type " + Quoted(typeName) + " (int, float or string)";
    return std::nullopt;
}

// The process's store for the length of a scope.
class CurrentStore {
public:
    // The store in use is remembered before the new one takes its place. The given store is held
    // by pointer only and must outlive this object.
    explicit CurrentStore(Engine::Preferences& store) : _previous(&Engine::Preferences::Current()) {
        Engine::Preferences::SetCurrent(&store);
    }
    ~CurrentStore() { Engine::Preferences::SetCurrent(_previous); }
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;

private:
    Engine::Preferences* _previous;
};

// Keeps the error lines written while it is the log's diversion, and no others.
class ErrorCollector final : public Engine::ILogSink {
public:
    // Divert hands back the sink that was in place, and the destructor diverts to it again, so
    // nested collectors must end in the reverse of the order they began.
    ErrorCollector() : _previous(Engine::Log::Divert(this)) {}
    ~ErrorCollector() override { Engine::Log::Divert(_previous); }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    // Lines of other levels are dropped, not passed on to the previous sink.
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) {
            _errors.emplace_back(message);
        }
    }
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    Engine::ILogSink* _previous;
    std::vector<std::string> _errors;
};

// The first value among entries the player data would refuse, as the player data's own damage line; none when it
// takes them all. The player data's getters do the checking, over a scratch copy of the entries, so an import accepts
// exactly what a start-up would; what they report about the scratch copy is diverted here, away from the game's log.
std::optional<std::string> PlayerDataProblem(const SaveEntries& entries) {
    Engine::InMemoryPreferences scratch;
    for (const auto& [key, value] : entries) {
        WriteEntry(scratch, key, value);
    }
    // The order of these locals matters: store and log are swapped before the player data exists,
    // and they are destroyed in reverse, so the player data goes first, then the log and the
    // current store are restored, and the scratch store goes last.
    const CurrentStore current(scratch);
    ErrorCollector capture;
    Game::Scripts::Core::Models::PlayerData data;
    (void)data.Level();
    (void)data.Coin();
    (void)data.Diamond();
    (void)data.TimeSpent();
    (void)data.SoundEnabled();
    (void)data.HapticEnabled();
    (void)data.SpawnerCount();
    (void)data.GridStateContainer();
    (void)data.BreakableStateContainer();
    (void)data.UpgradeStateContainer();
    (void)data.TutorialStep();
    (void)data.AreaBuffStateContainer();
    (void)data.LevelAnalyticsData();
    // The getters' results are ignored; a refused value shows only as an error line. A value that
    // no getter above reads is not checked, so a new player data field needs its call added there.
    const std::vector<std::string>& errors = capture.Errors();
    if (errors.empty()) {
        return std::nullopt;
    }
    // The line ends by saying where the getter moved the value ("; its text was moved to ..."), which did not
    // happen to the file: only what was wrong is kept.
    std::string line = errors.front();
    // The search runs from the end, so only the last "; its " and what follows it are cut. A line
    // without it stays whole.
    if (const size_t moved = line.rfind("; its "); moved != std::string::npos) {
        line.resize(moved);
    }
    // Rewords the opening to match ReadSave's own messages: "Damaged save data under X" becomes
    // "the entry X". This relies on the player data's wording; a line that opens otherwise is
    // passed on unchanged.
    constexpr std::string_view DAMAGE_OPENING = "Damaged save data under ";
    if (line.starts_with(DAMAGE_OPENING)) {
        line.replace(0, DAMAGE_OPENING.size(), "the entry ");
    }
    return line;
}

} // namespace

// The entries come from a sorted map, so the same contents give the same text. A store with no
// recorded version exports "formatVersion" 0 and no version entry, a pair that ReadSave accepts.
// VersionOf throws SaveFormatError when the version entry is not an integer of 0 or more.
std::string SaveTransfer::ExportText(const Engine::Preferences& store) {
    const SaveEntries entries = ReadEntries(store);
    JsonWriter writer(true);
    writer.StartObject();
    writer.Key("format");
    writer.String(FORMAT_MARK);
    writer.Key("formatVersion");
    writer.Int(SaveFormat::VersionOf(store));
    writer.Key("entries");
    writer.StartObject();
    for (const auto& [key, value] : entries) {
        writer.Key(key);
        writer.StartObject();
        writer.Key("type");
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            writer.String(INT_TYPE);
            writer.Key("value");
            writer.Int(*number);
        } else if (const float* real = std::get_if<float>(&value)) {
            writer.String(FLOAT_TYPE);
            writer.Key("value");
            WriteFloat(writer, *real);
        } else {
            writer.String(STRING_TYPE);
            writer.Key("value");
            writer.String(std::get<std::string>(value));
        }
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    return writer.Text() + "\n";
}

std::optional<SaveEntries> SaveTransfer::ReadSave(std::string_view text, std::string& error) {
    JsonDocument document;
    std::string parseError;
    if (!document.Parse(text, parseError)) {
        error = "not JSON: " + parseError;
        return std::nullopt;
    }
    const JsonValue root = document.Root();
    if (!root.IsObject()) {
        error = "not a save file: the text is not a JSON object";
        return std::nullopt;
    }
    for (size_t i = 0; i < root.Size(); ++i) {
        const std::string_view name = root.MemberName(i);
        if (name != "format" && name != "formatVersion" && name != "entries") {
            error = "unknown member " + Quoted(name) + " (a save file has \"format\", \"formatVersion\", \"entries\")";
            return std::nullopt;
        }
        // FindMember gives back one value per name, so a second "entries" could otherwise go
        // unnoticed. With three names allowed, a fourth member is either unknown or a repeat,
        // which keeps this nested loop short.
        for (size_t j = 0; j < i; ++j) {
            if (root.MemberName(j) == name) {
                error = "the member " + Quoted(name) + " appears more than once";
                return std::nullopt;
            }
        }
    }
    JsonReadError readError;
    const std::optional<JsonValue> mark = root.FindMember("format");
    std::string markText;
    if (!mark || !mark->IsString() || !mark->Read(markText, readError) || markText != FORMAT_MARK) {
        error = "not a save file: \"format\" is not " + Quoted(FORMAT_MARK);
        return std::nullopt;
    }
    int32_t version = 0;
    // A missing member leaves version at 0, while one that is present but malformed is an error.
    if (const std::optional<JsonValue> given = root.FindMember("formatVersion")) {
        if (!given->IsNumber() || !given->Read(version, readError) || version < 0) {
            error = "\"formatVersion\" is not a whole number of 0 or more";
            return std::nullopt;
        }
    }
    // ReadSave reports failure through its return value, so the exception becomes the error line
    // here. Negative versions were refused above, which leaves newer ones to be caught.
    try {
        SaveFormat::CheckKnown(version);
    } catch (const SaveFormatError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    const std::optional<JsonValue> list = root.FindMember("entries");
    if (!list || !list->IsObject()) {
        error = "\"entries\" is missing or not an object";
        return std::nullopt;
    }
    SaveEntries entries;
    for (size_t i = 0; i < list->Size(); ++i) {
        const std::string key(list->MemberName(i));
        if (const std::optional<std::string> problem = KeyProblem(key)) {
            error = *problem;
            return std::nullopt;
        }
        std::string valueError;
        std::optional<Engine::PreferenceValue> value = ReadValue(list->MemberValue(i), valueError);
        if (!value) {
            // ReadValue's message is the second half of a sentence, giving for example: the entry
            // "Level" has no "value".
            error = "the entry " + Quoted(key) + " " + valueError;
            return std::nullopt;
        }
        // emplace keeps the first value and reports false for a key already present, so a repeated
        // key is refused instead of one value silently winning.
        if (!entries.emplace(key, std::move(*value)).second) {
            error = "the key " + Quoted(key) + " appears more than once";
            return std::nullopt;
        }
    }
    // This has to come before Migrate, which overwrites the entry. A file with "formatVersion" 0
    // and an entry saying 1 is refused; without the entry, "formatVersion" alone decides.
    const auto recorded = entries.find(SaveFormat::SAVE_FORMAT_VERSION_KEY);
    if (recorded != entries.end()) {
        const int32_t* number = std::get_if<int32_t>(&recorded->second);
        if (!number || *number != version) {
            error = "the entry " + Quoted(SaveFormat::SAVE_FORMAT_VERSION_KEY) + " does not match \"formatVersion\" " +
                    std::to_string(version);
            return std::nullopt;
        }
    }
    // CheckKnown has already passed this version, so the same check inside Migrate does not throw
    // outside the try block. The player data check comes after, since it has to see the entries in
    // the current layout.
    SaveFormat::Migrate(entries, version);
    if (const std::optional<std::string> problem = PlayerDataProblem(entries)) {
        error = *problem;
        return std::nullopt;
    }
    return entries;
}

bool SaveTransfer::ReplaceStore(Engine::Preferences& store, const SaveEntries& entries, std::string& error) {
    // Taken before anything is deleted, as it is the copy the store is refilled from when the
    // write fails.
    const SaveEntries before = ReadEntries(store);
    const auto fill = [&store](const SaveEntries& values) {
        // Clearing first removes keys that the new save does not have; writing over the old ones
        // would leave a mix of two saves. The flush commits at once, so the result can be checked
        // straight after.
        store.DeleteAll();
        for (const auto& [key, value] : values) {
            WriteEntry(store, key, value);
        }
        store.Flush(Engine::FlushReason::Save);
    };
    // Null for any other kind of store; both checks on the file are then skipped and the
    // replacement counts as done.
    auto* file = dynamic_cast<Engine::SqlitePreferences*>(&store);
    // Checked before the first delete, so a store that could not keep the import is left
    // untouched.
    if (file && !file->IsPersistent()) {
        error = "the store " + file->FilePath().string() + " keeps its values in memory only this run";
        return false;
    }
    fill(entries);
    // Changes still unsaved right after the flush are the sign that the write failed.
    if (file && file->HasUnsavedChanges()) {
        error = "the store " + file->FilePath().string() + " could not be written";
        fill(before); // what is on disk is still the old save: memory goes back to it too
        return false;
    }
    return true;
}

} // namespace PlayerDataSystem::Transfer
