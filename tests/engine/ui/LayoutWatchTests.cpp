// What caches of UI placement listen to: a rect transform's watchers hear every change of its layout values, and the
// canvases' settings count grows only when a setting really changes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

struct CountingWatcher final : RectWatcher {
    int Told = 0;
    void RectChanged() override { ++Told; }
};

struct WatchedRect {
    World world;
    Canvas& canvas = Testing::MakeCanvas(world);
    RectTransform& rect = *Testing::MakeElement(canvas.GetGameObject(), "element").GetComponent<RectTransform>();
};

TEST(RectWatcher, HearsEveryChangeOfTheLayoutValues) {
    struct Case {
        std::string Name;
        std::function<void(RectTransform&)> Change;
    };
    const Case cases[] = {
        {"anchor min",
         [](RectTransform& r) {
             r.SetAnchorMin({0, 0});
         }},
        {"anchor max",
         [](RectTransform& r) {
             r.SetAnchorMax({1, 1});
         }},
        {"both anchors",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 1});
         }},
        {"pivot",
         [](RectTransform& r) {
             r.SetPivot({0, 1});
         }},
        {"anchored position",
         [](RectTransform& r) {
             r.SetAnchoredPosition({5, 7});
         }},
        {"size delta",
         [](RectTransform& r) {
             r.SetSizeDelta({30, 40});
         }},
        {"size along an axis", [](RectTransform& r) { r.SetSizeWithCurrentAnchors(Axis::Vertical, 12); }},
        {"screen position",
         [](RectTransform& r) {
             r.SetScreenPosition({100, 200});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WatchedRect scene;
        CountingWatcher first, second;
        scene.rect.AddWatcher(first);
        scene.rect.AddWatcher(second);
        c.Change(scene.rect);
        EXPECT_EQ(1, first.Told);
        EXPECT_EQ(1, second.Told);
    }
}

// A watcher hears one rect at a time and stops hearing when removed; either side may go first (the sanitizer build
// catches a watcher or a rect told after it went).
TEST(RectWatcher, StopsHearingWhenRemovedMovedOrEitherSideGoes) {
    WatchedRect scene;
    RectTransform& other = *Testing::MakeElement(scene.canvas.GetGameObject(), "other").GetComponent<RectTransform>();
    CountingWatcher watcher, kept;
    scene.rect.AddWatcher(kept);
    scene.rect.AddWatcher(watcher);
    other.AddWatcher(watcher); // moves it
    scene.rect.SetPivot({0, 0});
    EXPECT_EQ(0, watcher.Told);
    EXPECT_EQ(1, kept.Told) << "the other watcher of the first rect still hears it";
    other.SetPivot({0, 0});
    EXPECT_EQ(1, watcher.Told);
    other.RemoveWatcher(watcher);
    other.SetPivot({1, 1});
    EXPECT_EQ(1, watcher.Told);

    {
        auto gone = std::make_unique<CountingWatcher>();
        scene.rect.AddWatcher(*gone);
    }
    scene.rect.SetPivot({1, 1});
    EXPECT_EQ(2, kept.Told);

    scene.rect.AddWatcher(watcher);
    scene.world.Destroy(scene.rect.GetGameObject());
    scene.world.Step(1.0f / 60);
    other.AddWatcher(watcher); // would unlink it from the freed rect, were it still linked there
    other.SetPivot({0.5f, 0.5f});
    EXPECT_EQ(2, watcher.Told);
}

TEST(CanvasSettings, CountOnlyRealChanges) {
    struct Case {
        std::string Name;
        std::function<void(Canvas&)> Set;
        bool Changes;
    };
    const Case cases[] = {
        {"another reference resolution",
         [](Canvas& c) {
             c.SetReferenceResolution({540, 960});
         },
         true},
        {"the same reference resolution", [](Canvas& c) { c.SetReferenceResolution(c.ReferenceResolution()); }, false},
        {"another match", [](Canvas& c) { c.SetMatchWidthOrHeight(0); }, true},
        {"the same match", [](Canvas& c) { c.SetMatchWidthOrHeight(c.MatchWidthOrHeight()); }, false},
        {"a match clamped to the one held", [](Canvas& c) { c.SetMatchWidthOrHeight(7); }, false},
        {"a sort order", [](Canvas& c) { c.SetSortOrder(4); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        Canvas& canvas = Testing::MakeCanvas(world);
        canvas.SetMatchWidthOrHeight(1); // so that a match above the range clamps to the one held
        const uint64_t before = Canvas::SettingsChanges();
        c.Set(canvas);
        EXPECT_EQ(c.Changes, Canvas::SettingsChanges() != before);
    }
}

} // namespace
} // namespace Engine::UI
