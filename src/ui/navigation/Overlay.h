#pragma once

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

// A content of the overlay manager, drawn over panels and popups. Behaves exactly as ContentBase.
class Overlay : public ContentBase {};

} // namespace Quill::Navigation
