// The dog's interaction actions: the special actions by kind (animation
// table, phases, finish), taking an item in the mouth (also from a
// container), pulling a draggable object, pushing a lever, filling a
// receptacle and riding a basket or a vehicle.

#include "DogFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/IEventListener.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
// An animation component driven by the test: the last animation set is the
// one playing; the test decides transitions, ends and looping. An end is an
// ended entry among the sub-animations to play, as the component's own end
// test reads it.
class ScriptedAnim : public AnimatedComponent
{
public:
    bool setAnim(const StringID& name, u32, bool restart, u32) override
    {
        if (name != current || restart)
            setFinished(false);
        current = name;
        ++setCount;
        if (restart)
            ++restarts;
        return true;
    }
    u32 getNumAnimsPlaying() const override { return current.isValid() ? 1 : 0; }
    StringID getAnimsPlayingName(u32) const override { return current; }
    bool isInTransition() const override { return transition; }
    bool getIsLooped() const override { return looped; }
    void setFinished(bool finished)
    {
        getSubAnimsToPlay().clear();
        if (finished)
            getSubAnimsToPlay().push_back(AnimLightFrameInfo());
    }

    StringID current;
    bool transition = false;
    bool looped = false;
    u32 setCount = 0;
    u32 restarts = 0;
};

// Keeps copies of the events of class E that an actor receives.
class HeardBase : public IEventListener
{
};
template <typename E>
class Heard : public HeardBase
{
public:
    void onEvent(Event* event) override { events.push_back(*static_cast<E*>(event)); }
    std::vector<E> events;
};

AnimGameplayEvent marker(u32 id)
{
    AnimGameplayEvent event;
    event.m_name = StringID(id);
    return event;
}

constexpr u32 MarkerGrabItem = 0x50D9E9EBu;
constexpr u32 MarkerPush = 0xA4247CB1u;
constexpr u32 MarkerChangeZ = 0x752C9C56u;
constexpr f32 Frame = 1.0f / 30.0f;

class DogActionsInteraction : public DogTest::DogWorld
{
protected:
    DogActionsInteraction()
    {
        DogTest::DogParts parts;
        parts.animation = false;
        makeDog(Vec3d(0.0f, 0.0f, 0.5f), parts);
        m_anim = new (MemoryId::mId_Component) ScriptedAnim();
        m_anim->setActor(m_dogActor);
        m_dogActor->addComponent(m_anim);
        // The actions take the scripted animation; the states stay out of
        // the way so that only the action under test runs.
        m_dog->StateActionController::init(m_dogActor);
        m_dog->m_currentState = nullptr;
        m_phys = m_dogPhysics;
        m_previousEvents = getEventFactory();
        setEventFactory(&heardEvents());
    }
    void TearDown() override
    {
        for (const Listening& l : m_listening)
            if (Actor* actor = l.actor.getActor())
                actor->unregisterEvent(l.eventClass, l.heard);
        setEventFactory(m_previousEvents);
    }

