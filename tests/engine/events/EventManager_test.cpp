#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Records every call in a shared log and runs an optional action.
struct Listener : IEventListener
{
    Listener(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void onEvent(Event* event) override
    {
        log.push_back(name + ":" + event->GetObjectClassName());
        if (action)
            action(event);
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void(Event*)> action;
};

constexpr u32 kEvent = Event::GetClassCRCStatic();
constexpr u32 kTrigger = EventTrigger::GetClassCRCStatic();
constexpr u32 kGeneric = EventGeneric::GetClassCRCStatic();
constexpr u32 kPause = EventPause::GetClassCRCStatic();

using CallLog = std::vector<std::string>;
} // namespace

TEST(EventManagerTest, BroadcastReachesTheClassAndItsBasesInRegistrationOrder)
{
    CallLog log;
    Listener a("a", log), b("b", log), c("c", log), d("d", log);
    EventManager manager;
    manager.registerEvent(kTrigger, &a);
    manager.registerEvent(kEvent, &b); // a base: covers every event class
    manager.registerEvent(kTrigger, &c);
    manager.registerEvent(kGeneric, &d);
    manager.registerEvent(kTrigger, &a);    // already there: kept once
    manager.registerEvent(kEvent, nullptr); // held, and skipped by broadcasts
    ASSERT_EQ(manager.getRegisteredEventCount(), 3u);
    EXPECT_EQ(manager.getRegisteredEvent(1).listeners.size(), 2u);

    EventTrigger trigger;
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"a:EventTrigger", "c:EventTrigger", "b:EventTrigger"}));

    log.clear();
    EventGeneric generic;
    manager.broadcastEvent(&generic);
    EXPECT_EQ(log, (CallLog{"b:EventGeneric", "d:EventGeneric"}));

    // Unregistering keeps the order of the others and the (empty) entries.
    manager.unregisterEvent(kTrigger, &a);
    manager.unregisterEvent(kTrigger, &c);
    manager.unregisterEvent(kPause, &c);   // unknown class id
    manager.unregisterEvent(kGeneric, &a); // not a listener of it
    EXPECT_EQ(manager.getRegisteredEventCount(), 3u);
    EXPECT_EQ(manager.getRegisteredEvent(0).listeners.size(), 0u);
    EXPECT_FALSE(manager.isEventRegistered(kTrigger, &a));
    EXPECT_TRUE(manager.isEventRegistered(kGeneric, &d));
    log.clear();
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"b:EventTrigger"}));
    manager.broadcastEvent(nullptr);
}

TEST(EventManagerTest, ListenersRemovingThemselvesAndOthersMidBroadcast)
{
    CallLog log;
    Listener a("a", log), b("b", log), c("c", log), d("d", log), e("e", log), f("f", log);
    EventManager manager;
    manager.registerEvent(kTrigger, &a);
    manager.registerEvent(kTrigger, &b);
    manager.registerEvent(kTrigger, &c);
    manager.registerEvent(kTrigger, &d);
    manager.registerEvent(kEvent, &e);
    manager.registerEvent(kEvent, &f);

    // b removes itself (the one after it must not be skipped) and d (later in
    // the same array) and f (in a later entry); c removes a (already called).
    b.action = [&](Event*)
    {
        manager.unregisterEvent(kTrigger, &b);
        manager.unregisterEvent(kTrigger, &d);
        manager.unregisterEvent(kEvent, &f);
    };
    c.action = [&](Event*) { manager.unregisterEvent(kTrigger, &a); };
    EventTrigger trigger;
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"a:EventTrigger", "b:EventTrigger", "c:EventTrigger", "e:EventTrigger"}));

    // After the broadcast the arrays are closed up, in order.
    EXPECT_FALSE(manager.isBroadcasting());
    ASSERT_EQ(manager.getRegisteredEvent(0).listeners.size(), 1u);
    EXPECT_EQ(manager.getRegisteredEvent(0).listeners[0], &c);
    ASSERT_EQ(manager.getRegisteredEvent(1).listeners.size(), 1u);
    EXPECT_EQ(manager.getRegisteredEvent(1).listeners[0], &e);

    log.clear();
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"c:EventTrigger", "e:EventTrigger"}));
}

