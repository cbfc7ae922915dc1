// The animation players: the weight switch (weight, triggers, a chosen
// event, follow-ups, the lock, death), the event-driven player (trigger
// mode, strong hits, hold, pause, toggle, checkpoint restore), the trigger
// player and the detector player.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/AnimTriggeredComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnEventReceiveComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnTriggerComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnWeightChangeComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "SkeletalRig.h"

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// A linked child that counts the events it gets, by class.
class AnimPlayersChild : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_received.push_back(event->GetObjectClassCRC());
        TestActor::onEvent(event);
    }
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 id : m_received)
            n += id == classId ? 1u : 0u;
        return n;
    }
    std::vector<u32> m_received;
};

class AnimPlayersTest : public ComponentWorld
{
protected:
    AnimPlayersTest()
    {
        registerAnimPlayerComponents(m_components, m_componentTemplates);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
        m_events.RegisterObject<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic());
        installLinkComponentHooks();
        EventDelayHandler::create();
        m_child = new AnimPlayersChild();
        m_actors.push_back(m_child);
        m_child->setUserFriendly(String8("door"));
        m_child->setScene(&m_scene);
        m_scene.registerPickable(m_child);
        // Short sub-animations that play once, and looping ones.
        for (const char* name : {"idle", "on", "after_on", "off", "after_off", "hit", "loop"})
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}};
            track.lastFrame = 5; // 0.1 s
            m_rig.addTrack(track);
        }
    }
    ~AnimPlayersTest() override
    {
        EventDelayHandler::destroy();
        setLinkComponentHooks(nullptr);
    }

    // An actor holding the component template, an animation component with
    // the rig (every sub-animation but "idle" and "loop" plays once) and a
    // link to the child "door".
    TestActor* load(ActorComponent_Template* tpl)
    {
        const std::string path = freshTemplatePath("player");
        cookTemplate(path.c_str(), {new AnimLightComponent_Template(), new LinkComponent_Template(), tpl});
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8("door")));
        TestActor* actor = loadActor(path.c_str(), {link});
        m_anim = actor->GetComponent<AnimLightComponent>();
        EXPECT_NE(m_anim, nullptr);
        if (m_anim != nullptr)
        {
            m_rig.attach(*m_anim);
            SubAnimSet& set = m_anim->getSubAnimSet();
            for (u32 i = 0; i < set.getSubAnimCount(); ++i)
            {
                auto* sub = const_cast<SubAnim_Template*>(set.getSubAnimAt(static_cast<i32>(i))->getTemplate());
                sub->m_loop = sub->m_name == StringID("idle") || sub->m_name == StringID("loop");
            }
        }
        return actor;
    }

    // One frame: the animation, then the component.
    void frame(ActorComponent* component, f32 dt = 1.0f / 30.0f)
    {
        m_anim->Update(dt);
        component->Update(dt);
    }

    StringID lastAnim() const { return m_anim->getLastAnimSet(); }

    static void stick(Actor* on, f32 weight)
    {
        EventStickOnPolyline event;
        event.setIsSticked(weight > 0.0f);
        event.setWeight(weight > 0.0f ? weight : -weight);
        on->onEvent(&event);
    }
    static void trigger(Actor* on, bool activated)
    {
        EventTrigger event;
        event.setActivated(activated);
        on->onEvent(&event);
    }
    static void signal(Actor* on, const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        on->onEvent(&event);
    }

    test::SkeletalRig m_rig{{"root"}};
    AnimLightComponent* m_anim = nullptr;
    AnimPlayersChild* m_child = nullptr;
};

PlayAnimOnWeightChangeComponent_Template* weightSwitch(f32 threshold)
{
    auto* tpl = new PlayAnimOnWeightChangeComponent_Template();
    tpl->m_onAnim = StringID("on");
    tpl->m_offAnim = StringID("off");
    tpl->m_weightThreshold = threshold;
    tpl->m_onSentEvent = new EventTrigger();
    tpl->m_offSentEvent = new EventGeneric();
    return tpl;
}
} // namespace

// ---- weight switch