    // Actors accept listeners only for event classes the event factory
    // knows: the classes the tests listen for (kept for the program's life,
    // as actors keep the records of their registrations).
    static ObjectFactory& heardEvents()
    {
        static ObjectFactory* events = []
        {
            auto* factory = new ObjectFactory("events");
            factory->RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
            factory->RegisterObject<EventInteractionQuery>(EventInteractionQuery::GetClassCRCStatic());
            factory->RegisterObject<EventEnableShadow>(EventEnableShadow::GetClassCRCStatic());
            factory->RegisterObject<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic());
            factory->RegisterObject<LKF_EventPLayWithMe>(LKF_EventPLayWithMe::GetClassCRCStatic());
            return factory;
        }();
        return *events;
    }

    void start(State& action) { m_dog->changeAction(&action); }
    // Frames of the action part of the dog's update.
    void run(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += Frame)
            m_dog->StateActionController::update(Frame);
    }
    // Deletes an actor of the world now.
    void destroy(Actor* actor)
    {
        for (auto it = m_actors.begin(); it != m_actors.end(); ++it)
            if (it->get() == actor)
            {
                m_scene.unregisterPickable(actor, false);
                m_scene.processUnregisterPending(false);
                m_actors.erase(it);
                return;
            }
    }
    void send(u32 markerId)
    {
        AnimGameplayEvent event = marker(markerId);
        m_dog->StateActionController::onEvent(&event);
    }
    // An actor at pos with an interactive of class T and that item type.
    template <typename T>
    T* interactive(const Vec3d& pos, u32 itemType = 2)
    {
        T* component = new (MemoryId::mId_Component) T();
        component->setItemType(itemType);
        placeActor(pos, {component});
        return component;
    }
    StickToPolylinePhysComponent* physicsOf(Actor* actor)
    {
        auto* phys = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        phys->setTemplate(&m_physTemplate);
        phys->setActor(actor);
        actor->addComponent(phys);
        return phys;
    }
    template <typename E>
    void listen(Actor* actor, Heard<E>& heard)
    {
        actor->registerEvent(E::GetClassCRCStatic(), &heard);
        m_listening.push_back({ActorRef(actor->getRef()), E::GetClassCRCStatic(), &heard});
    }
    static ActorRef refOf(const ActorComponent* component) { return ActorRef(component->GetActor()->getRef()); }

    struct Listening
    {
        ActorRef actor;
        u32 eventClass;
        HeardBase* heard;
    };
    std::vector<Listening> m_listening;
    ObjectFactory* m_previousEvents = nullptr;
    ScriptedAnim* m_anim = nullptr;
    StickToPolylinePhysComponent* m_phys = nullptr;
};

// ---------------------------------------------------------------------------
// Special actions by kind

TEST_F(DogActionsInteraction, DoActionAnimationFollowsKindAndDogFlags)
{
    struct Case
    {
        i32 kind;
        bool crawl;
        bool masterHidden;
        f32 orderHeight; // unreachable order point above the dog
        const char* anim;
    };
    const Case cases[] = {
        {DOG_DoAction_Dig, false, false, 0.0f, "DIG"},
        {DOG_DoAction_Bark, false, false, 0.0f, "BARK_EXITED"},
        {DOG_DoAction_Bark, true, true, 0.0f, "TIRED"},
        {DOG_DoAction_Bark, false, true, 0.0f, "SIT_IDLE"},
        {DOG_DoAction_Disturb, true, false, 0.0f, "BARK_EXITED"},
        {DOG_DoAction_GoSit, false, true, 0.0f, "SIT_IDLE"},
        {DOG_DoAction_GoSit, true, false, 0.0f, "TIRED"},
        {DOG_DoAction_Hit, false, false, 0.0f, "HIT"},
        {DOG_DoAction_Refuse, false, false, 0.0f, "SIT_SQUEAK"},
        {DOG_DoAction_Alert, false, false, 0.0f, "ALERT"},
        {DOG_DoAction_BackAndBark, false, false, 0.0f, "BACKANDBARK"},
        {DOG_DoAction_OnTheBack, false, false, 0.0f, "ONTHEBACKLOOP"},
        {DOG_DoAction_SitCaress, false, false, 0.0f, "SIT_CARESS"},
        {DOG_DoAction_WantToPlay, false, false, 0.0f, "WANT_TO_PLAY"},
        {DOG_DoAction_BarkUp, false, false, 0.0f, "BARK_UP"},
        {DOG_DoAction_BarkUp, false, true, 0.0f, "SIT_IDLE"},
        {DOG_DoAction_BarkUp, true, true, 0.0f, "TIRED"},
        {DOG_DoAction_ICannot, false, false, 0.0f, "SIT_PUZZLE"},
        {DOG_DoAction_BarkUpDown, false, false, 1.6f, "BARK_UP"},
        {DOG_DoAction_BarkUpDown, false, false, 1.4f, "BARK_DOWN"},
        {DOG_DoAction_BarkUpDown, false, false, -3.0f, "BARK_DOWN"},
        // The scent plays the dig animation.
        {DOG_DoAction_Scent, false, false, 0.0f, "DIG"},
    };
    m_dogActor->set2DPos(Vec2d(4.0f, 10.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " crawl " << c.crawl << " hidden " << c.masterHidden);
        m_dog->m_doActionKind = c.kind;
        m_dog->m_crawl = c.crawl;
        m_dog->m_masterHidden = c.masterHidden;
        m_dog->m_unreachableOrderPos = Vec2d(0.0f, 10.0f + c.orderHeight);
        EXPECT_EQ(m_dog->m_actionDoAction.getAnimAction(), StringID(c.anim));
        EXPECT_EQ(m_dog->m_actionDoAction.m_animId, StringID(c.anim));
    }
    // Crawling under danger counts as crawling.
    m_dog->m_crawl = false;
    m_dog->m_crawlDanger = true;
    m_dog->m_doActionKind = DOG_DoAction_GoSit;
    EXPECT_EQ(m_dog->m_actionDoAction.getAnimAction(), StringID("TIRED"));
    // Stay keeps the animation it had; the level-design animation is the
    // order's.
    m_dog->m_doActionKind = DOG_DoAction_Stay;
    EXPECT_EQ(m_dog->m_actionDoAction.getAnimAction(), StringID("TIRED"));
    m_dog->m_doActionKind = DOG_DoAction_LDAnim;
    m_dog->m_ldAnim = StringID("SNIFF_AROUND");
    EXPECT_EQ(m_dog->m_actionDoAction.getAnimAction(), StringID("SNIFF_AROUND"));
    EXPECT_STREQ(m_dog->m_actionDoAction.m_animName, "LD_ANIM");
}

