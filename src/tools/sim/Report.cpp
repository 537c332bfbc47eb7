/*
 * Turns a finished bot run into JSON text, and reads such text back to print two runs side by
 * side. The writing path goes from Json through WriteLevel into a memory buffer, and Write puts
 * that text on disk. The reading path goes from Compare through Load, which reduces a report to
 * plain rows before anything reaches out. The member names are spelled out on both paths, so one
 * that is renamed for writing must be renamed for reading too: most that Load misses just become
 * zero or an empty text.
 */
#include "tools/sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/resources/TextFile.h"

namespace Game::Sim {

namespace {

namespace fs = std::filesystem;
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Rounds to the nearest multiple of step, halves going away from zero: 12.3456 with a step of
// 0.001 is 12345.6 steps, so 12346 steps, about 12.346. The step must not be zero.
double Rounded(double value, double step) {
    return std::round(value / step) * step;
}

// Adds one object to the array the caller has open. Members come out in the order of these calls,
// so moving a call changes the bytes of the report.
void WriteLevel(Writer& writer, const Bot::Level& level) {
    writer.StartObject();
    writer.Key("level");
    writer.Int(level.number);
    writer.Key("levelId");
    writer.String(level.id.c_str());
    writer.Key("seconds");
    writer.Double(Rounded(level.seconds, 0.001));
    writer.Key("purchases");
    writer.Int(level.purchases);
    writer.Key("merges");
    writer.Int(level.merges);
    writer.Key("upgrades");
    writer.Int(level.upgrades);
    writer.Key("highestCharacterLevel");
    writer.Int(level.highestCharacterLevel);
    writer.Key("coinAtEnd");
    writer.String(level.coinAtEnd.c_str());
    writer.Key("gemsAtEnd");
    writer.String(level.gemsAtEnd.c_str());
    writer.Key("peakCoin");
    writer.String(level.peakCoin.c_str());
    writer.Key("longestUnspentSeconds");
    writer.Double(Rounded(level.longestUnspentSeconds, 0.001));
    writer.Key("upgradeLevels");
    writer.StartObject();
    // PLAY_UPGRADES and upgradeLevels are paired by position: the level at index 2 is written
    // under the key "3". Both have to grow together.
    for (size_t i = 0; i < Bot::PLAY_UPGRADES.size(); ++i) {
        writer.Key(Bot::PLAY_UPGRADES[i]);
        writer.Int(level.upgradeLevels[i]);
    }
    writer.EndObject();
    writer.Key("allUpgradesBought");
    writer.Bool(level.allUpgradesBought);
    // [game seconds since the run began, coin, gems]: one point every Bot::CURVE_SECONDS.
    writer.Key("curve");
    writer.StartArray();
    for (const Bot::CurvePoint& point : level.curve) {
        // The option belongs to the writer, not to one array. It stays on after a point is closed,
        // so the points follow each other on one line.
        writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        writer.StartArray();
        writer.Double(Rounded(point.seconds, 0.001));
        writer.Double(point.coin);
        writer.Double(point.gems);
        writer.EndArray();
    }
    writer.EndArray();
    // Without this reset the next level's object would start on the same line as this one's end.
    writer.SetFormatOptions(rapidjson::kFormatDefault);
    writer.EndObject();
}

// The figures of one level that the comparison prints. Times are in minutes here, although the
// report holds seconds.
struct Row {
    int level = 0;
    double minutes = 0;
    int purchases = 0;
    int merges = 0;
    int upgrades = 0;
    int characterLevel = 0;
    double unspentMinutes = 0;
    std::string gems;
};

struct Loaded {
    std::string name; // the file, its strategy and seed
    std::vector<Row> rows;
};

// The member is looked up first because indexing a missing one is an error in RapidJSON. A
// fraction such as 2.5 is not an int and reads as 0, like a missing member.
int IntOf(const rapidjson::Value& level, const char* key) {
    return level.HasMember(key) && level[key].IsInt() ? level[key].GetInt() : 0;
}

// Takes whole numbers as well, so 90 and 90.0 read the same.
double DoubleOf(const rapidjson::Value& level, const char* key) {
    return level.HasMember(key) && level[key].IsNumber() ? level[key].GetDouble() : 0;
}

// The path is a copy because a folder is extended to the report inside it. On failure the message
// is already on err, and the caller only has to stop.
std::optional<Loaded> Load(fs::path path, std::ostream& err) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        path /= Report::FILE_NAME;
    }
    std::string reason;
    const std::optional<std::string> text = Engine::ReadTextFile(path, reason);
    if (!text) {
        err << "glimmet-sim: cannot read the report " << path.string() << " (" << reason << ")\n";
        return std::nullopt;
    }
    rapidjson::Document document;
    document.Parse(text->c_str(), text->size());
    // The order matters: members may only be looked up once the document is known to be an object.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("levels") ||
        !document["levels"].IsArray()) {
        err << "glimmet-sim: " << path.string() << " is not a report (a JSON object with a \"levels\" array)\n";
        return std::nullopt;
    }
    Loaded loaded;
    loaded.name = path.string();
    // Gives a name such as "a/report.json (eager, seed 7)". The seed is shown only together with a
    // strategy; a report without one is named by its path alone.
    if (document.HasMember("strategy") && document["strategy"].IsString()) {
        loaded.name += std::string(" (") + document["strategy"].GetString();
        if (document.HasMember("seed") && document["seed"].IsUint64()) {
            loaded.name += ", seed " + std::to_string(document["seed"].GetUint64());
        }
        loaded.name += ")";
    }
    for (const rapidjson::Value& level : document["levels"].GetArray()) {
        // One entry of the wrong type rejects the whole report, while an object that lacks some
        // members is kept with zeros.
        if (!level.IsObject()) {
            err << "glimmet-sim: " << path.string() << ": a level entry is not an object\n";
            return std::nullopt;
        }
        Row row;
        row.level = IntOf(level, "level");
        row.minutes = DoubleOf(level, "seconds") / 60;
        row.purchases = IntOf(level, "purchases");
        row.merges = IntOf(level, "merges");
        row.upgrades = IntOf(level, "upgrades");
        row.characterLevel = IntOf(level, "highestCharacterLevel");
        row.unspentMinutes = DoubleOf(level, "longestUnspentSeconds") / 60;
        row.gems = level.HasMember("gemsAtEnd") && level["gemsAtEnd"].IsString() ? level["gemsAtEnd"].GetString() : "";
        loaded.rows.push_back(row);
    }
    return loaded;
}

} // namespace

