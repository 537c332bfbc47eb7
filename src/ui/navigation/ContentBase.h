#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "ui/navigation/ViewParams.h"

namespace Quill::Navigation {

class ViewAnimation;

// Base of every screen: a component on a scene object of the UI canvas, shown by activating that object and hidden
// by deactivating it. Managers open and close it; Opened is raised once it has become active, Closed once it has
// become inactive (after the animation, when there is one).
//
// Subclasses that override a hook call the base first, then do their own work.
class ContentBase : public Engine::Component {
public:
    Engine::ListenerList<>& Opened() { return _opened; }
    Engine::ListenerList<>& Closed() { return _closed; }

    // Shows the content: through the params' animation when they carry one (the object is activated and OnOpened
    // runs when the animation completes), otherwise at once. viewParams is never none.
    virtual void Open(const ViewParamsPtr& viewParams);
    // Hides the content: through the animation it was opened with, if any, otherwise at once.
    virtual void Close();

    // The animation of the current opening; none when it opened without one, and after it has closed.
    const std::shared_ptr<ViewAnimation>& CurrentViewAnimation() const { return _currentViewAnimation; }

protected:
    virtual void OnOpened(); // raises Opened
    virtual void OnClosed(); // forgets the animation, then raises Closed

    std::shared_ptr<ViewAnimation> _currentViewAnimation;

private:
    Engine::ListenerList<> _opened;
    Engine::ListenerList<> _closed;
};

} // namespace Quill::Navigation
