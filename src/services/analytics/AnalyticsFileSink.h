#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/ListenerList.h"
#include "services/analytics/AnalyticsEvent.h"

namespace AnalyticSystem {

// The local stand-in for an analytics service: appends one JSON line per event to a file,
//   {"time":"2024-05-01T12:00:00.250Z","event":"merge","params":[{"name":"level","type":"int64","value":2}]}
// with the parameters in order and their types ("int32", "int64", "string"); time is UTC.
//
// Write never touches the disk: it formats the line and hands it to a bounded queue that a worker thread of the sink
// writes out, so a frame never waits on a disk. When the queue is full the event is dropped and counted, and the next
// Write that finds room logs one warning with the number dropped. When the file would pass ROTATE_BYTES it is renamed
// to "<name>.1.jsonl" (replacing an older one) and a new file begun, so each service keeps at most two files.
// A file or folder that cannot be opened logs one warning; its events are dropped until it opens again.
class AnalyticsFileSink final : public IAnalyticsEventSink {
public:
    static constexpr size_t ROTATE_BYTES = 1024 * 1024;
    static constexpr size_t QUEUE_CAPACITY = 4096; // lines waiting for the worker
    static constexpr std::string_view ANALYTICS_FOLDER = "analytics";
    static constexpr std::string_view SERVICE_SINK_NAME = "service";       // the service manager's file
    static constexpr std::string_view APP_EVENTS_SINK_NAME = "app_events"; // the app-events manager's file

    // "<dataFolder>/analytics/<serviceName>.jsonl"
    static std::filesystem::path PathFor(const std::filesystem::path& dataFolder, std::string_view serviceName);

    // Starts the worker and listens for the application quitting, when it flushes. The folder of file is created when
    // the first line is written. clock gives the time stamp of each event as UTC milliseconds since 1970 (the system
    // clock when empty).
    explicit AnalyticsFileSink(std::filesystem::path file, size_t rotateBytes = ROTATE_BYTES,
                               std::function<int64_t()> clock = {});
    // Writes what is queued, then stops the worker.
    ~AnalyticsFileSink() override;
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    void Write(AnalyticsEvent event) override;
    // Blocks until every line written before the call is in the file and the file is flushed: for pause, quit and
    // tests, never in the middle of play.
    void Flush();

    const std::filesystem::path& File() const { return _file; }
    std::filesystem::path RotatedFile() const; // "<name>.1.jsonl" next to File()
    uint64_t DroppedCount() const;             // events dropped so far because the queue was full

    // The line an event is written as, without the line feed.
    static std::string FormatLine(const AnalyticsEvent& event, int64_t unixMilliseconds);

private:
    void Run();
    void WriteBatch(std::deque<std::string>& lines);
    bool OpenFile();
    void Rotate();

    std::filesystem::path _file;
    size_t _rotateBytes;
    std::function<int64_t()> _clock;

    mutable std::mutex _mutex;
    std::condition_variable _wake;    // the worker waits on it for lines or a stop
    std::condition_variable _drained; // Flush waits on it
    std::deque<std::string> _queue;
    uint64_t _queued = 0;  // lines ever queued
    uint64_t _written = 0; // lines the worker has finished with (written or dropped)
    uint64_t _dropped = 0;
    uint64_t _droppedReported = 0;
    bool _stopping = false;

    // Worker-side state.
    std::FILE* _out = nullptr;
    uint64_t _size = 0;
    bool _openFailureReported = false;
    bool _rotateFailureReported = false;

    std::thread _worker;
    Engine::ListenerId _quittingListener = 0;
};

} // namespace AnalyticSystem
