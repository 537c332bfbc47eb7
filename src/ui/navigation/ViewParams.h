#pragma once

#include <memory>
#include <string>

namespace Quill::Navigation {

class ViewAnimation;

// What a caller passes to open a content: the key it is registered under and, optionally, the animation it opens
// and later closes with. Subclassed to carry data for one content (LevelEndParams). Shared, because a content keeps
// the params of its current opening and the popup manager queues them:
//     Navigation::Panel()->Change(std::make_shared<LevelEndParams>(true, 0));
class ViewParams {
public:
    explicit ViewParams(std::string key) : _key(std::move(key)) {}
    ViewParams(std::string key, std::shared_ptr<ViewAnimation> viewAnimation)
        : _key(std::move(key)), _viewAnimation(std::move(viewAnimation)) {}
    virtual ~ViewParams() = default;

    const std::string& Key() const { return _key; }
    // None for an opening without animation.
    const std::shared_ptr<ViewAnimation>& GetViewAnimation() const { return _viewAnimation; }

private:
    std::string _key;
    std::shared_ptr<ViewAnimation> _viewAnimation;
};

using ViewParamsPtr = std::shared_ptr<const ViewParams>;

} // namespace Quill::Navigation
