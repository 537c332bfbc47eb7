/*
 * Checks a list of callbacks run by Raise: the order of the calls, how a listener is matched for
 * removal, edits made from inside a run, and what copying the owner does. Listeners write to a
 * vector or counter of the test, which is compared after each Raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Notification.h"

using PlayerDataSystem::ChangeListener;
using PlayerDataSystem::Notification;

namespace {

struct Recorder {
    // Not owned. Several recorders append to the same vector, so the order between them shows.
    std::vector<std::string>* Calls;
    std::string Name;
    void OnChanged() { Calls->push_back(Name); }
    void OnOther() { Calls->push_back(Name + " other"); }
};

struct Owner {
    Notification Changed;
};

} // namespace

TEST(Notification, RunsListenersInSubscriptionOrderAndUnsubscribesByInstanceAndMember) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    Notification changed;
    changed.Subscribe({&a, &Recorder::OnChanged});
    changed.Subscribe({&b, &Recorder::OnChanged});
    changed.Subscribe({&a, &Recorder::OnOther});

    changed.Raise();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a other"}), calls);

    calls.clear();
    changed.Unsubscribe({&a, &Recorder::OnChanged}); // built anew, equal to the first
    changed.Unsubscribe({&b, &Recorder::OnOther});   // never subscribed: nothing happens
    changed.Raise();
    EXPECT_EQ((std::vector<std::string>{"b", "a other"}), calls);
}

TEST(Notification, PlainCallableUnsubscribesOnlyThroughItsStoredValue) {
    int count = 0;
    Notification changed;
    const ChangeListener listener([&count] { ++count; });
    changed.Subscribe(listener);
    // The same code in a second lambda is a different listener, so nothing is removed and the
    // Raise below still counts. To unsubscribe, a caller must keep the listener it passed in.
    changed.Unsubscribe(ChangeListener([&count] { ++count; }));
    changed.Raise();
    EXPECT_EQ(1, count);

    changed.Unsubscribe(listener);
    changed.Raise();
    EXPECT_EQ(1, count);
    EXPECT_EQ(0u, changed.ListenerCount());
}

TEST(Notification, ChangesDuringARunTakeEffectOnTheNextRun) {
    std::vector<std::string> calls;
    Recorder late{&calls, "late"};
    Notification changed;
    // The first run calls first and second, though late has just been added. The second run calls
    // second and late; first is gone by then, so late is not added again.
    const ChangeListener first([&] {
        calls.push_back("first");
        changed.Subscribe({&late, &Recorder::OnChanged});
    });
    const ChangeListener second([&] {
        calls.push_back("second");
        changed.Unsubscribe(first);
    });
    changed.Subscribe(first);
    changed.Subscribe(second);

    changed.Raise();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
    calls.clear();
    changed.Raise();
    EXPECT_EQ((std::vector<std::string>{"second", "late"}), calls);
}

TEST(Notification, CopiesOfTheOwnerStartWithoutListeners) {
    int count = 0;
    Owner original;
    original.Changed.Subscribe(ChangeListener([&count] { ++count; }));
    // Copy construction and assignment are tested apart, since either could carry the listeners
    // over.
    Owner copy = original;
    Owner assigned;
    assigned = original;

    copy.Changed.Raise();
    assigned.Changed.Raise();
    EXPECT_EQ(0, count);
    original.Changed.Raise();
    EXPECT_EQ(1, count);
}
