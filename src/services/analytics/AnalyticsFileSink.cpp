/*
 * Turns analytics events into JSON lines on the calling thread and appends them to a file on a
 * worker thread. Write formats and queues a line under _mutex; Run takes the whole queue, releases
 * the lock and lets WriteBatch open, rotate and write the file. The _queued and _written counters
 * let Flush wait for the lines queued before it. The file handle, its size and the failure flags
 * belong to the worker alone and are used without the lock.
 */
#include "services/analytics/AnalyticsFileSink.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace AnalyticSystem {

namespace {

int64_t SystemClockMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "2024-05-01T12:00:00.250Z"
std::string FormatUtc(int64_t unixMilliseconds) {
    int64_t seconds = unixMilliseconds / 1000;
    int64_t milliseconds = unixMilliseconds % 1000;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -250
    // ms, seconds is 0 and the remainder -250; borrowing one second gives -1 and 750, which prints
    // as 1969-12-31T23:59:59.750Z.
    if (milliseconds < 0) {
        milliseconds += 1000;
        seconds -= 1;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // gmtime_r fills the caller's own buffer, whereas gmtime shares a static one between threads.
    gmtime_r(&time, &utc);
    char text[48];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(milliseconds));
    return std::string(text, length) + fraction;
}

} // namespace

std::filesystem::path AnalyticsFileSink::PathFor(const std::filesystem::path& dataFolder,
                                                 std::string_view serviceName) {
    return dataFolder / ANALYTICS_FOLDER / (std::string(serviceName) + ".jsonl");
}

// The compact writer adds no line breaks and escapes those inside strings, so an event stays on
// one line whatever its texts contain. Lengths are passed explicitly, so a text with an embedded
// null is not cut short.
std::string AnalyticsFileSink::FormatLine(const AnalyticsEvent& event, int64_t unixMilliseconds) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    const std::string time = FormatUtc(unixMilliseconds);
    writer.Key("time");
    writer.String(time.data(), static_cast<rapidjson::SizeType>(time.size()));
    writer.Key("event");
    writer.String(event.Name.data(), static_cast<rapidjson::SizeType>(event.Name.size()));
    writer.Key("params");
    writer.StartArray();
    for (const AnalyticsParameter& parameter : event.Parameters) {
        writer.StartObject();
        writer.Key("name");
        writer.String(parameter.Name.data(), static_cast<rapidjson::SizeType>(parameter.Name.size()));
        std::visit(
            [&writer](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                writer.Key("type");
                if constexpr (std::is_same_v<T, int32_t>) {
                    writer.String("int32");
                    writer.Key("value");
                    writer.Int(value);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    writer.String("int64");
                    writer.Key("value");
                    writer.Int64(value);
                } else {
                    writer.String("string");
                    writer.Key("value");
                    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
                }
            },
            parameter.Value);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The worker may run before the constructor body does, so _worker is declared after the members
// Run uses, which are then already constructed. Keep that order in the header.
AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file, size_t rotateBytes, std::function<int64_t()> clock)
    : _file(std::move(file)), _rotateBytes(rotateBytes), _clock(clock ? std::move(clock) : SystemClockMilliseconds),
      _worker([this] { Run(); }) {
    _quittingListener = Engine::Application::AddQuittingListener([this] { Flush(); });
}

