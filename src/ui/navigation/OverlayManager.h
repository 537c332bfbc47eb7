#pragma once

#include "ui/navigation/BaseUiManager.h"

namespace Quill::Navigation {

// The manager of overlays, drawn over panels and popups. Nothing beyond the base.
class OverlayManager final : public BaseUiManager {};

} // namespace Quill::Navigation
