/*
 * Records on the suspended routine's promise what it waits for; nothing is scheduled or resumed
 * here. RoutineWorker::Drive reads the record once resume() returns, adds the frame and ticket,
 * and parks the task until IsDue accepts the wait.
 */
#include "core/routines/Waits.h"

namespace RoutineSystem {

namespace {
// Overwrites kind, remaining time and condition together, so nothing of the routine's previous
// wait carries over.
void Suspend(Routine::Handle waiting, detail::WaitKind kind, double remaining = 0,
             detail::ConditionRef condition = {}) {
    detail::WaitState& wait = waiting.promise().Wait;
    wait.Kind = kind;
    wait.Remaining = remaining;
    wait.Condition = condition;
}
} // namespace

void WaitForNextFrame::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::EndOfFrame);
}

void WaitForFixedStep::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::FixedStep);
}

void WaitForSeconds::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::ScaledSeconds, _seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::RealSeconds, _seconds);
}

// Reached only after await_ready has tested the condition false.
void WaitUntil::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::Condition, 0, _condition);
}

} // namespace RoutineSystem