std::string Report::Json(const Bot::Result& result, Strategy strategy, uint64_t seed) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("strategy");
    const std::string_view name = StrategyName(strategy);
    // A string_view need not end in a null character, so its length is passed along.
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("seed");
    writer.Uint64(seed);
    writer.Key("levelsFinished");
    writer.Uint64(result.levels.size());
    // Sums the unrounded times and rounds once: two levels of 0.0004 seconds are each written as
    // 0, yet their total is written as 0.001.
    double total = 0;
    for (const Bot::Level& level : result.levels) {
        total += level.seconds;
    }
    writer.Key("levelSeconds");
    writer.Double(Rounded(total, 0.001));
    writer.Key("levels");
    writer.StartArray();
    for (const Bot::Level& level : result.levels) {
        WriteLevel(writer, level);
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

bool Report::Write(const fs::path& folder, const Bot::Result& result, Strategy strategy, uint64_t seed,
                   std::ostream& err) {
    std::error_code error;
    // A folder that already exists is no error. A failure is kept in error and reported together
    // with that of opening the file.
    fs::create_directories(folder, error);
    const fs::path file = folder / FILE_NAME;
    // Binary mode keeps line ends as they are on every platform, and an older report is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (error || !out) {
        err << "glimmet-sim: cannot write the report " << file.string()
            << (error ? ": " + error.message() : std::string()) << '\n';
        return false;
    }
    out << Json(result, strategy, seed);
    // Closing flushes the buffered text, so a write that fails only now still shows in the check
    // below.
    out.close();
    if (!out) {
        err << "glimmet-sim: cannot write the report " << file.string() << '\n';
        return false;
    }
    return true;
}

