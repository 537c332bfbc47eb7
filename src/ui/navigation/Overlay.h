#pragma once

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

// A content of the overlay manager, drawn over panels and popups. Behaves exactly as ContentBase.
class Overlay : public ContentBase {
public:
    void Open(const ViewParamsPtr& viewParams) override { ContentBase::Open(viewParams); }
    void Close() override { ContentBase::Close(); }

protected:
    void OnOpened() override { ContentBase::OnOpened(); }
    void OnClosed() override { ContentBase::OnClosed(); }
};

} // namespace Quill::Navigation