TEST_F(DogActionsInteraction, DoActionRepeatsAfterItsPausesAndEndsWithItsAnimation)
{
    DOG_Action_DoAction& action = m_dog->m_actionDoAction;
    m_dog->m_doActionKind = DOG_DoAction_Bark;
    start(action);
    EXPECT_EQ(m_anim->current, StringID("BARK_EXITED"));
    run(2.6f);
    EXPECT_EQ(action.m_phase, 0u);
    run(0.2f);
    ASSERT_EQ(action.m_phase, 1u) << "after 2.7 s";
    // A bark sits down between barks, and barks again after 5 s.
    EXPECT_EQ(m_anim->current, StringID("SIT_IDLE"));
    EXPECT_FALSE(action.checkStateChange(0.0f));
    run(5.1f);
    EXPECT_EQ(action.m_phase, 0u);
    EXPECT_EQ(m_anim->current, StringID("BARK_EXITED"));

    // Its own animation at its end finishes the action; another one does
    // not.
    m_anim->setFinished(true);
    EXPECT_TRUE(action.checkStateChange(0.0f));
    m_anim->current = StringID("IDLE");
    EXPECT_FALSE(action.checkStateChange(0.0f));
}

TEST_F(DogActionsInteraction, LevelDesignAnimationEndsByDurationOrByItsOwnEnd)
{
    DOG_Action_DoAction& action = m_dog->m_actionDoAction;
    m_dog->m_doActionKind = DOG_DoAction_LDAnim;
    m_dog->m_ldAnim = StringID("ROLL");
    m_dog->m_ldAnimDuration = 1.0f;
    start(action);
    run(0.9f);
    EXPECT_EQ(action.m_phase, 0u);
    run(0.2f);
    // Phase 1 leads straight to phase 2, where the dog sits: finished.
    run(Frame);
    EXPECT_EQ(action.m_phase, 2u);
    EXPECT_EQ(m_anim->current, StringID("SIT_IDLE"));
    EXPECT_TRUE(action.checkStateChange(0.0f));

    // A negative duration plays the animation to its end; a looping one
    // never ends.
    m_dog->m_doActionKind = DOG_DoAction_BarkUp;
    m_dog->m_ldAnimDuration = -1.0f;
    start(action);
    m_anim->looped = true;
    m_anim->setFinished(true);
    run(10.0f);
    EXPECT_EQ(action.m_phase, 0u);
    m_anim->looped = false;
    run(Frame);
    EXPECT_EQ(action.m_phase, 1u);
}