AnalyticsFileSink::~AnalyticsFileSink() {
    // The listener captures this, so it is removed before anything is torn down.
    Engine::Application::RemoveQuittingListener(_quittingListener);
    {
        // The flag is set under the mutex so that the worker cannot miss it between testing its
        // wait condition and going to sleep. Run leaves only once the queue is empty, so join also
        // waits for the remaining lines.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _worker.join();
}

std::filesystem::path AnalyticsFileSink::RotatedFile() const {
    std::filesystem::path rotated = _file;
    // For "service.jsonl" the steps give "service", "service.1" and "service.1.jsonl". The +=
    // operator appends text without a path separator.
    rotated.replace_extension();
    rotated += ".1";
    rotated += _file.extension();
    return rotated;
}

uint64_t AnalyticsFileSink::DroppedCount() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

void AnalyticsFileSink::Write(AnalyticsEvent event) {
    // The time stamp is taken here, on the caller's side, so it tells when the event was sent and
    // not when it reached the disk. Formatting before locking keeps the lock short.
    std::string line = FormatLine(event, _clock());
    uint64_t newlyDropped = 0;
    {
        std::lock_guard lock(_mutex);
        // Only lines the worker has not yet taken count here; a batch being written has already
        // left the queue.
        if (_queue.size() >= QUEUE_CAPACITY) {
            ++_dropped;
            return;
        }
        _queue.push_back(std::move(line));
        ++_queued;
        // Each drop is reported once: after 3 drops the next queued line sees 3 - 0 and logs 3,
        // and the one after it sees 3 - 3 and logs nothing.
        newlyDropped = _dropped - _droppedReported;
        _droppedReported = _dropped;
    }
    _wake.notify_one();
    if (newlyDropped > 0) {
        Engine::Log::Warning("Analytics: " + std::to_string(newlyDropped) + " events for \"" + _file.string() +
                             "\" were dropped: the writer fell behind");
    }
}

void AnalyticsFileSink::Flush() {
    std::unique_lock lock(_mutex);
    // Lines queued later do not prolong the wait. _written grows by whole batches and can pass the
    // target, say from 7 to 12 with a target of 10, hence the >= below. Lines that could not be
    // written count too, so an unopenable file does not block Flush forever.
    const uint64_t target = _queued;
    _wake.notify_one();
    _drained.wait(lock, [&] { return _written >= target; });
}

void AnalyticsFileSink::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        std::deque<std::string> batch;
        // Swapping empties the queue in one step, so the lock is free during the disk work and
        // Write can go on queueing.
        batch.swap(_queue);
        const size_t count = batch.size();
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        // Advanced only after WriteBatch has flushed the file, which is what Flush relies on.
        _written += count;
        _drained.notify_all();
        // Tested after relocking, so lines that arrived during the write get another pass before
        // the worker stops.
        if (_stopping && _queue.empty()) {
            break;
        }
    }
    lock.unlock();
    if (_out) {
        std::fclose(_out);
        _out = nullptr;
    }
}

// Does nothing while the file is open. After a failure the next line tries again, but the warning
// is repeated only once an open has succeeded in between.
bool AnalyticsFileSink::OpenFile() {
    if (_out) {
        return true;
    }
    std::error_code error;
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path(), error);
    }
    if (!error) {
        _out = std::fopen(_file.c_str(), "ab");
        if (!_out) {
            error = std::error_code(errno, std::generic_category());
        }
    }
    if (!_out) {
        if (!_openFailureReported) {
            _openFailureReported = true;
            Engine::Log::Warning("Analytics: cannot open \"" + _file.string() + "\": " + error.message() +
                                 "; its events are dropped");
        }
        return false;
    }
    _openFailureReported = false;
    // Appending continues a file from an earlier run, so its present size must count toward the
    // rotation limit.
    const auto size = std::filesystem::file_size(_file, error);
    _size = error ? 0 : static_cast<uint64_t>(size);
    return true;
}

void AnalyticsFileSink::Rotate() {
    // Closed before renaming, so that the next OpenFile starts a new file under the old name. If
    // the rename fails, OpenFile reopens the same file and the next line over the limit tries
    // again.
    std::fclose(_out);
    _out = nullptr;
    std::error_code error;
    std::filesystem::rename(_file, RotatedFile(), error);
    if (error && !_rotateFailureReported) {
        _rotateFailureReported = true;
        Engine::Log::Warning("Analytics: cannot rotate \"" + _file.string() + "\": " + error.message() +
                             "; the file keeps growing");
    } else if (!error) {
        _rotateFailureReported = false;
    }
}

void AnalyticsFileSink::WriteBatch(std::deque<std::string>& lines) {
    for (std::string& line : lines) {
        line += '\n';
        if (!OpenFile()) {
            continue;
        }
        // A file that would pass the limit is rotated first; so is one an earlier run left full.
        if (_size > 0 && _size + line.size() > _rotateBytes) {
            Rotate();
            if (!OpenFile()) {
                continue;
            }
        }
        if (std::fwrite(line.data(), 1, line.size(), _out) == line.size()) {
            _size += line.size();
        }
    }
    if (_out) {
        std::fflush(_out);
    }
}

} // namespace AnalyticSystem
