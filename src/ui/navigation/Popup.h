#pragma once

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

// A dialog of the popup manager, which queues them and treats only a Popup as its open dialog. Behaves exactly as
// ContentBase.
class Popup : public ContentBase {
public:
    void Open(const ViewParamsPtr& viewParams) override { ContentBase::Open(viewParams); }
    void Close() override { ContentBase::Close(); }

protected:
    void OnOpened() override { ContentBase::OnOpened(); }
    void OnClosed() override { ContentBase::OnClosed(); }
};

} // namespace Quill::Navigation