TEST_F(DogActionsInteraction, DisturbInvitesTheCharacterEveryFrame)
{
    Actor* character = placeActor(Vec3d(3.0f, 0.0f, 0.0f));
    Heard<LKF_EventPLayWithMe> heard;
    listen(character, heard);
    m_dog->m_ldTarget = character->getRef();
    m_dog->m_doActionKind = DOG_DoAction_Disturb;
    start(m_dog->m_actionDoAction);
    run(Frame);
    EXPECT_EQ(m_dog->m_actionDoAction.m_phase, 1u);
    run(3 * Frame);
    ASSERT_EQ(heard.events.size(), 3u);
    const LKF_EventPLayWithMe& play = heard.events.back();
    EXPECT_EQ(play.getSender(), m_dogActor->getRef());
    EXPECT_EQ(play.getPlayer(), m_dogActor->getRef());
}

TEST_F(DogActionsInteraction, BackAndBarkBacksAwayDuringTheBlendAndPettingCalmsTheDog)
{
    m_dog->m_doActionKind = DOG_DoAction_BackAndBark;
    m_phys->setSpeed(Vec2d(3.0f, 0.0f));
    start(m_dog->m_actionDoAction);
    EXPECT_EQ(m_phys->getSpeed(), Vec2d(0.0f, 0.0f));
    m_anim->transition = true;
    run(Frame);
    EXPECT_EQ(m_phys->getSpeed(), Vec2d(-2.0f, 0.0f)) << "backwards, facing right";
    m_dogActor->setIsFlipped(true);
    run(Frame);
    EXPECT_EQ(m_phys->getSpeed(), Vec2d(2.0f, 0.0f));

    Actor* danger = placeActor(Vec3d(5.0f, 0.0f, 0.0f));
    m_dog->m_doActionKind = DOG_DoAction_OnTheBack;
    m_dog->m_moveStyle = 5;
    m_dog->m_dangerSource = danger->getRef();
    start(m_dog->m_actionDoAction);
    run(0.9f);
    EXPECT_EQ(m_dog->m_moveStyle, 5);
    run(0.2f);
    EXPECT_EQ(m_dog->m_moveStyle, 0);
    EXPECT_FALSE(m_dog->m_dangerSource.isValid());
    EXPECT_EQ(m_dog->m_actionDoAction.m_phase, 0u);
}

// ---------------------------------------------------------------------------
// Taking an item in the mouth

