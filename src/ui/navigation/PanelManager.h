#pragma once

#include "ui/navigation/BaseUiManager.h"

namespace Quill::Navigation {

// The manager of full-screen panels. Nothing beyond the base.
class PanelManager final : public BaseUiManager {};

} // namespace Quill::Navigation
