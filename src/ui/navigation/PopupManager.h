#pragma once

#include <deque>
#include <string_view>

#include "ui/navigation/BaseUiManager.h"
#include "ui/navigation/Popup.h"

namespace Quill::Navigation {

// The manager of dialogs. Dialogs registered while one is open wait in a first-in first-out queue and open one
// after another, each when the previous has finished closing. Only a Popup counts as its open dialog.
class PopupManager final : public BaseUiManager {
public:
    // Opens the dialog now when none is open, or queues it. A key that names no content is dropped silently.
    void Register(const ViewParamsPtr& viewParams);
    void Register(std::string_view viewType);

    // Closes the open dialog; it stays the open one until its Closed arrives, and then the queue moves on. Logs
    // NO_ACTIVE_CONTENT_ERROR when no dialog is open.
    void CloseActiveContent() override;

    size_t QueuedCount() const { return _queue.size(); }

protected:
    // The base handler, then the next queued dialog, if any.
    void OnActiveViewClosed(ContentBase& closed) override;

private:
    // The open content if it is a Popup, otherwise none.
    Popup* ActivePopup() const;

    std::deque<ViewParamsPtr> _queue;
};

} // namespace Quill::Navigation
