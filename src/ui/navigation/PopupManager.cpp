/*
 * Lines dialogs up in front of the base manager. Register opens or queues, and each closed
 * notification takes the front entry, if any, and opens it.
 */
#include "ui/navigation/PopupManager.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace Quill::Navigation {

Popup* PopupManager::ActivePopup() const {
    return dynamic_cast<Popup*>(ActiveView());
}

void PopupManager::Register(const ViewParamsPtr& viewParams) {
    ContentBase* content = nullptr;
    if (!viewParams || !TryGetContent(viewParams->Key(), content)) {
        return;
    }
    if (ActivePopup()) {
        _queue.push_back(viewParams);
        return;
    }
    Open(viewParams);
}

void PopupManager::Register(std::string_view viewType) {
    Register(std::make_shared<const ViewParams>(std::string(viewType)));
}

void PopupManager::CloseActiveContent() {
    Popup* active = ActivePopup();
    if (!active) {
        Engine::Log::Error(NO_ACTIVE_CONTENT_ERROR);
        return;
    }
    // The active view is kept until Closed arrives, so a Register during the closing animation
    // still queues.
    active->Close();
}

void PopupManager::OnActiveViewClosed(ContentBase& closed) {
    // Must run first: it clears the active view, without which Open would refuse the next dialog.
    BaseUiManager::OnActiveViewClosed(closed);
    if (_queue.empty()) {
        return;
    }
    ViewParamsPtr next = std::move(_queue.front());
    _queue.pop_front();
    Open(next);
}

} // namespace Quill::Navigation