// Each frame's net weight change is added to the total first and, when the
// total is at or above the threshold, switches on or off by its sign; each
// switch plays its animation and tells the linked child.
TEST_F(AnimPlayersTest, WeightSwitchesByTheSignOfTheFramesNetChangeAtTheThreshold)
{
    struct Frame
    {
        std::vector<f32> changes;
        const char* anim; // last requested animation after the frame
        u32 onCount, onEvents, offEvents;
    };
    struct Case
    {
        const char* name;
        f32 threshold;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"threshold 0: land, leave", 0.0f, {{{1.0f}, "on", 1, 1, 0}, {{-1.0f}, "off", 1, 1, 1}}},
        {"threshold 2: two arrive, one leaves",
         2.0f,
         {{{1.0f}, "idle", 0, 0, 0}, {{1.0f}, "on", 1, 1, 0}, {{-1.0f}, "on", 1, 1, 0}}},
        {"threshold 2: a departure that leaves 2 switches off",
         2.0f,
         {{{1.0f, 1.0f, 1.0f}, "on", 1, 1, 0}, {{-1.0f}, "off", 1, 1, 1}}},
        {"changes within a frame are summed", 0.0f, {{{1.0f, -1.0f}, "idle", 0, 0, 0}, {{2.0f, -1.0f}, "on", 1, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_child->m_received.clear();
        TestActor* actor = load(weightSwitch(c.threshold));
        auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
        ASSERT_NE(weight, nullptr);
        m_anim->setAnim(StringID("idle"));
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Frame& f = c.frames[i];
            for (f32 w : f.changes)
                stick(actor, w);
            frame(weight);
            EXPECT_EQ(lastAnim(), StringID(f.anim));
            EXPECT_EQ(weight->getOnCount(), f.onCount);
            EXPECT_EQ(m_child->count(EventTrigger::GetClassCRCStatic()), f.onEvents);
            EXPECT_EQ(m_child->count(EventGeneric::GetClassCRCStatic()), f.offEvents);
        }
    }
}

// Triggers and the chosen event class switch too; hanging weighs like
// standing; death freezes everything; deactivation forgets the weight but
// not the count.
TEST_F(AnimPlayersTest, TriggersEventsHangingDeathAndDeactivation)
{
    auto* tpl = weightSwitch(0.0f);
    tpl->m_switchOnEvent = new EventReset();
    TestActor* actor = load(tpl);
    auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
    ASSERT_NE(weight, nullptr);
    trigger(actor, true);
    EXPECT_EQ(lastAnim(), StringID("on"));
    trigger(actor, false);
    EXPECT_EQ(lastAnim(), StringID("off"));
    EventReset reset;
    actor->onEvent(&reset);
    EXPECT_EQ(lastAnim(), StringID("on"));
    EXPECT_EQ(weight->getOnCount(), 2u);

    EventHanging hang;
    hang.setIsHanging(true);
    hang.setWeight(3.0f);
    actor->onEvent(&hang);
    frame(weight);
    EXPECT_EQ(weight->getTotalWeight(), 3.0f);
    EXPECT_EQ(weight->getOnCount(), 3u);

    weight->onBecomeInactive();
    EXPECT_EQ(weight->getTotalWeight(), 0.0f);
    EXPECT_EQ(weight->getOnCount(), 3u);

    EventDead dead;
    actor->onEvent(&dead);
    EXPECT_TRUE(weight->isDead());
    stick(actor, 1.0f);
    trigger(actor, true);
    frame(weight);
    EXPECT_EQ(weight->getOnCount(), 3u);
    EXPECT_EQ(weight->getTotalWeight(), 0.0f);
}

// A switch-on with a follow-up plays it once the on animation ends (the off
// check waits a frame); with the lock, nothing moves until a deactivating
// trigger clears the wait, then the held weight change applies.
TEST_F(AnimPlayersTest, FollowUpsAndTheLockWhileOn)
{
    for (bool lock : {false, true})
    {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        auto* tpl = weightSwitch(0.0f);
        tpl->m_afterOnAnim = StringID("after_on");
        tpl->m_afterOffAnim = StringID("after_off");
        tpl->m_lockWhileOn = lock;
        TestActor* actor = load(tpl);
        auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
        ASSERT_NE(weight, nullptr);
        trigger(actor, true);
        EXPECT_TRUE(weight->isWaitingOnAnimEnd());
        stick(actor, 5.0f);
        for (int i = 0; i < 10; ++i)
            frame(weight);
        if (!lock)
        {
            EXPECT_FALSE(weight->isWaitingOnAnimEnd());
            EXPECT_EQ(weight->getTotalWeight(), 5.0f);
            EXPECT_EQ(weight->getOnCount(), 2u) << "the weight switched on again";
            continue;
        }
        EXPECT_TRUE(weight->isWaitingOnAnimEnd());
        EXPECT_EQ(weight->getTotalWeight(), 0.0f) << "locked: no weight applied";
        EXPECT_EQ(lastAnim(), StringID("on"));
        trigger(actor, false);
        EXPECT_EQ(lastAnim(), StringID("off"));
        EXPECT_FALSE(weight->isWaitingOnAnimEnd());
        frame(weight);
        EXPECT_EQ(weight->getTotalWeight(), 5.0f);
        EXPECT_EQ(lastAnim(), StringID("on"));
        EXPECT_EQ(weight->getOnCount(), 2u);
    }
}

TEST_F(AnimPlayersTest, TheOnAnimationEndsIntoItsFollowUp)
{
    auto* tpl = weightSwitch(0.0f);
    tpl->m_afterOnAnim = StringID("after_on");
    tpl->m_afterOffAnim = StringID("after_off");
    TestActor* actor = load(tpl);
    auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
    ASSERT_NE(weight, nullptr);
    stick(actor, 1.0f);
    frame(weight);
    EXPECT_EQ(lastAnim(), StringID("on"));
    u32 frames = 0;
    while (lastAnim() == StringID("on") && frames < 30)
    {
        frame(weight);
        ++frames;
    }
    EXPECT_EQ(lastAnim(), StringID("after_on"));
    EXPECT_GE(frames, 3u) << "not before the on animation ends";
    stick(actor, -1.0f);
    frame(weight);
    EXPECT_EQ(lastAnim(), StringID("off"));
    for (int i = 0; i < 30 && lastAnim() == StringID("off"); ++i)
        frame(weight);
    EXPECT_EQ(lastAnim(), StringID("after_off"));
}

// ---- event-driven player

PlayAnimOnEventReceiveComponent_Template* eventPlayer(std::vector<Event*> triggers)
{
    auto* tpl = new PlayAnimOnEventReceiveComponent_Template();
    for (Event* event : triggers)
        tpl->m_triggerEvents.push_back(event);
    tpl->m_idleAnim = StringID("idle");
    tpl->m_triggeredAnim = StringID("hit");
    return tpl;
}

// Only the listed classes (and classes derived from them) trigger; with
// strong hits only, a hit counts only at level 2.
TEST_F(AnimPlayersTest, EventPlayerTriggersOnItsClassesAndStrongHits)
{
    struct Case
    {
        const char* name;
        u32 hitLevel; // 0: send a trigger event instead of a hit
        bool triggers;
    };
    const Case cases[] = {
        {"a level 1 hit", 1, false},
        {"a level 2 hit", 2, true},
        {"another listed class", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* tpl = eventPlayer({new HitStim(), new EventTrigger()});
        tpl->m_strongHitsOnly = true;
        TestActor* actor = load(tpl);
        auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(lastAnim(), StringID("idle"));
        if (c.hitLevel != 0)
        {
            HitStim hit;
            hit.setHitLevel(c.hitLevel);
            actor->onEvent(&hit);
        }
        else
        {
            trigger(actor, true);
        }
        frame(player);
        EXPECT_EQ(player->isPlaying(), c.triggers);
        EXPECT_EQ(lastAnim(), StringID(c.triggers ? "hit" : "idle"));
    }
    // An unlisted class does nothing.
    TestActor* actor = load(eventPlayer({new EventTrigger()}));
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    EventReset reset;
    actor->onEvent(&reset);
    frame(player);
    EXPECT_FALSE(player->isPlaying());
}

// The played animation returns to idle when it ends and tells the child;
// held, it stays and ignores triggers, and a checkpoint load with restore
// shows its last frame.
TEST_F(AnimPlayersTest, EventPlayerReturnsHoldsAndRestores)
{
    for (bool hold : {false, true})
    {
        SCOPED_TRACE(hold ? "held" : "returns");
        m_child->m_received.clear();
        auto* tpl = eventPlayer({new EventTrigger()});
        tpl->m_holdAfterPlay = hold;
        tpl->m_restoreOnCheckpoint = true;
        tpl->m_finishedEvent = new EventReset();
        TestActor* actor = load(tpl);
        auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
        ASSERT_NE(player, nullptr);
        trigger(actor, true);
        frame(player);
        ASSERT_TRUE(player->isPlaying());
        for (int i = 0; i < 30; ++i)
            frame(player);
        EXPECT_GE(m_child->count(EventReset::GetClassCRCStatic()), 1u);
        if (!hold)
        {
            EXPECT_FALSE(player->isPlaying());
            EXPECT_FALSE(player->isInPlayedState());
            EXPECT_EQ(lastAnim(), StringID("idle"));
            continue;
        }
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(player->isInPlayedState());
        EXPECT_EQ(lastAnim(), StringID("hit"));
        trigger(actor, true);
        EXPECT_FALSE(player->isTriggerRequested()) << "ignored while held";

        m_anim->setAnim(StringID("idle"));
        m_anim->Update(1.0f / 30.0f);
        player->onCheckpointLoaded();
        EXPECT_EQ(m_anim->getAnimsPlayingName(0), StringID("hit"));
        EXPECT_TRUE(m_anim->isSubAnimFinished()) << "shown at its last frame";
    }
}

// Paused when done: the actor stops at the end and stays stopped after a
// checkpoint load; the component ignores every later trigger.
TEST_F(AnimPlayersTest, EventPlayerPausesTheActorForGood)
{
    auto* tpl = eventPlayer({new EventTrigger()});
    tpl->m_pauseActorWhenDone = true;
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    trigger(actor, true);
    for (int i = 0; i < 30; ++i)
        frame(player);
    EXPECT_TRUE(player->isDoneAndPaused());
    EXPECT_FALSE(actor->isRunning());
    actor->setIsRunning(true);
    player->onCheckpointLoaded();
    EXPECT_FALSE(actor->isRunning());
    trigger(actor, true);
    EXPECT_FALSE(player->isTriggerRequested());
}

// The toggle: "ON" while closed opens, a second "ON" does nothing, "OFF"
// closes; letter case does not matter.
TEST_F(AnimPlayersTest, EventPlayerToggleOpensAndCloses)
{
    auto* tpl = eventPlayer({new EventGeneric()});
    tpl->m_toggleMode = true;
    tpl->m_triggeredAnim = StringID("on");
    tpl->m_afterAnim = StringID("off");
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "nothing before a signal";
    signal(actor, "ON");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("on"));
    EXPECT_FALSE(player->isArmed()) << "open";
    m_anim->setAnim(StringID("idle"));
    signal(actor, "on");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "already open";
    signal(actor, "OFF");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("off"));
    EXPECT_TRUE(player->isArmed());
    signal(actor, "open");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("on"));
}