TEST(EventManagerTest, ChangesDuringABroadcastFollowTheCountsTakenByTheWalk)
{
    CallLog log;
    Listener a("a", log), b("b", log), late("late", log), again("again", log);
    EventManager manager;
    manager.registerEvent(kTrigger, &a);
    manager.registerEvent(kTrigger, &again);
    manager.registerEvent(kTrigger, &b);

    // a adds a listener to its own entry and a new entry for a base class;
    // a also unregisters "again" and registers it anew (moving it to the end):
    // none of them is called for this event. Many registrations make the
    // storage move under the walk.
    std::vector<Listener> filler;
    filler.reserve(64);
    for (int i = 0; i < 64; ++i)
        filler.emplace_back("f" + std::to_string(i), log);
    a.action = [&](Event*)
    {
        manager.registerEvent(kTrigger, &late);
        manager.unregisterEvent(kTrigger, &again);
        manager.registerEvent(kTrigger, &again);
        for (Listener& l : filler)
            manager.registerEvent(kEvent + 1 + static_cast<u32>(&l - filler.data()), &l);
        manager.registerEvent(kEvent, &late);
    };
    EventTrigger trigger;
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"a:EventTrigger", "b:EventTrigger"}));

    // The next broadcast sees them, "again" now after "late".
    a.action = nullptr;
    log.clear();
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"a:EventTrigger", "b:EventTrigger", "late:EventTrigger", "again:EventTrigger",
                            "late:EventTrigger"}));
}

TEST(EventManagerTest, NestedBroadcastAndClearingDuringABroadcast)
{
    CallLog log;
    Listener outer("outer", log), inner("inner", log), next("next", log);
    EventManager manager;
    manager.registerEvent(kTrigger, &outer);
    manager.registerEvent(kPause, &inner);
    manager.registerEvent(kTrigger, &next);

    // outer broadcasts a pause whose listener removes "next" and itself.
    inner.action = [&](Event*)
    {
        manager.unregisterEvent(kTrigger, &next);
        manager.unregisterEvent(kPause, &inner);
    };
    outer.action = [&](Event*)
    {
        EventPause pause;
        manager.broadcastEvent(&pause);
        EXPECT_TRUE(manager.isBroadcasting());
    };
    EventTrigger trigger;
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"outer:EventTrigger", "inner:EventPause"}));
    EXPECT_EQ(manager.getRegisteredEvent(0).listeners.size(), 1u);
    EXPECT_EQ(manager.getRegisteredEvent(1).listeners.size(), 0u);

    // A listener emptying the whole registry ends the walk cleanly.
    log.clear();
    manager.registerEvent(kTrigger, &next);
    outer.action = [&](Event*) { manager.clearRegisteredEvents(); };
    manager.broadcastEvent(&trigger);
    EXPECT_EQ(log, (CallLog{"outer:EventTrigger"}));
    EXPECT_EQ(manager.getRegisteredEventCount(), 0u);
}

TEST(EventManagerTest, MultiEventIsBroadcastAsItsOwnClass)
{
    // The global registry does not expand lists: listeners for an element's
    // class do not receive the MultiEvent, listeners for Event do.
    CallLog log;
    Listener all("all", log), pauses("pauses", log);
    EventManager manager;
    manager.registerEvent(kEvent, &all);
    manager.registerEvent(kPause, &pauses);
    MultiEvent multi;
    ASSERT_TRUE(multi.addEvent(new (MemoryId::mId_Factory) EventPause()));
    manager.broadcastEvent(&multi);
    EXPECT_EQ(log, (CallLog{"all:MultiEvent"}));
}
