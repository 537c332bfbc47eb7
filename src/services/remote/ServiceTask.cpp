/*
 * Maps each task status to a string literal, which callers need not free; a value outside the
 * enumerators gives "?".
 */
#include "services/remote/ServiceTask.h"

namespace RemoteConfig {

const char* TaskStatusName(TaskStatus status) {
    switch (status) {
    case TaskStatus::Running:
        return "Running";
    case TaskStatus::RanToCompletion:
        return "RanToCompletion";
    case TaskStatus::Faulted:
        return "Faulted";
    case TaskStatus::Canceled:
        return "Canceled";
    }
    return "?";
}

} // namespace RemoteConfig
