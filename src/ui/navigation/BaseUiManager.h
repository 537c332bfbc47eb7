#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "ui/navigation/ContentBase.h"
#include "ui/navigation/ViewParams.h"
#include "util/SerializableDictionary.h"

namespace Quill::Navigation {

// Base of the three managers, one per UI layer. A manager knows its contents by key and keeps at most one of them
// open, its ActiveView. The first child of the manager's scene object is its full-screen input blocker.
//
// Opening while a content is open is refused; Change closes the open one first. Closing is finished when the
// content's Closed notification arrives: at once without an animation, later with one. A content or manager that was
// destroyed reads as none everywhere.
class BaseUiManager : public Engine::Component {
public:
    static constexpr std::string_view ACTIVE_CONTENT_ERROR = "There is an active content with name: {0}";
    static constexpr std::string_view NO_ACTIVE_CONTENT_ERROR = "There is not an active content!";

    // Key to content. Filled once by the scene's builder, as scene data would be; code does not change it in play.
    class ContentDictionary
        : public Nobbin::Utilities::SerializableDictionary<std::string, Engine::Handle<ContentBase>> {};

    ContentDictionary& Contents() { return _contents; }
    const ContentDictionary& Contents() const { return _contents; }

    // The content that is open; none when idle, or once it was destroyed.
    ContentBase* ActiveView() const { return _activeView.Get(); }
    void SetActiveView(ContentBase* content) { _activeView = content; }
    // The key the open content is registered under; empty when none is open. For dumps and debugging.
    std::string ActiveViewKey() const;

    // Opens the content under viewParams->Key(). False, after ACTIVE_CONTENT_ERROR with the open content's type
    // name, when a content is open (it stays open); false without a message when the key names no live content.
    virtual bool Open(const ViewParamsPtr& viewParams);
    // The same with plain params for the key, made only once the key was found.
    virtual bool Open(std::string_view viewType);
    // Closes the open content and forgets it at once (its close may still be animating). Logs
    // NO_ACTIVE_CONTENT_ERROR when none is open.
    virtual void CloseActiveContent();

    // Closes the open content, if any, then Open. A content closing with an animation is still the open one until
    // its animation completes, so that Open is refused.
    bool Change(const ViewParamsPtr& viewParams);
    bool Change(std::string_view viewType);

    // Shows or hides the input blocker (the first child); nothing when the manager has no child.
    void ToggleBlocker(bool state);
    // The live content under key; false when there is none (or it was destroyed).
    bool TryGetContent(std::string_view key, ContentBase*& contentBase) const;

protected:
    // The closed handler: run when a content this manager opened has finished closing. It stops listening to that
    // content and, if it is still the open one, forgets it. A content that closed after it was forgotten (the base
    // CloseActiveContent forgets at once) leaves a newer open content alone.
    virtual void OnActiveViewClosed(ContentBase& closed);

    void OnDestroy() override;

private:
    struct ClosedSubscription {
        Engine::Handle<ContentBase> Content;
        Engine::ListenerId Listener = 0;
    };

    bool OpenContent(ContentBase& content, const ViewParamsPtr& viewParams);
    void ListenForClose(ContentBase& content);
    void StopListening(ContentBase& content);

    ContentDictionary _contents;
    Engine::Handle<ContentBase> _activeView;
    std::vector<ClosedSubscription> _closedSubscriptions; // one per content opened and not yet closed
};

} // namespace Quill::Navigation
