/*
 * Shows and hides contents by key and keeps a checked handle to the open one. A successful Open
 * ends in OpenContent, which shows the content, records it as active and listens for its Closed.
 * That notification comes back through OnActiveViewClosed, which drops the listener and clears the
 * active handle if it still names the same content. The subscription list remembers which
 * listeners are left to remove when the manager is destroyed.
 */
#include "ui/navigation/BaseUiManager.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace Quill::Navigation {

namespace {

// The typeid of a reference gives the runtime type, so a subclass is named rather than
// ContentBase. The text must contain {0}: without it find returns npos and replace throws.
std::string ActiveContentMessage(const ContentBase& active) {
    std::string message(BaseUiManager::ACTIVE_CONTENT_ERROR);
    const std::string name = Engine::TypeName(typeid(active));
    message.replace(message.find("{0}"), 3, name);
    return message;
}

} // namespace

std::string BaseUiManager::ActiveViewKey() const {
    const ContentBase* active = ActiveView();
    if (!active) {
        return {};
    }
    // A content set through SetActiveView need not be registered; the search then falls through to
    // an empty key.
    for (const auto& [key, content] : _contents) {
        if (content.Get() == active) {
            return key;
        }
    }
    return {};
}

bool BaseUiManager::Open(const ViewParamsPtr& viewParams) {
    if (ContentBase* active = ActiveView()) {
        Engine::Log::Error(ActiveContentMessage(*active));
        return false;
    }
    ContentBase* content = nullptr;
    if (!viewParams || !TryGetContent(viewParams->Key(), content)) {
        return false;
    }
    return OpenContent(*content, viewParams);
}

bool BaseUiManager::Open(std::string_view viewType) {
    return Open(std::make_shared<const ViewParams>(std::string(viewType)));
}

bool BaseUiManager::OpenContent(ContentBase& content, const ViewParamsPtr& viewParams) {
    // Without an animation the base content raises Opened inside this call, so its listeners run
    // before the content is recorded as active.
    content.Open(viewParams);
    _activeView = &content;
    ListenForClose(content);
    return true;
}

void BaseUiManager::CloseActiveContent() {
    ContentBase* active = ActiveView();
    if (!active) {
        Engine::Log::Error(NO_ACTIVE_CONTENT_ERROR);
        return;
    }
    active->Close();
    _activeView.Reset();
}

bool BaseUiManager::Change(const ViewParamsPtr& viewParams) {
    if (ContentBase* active = ActiveView()) {
        active->Close();
    }
    return Open(viewParams);
}

bool BaseUiManager::Change(std::string_view viewType) {
    return Change(std::make_shared<const ViewParams>(std::string(viewType)));
}

void BaseUiManager::ToggleBlocker(bool state) {
    const Engine::Transform& transform = GetTransform();
    if (transform.ChildCount() == 0) {
        return;
    }
    transform.GetChild(0).GetGameObject().SetActive(state);
}

bool BaseUiManager::TryGetContent(std::string_view key, ContentBase*& contentBase) const {
    contentBase = nullptr;
    const Engine::Handle<ContentBase>* entry = _contents.Find(std::string(key));
    if (!entry) {
        return false;
    }
    contentBase = entry->Get();
    return contentBase != nullptr;
}

void BaseUiManager::OnActiveViewClosed(ContentBase& closed) {
    StopListening(closed);
    if (ActiveView() == &closed) {
        _activeView.Reset();
    }
}

void BaseUiManager::ListenForClose(ContentBase& content) {
    // A content reopened while its earlier close is still animating already has a listener; a
    // second would run the closed handler twice.
    const bool listening = std::any_of(_closedSubscriptions.begin(), _closedSubscriptions.end(),
                                       [&content](const ClosedSubscription& s) { return s.Content == &content; });
    if (listening) {
        return;
    }
    // Handles, not raw pointers: either side may be destroyed before Closed is raised.
    Engine::Handle<BaseUiManager> manager(this);
    Engine::Handle<ContentBase> target(&content);
    const Engine::ListenerId id = content.Closed().AddListener([manager, target] {
        BaseUiManager* self = manager.Get();
        ContentBase* closed = target.Get();
        if (self && closed) {
            self->OnActiveViewClosed(*closed);
        }
    });
    _closedSubscriptions.push_back({target, id});
}

void BaseUiManager::StopListening(ContentBase& content) {
    for (auto it = _closedSubscriptions.begin(); it != _closedSubscriptions.end(); ++it) {
        if (it->Content == &content) {
            content.Closed().RemoveListener(it->Listener);
            _closedSubscriptions.erase(it);
            return;
        }
    }
}

void BaseUiManager::OnDestroy() {
    // A destroyed content reads as none and is skipped; the others must not keep a listener to
    // this manager.
    for (const ClosedSubscription& subscription : _closedSubscriptions) {
        if (ContentBase* content = subscription.Content.Get()) {
            content->Closed().RemoveListener(subscription.Listener);
        }
    }
    _closedSubscriptions.clear();
}

} // namespace Quill::Navigation
