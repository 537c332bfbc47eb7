#pragma once

#include <functional>
#include <string>

#include "core/routines/Routine.h"
#include "core/routines/RoutineController.h"

namespace RoutineSystem {

// Starts routine under key on the RoutineController. Throws std::invalid_argument("Null routine") for an empty one.
void StartRoutine(Routine routine, std::string key);
// The same under the routine's generated key.
void StartRoutine(Routine routine);

// Calls onComplete once, at the first RoutineFinished told for key, and unsubscribes then; finishes of other keys
// are ignored. The returned id cancels it through RoutineController::RoutineFinished().Unsubscribe.
RoutineFinishedSignal::ListenerId OnRoutineWithKeyCompleted(std::string key, std::function<void()> onComplete);

// A new random 128-bit identifier (a version-4 UUID) in Base64 with every "=" and "+" removed ("/" stays).
std::string GenerateUniqueString();

} // namespace RoutineSystem
