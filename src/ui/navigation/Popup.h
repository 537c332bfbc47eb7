#pragma once

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

// A dialog of the popup manager, which queues them and treats only a Popup as its open dialog. Behaves exactly as
// ContentBase.
class Popup : public ContentBase {};

} // namespace Quill::Navigation