TEST_F(DogActionsInteraction, BiteTakesAFreeItemIntoTheMouth)
{
    LKF_InteractiveGenComponent* item = interactive<LKF_InteractiveGenComponent>(Vec3d(1.0f, 0.0f, 0.0f));
    item->setFlags(LKF_InteractiveGenComponent::Flag_Carried | LKF_InteractiveGenComponent::Flag_DogFetchable);
    auto* itemPhys = physicsOf(item->GetActor());
    Heard<EventShow> shown;
    Heard<EventInteractionQuery> queried;
    listen(item->GetActor(), shown);
    listen(item->GetActor(), queried);
    const ActorRef itemRef = refOf(item);
    m_dog->m_grabTarget = itemRef;
    start(m_dog->m_actionGrab);
    EXPECT_EQ(m_anim->current, StringID("GRAB_ITEM"));
    EXPECT_FALSE(m_dog->m_actionGrab.m_hideSpawned) << "not from a container";

    send(MarkerPush);
    EXPECT_FALSE(m_dog->m_hasItemInMouth);

    send(MarkerGrabItem);
    EXPECT_TRUE(m_dog->m_hasItemInMouth);
    EXPECT_EQ(m_dog->m_itemInMouth, itemRef);
    EXPECT_EQ(m_dog->m_grabTarget, itemRef);
    EXPECT_TRUE(itemPhys->getDisabled());
    // The bite asks the item with a query of default contents.
    ASSERT_FALSE(queried.events.empty());
    EXPECT_EQ(queried.events.back().getInteraction(), 0u);
    EXPECT_EQ(queried.events.back().getInteractor(), nullptr);
    EXPECT_EQ(item->getFlags(), LKF_InteractiveGenComponent::Flag_DogFetchable);
    ASSERT_EQ(shown.events.size(), 1u);
    EXPECT_EQ(shown.events.back().getAlpha(), 1.0f);

    // The grab ends with the current animation, whichever it is.
    EXPECT_FALSE(m_dog->m_actionGrab.checkStateChange(0.0f));
    m_anim->current = StringID("IDLE");
    m_anim->setFinished(true);
    EXPECT_TRUE(m_dog->m_actionGrab.checkStateChange(0.0f));
}

TEST_F(DogActionsInteraction, BiteTakesNothingInUseAndSwapsACarriedItem)
{
    LKF_InteractiveGenComponent* busy = interactive<LKF_InteractiveGenComponent>(Vec3d(1.0f, 0.0f, 0.0f));
    busy->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    m_dog->m_grabTarget = refOf(busy);
    start(m_dog->m_actionGrab);
    send(MarkerGrabItem);
    EXPECT_FALSE(m_dog->m_hasItemInMouth);

    // Carrying one item, the dog leaves it where the new one lay.
    LKF_InteractiveGenComponent* carried = interactive<LKF_InteractiveGenComponent>(Vec3d(0.0f, 0.5f, 0.0f));
    auto* carriedPhys = physicsOf(carried->GetActor());
    carried->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    m_dog->SetItemInMouth(true, refOf(carried));
    LKF_InteractiveGenComponent* next = interactive<LKF_InteractiveGenComponent>(Vec3d(2.0f, 0.25f, 0.1f));
    m_dog->m_grabTarget = refOf(next);
    start(m_dog->m_actionGrab);
    send(MarkerGrabItem);
    EXPECT_EQ(m_dog->m_itemInMouth, refOf(next));
    EXPECT_EQ(carried->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
    EXPECT_EQ(carried->GetActor()->getPos(), Vec3d(2.0f, 0.25f, 0.1f));
    EXPECT_TRUE(carriedPhys->getDisabled());
}

// Spawn pools that hand out plain items, still loading.
class ItemPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new ItemPools(); }
    ~ItemPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        spawned.push_back(std::make_unique<Actor>());
        Actor* actor = spawned.back().get();
        auto* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        item->setActor(actor);
        actor->addComponent(item);
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    mutable std::vector<std::unique_ptr<Actor>> spawned;
};

