#include "ui/navigation/ContentBase.h"

#include "engine/core/GameObject.h"
#include "ui/navigation/ViewAnimation.h"

namespace Quill::Navigation {

void ContentBase::Open(const ViewParamsPtr& viewParams) {
    if (viewParams && viewParams->GetViewAnimation()) {
        _currentViewAnimation = viewParams->GetViewAnimation();
        // The animation may outlive this content; its completion then finds nothing to show.
        Engine::Handle<ContentBase> self(this);
        _currentViewAnimation->AnimateOpening([self] {
            if (ContentBase* content = self.Get()) {
                content->GetGameObject().SetActive(true);
                content->OnOpened();
            }
        });
        return;
    }
    GetGameObject().SetActive(true);
    OnOpened();
}

void ContentBase::Close() {
    if (_currentViewAnimation) {
        Engine::Handle<ContentBase> self(this);
        // Held by the call: OnClosed forgets the animation, maybe while it is still running its completion.
        std::shared_ptr<ViewAnimation> animation = _currentViewAnimation;
        animation->AnimateClosing([self] {
            if (ContentBase* content = self.Get()) {
                content->GetGameObject().SetActive(false);
                content->OnClosed();
            }
        });
        return;
    }
    GetGameObject().SetActive(false);
    OnClosed();
}

void ContentBase::OnOpened() {
    _opened.Invoke();
}

void ContentBase::OnClosed() {
    _currentViewAnimation.reset();
    _closed.Invoke();
}

} // namespace Quill::Navigation
