#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

namespace {

struct LogState {
    std::mutex Mutex; // the log may be written from the SIGKILL test's child or a future worker; keep it safe
    std::vector<ILogSink*> Sinks;
    int Captures = 0;
    bool StandardError = true;
    StandardErrorSink Fallback;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    for (ILogSink* sink : state.Sinks) {
        sink->Write(level, message);
    }
    if (state.StandardError && state.Captures == 0) {
        state.Fallback.Write(level, message);
    }
}

void Log::Debug(std::string_view) {}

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

void Log::SetStandardErrorEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.StandardError = enabled;
}

void StandardErrorSink::Write(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (_file) {
        std::fclose(_file);
    }
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!_file) {
        return;
    }
    std::fprintf(_file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    if (level != LogLevel::Info) {
        std::fflush(_file); // problems reach the disk at once; routine lines go with the next flush or on close
    }
}

CapturingLogSink::CapturingLogSink() {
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