TEST_F(DogActionsInteraction, ContainerItemIsHiddenOnceLoadedAndShownAtTheBite)
{
    const ZOR::Test::GameplayHooksScope hooks;
    ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &ItemPools::make);
    ActorsManager pools;
    ActorsManager* previous = Singletons::get().m_actorsManager;
    Singletons::get().m_actorsManager = &pools;

    LKF_InteractiveContainer_Template boxTemplate;
    auto* box = new (MemoryId::mId_Component) LKF_InteractiveContainer();
    box->setTemplate(&boxTemplate);
    box->setItemPath(Path("actors/bone.act"));
    placeActor(Vec3d(3.0f, 1.0f, 0.2f), {box});
    box->onFinalizeLoad();
    box->onBecomeActive();
    m_dog->m_grabTarget = refOf(box);
    start(m_dog->m_actionGrab);
    EXPECT_TRUE(m_dog->m_actionGrab.m_hideSpawned);
    Actor* item = m_dog->m_grabTarget.getActor();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, box->GetActor());

    Heard<EventShow> shown;
    listen(item, shown);
    run(Frame);
    EXPECT_TRUE(shown.events.empty()) << "still loading";
    item->setStatusBits(Pickable::Status_Loading, false);
    run(2 * Frame);
    ASSERT_EQ(shown.events.size(), 1u);
    EXPECT_EQ(shown.events.back().getAlpha(), 0.0f);
    EXPECT_FALSE(m_dog->m_actionGrab.m_hideSpawned);

    send(MarkerGrabItem);
    ASSERT_EQ(shown.events.size(), 2u);
    EXPECT_EQ(shown.events.back().getAlpha(), 1.0f);
    EXPECT_EQ(m_dog->m_itemInMouth, item->getRef());

    box->onStartDestroy(false);
    Singletons::get().m_actorsManager = previous;
}

// ---------------------------------------------------------------------------
// Pulling, levers and receptacles

TEST_F(DogActionsInteraction, PullDragsTheObjectItsWayOnceThePullPlays)
{
    LKF_DraggableObject* crate = interactive<LKF_DraggableObject>(Vec3d(1.0f, 0.0f, 0.0f));
    auto* cratePhys = physicsOf(crate->GetActor());
    m_dog->m_grabTarget = refOf(crate);
    start(m_dog->m_actionPull);
    EXPECT_EQ(m_anim->current, StringID("PULL"));
    // The component has not switched yet.
    m_anim->current = StringID("IDLE");
    run(Frame);
    EXPECT_EQ(m_dog->m_actionPull.m_phase, 0u);
    EXPECT_EQ(crate->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));

    m_anim->current = StringID("PULL");
    run(2 * Frame);
    EXPECT_EQ(m_dog->m_actionPull.m_phase, 1u);
    EXPECT_EQ(m_phys->getSpeed(), Vec2d(2.0f, 0.0f));
    EXPECT_EQ(cratePhys->getSpeed(), Vec2d(2.0f, 0.0f));
    EXPECT_EQ(m_dog->m_moveVelocity, Vec2d(2.0f, 0.0f));
    EXPECT_EQ(crate->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    crate->GetActor()->setIsFlipped(true);
    run(Frame);
    EXPECT_EQ(cratePhys->getSpeed(), Vec2d(-2.0f, 0.0f));

    start(m_dog->m_actionWait);
    EXPECT_EQ(crate->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
}

TEST_F(DogActionsInteraction, LeverPlaysTheDogAnimationAndIsHitAtThePush)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* anim;
    };
    const Case cases[] = {
        {nullptr, nullptr, "LEVERPUSH"},
        {"PAW_LEVER", "NOSE_LEVER", "PAW_LEVER"},
        {nullptr, "NOSE_LEVER", "NOSE_LEVER"},
    };
    LKF_Lever* lever = interactive<LKF_Lever>(Vec3d(1.0f, 0.0f, 0.0f));
    m_dog->m_grabTarget = refOf(lever);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anim);
        lever->setDogAnims(c.first != nullptr ? StringID(c.first) : StringID(),
                           c.second != nullptr ? StringID(c.second) : StringID());
        start(m_dog->m_actionActivate);
        EXPECT_EQ(m_anim->current, StringID(c.anim));
        EXPECT_STREQ(m_dog->m_actionActivate.m_animName, "LEVERPUSH");
    }
    EXPECT_EQ(lever->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));

    Heard<LKF_EventHit> hits;
    listen(lever->GetActor(), hits);
    const u32 setsBefore = m_anim->setCount;
    send(MarkerPush);
    EXPECT_EQ(m_anim->setCount, setsBefore + 1);
    ASSERT_EQ(hits.events.size(), 1u);
    const LKF_EventHit& hit = hits.events.back();
    EXPECT_EQ(hit.getHitType(), HitType::impact);
    EXPECT_TRUE(hit.getAvoidable());
    EXPECT_TRUE(hit.getSameDepthOnly());
    EXPECT_EQ(hit.getSender(), m_dogActor->getRef());
    EXPECT_EQ(hit.getActivator(), m_dogActor->getRef());

    EXPECT_FALSE(m_dog->m_actionActivate.checkStateChange(0.0f));
    m_anim->setFinished(true);
    run(Frame);
    EXPECT_EQ(m_dog->m_actionActivate.m_phase, 1u);
    EXPECT_TRUE(m_dog->m_actionActivate.checkStateChange(0.0f));
    start(m_dog->m_actionWait);
    EXPECT_EQ(lever->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
}

