#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Debug is chatter (a line per hit and the like), kept out of every sink that does not ask for it.
enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level); // "Debug", "Info", "Warning", "Error"

// Receives the lines written to the log: every information, warning and error line, and debug lines only while
// TakesDebug() says so. Sinks are owned by whoever added them and must be removed before they die.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    virtual bool TakesDebug() const { return false; }
};

// The process-wide log. With no sink added, lines go to standard error (debug lines never do).
class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // While a diversion is set, every line goes to it alone (no other sink, no standard error): for work that runs
    // the game's own checks on scratch data and reports their findings itself. Returns the diversion it replaces,
    // for the caller to put back; nullptr ends the diversion.
    static ILogSink* Divert(ILogSink* sink);
    // Whether lines go to standard error while other sinks are attached (on by default; tests turn it off).
    static void SetStandardErrorEnabled(bool enabled);
};

// "[Warning] message" lines on standard error.
class StandardErrorSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends lines to a file, and keeps it under a size cap: a line that would take the file past the cap first moves
// the file aside to the same path followed by ".1" (replacing an older one) and starts the file afresh, so a long
// session keeps at most about twice the cap on disk. A file that is there already is appended to and counts
// towards the cap. Warnings and errors are flushed at once, so a crash keeps every problem that came before it;
// information and debug lines are buffered. Debug lines are written only while SetDebugEnabled(true).
class FileSink final : public ILogSink {
public:
    static constexpr uint64_t DEFAULT_MAX_BYTES = 1 << 20;

    explicit FileSink(const std::string& path, uint64_t maxBytes = DEFAULT_MAX_BYTES);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool IsOpen() const { return _file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;
    bool TakesDebug() const override { return _debug; }
    void SetDebugEnabled(bool enabled) { _debug = enabled; } // off by default
    std::string RotatedPath() const { return _path + ".1"; }

private:
    void Rotate();

    std::string _path;
    uint64_t _maxBytes;
    uint64_t _size = 0; // bytes in the file now, counted as lines are written
    std::FILE* _file = nullptr;
    bool _debug = false;
};

struct LogEntry {
    LogLevel Level;
    std::string Message;
    bool operator==(const LogEntry&) const = default;
};

// Keeps every line for tests to read; debug lines only when the test asks for them, so a test of the game's messages
// sees the same lines whether or not a component chatters at debug level. Attaches itself on construction and
// detaches on destruction; while any capture is attached, standard error stays quiet so test output shows only
// failures.
class CapturingLogSink final : public ILogSink {
public:
    explicit CapturingLogSink(bool captureDebug = false);
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(LogLevel level, std::string_view message) override;
    bool TakesDebug() const override { return _captureDebug; }
    void SetCaptureDebug(bool capture) { _captureDebug = capture; }

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view message) const; // any level, exact match of a whole line
    bool ContainsSubstring(std::string_view part) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    bool _captureDebug;
};

} // namespace Engine
