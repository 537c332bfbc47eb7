#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level); // "Info", "Warning", "Error"

// Receives every line written to the log. Sinks are owned by whoever added them and must be removed before they die.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The process-wide log. With no sink added, lines go to standard error.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // Per-hit chatter below the information level; written nowhere by default.
    static void Debug(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // Whether lines go to standard error while other sinks are attached (on by default; tests turn it off).
    static void SetStandardErrorEnabled(bool enabled);
};

// "[Warning] message" lines on standard error.
class StandardErrorSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends lines to a file. Warnings and errors are flushed at once, so a crash keeps every problem that came
// before it; information lines (a miner logs one per hit) are buffered.
class FileSink final : public ILogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool IsOpen() const { return _file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* _file = nullptr;
};

struct LogEntry {
    LogLevel Level;
    std::string Message;
    bool operator==(const LogEntry&) const = default;
};

// Keeps every line for tests to read. Attaches itself on construction and detaches on destruction; while any capture
// is attached, standard error stays quiet so test output shows only failures.
class CapturingLogSink final : public ILogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view message) const; // any level, exact match of a whole line
    bool ContainsSubstring(std::string_view part) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

} // namespace Engine