TEST_F(DogActionsInteraction, ExchangeHoldsTheReceptacleUntilTheGiveEnds)
{
    LKF_Receptacle* socket = interactive<LKF_Receptacle>(Vec3d(1.0f, 0.0f, 0.0f));
    m_dog->m_grabTarget = refOf(socket);
    start(m_dog->m_actionExchange);
    EXPECT_EQ(m_anim->current, StringID("GIVE"));
    EXPECT_EQ(socket->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    run(1.0f);
    EXPECT_FALSE(m_dog->m_actionExchange.checkStateChange(0.0f));
    m_anim->setFinished(true);
    EXPECT_TRUE(m_dog->m_actionExchange.checkStateChange(0.0f));
    run(Frame);
    EXPECT_EQ(m_dog->m_actionExchange.m_phase, 1u);
    start(m_dog->m_actionWait);
    EXPECT_EQ(socket->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
}
// ---------------------------------------------------------------------------
// Riding

TEST_F(DogActionsInteraction, BasketRideKeepsTheDogOnTheBasketAndRestoresItsDepth)
{
    LKF_InteractiveGenComponent* basket = interactive<LKF_InteractiveGenComponent>(Vec3d(3.0f, 0.0f, 0.3f), 22);
    Actor* basketActor = basket->GetActor();
    Heard<EventEnableShadow> shadow;
    listen(m_dogActor, shadow);
    m_anim->m_shadowOffset = Vec3d(-0.25f, 0.1f, 0.0f);
    m_dog->m_slaveTarget = refOf(basket);
    m_dog->m_activity = DOG_Activity_Slave;
    DOG_Action_Slave& ride = m_dog->m_actionSlave;
    start(ride);
    EXPECT_EQ(m_anim->current, StringID("BASKET_ENTER"));
    EXPECT_TRUE(m_phys->getDisabled());
    EXPECT_FALSE(m_dog->m_canBeSlaved);
    EXPECT_EQ(basket->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.3f) << "the basket's depth";
    EXPECT_FLOAT_EQ(ride.m_depthBeforeRide, 0.5f);
    EXPECT_EQ(m_anim->m_shadowOffset, Vec3d(0.0f, 200.0f, 0.0f));
    ASSERT_EQ(shadow.events.size(), 1u);
    EXPECT_FALSE(shadow.events.back().getEnable());

    // While the entry blends in, the dog waits; then it glides in.
    m_anim->transition = true;
    run(0.5f);
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(0.0f, 0.0f));
    m_anim->transition = false;
    run(0.5f);
    EXPECT_GT(m_dogActor->get2DPos().x, 0.5f);
    EXPECT_LT(m_dogActor->get2DPos().x, 3.33f);
    m_anim->setFinished(true);
    run(Frame);
    ASSERT_EQ(ride.m_phase, 1u);
    EXPECT_EQ(m_anim->current, StringID("BASKET_IDLE"));

    // The dog rides on the basket; it is free for orders only while the
    // basket stands still.
    run(3 * Frame);
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(3.33f, 1.2f));
    EXPECT_TRUE(m_dog->m_canBeSlaved);
    basketActor->set2DPos(Vec2d(5.0f, 0.0f));
    run(Frame);
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(5.33f, 1.2f));
    EXPECT_FALSE(m_dog->m_canBeSlaved);
    run(2 * Frame);
    EXPECT_TRUE(m_dog->m_canBeSlaved);

    // A new action waits until the dog is out.
    EXPECT_FALSE(ride.canInterruptAction());
    m_dog->m_nextAction = &m_dog->m_actionWait;

    m_dog->m_activity = DOG_Activity_Roaming;
    run(Frame);
    ASSERT_EQ(ride.m_phase, 2u);
    EXPECT_EQ(m_anim->current, StringID("BASKET_EXIT"));
    // Out on the side it came from, on the floor beside the basket.
    EXPECT_FLOAT_EQ(ride.m_exitPos.x, 6.5f);
    EXPECT_FLOAT_EQ(ride.m_exitPos.z, 0.5f);
    send(MarkerChangeZ);
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.5f);
    run(0.5f);
    EXPECT_GT(m_dogActor->get2DPos().x, 5.33f);
    EXPECT_EQ(m_dog->m_currentAction, &ride);

    m_anim->setFinished(true);
    run(Frame);
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionWait) << "the waiting action takes over";
    EXPECT_FALSE(m_phys->getDisabled());
    EXPECT_TRUE(m_dog->m_canBeSlaved);
    EXPECT_EQ(basket->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.5f);
    EXPECT_EQ(m_anim->m_shadowOffset, Vec3d(-0.25f, 0.1f, 0.0f));
    EXPECT_TRUE(shadow.events.back().getEnable());
}

