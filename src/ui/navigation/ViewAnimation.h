#pragma once

#include <functional>

#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"

namespace Quill::Navigation {

class ContentBase;

// Animates the opening and closing of one content, typically with tweens. The managers do not listen to the two
// notifications; a concrete animation raises them if its users want them.
//
// AnimateOpening is called while the content's scene object is still inactive (activate it here to have it visible
// while animating); AnimateClosing while it is still active. Each must call onComplete exactly once, when it has
// finished; the completion activates or deactivates the content and runs its hooks.
class ViewAnimation {
public:
    using Completion = std::function<void()>;

    explicit ViewAnimation(ContentBase& content);
    virtual ~ViewAnimation() = default;
    ViewAnimation(const ViewAnimation&) = delete;
    ViewAnimation& operator=(const ViewAnimation&) = delete;

    // The content it animates; none once that content was destroyed.
    ContentBase* Content() const { return _content.Get(); }

    Engine::ListenerList<>& OnOpenAnimationCompleted() { return _openCompleted; }
    Engine::ListenerList<>& OnCloseAnimationCompleted() { return _closeCompleted; }

    virtual void AnimateOpening(Completion onComplete) = 0;
    virtual void AnimateClosing(Completion onComplete) = 0;

private:
    Engine::Handle<ContentBase> _content;
    Engine::ListenerList<> _openCompleted;
    Engine::ListenerList<> _closeCompleted;
};

} // namespace Quill::Navigation
