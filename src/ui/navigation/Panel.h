#pragma once

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

// A full-screen content of the panel manager. Behaves exactly as ContentBase; the kind lets a manager tell its own
// contents by type.
class Panel : public ContentBase {};

} // namespace Quill::Navigation