TEST_F(DogActionsInteraction, VehicleRideEndsInTheFrameTheRideEnds)
{
    Actor* truck = placeActor(Vec3d(1.0f, 0.0f, 0.5f));
    m_dog->m_slaveTarget = truck->getRef();
    m_dog->m_activity = DOG_Activity_Slave;
    DOG_Action_Slave& ride = m_dog->m_actionSlave;
    start(ride);
    EXPECT_EQ(m_anim->current, StringID("JUMPSHORT"));
    run(0.9f);
    EXPECT_EQ(ride.m_phase, 0u);
    run(0.2f);
    ASSERT_EQ(ride.m_phase, 1u) << "after 1 s, whatever the animation";
    EXPECT_EQ(m_anim->current, StringID("SITTRUCK"));
    truck->set2DPos(Vec2d(4.0f, 0.5f));
    m_dogActor->setIsFlipped(true);
    run(Frame);
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(3.67f, 1.7f)) << "facing left";

    m_dog->m_nextAction = &m_dog->m_actionWait;
    m_dog->m_activity = DOG_Activity_Roaming;
    run(Frame);
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionWait);
    EXPECT_TRUE(ride.m_done);
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.5f);
}
// A carrier that disappears under the riding dog frees it: the ride ends,
// the waiting action starts and the dog gets its depth back.
TEST_F(DogActionsInteraction, RideEndsWhenTheCarrierIsGone)
{
    LKF_InteractiveGenComponent* basket = interactive<LKF_InteractiveGenComponent>(Vec3d(1.0f, 0.0f, 0.3f), 22);
    m_dog->m_slaveTarget = refOf(basket);
    m_dog->m_activity = DOG_Activity_Slave;
    DOG_Action_Slave& ride = m_dog->m_actionSlave;
    start(ride);
    m_anim->setFinished(true);
    run(2 * Frame);
    ASSERT_EQ(ride.m_phase, 1u);
    m_dog->m_nextAction = &m_dog->m_actionWait;

    destroy(basket->GetActor());
    run(Frame);
    EXPECT_TRUE(ride.canInterruptAction());
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionWait);
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.5f);
    EXPECT_FALSE(m_phys->getDisabled());
}
} // namespace
