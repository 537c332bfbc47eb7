/*
 * Routes each log line, under one mutex, either to the diversion alone or to the attached sinks
 * and then, unless switched off or a capture is attached, to standard error. The shared state is
 * built on first use and holds sinks as plain pointers that it never frees. The file sink counts
 * its bytes so that it can rotate before a line would pass the cap, and the capturing sink
 * registers itself and raises the counter that silences standard error.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {

struct LogState {
    std::mutex Mutex; // the log may be written from the SIGKILL test's child or a future worker; keep it safe
    std::vector<ILogSink*> Sinks;
    int Captures = 0;
    ILogSink* Diversion = nullptr;
    bool StandardError = true;
    StandardErrorSink Fallback;
};

// A function-local static, so a line logged while other statics are still being built finds the
// state ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "Debug";
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "?";
}

// The mutex stays held while sinks run and is not recursive, so a sink's Write must not log, add
// or remove sinks.
void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    const bool debug = level == LogLevel::Debug;
    if (state.Diversion) {
        if (!debug || state.Diversion->TakesDebug()) {
            state.Diversion->Write(level, message);
        }
        return;
    }
    for (ILogSink* sink : state.Sinks) {
        if (!debug || sink->TakesDebug()) {
            sink->Write(level, message);
        }
    }
    if (!debug && state.StandardError && state.Captures == 0) {
        state.Fallback.Write(level, message);
    }
}

void Log::AddSink(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.Sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    std::erase(state.Sinks, sink);
}

ILogSink* Log::Divert(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    ILogSink* previous = state.Diversion;
    state.Diversion = sink;
    return previous;
}

void Log::SetStandardErrorEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.StandardError = enabled;
}

void StandardErrorSink::Write(LogLevel level, std::string_view message) {
    // The precision bounds the read, since a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

FileSink::FileSink(const std::string& path, uint64_t maxBytes)
    : _path(path), _maxBytes(maxBytes), _file(std::fopen(path.c_str(), "a")) {
    // Seeking to the end makes ftell give the size of a file that was already there; a failed
    // ftell (-1) counts as empty.
    if (_file && std::fseek(_file, 0, SEEK_END) == 0) {
        const long size = std::ftell(_file);
        _size = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
}

FileSink::~FileSink() {
    if (_file) {
        std::fclose(_file);
    }
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!_file || (level == LogLevel::Debug && !_debug)) {
        return;
    }
    const char* name = LogLevelName(level);
    // Level "Info" with message "hello" gives 4 + 5 + 4 = 13 bytes.
    const uint64_t length = std::char_traits<char>::length(name) + message.size() + 4; // "[", "] " and "\n"
    // An empty file takes a line of any length, so a line longer than the cap is still written.
    // With a cap of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte one
    // rotates first.
    if (_size > 0 && _size + length > _maxBytes) {
        Rotate();
        if (!_file) {
            return;
        }
    }
    std::fprintf(_file, "[%s] %.*s\n", name, static_cast<int>(message.size()), message.data());
    _size += length;
    if (level != LogLevel::Info && level != LogLevel::Debug) {
        std::fflush(_file); // problems reach the disk at once; routine lines go with the next flush or on close
    }
}

// The log cannot report its own trouble here (the log is writing): when the file cannot be moved aside it is
// started afresh in place, which keeps the cap at the price of the older lines.
void FileSink::Rotate() {
    // Closing writes out the buffered lines, so they move with the file.
    std::fclose(_file);
    _file = nullptr;
    const std::string rotated = RotatedPath();
    std::rename(_path.c_str(), rotated.c_str()); // replaces the older rotated file
    // Mode "w" empties the file, so a size of 0 holds even if the rename failed; if opening fails,
    // later writes return early.
    _file = std::fopen(_path.c_str(), "w");
    _size = 0;
}

CapturingLogSink::CapturingLogSink(bool captureDebug) : _captureDebug(captureDebug) {
    // AddSink takes and releases the mutex itself, so it has to come before the lock below, not
    // under it.
    Log::AddSink(this);
    std::lock_guard lock(State().Mutex);
    ++State().Captures;
}

CapturingLogSink::~CapturingLogSink() {
    Log::RemoveSink(this);
    std::lock_guard lock(State().Mutex);
    --State().Captures;
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
    _entries.push_back({level, std::string(message)});
}

std::vector<std::string> CapturingLogSink::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : _entries) {
        if (e.Level == level) {
            out.push_back(e.Message);
        }
    }
    return out;
}

size_t CapturingLogSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [level](const LogEntry& e) { return e.Level == level; }));
}

bool CapturingLogSink::Contains(std::string_view message) const {
    return std::any_of(_entries.begin(), _entries.end(), [message](const LogEntry& e) { return e.Message == message; });
}

bool CapturingLogSink::ContainsSubstring(std::string_view part) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [part](const LogEntry& e) { return e.Message.find(part) != std::string::npos; });
}

} // namespace Engine
