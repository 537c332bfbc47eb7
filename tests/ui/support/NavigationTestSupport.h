#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/navigation/BaseUiManager.h"
#include "ui/navigation/Panel.h"
#include "ui/navigation/Popup.h"
#include "ui/navigation/ViewAnimation.h"
#include "ui/navigation/ViewParams.h"

namespace UiTests {

using Quill::Navigation::ContentBase;
using Quill::Navigation::ViewAnimation;
using Quill::Navigation::ViewParams;
using Quill::Navigation::ViewParamsPtr;

// Where a content's hooks write what happened to it ("open:A", "close:A"), shared by every content of a test.
using Journal = std::vector<std::string>;

// A content that notes its hooks and the params it was opened with.
template <typename Kind>
class RecordingContent : public Kind {
public:
    void Watch(Journal& journal, std::string name) {
        _journal = &journal;
        _name = std::move(name);
    }
    void Open(const ViewParamsPtr& viewParams) override {
        LastParams = viewParams;
        Kind::Open(viewParams);
    }
    ViewParamsPtr LastParams;

protected:
    void OnOpened() override {
        Kind::OnOpened();
        if (_journal) {
            _journal->push_back("open:" + _name);
        }
    }
    // Noted before the base raises Closed, which may already open the next content.
    void OnClosed() override {
        if (_journal) {
            _journal->push_back("close:" + _name);
        }
        Kind::OnClosed();
    }

private:
    Journal* _journal = nullptr;
    std::string _name;
};

using RecordingPanel = RecordingContent<Quill::Navigation::Panel>;
using RecordingPopup = RecordingContent<Quill::Navigation::Popup>;

// An animation the test finishes by hand. It notes whether the content's object was active when each half began.
class ManualAnimation final : public ViewAnimation {
public:
    using ViewAnimation::ViewAnimation;

    void AnimateOpening(Completion onComplete) override {
        ++OpeningCalls;
        ActiveWhenOpeningStarted = Content() && Content()->GetGameObject().ActiveSelf();
        _pendingOpen = std::move(onComplete);
    }
    void AnimateClosing(Completion onComplete) override {
        ++ClosingCalls;
        ActiveWhenClosingStarted = Content() && Content()->GetGameObject().ActiveSelf();
        _pendingClose = std::move(onComplete);
    }
    void FinishOpening() { std::exchange(_pendingOpen, nullptr)(); }
    void FinishClosing() { std::exchange(_pendingClose, nullptr)(); }
    bool IsClosing() const { return static_cast<bool>(_pendingClose); }

    int OpeningCalls = 0;
    int ClosingCalls = 0;
    bool ActiveWhenOpeningStarted = true;
    bool ActiveWhenClosingStarted = false;

private:
    Completion _pendingOpen;
    Completion _pendingClose;
};

// A world with one manager of kind Manager on a root object, its blocker as first child, and contents added under
// it by key. The log is captured.
template <typename Manager>
class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        Engine::GameObject& object = World.CreateGameObject("Manager", nullptr, false);
        Blocker = &World.CreateGameObject("Blocker", &object.GetTransform(), false);
        Subject = &object.AddComponent<Manager>();
        object.SetActive(true);
    }

    // A closed content of type Content under key, noting its hooks in Events under key's name.
    template <typename Content = RecordingPanel>
    Content& Add(const std::string& key) {
        Engine::GameObject& object = World.CreateGameObject(key, &Subject->GetTransform(), false);
        Content& content = object.template AddComponent<Content>();
        content.Watch(Events, key);
        Subject->Contents().Set(key, &content);
        return content;
    }

    static ViewParamsPtr Params(const std::string& key, std::shared_ptr<ViewAnimation> animation = nullptr) {
        return std::make_shared<const ViewParams>(key, std::move(animation));
    }
    static bool IsShown(const ContentBase& content) { return content.GetGameObject().ActiveSelf(); }
    std::string ActiveName() const {
        const ContentBase* active = Subject->ActiveView();
        return active ? active->GetGameObject().GetName() : "none";
    }

    Engine::CapturingLogSink Log;
    Engine::World World;
    Manager* Subject = nullptr;
    Engine::GameObject* Blocker = nullptr;
    Journal Events;
};

} // namespace UiTests
