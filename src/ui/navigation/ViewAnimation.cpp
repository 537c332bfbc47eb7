/*
 * Binds the animation to its content through a checked handle.
 */
#include "ui/navigation/ViewAnimation.h"

#include "ui/navigation/ContentBase.h"

namespace Quill::Navigation {

ViewAnimation::ViewAnimation(ContentBase& content) : _content(&content) {}

} // namespace Quill::Navigation
