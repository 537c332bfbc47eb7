#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/remote/MainThreadQueue.h"

namespace RemoteConfig {

// How an asynchronous operation of the remote configuration ended, or that it has not.
enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

const char* TaskStatusName(TaskStatus status); // "Running", "RanToCompletion", "Faulted", "Canceled"

// The value of an operation that yields nothing.
struct Done {};

// The outcome of an asynchronous operation, shared between the thread that finishes it and those that wait for it.
// Finished once, by its TaskSource; continuations run on the thread that finishes it, or at once on the caller's
// thread when it is already finished. ContinueOnMainThread posts the continuation to a main-thread queue instead.
template <typename T>
class ServiceTask {
public:
    ServiceTask() = default; // an empty task: reads as running, and nothing finishes it

    static ServiceTask FromResult(T value);
    static ServiceTask FromError(std::string error);

    TaskStatus Status() const;
    bool IsCompleted() const { return Status() != TaskStatus::Running; } // finished in any way
    // The value of a task that ran to completion; throws std::logic_error for any other.
    T Result() const;
    std::string Error() const; // why a faulted task faulted; empty for any other

    // Runs continuation(task) once the task is finished.
    void ContinueWith(std::function<void(const ServiceTask&)> continuation) const;
    // Posts continuation(task) to queue once the task is finished. The queue must outlive the task.
    void ContinueOnMainThread(MainThreadQueue& queue, std::function<void(const ServiceTask&)> continuation) const;

private:
    template <typename>
    friend class TaskSource;

    struct State {
        mutable std::mutex Mutex;
        TaskStatus Status = TaskStatus::Running;
        std::optional<T> Value;
        std::string Error;
        std::vector<std::function<void(const ServiceTask&)>> Continuations;
    };
    explicit ServiceTask(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

// The finishing side of a ServiceTask: the first SetResult, SetError or SetCanceled wins, later ones do nothing.
template <typename T>
class TaskSource {
public:
    TaskSource() : _state(std::make_shared<typename ServiceTask<T>::State>()) {}

    ServiceTask<T> Task() const { return ServiceTask<T>(_state); }
    void SetResult(T value) { Finish(TaskStatus::RanToCompletion, std::move(value), {}); }
    void SetError(std::string error) { Finish(TaskStatus::Faulted, std::nullopt, std::move(error)); }
    void SetCanceled() { Finish(TaskStatus::Canceled, std::nullopt, {}); }

private:
    void Finish(TaskStatus status, std::optional<T> value, std::string error) {
        std::vector<std::function<void(const ServiceTask<T>&)>> continuations;
        {
            std::lock_guard lock(_state->Mutex);
            if (_state->Status != TaskStatus::Running) {
                return;
            }
            _state->Status = status;
            _state->Value = std::move(value);
            _state->Error = std::move(error);
            continuations.swap(_state->Continuations);
        }
        const ServiceTask<T> task(_state);
        for (auto& continuation : continuations) {
            continuation(task);
        }
    }

    std::shared_ptr<typename ServiceTask<T>::State> _state;
};

template <typename T>
ServiceTask<T> ServiceTask<T>::FromResult(T value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.Task();
}

template <typename T>
ServiceTask<T> ServiceTask<T>::FromError(std::string error) {
    TaskSource<T> source;
    source.SetError(std::move(error));
    return source.Task();
}

template <typename T>
TaskStatus ServiceTask<T>::Status() const {
    if (!_state) {
        return TaskStatus::Running;
    }
    std::lock_guard lock(_state->Mutex);
    return _state->Status;
}

template <typename T>
T ServiceTask<T>::Result() const {
    if (_state) {
        std::lock_guard lock(_state->Mutex);
        if (_state->Status == TaskStatus::RanToCompletion) {
            return *_state->Value;
        }
    }
    throw std::logic_error("ServiceTask: no result, the task did not run to completion");
}

template <typename T>
std::string ServiceTask<T>::Error() const {
    if (!_state) {
        return {};
    }
    std::lock_guard lock(_state->Mutex);
    return _state->Error;
}

template <typename T>
void ServiceTask<T>::ContinueWith(std::function<void(const ServiceTask&)> continuation) const {
    if (!_state) {
        return;
    }
    {
        std::lock_guard lock(_state->Mutex);
        if (_state->Status == TaskStatus::Running) {
            _state->Continuations.push_back(std::move(continuation));
            return;
        }
    }
    continuation(*this);
}

template <typename T>
void ServiceTask<T>::ContinueOnMainThread(MainThreadQueue& queue,
                                          std::function<void(const ServiceTask&)> continuation) const {
    ContinueWith([&queue, continuation = std::move(continuation)](const ServiceTask& task) {
        queue.Post([continuation, task] { continuation(task); });
    });
}

} // namespace RemoteConfig
