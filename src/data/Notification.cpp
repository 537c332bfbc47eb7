/*
 * Keeps a list of callbacks and runs them in turn. A change copies the current list, edits the
 * copy and publishes it atomically, while a run walks the list it loaded at its start. Published
 * lists are not edited, so a run takes no lock around its listeners.
 */
#include "data/Notification.h"

#include <algorithm>
#include <utility>

namespace PlayerDataSystem {

ChangeListener::ChangeListener(std::function<void()> function)
    : _function(std::make_shared<const std::function<void()>>(std::move(function))) {}

void ChangeListener::operator()() const {
    if (_function) {
        (*_function)();
        return;
    }
    _invokeMember(*this);
}

bool ChangeListener::operator==(const ChangeListener& other) const {
    // A function listener never equals a member one, since one of the two pointers is null.
    if (_function || other._function) {
        return _function == other._function;
    }
    return _instance == other._instance && _invokeMember == other._invokeMember && _method == other._method;
}

void Notification::Subscribe(ChangeListener listener) {
    std::shared_ptr<const ListenerList> current = _listeners.load();
    std::shared_ptr<const ListenerList> next;
    do {
        auto list = current ? std::make_shared<ListenerList>(*current) : std::make_shared<ListenerList>();
        // Copied, not moved: a failed exchange repeats the loop and needs the listener again.
        list->push_back(listener);
        // A failed exchange loads the list now published into current, so the next pass starts
        // from it.
        next = std::move(list);
    } while (!_listeners.compare_exchange_weak(current, next));
}

void Notification::Unsubscribe(const ChangeListener& listener) {
    std::shared_ptr<const ListenerList> current = _listeners.load();
    std::shared_ptr<const ListenerList> next;
    do {
        if (!current) {
            return;
        }
        const auto found = std::find(current->rbegin(), current->rend(), listener);
        if (found == current->rend()) {
            return;
        }
        auto list = std::make_shared<ListenerList>(*current);
        // With a match at index 1 of 3, the distance to rend is 2, and 2 - 1 gives the forward
        // index.
        list->erase(list->begin() + (std::distance(found, current->rend()) - 1));
        next = std::move(list);
    } while (!_listeners.compare_exchange_weak(current, next));
}

void Notification::Raise() const {
    // This reference keeps the list alive if a listener replaces it during the run.
    const std::shared_ptr<const ListenerList> listeners = _listeners.load();
    if (!listeners) {
        return;
    }
    for (const ChangeListener& listener : *listeners) {
        listener();
    }
}

size_t Notification::ListenerCount() const {
    const std::shared_ptr<const ListenerList> listeners = _listeners.load();
    return listeners ? listeners->size() : 0;
}

} // namespace PlayerDataSystem