int Report::Compare(const fs::path& a, const fs::path& b, std::ostream& out, std::ostream& err) {
    // Both reports are loaded before either is checked, so two unreadable ones give two messages
    // in one run.
    const std::optional<Loaded> left = Load(a, err);
    const std::optional<Loaded> right = Load(b, err);
    if (!left || !right) {
        return 2;
    }
    out << "A: " << left->name << "\nB: " << right->name << "\n";
    char line[256];
    std::snprintf(line, sizeof line, "%5s | %15s | %15s | %13s | %13s | %15s | %15s\n", "level", "minutes A   B",
                  "buys+merges A B", "upgrades A  B", "char lvl A  B", "unspent min A B", "gems A     B");
    out << line;
    const size_t count = std::max(left->rows.size(), right->rows.size());
    // The text of one table cell, or "-" when this report has no row i. The format must suit what
    // get returns, and the text is cut at 31 characters.
    const auto cell = [](const std::vector<Row>& rows, size_t i, auto get, const char* format) {
        char text[32];
        if (i >= rows.size()) {
            return std::string("-");
        }
        std::snprintf(text, sizeof text, format, get(rows[i]));
        return std::string(text);
    };
    double totalA = 0;
    double totalB = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto minutes = [](const Row& row) { return row.minutes; };
        // Purchases and merges share a column: 12 and 9 print as 21.
        const auto actions = [](const Row& row) { return row.purchases + row.merges; };
        const auto upgrades = [](const Row& row) { return row.upgrades; };
        const auto level = [](const Row& row) { return row.characterLevel; };
        const auto unspent = [](const Row& row) { return row.unspentMinutes; };
        const auto gems = [](const Row& row) { return row.gems.c_str(); };
        // Rows are paired by position, not by level number. Since count is the longer length, B
        // has the row whenever A does not.
        const int number = i < left->rows.size() ? left->rows[i].level : right->rows[i].level;
        // The temporary strings from cell live until the end of this whole call, which keeps their
        // c_str() pointers valid.
        std::snprintf(line, sizeof line, "%5d | %7s %7s | %7s %7s | %6s %6s | %6s %6s | %7s %7s | %7s %7s\n", number,
                      cell(left->rows, i, minutes, "%.2f").c_str(), cell(right->rows, i, minutes, "%.2f").c_str(),
                      cell(left->rows, i, actions, "%d").c_str(), cell(right->rows, i, actions, "%d").c_str(),
                      cell(left->rows, i, upgrades, "%d").c_str(), cell(right->rows, i, upgrades, "%d").c_str(),
                      cell(left->rows, i, level, "%d").c_str(), cell(right->rows, i, level, "%d").c_str(),
                      cell(left->rows, i, unspent, "%.2f").c_str(), cell(right->rows, i, unspent, "%.2f").c_str(),
                      cell(left->rows, i, gems, "%s").c_str(), cell(right->rows, i, gems, "%s").c_str());
        out << line;
        // A missing row adds nothing, so the totals may cover different numbers of levels; the
        // last line prints both counts for that reason.
        totalA += i < left->rows.size() ? left->rows[i].minutes : 0;
        totalB += i < right->rows.size() ? right->rows[i].minutes : 0;
    }
    std::snprintf(line, sizeof line, "%5s | %7.2f %7.2f | (minutes over %zu and %zu levels)\n", "total", totalA, totalB,
                  left->rows.size(), right->rows.size());
    out << line;
    return 0;
}

} // namespace Game::Sim
