/*
 * Appends lines to files with plain write calls while a simulated game runs: StateTrace records
 * stored values, the open panel and frame times, and ResourceProbe samples sizes and counts as
 * JSON. Each object truncates its file on construction and owns the descriptor until it is
 * destroyed. BeforeCommit and AfterFrame share the last recorded state, so a state already written
 * at a commit is not written again when that frame ends. ResourceProbe remembers only the game
 * time at which its next line is due.
 */
#include "tools/sim/SimProbes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "app/GameScenes.h"
#include "core/pool/PoolManager.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tools/sim/SimGame.h"

namespace Game::Sim {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Keys = Scripts::Core::Models::PrefKeys;

int OpenTruncated(const std::filesystem::path& file, std::string_view what) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    // Throwing here makes the constructor of the owning probe fail, so no probe exists with a
    // negative descriptor.
    if (fd < 0) {
        throw std::runtime_error("cannot write the " + std::string(what) + " file " + file.string() + ": " +
                                 std::strerror(errno));
    }
    return fd;
}

// A write may take only part of the line, so the loop goes on from the first unwritten byte. A
// call interrupted by a signal is repeated; zero ends the loop, since done would not advance.
void WriteAll(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // a full disk loses the figure, not the run
        }
        done += static_cast<size_t>(written);
    }
}

std::string Seconds(double seconds) {
    char text[32];
    // Four decimals keep neighbouring frames apart: at 1/60 s they read 0.0167, 0.0333, 0.0500.
    std::snprintf(text, sizeof text, "%.4f", seconds);
    return text;
}

// The stored value of key, as --dump-prefs prints it.
void WriteStored(Writer& writer, std::string_view key) {
    const Engine::Preferences& store = Engine::Preferences::Current();
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    switch (store.TypeOf(key)) {
    case Engine::PreferenceType::Int:
        writer.Int(store.GetInt(key));
        break;
    case Engine::PreferenceType::Float:
        writer.Double(static_cast<double>(store.GetFloat(key)));
        break;
    case Engine::PreferenceType::String: {
        const std::string text = store.GetString(key);
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    case Engine::PreferenceType::None:
        // A key that was never stored still appears, as null, so a StateLine object has the same
        // keys each time.
        writer.Null();
    }
}

// Resident memory of this process in kB, from /proc; 0 where there is none.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // With position 0, rfind tests only the start of the line. The six characters of the label
        // are skipped, and strtol passes over the blanks and stops before the unit.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

uint64_t FileBytes(const std::filesystem::path& file) {
    // The error_code form does not throw, so a journal file that does not exist counts as 0 bytes.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

} // namespace

StateTrace::StateTrace(const std::filesystem::path& file) : _fd(OpenTruncated(file, "trace")) {}

StateTrace::~StateTrace() {
    // The observer goes before the descriptor closes; one that still called BeforeCommit later
    // would write to a closed descriptor, or to another file that had been given its number.
    Engine::SqlitePreferences::SetCommitObserver(nullptr);
    ::close(_fd);
}

void StateTrace::Append(const std::string& line) {
    WriteAll(_fd, line);
}

std::string StateTrace::StateLine(const SimGame& game) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    // The fixed key order lets a plain text comparison detect a change. The first call always
    // yields a line, because _state starts empty and the JSON has at least its braces.
    for (const std::string_view key : {Keys::Level, Keys::Coin, Keys::Diamond, Keys::GridStateContainer}) {
        WriteStored(writer, key);
    }
    writer.EndObject();
    if (_state == buffer.GetString()) {
        return {};
    }
    _state = buffer.GetString();
    return "S " + Seconds(game.Seconds()) + " " + _state + "\n";
}

void StateTrace::BeforeCommit(const SimGame& game) {
    if (const std::string line = StateLine(game); !line.empty()) {
        Append(line);
    }
}

void StateTrace::AfterFrame(const SimGame& game) {
    const std::string time = Seconds(game.Seconds());
    std::string lines = StateLine(game);
    if (const std::string panel = game.OpenPanel(); panel != _panel) {
        _panel = panel;
        lines += "P " + time + " " + (panel.empty() ? "-" : panel) + "\n";
    }
    // The time line comes last, so its presence shows that the state and panel lines of the same
    // frame precede it. They are joined first and handed over in one Append.
    lines += "T " + time + "\n";
    Append(lines);
}

ResourceProbe::ResourceProbe(const std::filesystem::path& file, double every)
    : _fd(OpenTruncated(file, "figures")), _every(every) {}

ResourceProbe::~ResourceProbe() {
    ::close(_fd);
}

void ResourceProbe::AfterFrame(SimGame& game) {
    // The small tolerance keeps a frame from being missed when summed frame times fall just short
    // of the due time, such as 59.9999999999 for 60.
    if (game.Seconds() + 1e-9 < _next) {
        return;
    }
    // Advancing from the due time, not from the current time, keeps the schedule from drifting: an
    // interval of 60 is due at 0, 60, 120. After a jump over several intervals, the following
    // frames write one line each until it has caught up.
    _next += _every;
    App::GameSession& session = game.Session();
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Double(std::round(game.Seconds() * 1000) / 1000);
    writer.Key("level");
    writer.Int(Engine::Preferences::Current().GetInt(Keys::Level));
    writer.Key("rssKb");
    writer.Int64(ResidentKilobytes());
    writer.Key("objects");
    size_t objects = 0;
    // The world is asked for its scene only while the session runs; otherwise the count is 0.
    if (session.IsRunning()) {
        objects = session.World().ActiveScene().Objects().size();
    }
    writer.Uint64(objects);
    writer.Key("pools");
    writer.StartObject();
    const App::GameSceneObjects* scene = session.GameScene();
    if (scene && scene->poolManager) {
        const Engine::Transform& manager = scene->poolManager->GetGameObject().GetTransform();
        // Each child of the pool manager is taken as one pool, and its direct children as that
        // pool's objects.
        for (size_t i = 0; i < manager.ChildCount(); ++i) {
            const Engine::Transform& pool = manager.GetChild(i);
            writer.Key(pool.GetGameObject().GetName().c_str());
            writer.Uint64(pool.ChildCount());
        }
    }
    writer.EndObject();
    writer.Key("storeBytes");
    uint64_t bytes = 0;
    if (!session.DataFolder().empty()) {
        const std::filesystem::path file = session.DataFolder() / Engine::SqlitePreferences::FILE_NAME;
        bytes = FileBytes(file) + FileBytes(file.string() + "-wal") + FileBytes(file.string() + "-shm");
    }
    writer.Uint64(bytes);
    writer.EndObject();
    WriteAll(_fd, std::string(buffer.GetString()) + "\n");
}

} // namespace Game::Sim