// Re-arming from the marker: a trigger disarms until the marker comes.
TEST_F(AnimPlayersTest, EventPlayerRearmsOnItsMarker)
{
    auto* tpl = eventPlayer({new EventTrigger()});
    tpl->m_rearmOnMarker = true;
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    trigger(actor, true);
    frame(player);
    EXPECT_FALSE(player->isArmed());
    m_anim->setAnim(StringID("idle"));
    trigger(actor, true);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "disarmed";
    AnimGameplayEvent other;
    other.m_name = StringID("step");
    actor->onEvent(&other);
    EXPECT_FALSE(player->isArmed());
    AnimGameplayEvent marker;
    marker.m_name = StringID(PlayAnimOnEventReceiveComponent::RearmMarker);
    actor->onEvent(&marker);
    EXPECT_TRUE(player->isArmed());
    EXPECT_FALSE(player->isTriggerRequested()) << "the remembered trigger is dropped";
    trigger(actor, true);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("hit"));
}

// ---- trigger and detector players

TEST_F(AnimPlayersTest, TriggerPlayerAnswersTriggersOrOpenAndCloseOnly)
{
    for (bool generic : {false, true})
    {
        SCOPED_TRACE(generic ? "generic signals" : "triggers");
        auto* tpl = new PlayAnimOnTriggerComponent_Template();
        tpl->m_activateAnim = StringID("on");
        tpl->m_deactivateAnim = StringID("off");
        tpl->m_useGenericEvent = generic;
        TestActor* actor = load(tpl);
        m_anim->setAnim(StringID("idle"));
        trigger(actor, true);
        EXPECT_EQ(lastAnim(), StringID(generic ? "idle" : "on"));
        trigger(actor, false);
        EXPECT_EQ(lastAnim(), StringID(generic ? "idle" : "off"));
        m_anim->setAnim(StringID("idle"));
        signal(actor, "ON");
        EXPECT_EQ(lastAnim(), StringID("idle"));
        signal(actor, "open");
        EXPECT_EQ(lastAnim(), StringID(generic ? "on" : "idle"));
        signal(actor, "Close");
        EXPECT_EQ(lastAnim(), StringID(generic ? "off" : "idle"));
    }
}
