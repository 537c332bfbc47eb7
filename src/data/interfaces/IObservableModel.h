#pragma once

#include "data/Notification.h"

namespace PlayerDataSystem::Interfaces {

// A model that announces changes of its own fields. An object stat holding the model re-reads it when the
// notification runs. Copies of a model start without listeners.
class IObservableModel {
public:
    Notification PropertyChanged;
};

} // namespace PlayerDataSystem::Interfaces
