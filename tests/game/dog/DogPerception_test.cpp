// What the dog notices: the interactives its detector touches (item by item
// type), characters in front of it, frightening objects in its fear box,
// water, its walk target, the master's pace, go-depth passages and its own
// phantom.

#include "../gmflow/ClockSystem.h"
#include "DogFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Mine.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/physics/PhysShapes.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

// An epoch-based clock: far beyond the range where a float keeps seconds.
constexpr f64 EpochNow = 1.8e9;

class DogPerceptionTest : public DogWorld
{
public:
    DogPerceptionTest()
    {
        InteractionManager::createSingleton();
        m_clock.m_now = EpochNow;
        Singletons::get().m_systemAdapter = &m_clock;
    }
    ~DogPerceptionTest() override
    {
        removeItemPhantoms();
        if (m_dog != nullptr)
            m_dog->destroyPhantom();
        InteractionManager::destroy();
        Singletons::get().m_systemAdapter = nullptr;
    }

    // The master at masterPos (the main active player) and the dog at dogPos,
    // roaming, with a phantom detector whose list the tests fill.
    DOGController& perceivingDog(const Vec3d& dogPos = Vec3d(0.0f, 0.0f, 0.0f),
                                 const Vec3d& masterPos = Vec3d(-6.0f, 0.0f, 0.0f))
    {
        makeMaster(masterPos);
        makeDog(dogPos);
        // Loading put the dog at its master: back where the test wants it.
        m_dogActor->setPos(dogPos);
        m_detector = new (MemoryId::mId_Component) PhantomDetectorComponent();
        m_detector->setActor(m_dogActor);
        m_dogActor->addComponent(m_detector);
        m_dog->m_master = ActorRef(m_master->getRef());
        m_dog->m_shapeDetector = m_detector;
        m_dog->m_activity = DOG_Activity_Roaming;
        return *m_dog;
    }

    // An actor at pos with an interactive of class T and that item type,
    // touched by the detector (in call order).
    template <typename T = LKF_InteractiveGenComponent>
    T* touchItem(u32 itemType, const Vec3d& pos, std::vector<ActorComponent*> extra = {})
    {
        T* item = new (MemoryId::mId_Component) T();
        item->setItemType(itemType);
        extra.insert(extra.begin(), item);
        Actor* actor = placeActor(pos, extra);
        m_detector->m_actorsInside.push_back(ActorRef(actor->getRef()));
        return item;
    }

    // A registered character (item type 16) at pos.
    LKF_InteractiveGenComponent* character(const Vec3d& pos)
    {
        auto* guard = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        guard->setItemType(16);
        placeActor(pos, {guard});
        guard->setActive(true);
        return guard;
    }

    DOGController& dog() { return *m_dog; }

    static ActorRef refOf(const ActorComponent* component) { return ActorRef(component->getActor()->getRef()); }

    ClockSystem m_clock;
    PhantomDetectorComponent* m_detector = nullptr;
};

// ---------------------------------------------------------------- detectActors

TEST_F(DogPerceptionTest, EachItemTypeTouchedByTheDetectorLeadsToItsActivity)
{
    struct Case
    {
        const char* name;
        u32 itemType;
        // Set up the touched item (its actor is at (2, 0)).
        std::function<void(DogPerceptionTest&, LKF_InteractiveGenComponent&)> setUp;
        // The item is the target of a player order (the dog obeys).
        bool ordered;
        u32 activity;
        bool returnsItem;
        std::function<void(const DOGController&, const ActorRef&)> check;
    };
    const auto flags = [](u32 bits)
    { return [bits](DogPerceptionTest&, LKF_InteractiveGenComponent& item) { item.setFlags(bits); }; };
    const auto none = [](DogPerceptionTest&, LKF_InteractiveGenComponent&) {};
    const auto noCheck = [](const DOGController&, const ActorRef&) {};
    const auto withComponent = [](auto make, u32 bits)
    {
        return [make, bits](DogPerceptionTest&, LKF_InteractiveGenComponent& item)
        {
            item.setFlags(bits);
            ActorComponent* component = make();
            component->setActor(item.getActor());
            item.getActor()->addComponent(component);
        };
    };
    const auto mine = [] { return new (MemoryId::mId_Component) LKF_Mine(); };
    const auto draggable = [] { return new (MemoryId::mId_Component) LKF_DraggableObject(); };
    const auto lever = [] { return new (MemoryId::mId_Component) LKF_Lever(); };
    const auto receptacle = [](bool accepts)
    {
        return [accepts]
        {
            auto* r = new (MemoryId::mId_Component) LKF_Receptacle();
            r->setAcceptsItems(accepts);
            return r;
        };
    };
    const Case cases[] = {
        {"throwable to fetch", 8, flags(0x10), false, DOG_Activity_Roaming, true, noCheck},
        {"throwable marked 0x04", 8, flags(0x14), false, DOG_Activity_Roaming, false, noCheck},
        {"throwable already taken", 8,
         [](DogPerceptionTest&, LKF_InteractiveGenComponent& item)
         {
             item.setFlags(0x10);
             item.setStatus(1);
         },
         false, DOG_Activity_Roaming, false, noCheck},
        {"carriable throwable", 8,
         [](DogPerceptionTest&, LKF_InteractiveGenComponent& item)
         {
             item.setFlags(0x10);
             item.setCarriable(true);
         },
         false, DOG_Activity_Roaming, false, noCheck},
        {"ordered throwable within reach", 8, none, true, DOG_Activity_Obey, true, noCheck},
        {"mine", 9, withComponent(mine, 0x11), false, DOG_Activity_Danger, false,
         [](const DOGController& dog, const ActorRef& item)
         {
             EXPECT_EQ(dog.m_dangerSource, item);
             EXPECT_EQ(dog.m_roamMinX, -FLT_MAX);
             EXPECT_FLOAT_EQ(dog.m_roamMaxX, 0.0f);
         }},
        {"mine not usable by the dog", 9, withComponent(mine, 0x01), false, DOG_Activity_Roaming, false, noCheck},
        {"draggable", 9, withComponent(draggable, 0x11), false, DOG_Activity_Pulling, false,
         [](const DOGController& dog, const ActorRef& item) { EXPECT_EQ(dog.m_grabTarget, item); }},
        {"lever", 9, withComponent(lever, 0x11), false, DOG_Activity_Activate, false,
         [](const DOGController& dog, const ActorRef& item) { EXPECT_EQ(dog.m_grabTarget, item); }},
        {"sub-kind 26", 9,
         [](DogPerceptionTest&, LKF_InteractiveGenComponent& item)
         {
             item.setFlags(0x11);
             item.setSubKind(26);
         },
         false, DOG_Activity_Activate, false, noCheck},
        {"receptacle accepting items", 9, withComponent(receptacle(true), 0x11), false, DOG_Activity_Exchange, false,
         noCheck},
        {"receptacle refusing items", 9, withComponent(receptacle(false), 0x11), false, DOG_Activity_Roaming, false,
         noCheck},
        {"ordered activatable the dog cannot work", 9, none, true, DOG_Activity_ICannot, false, noCheck},
        {"dig spot", 10, none, false, DOG_Activity_Digging, false,
         [](const DOGController& dog, const ActorRef& item) { EXPECT_EQ(dog.m_digTarget, item); }},
        {"ordered slave object", 14, none, true, DOG_Activity_Slave, false,
         [](const DOGController& dog, const ActorRef& item) { EXPECT_EQ(dog.m_slaveTarget, item); }},
        {"slave object not ordered", 14, none, false, DOG_Activity_Roaming, false, noCheck},
        {"ordered petting spot too far", 15, none, true, DOG_Activity_Obey, false, noCheck},
        {"ordered character", 16, none, true, DOG_Activity_Disturb, false,
         [](const DOGController& dog, const ActorRef& item) { EXPECT_EQ(dog.m_ldTarget, item); }},
        {"usable go-depth passage", 17, flags(0x11), false, DOG_Activity_GoDepth, false, noCheck},
        {"go-depth passage not usable", 17, flags(0x01), false, DOG_Activity_Roaming, false, noCheck},
        {"gas", 18, none, false, DOG_Activity_Danger, false,
         [](const DOGController& dog, const ActorRef&)
         {
             EXPECT_EQ(dog.m_roamMinX, -FLT_MAX);
             EXPECT_FLOAT_EQ(dog.m_roamMaxX, -0.2f);
         }},
        {"gas the dog ignores", 18,
         [](DogPerceptionTest&, LKF_InteractiveGenComponent& item) { item.setDogEnabled(false); }, false,
         DOG_Activity_Roaming, false, noCheck},
        {"gas with the mask on", 18,
         [](DogPerceptionTest& test, LKF_InteractiveGenComponent&) { test.dog().m_maskOn = true; }, false,
         DOG_Activity_Roaming, false, noCheck},
        {"ordered sit spot", 21, none, true, DOG_Activity_Obey_LD, false,
         [](const DOGController& dog, const ActorRef& item)
         {
             EXPECT_EQ(dog.m_ldTarget, item);
             EXPECT_EQ(dog.m_ldOrderKind, 2);
             EXPECT_TRUE(dog.m_ldKeepOffscreen);
         }},
        {"ordered free basket", 22, none, true, DOG_Activity_Slave, false, noCheck},
        {"ordered carriable basket", 22,
         [](DogPerceptionTest&, LKF_InteractiveGenComponent& item) { item.setCarriable(true); }, true,
         DOG_Activity_Slave, false, noCheck},
        {"ordered taken basket", 22, [](DogPerceptionTest&, LKF_InteractiveGenComponent& item) { item.setStatus(1); },
         true, DOG_Activity_Obey, false, noCheck},
        {"ordered give spot", 11, none, true, DOG_Activity_Obey, false, noCheck},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog();
        const f32 x = c.itemType == 15 ? 2.0f : 1.0f;
        LKF_InteractiveGenComponent* item = touchItem(c.itemType, Vec3d(x, 0.0f, 0.0f));
        c.setUp(*this, *item);
        if (c.ordered)
            dog.m_activity = DOG_Activity_Obey;
        const ActorRef found = dog.detectActors(c.ordered ? item->getActor() : nullptr);
        EXPECT_EQ(dog.m_activity, c.activity);
        EXPECT_EQ(found, c.returnsItem ? refOf(item) : ActorRef());
        c.check(dog, refOf(item));
        m_detector->m_actorsInside.clear();
    }
}

TEST_F(DogPerceptionTest, AnArmedGrenadeIsADangerAndOneWithoutARunningFuseIsFetched)
{
    struct Case
    {
        const char* name;
        f32 fuse;
        bool launched;
        f32 x;
        bool danger;
    };
    const Case cases[] = {
        {"fuse running, to the right", 1.0f, false, 1.0f, true},
        {"fuse running, to the left", 1.0f, false, -1.0f, true},
        {"fuse not lit", 0.0f, false, 1.0f, false},
        {"fuse past its limit", 3.0f, false, 1.0f, false},
        {"already launched", 1.0f, true, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog(Vec3d(0.0f, 0.0f, 0.0f));
        auto* grenade = touchItem<LKF_Grenade>(8, Vec3d(c.x, 0.0f, 0.0f));
        grenade->setFlags(0x10);
        grenade->setFuseLimit(2.0f);
        grenade->setFuseTime(c.fuse);
        grenade->setLaunched(c.launched);
        const ActorRef found = dog.detectActors(nullptr);
        if (c.danger)
        {
            EXPECT_EQ(found, ActorRef());
            EXPECT_EQ(dog.m_activity, DOG_Activity_Danger);
            EXPECT_EQ(dog.m_dangerSource, refOf(grenade));
            EXPECT_FLOAT_EQ(dog.m_visionTarget.x, c.x);
            // Away from the grenade, one unit from where the dog stands.
            EXPECT_EQ(dog.m_roamMinX, c.x < 0.0f ? 1.0f : -FLT_MAX);
            EXPECT_EQ(dog.m_roamMaxX, c.x < 0.0f ? FLT_MAX : -1.0f);
        }
        else
        {
            EXPECT_EQ(found, refOf(grenade));
            EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
        }
        m_detector->m_actorsInside.clear();
    }
}

TEST_F(DogPerceptionTest, AFetchableItemNeedsTheMasterAwayAndTheItemAtTheDogsHeight)
{
    struct Case
    {
        const char* name;
        Vec3d master;
        Vec3d item;
        bool fetched;
    };
    const Case cases[] = {
        {"master away", Vec3d(-6, 0, 0), Vec3d(1, 0, 0), true},
        {"master beside the item", Vec3d(1.5f, 0, 0), Vec3d(1, 0, 0), false},
        {"a quarter unit above", Vec3d(-6, 0, 0), Vec3d(1, 0.25f, 0), true},
        {"higher", Vec3d(-6, 0, 0), Vec3d(1, 0.3f, 0), false},
        {"below", Vec3d(-6, 0, 0), Vec3d(1, -1.0f, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog(Vec3d(0, 0, 0), c.master);
        LKF_InteractiveGenComponent* item = touchItem(8, c.item);
        item->setFlags(0x10);
        EXPECT_EQ(dog.detectActors(nullptr), c.fetched ? refOf(item) : ActorRef());
        m_detector->m_actorsInside.clear();
    }

    // Without a master nothing is fetched; an ordered item out of reach is
    // not taken, nor is another item while something else is ordered.
    DOGController& dog = perceivingDog();
    LKF_InteractiveGenComponent* item = touchItem(8, Vec3d(1, 0, 0));
    item->setFlags(0x10);
    dog.m_master = ActorRef();
    EXPECT_EQ(dog.detectActors(nullptr), ActorRef());
    LKF_InteractiveGenComponent* far = touchItem(8, Vec3d(1.6f, 0, 0));
    EXPECT_EQ(dog.detectActors(far->getActor()), ActorRef());
}

TEST_F(DogPerceptionTest, DetectionWalksTheWholeListInOrderUnlessItEnds)
{
    // A mine stops the dog at its present x, and a later draggable still
    // takes the activity.
    {
        DOGController& dog = perceivingDog(Vec3d(4, 0, 0));
        m_dogActor->setIsFlipped(true);
        LKF_Mine* mine = new (MemoryId::mId_Component) LKF_Mine();
        touchItem(9, Vec3d(3, 0, 0), {mine})->setFlags(0x11);
        LKF_InteractiveGenComponent* drag =
            touchItem(9, Vec3d(5, 0, 0), {new (MemoryId::mId_Component) LKF_DraggableObject()});
        drag->setFlags(0x11);
        EXPECT_EQ(dog.detectActors(nullptr), ActorRef());
        EXPECT_EQ(dog.m_activity, DOG_Activity_Pulling);
        EXPECT_EQ(dog.m_grabTarget, refOf(drag));
        EXPECT_FLOAT_EQ(dog.m_roamMinX, 4.0f);
        EXPECT_EQ(dog.m_roamMaxX, FLT_MAX);
        EXPECT_EQ(dog.m_dangerSource, ActorRef(mine->getActor()->getRef()));

        // Triggered or disabled, the mine is no danger.
        m_detector->m_actorsInside.clear();
        m_detector->m_actorsInside.push_back(ActorRef(mine->getActor()->getRef()));
        for (const bool triggered : {true, false})
        {
            dog.m_activity = DOG_Activity_Roaming;
            mine->setTriggered(triggered);
            mine->setDisabled(!triggered);
            dog.detectActors(nullptr);
            EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
        }
    }

    // With the master running, a dig spot on the wrong side of the master
    // ends the pass: the fetchable item after it is not considered.
    struct Case
    {
        const char* name;
        bool dogFacesLeft;
        f32 spotX;
        bool passEnds;
    };
    const Case cases[] = {
        {"spot right of the master, dog facing left", true, 1.0f, true},
        {"spot left of the master, dog facing right", false, -9.0f, true},
        {"spot right of the master, dog facing right", false, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog(Vec3d(0, 0, 0), Vec3d(-6, 0, 0));
        m_dogActor->setIsFlipped(c.dogFacesLeft);
        dog.m_masterMotion = StringID(DOGController::MasterMotionFast);
        LKF_InteractiveGenComponent* spot = touchItem(10, Vec3d(c.spotX, 0, 0));
        LKF_InteractiveGenComponent* item = touchItem(8, Vec3d(0.5f, 0, 0));
        item->setFlags(0x10);
        const ActorRef found = dog.detectActors(nullptr);
        if (c.passEnds)
        {
            EXPECT_EQ(found, ActorRef());
            EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
            EXPECT_EQ(dog.m_digTarget, ActorRef());
        }
        else
        {
            EXPECT_EQ(found, refOf(item));
            EXPECT_EQ(dog.m_digTarget, refOf(spot));
        }
        m_detector->m_actorsInside.clear();
    }

    // A jumping dog, or one without a detector, finds nothing.
    DOGController& dog = perceivingDog();
    touchItem(8, Vec3d(1, 0, 0))->setFlags(0x10);
    dog.m_jumping = true;
    EXPECT_EQ(dog.detectActors(nullptr), ActorRef());
    dog.m_jumping = false;
    dog.m_shapeDetector = nullptr;
    EXPECT_EQ(dog.detectActors(nullptr), ActorRef());
    dog.m_shapeDetector = m_detector;
    EXPECT_NE(dog.detectActors(nullptr), ActorRef());
}

TEST_F(DogPerceptionTest, AnOrderedCharacterIsToldItIsDisturbedAndADisturbAlreadyRunningRestarts)
{
    DOGController& dog = perceivingDog();
    LKF_InteractiveGenComponent* wendle = touchItem(16, Vec3d(1, 0, 0));
    Actor* other = placeActor(Vec3d(3, 0, 0));
    struct Heard : GameManagerTest::Recorder
    {
        void onHeard(Event* event) override { disturber = static_cast<LKF_EventDisturbedMe*>(event)->getDisturber(); }
        ObjectRef disturber;
    } heard;
    m_game->eventClasses.RegisterObject<LKF_EventDisturbedMe>(LKF_EventDisturbedMe::GetClassCRCStatic());
    wendle->getActor()->registerEvent(LKF_EventDisturbedMe::GetClassCRCStatic(), &heard);

    struct Case
    {
        const char* name;
        bool sameTarget;
        bool doActionCurrent;
        i32 doActionKind;
        u32 phaseAfter;
    };
    const Case cases[] = {
        {"first order", false, false, 0, 2},
        {"again while disturbing", true, true, 2, 0},
        {"again during another do-action", true, true, 5, 2},
        {"again while another action runs", true, false, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        heard.heard.clear();
        dog.m_activity = DOG_Activity_Obey;
        dog.m_ldTarget = c.sameTarget ? refOf(wendle) : ActorRef(other->getRef());
        dog.m_currentAction = c.doActionCurrent ? static_cast<State*>(&dog.m_actionDoAction) : nullptr;
        dog.m_doActionKind = c.doActionKind;
        dog.m_stateDoAction.m_phase = 2;
        EXPECT_EQ(dog.detectActors(wendle->getActor()), ActorRef());
        EXPECT_EQ(heard.count(LKF_EventDisturbedMe::GetClassCRCStatic()), 1u);
        EXPECT_EQ(heard.disturber, m_dogActor->getRef());
        EXPECT_EQ(dog.m_ldTarget, refOf(wendle));
        EXPECT_EQ(dog.m_activity, DOG_Activity_Disturb);
        EXPECT_EQ(dog.m_stateDoAction.m_phase, c.phaseAfter);
    }
    dog.m_currentAction = nullptr;
    wendle->getActor()->unregisterEvent(LKF_EventDisturbedMe::GetClassCRCStatic(), &heard);

    // Not ordered, a character is left alone.
    heard.heard.clear();
    dog.m_activity = DOG_Activity_Roaming;
    dog.detectActors(nullptr);
    EXPECT_TRUE(heard.heard.empty());
    EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
}

TEST_F(DogPerceptionTest, ADigSpotWaitsOneSecondAfterTheLastDigOnAnEpochClock)
{
    DOGController& dog = perceivingDog();
    LKF_InteractiveGenComponent* spot = touchItem(10, Vec3d(1, 0, 0));
    struct Case
    {
        const char* name;
        f64 sinceLastDig;
        bool ordered;
        bool digs;
    };
    const Case cases[] = {
        {"half a second after", 0.5, false, false},
        {"one and a half seconds after", 1.5, false, true},
        {"ordered at once", 0.0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dog.m_activity = c.ordered ? DOG_Activity_Obey : DOG_Activity_Roaming;
        dog.m_digTarget = ActorRef();
        dog.m_lastDigEndTime = EpochNow - c.sinceLastDig;
        dog.detectActors(c.ordered ? spot->getActor() : nullptr);
        EXPECT_EQ(dog.m_activity, c.digs ? DOG_Activity_Digging : DOG_Activity_Roaming);
        EXPECT_EQ(dog.m_digTarget, c.digs ? refOf(spot) : ActorRef());
    }

    // The end of a dig, stamped when the dog leaves Digging, keeps the
    // clock's fraction of a second.
    m_clock.m_now = EpochNow + 0.25;
    dog.m_activity = DOG_Activity_Digging;
    dog.SetActivity(DOG_Activity_Roaming);
    EXPECT_EQ(dog.m_lastDigEndTime, EpochNow + 0.25);
    for (const f64 later : {0.5, 1.5})
    {
        m_clock.m_now = EpochNow + 0.25 + later;
        dog.m_digTarget = ActorRef();
        dog.detectActors(nullptr);
        EXPECT_EQ(dog.m_digTarget, later > 1.0 ? refOf(spot) : ActorRef()) << later << " s after";
        dog.m_activity = DOG_Activity_Roaming;
    }
}

// ---------------------------------------------------------------- danger

TEST_F(DogPerceptionTest, ACharacterInFrontBecomesTheConfrontTargetOnce)
{
    DOGController& dog = perceivingDog(Vec3d(0, 0, 0));
    LKF_InteractiveGenComponent* guard = character(Vec3d(3, 0, 0));
    EXPECT_TRUE(dog.DetectDanger());
    EXPECT_TRUE(dog.m_dangerDetected);
    EXPECT_EQ(dog.m_confrontTarget, refOf(guard));

    // Seen again: no danger. Another character in front: danger.
    EXPECT_FALSE(dog.DetectDanger());
    EXPECT_FALSE(dog.m_dangerDetected);
    LKF_InteractiveGenComponent* second = character(Vec3d(5, 0.5f, 0));
    EXPECT_TRUE(dog.DetectDanger());
    EXPECT_EQ(dog.m_confrontTarget, refOf(second));
}

TEST_F(DogPerceptionTest, OnlyAFreeCharacterNearAndInFrontIsADanger)
{
    struct Case
    {
        const char* name;
        Vec3d pos;
        bool facingLeft;
        u32 itemType;
        u32 status;
        bool danger;
    };
    const Case cases[] = {
        {"in front", Vec3d(3, 0, 0), false, 16, 0, true},
        {"behind", Vec3d(-3, 0, 0), false, 16, 0, false},
        {"in front of a dog facing left", Vec3d(-3, 0, 0), true, 16, 0, true},
        {"eight units away", Vec3d(8, 0, 0), false, 16, 0, false},
        {"one and a half above", Vec3d(3, 1.5f, 0), false, 16, 0, false},
        {"busy", Vec3d(3, 0, 0), false, 16, 1, false},
        {"cooling down", Vec3d(3, 0, 0), false, 16, 2, true},
        {"not a character", Vec3d(3, 0, 0), false, 8, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog(Vec3d(0, 0, 0));
        m_dogActor->setIsFlipped(c.facingLeft);
        LKF_InteractiveGenComponent* other = character(c.pos);
        other->setItemType(c.itemType);
        other->setStatus(c.status);
        EXPECT_EQ(dog.DetectDanger(), c.danger);
        EXPECT_EQ(dog.m_dangerDetected, c.danger);
        other->setActive(false);
    }
}

TEST_F(DogPerceptionTest, TheDangerTestReusesItsCopyOfTheInteractionTable)
{
    DOGController& dog = perceivingDog(Vec3d(0, 0, 0));
    for (int i = 0; i < 20; ++i)
        character(Vec3d(-3.0f - static_cast<f32>(i), 0, 0));
    EXPECT_FALSE(dog.DetectDanger());
    const ActorRef* storage = dog.m_interactionRefs.data();
    const u32 capacity = dog.m_interactionRefs.capacity();
    EXPECT_EQ(dog.m_interactionRefs.size(), 20u);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(dog.DetectDanger());
    EXPECT_EQ(dog.m_interactionRefs.data(), storage);
    EXPECT_EQ(dog.m_interactionRefs.capacity(), capacity);
}

// ---------------------------------------------------------------- fear

TEST_F(DogPerceptionTest, TheFearBoxIsThePhantomBoxClippedToTheFearHalfWidth)
{
    struct Case
    {
        const char* name;
        bool mirrored;
        bool fear;
        Vec2d min;
        Vec2d max;
    };
    const Case cases[] = {
        {"phantom facing right", false, false, Vec2d(-2, -1), Vec2d(5, 1)},
        {"phantom facing left", true, false, Vec2d(-5, -1), Vec2d(2, 1)},
        {"fear facing right", false, true, Vec2d(-2, -1), Vec2d(3, 1)},
        {"fear facing left", true, true, Vec2d(-3, -1), Vec2d(2, 1)},
    };
    DOGController dog;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vec2d min;
        Vec2d max;
        dog.getPhantomBox(c.mirrored, c.fear, min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
    dog.m_fearHalfWidth = 1.0f;
    Vec2d min;
    Vec2d max;
    dog.getPhantomBox(false, true, min, max);
    EXPECT_EQ(min, Vec2d(-1, -1));
    EXPECT_EQ(max, Vec2d(1, 1));
}

TEST_F(DogPerceptionTest, AnArmedGrenadeOrAShellInTheFearBoxMakesTheDogFlee)
{
    struct Case
    {
        const char* name;
        bool facingLeft;
        f32 x;
        bool shell;
        f32 fuse;
        u32 activity;
        bool flees;
    };
    const Case cases[] = {
        {"grenade ahead inside", false, 2.8f, false, 1.0f, DOG_Activity_Roaming, true},
        {"grenade ahead beyond the fear box", false, 3.3f, false, 1.0f, DOG_Activity_Roaming, false},
        {"grenade behind inside", false, -1.8f, false, 1.0f, DOG_Activity_Roaming, true},
        {"grenade behind outside", false, -2.3f, false, 1.0f, DOG_Activity_Roaming, false},
        {"mirrored: grenade ahead inside", true, -2.8f, false, 1.0f, DOG_Activity_Roaming, true},
        {"mirrored: grenade behind outside", true, 2.3f, false, 1.0f, DOG_Activity_Roaming, false},
        {"grenade without a running fuse", false, 1.0f, false, 0.0f, DOG_Activity_Roaming, false},
        {"shell", false, 1.0f, true, 0.0f, DOG_Activity_Roaming, true},
        {"shell while going into depth", false, 1.0f, true, 0.0f, DOG_Activity_GoDepth, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DOGController& dog = perceivingDog(Vec3d(0, 0, 0));
        m_dogActor->setIsFlipped(c.facingLeft);
        dog.m_activity = c.activity;
        ActorComponent* component = nullptr;
        if (c.shell)
            component = new (MemoryId::mId_Component) LKF_Obus();
        else
        {
            auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
            grenade->setFuseLimit(2.0f);
            grenade->setFuseTime(c.fuse);
            // The launch flag is not looked at here.
            grenade->setLaunched(true);
            component = grenade;
        }
        Actor* source = placeActor(Vec3d(c.x, 0.5f, 0), {component});
        addPhantom(source);
        EXPECT_EQ(dog.DetectFear(), c.flees);
        EXPECT_EQ(dog.m_activity, c.flees ? DOG_Activity_Flee : c.activity);
        if (c.flees)
        {
            EXPECT_EQ(dog.m_dangerSource, ActorRef(source->getRef()));
            EXPECT_EQ(dog.m_dangerPos, source->get2DPos());
            EXPECT_EQ(dog.m_moveStyle, 5);
        }
        removeItemPhantoms();
    }
}

// ---------------------------------------------------------------- phantom

TEST_F(DogPerceptionTest, ThePhantomFollowsTheDogAndGoesBackToThePoolAtTheEnd)
{
    DOGController& dog = perceivingDog(Vec3d(10, 0, 0));
    dog.createPhantom();
    ASSERT_NE(dog.m_phantom, nullptr);
    PhysPhantom* phantom = dog.m_phantom;
    EXPECT_TRUE(phantom->isInWorld());
    EXPECT_EQ(phantom->m_collisionFilter, DOGController::PhantomFilter);
    EXPECT_EQ(phantom->m_owner, m_dogActor->getRef());
    dog.createPhantom();
    EXPECT_EQ(dog.m_phantom, phantom) << "one phantom only";

    // Something at a point meets the phantom (filter 0x2000) exactly where
    // the dog's box lies.
    const auto touches = [this](const Vec2d& point)
    {
        PhysShapeCircle probe(0.05f);
        PhysContactsContainer contacts;
        return m_phys->collidePhantoms(point, point, 0.0f, &probe, 0.0f, DOGController::PhantomFilter, contacts);
    };
    EXPECT_TRUE(touches(Vec2d(14.5f, 0)));
    EXPECT_FALSE(touches(Vec2d(6.5f, 0)));

    // Facing left at another place: the box is mirrored and moved.
    m_dogActor->setIsFlipped(true);
    m_dogActor->setPos(Vec3d(20, 0, 0));
    dog.updatePhantom();
    EXPECT_TRUE(touches(Vec2d(15.5f, 0)));
    EXPECT_FALSE(touches(Vec2d(14.5f, 0)));
    EXPECT_TRUE(touches(Vec2d(21.5f, 0)));
    EXPECT_FALSE(touches(Vec2d(22.5f, 0)));

    dog.destroyPhantom();
    EXPECT_EQ(dog.m_phantom, nullptr);
    EXPECT_TRUE(phantom->isFree());
    EXPECT_FALSE(touches(Vec2d(18, 0)));
    dog.destroyPhantom();
}

// ---------------------------------------------------------------- target and master

TEST_F(DogPerceptionTest, TheWalkTargetIsReachedWithinAQuarterUnitOrBlockedAtTheRoamingLimit)
{
    struct Case
    {
        const char* name;
        u32 activity;
        Vec2d target;
        bool facingLeft;
        f32 roamMin;
        f32 roamMax;
        bool reached;
        bool blocked;
    };
    const Case cases[] = {
        {"no target at (0, 0)", DOG_Activity_Waiting, Vec2d(0, 0), false, -FLT_MAX, FLT_MAX, false, false},
        {"within a quarter unit", DOG_Activity_Waiting, Vec2d(10.24f, 3), false, -FLT_MAX, FLT_MAX, true, false},
        {"a quarter unit away", DOG_Activity_Waiting, Vec2d(10.26f, 0), false, -FLT_MAX, FLT_MAX, false, false},
        {"behind, within reach", DOG_Activity_Waiting, Vec2d(9.8f, 0), false, -FLT_MAX, FLT_MAX, true, false},
        {"roaming, beyond the right limit", DOG_Activity_Roaming, Vec2d(14, 0), false, -FLT_MAX, 14.4f, true, true},
        {"roaming, beyond the left limit", DOG_Activity_Roaming, Vec2d(6, 0), true, 5.6f, FLT_MAX, true, true},
        {"roaming, limit behind the dog", DOG_Activity_Roaming, Vec2d(14, 0), true, -FLT_MAX, 14.4f, false, false},
        {"dog at its right limit", DOG_Activity_Waiting, Vec2d(14, 0), false, -FLT_MAX, 10.4f, true, true},
        {"dog at its left limit", DOG_Activity_Waiting, Vec2d(6, 0), true, 9.6f, FLT_MAX, true, true},
    };
    DOGController& dog = perceivingDog(Vec3d(10, 0, 0));
    const ActorRef lastOrder(m_character->getRef());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dogActor->setIsFlipped(c.facingLeft);
        dog.m_activity = c.activity;
        dog.m_targetPos = c.target;
        dog.m_roamMinX = c.roamMin;
        dog.m_roamMaxX = c.roamMax;
        dog.m_targetReached = true;
        dog.m_targetBlocked = true;
        dog.m_lastOrderTarget = lastOrder;
        dog.UpdateTargetPosition();
        EXPECT_EQ(dog.m_targetReached, c.reached);
        EXPECT_EQ(dog.m_targetBlocked, c.blocked);
        EXPECT_EQ(dog.m_lastOrderTarget, c.blocked ? ActorRef() : lastOrder);
    }

    // In Obey the order's point is the target.
    m_dogActor->setIsFlipped(false);
    dog.m_activity = DOG_Activity_Obey;
    dog.m_roamMinX = -FLT_MAX;
    dog.m_roamMaxX = FLT_MAX;
    dog.m_targetPos = Vec2d(10, 0);
    dog.m_obeyTargetPos = Vec2d(12, 0);
    dog.UpdateTargetPosition();
    EXPECT_FALSE(dog.m_targetReached);
    dog.m_obeyTargetPos = Vec2d(10.1f, 0);
    dog.UpdateTargetPosition();
    EXPECT_TRUE(dog.m_targetReached);
}

TEST_F(DogPerceptionTest, TheMasterCountsAsFastOnlyWhileMovingAboveHalfAUnitPerSecond)
{
    struct Case
    {
        const char* name;
        bool moving;
        f32 speed;
        bool fast;
    };
    const Case cases[] = {
        {"running right", true, 3.0f, true},
        {"running left", true, -3.0f, true},
        {"walking slowly", true, 0.4f, false},
        {"pushed while standing", false, 3.0f, false},
    };
    DOGController& dog = perceivingDog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_tavish->changeStateWithExit(c.moving ? TavishState::STATE_MOVE : TavishState::STATE_IDLE);
        m_physics->setSpeed(Vec2d(c.speed, 0));
        dog.UpdatTavishObservation();
        EXPECT_EQ(dog.m_masterMotion,
                  StringID(c.fast ? DOGController::MasterMotionFast : DOGController::MasterMotionNormal));
    }
    dog.m_master = ActorRef();
    dog.UpdatTavishObservation();
    EXPECT_EQ(dog.m_masterMotion, StringID(DOGController::MasterMotionNormal));
}

// ---------------------------------------------------------------- water

TEST_F(DogPerceptionTest, InASwimRegionTheSurfaceIsTheHeightOfTheEdgeAbove)
{
    RegionsManager regions;
    Singletons::get().m_regionsManager = &regions;
    // A pool whose surface rises from y = 1 at x = -10 to y = 2 at x = 10,
    // and one whose edges all run the other way round (no surface edge
    // above a point inside).
    const auto pool = [](const std::vector<Vec2d>& points)
    {
        auto polyline = std::make_unique<PolyLine>();
        for (const Vec2d& p : points)
            polyline->addPoint(p);
        polyline->setLoop(true);
        polyline->executeRecomputeData();
        return polyline;
    };
    std::unique_ptr<PolyLine> sloped = pool({Vec2d(-10, -5), Vec2d(-10, 1), Vec2d(10, 2), Vec2d(10, -5)});
    std::unique_ptr<PolyLine> reversed = pool({Vec2d(30, -5), Vec2d(50, -5), Vec2d(50, 2), Vec2d(30, 2)});
    std::unique_ptr<PolyLine> other = pool({Vec2d(-70, -5), Vec2d(-70, 2), Vec2d(-50, 2), Vec2d(-50, -5)});
    regions.addRegion(sloped->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    regions.addRegion(reversed->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    regions.addRegion(other->getRef(), StringID("friction"), DepthRange(0.0f));

    struct Case
    {
        const char* name;
        Vec3d dog;
        bool inWater;
        const PolyLine* water;
        f32 surface;
    };
    const Case cases[] = {
        {"swimming", Vec3d(0, 1, 0), true, sloped.get(), 1.5f},
        {"feet just under the surface", Vec3d(0, 1.7f, 0), true, sloped.get(), 1.5f},
        {"no surface edge above", Vec3d(40, 0, 0), true, reversed.get(), 0.0f},
        {"on the bank", Vec3d(-20, 1, 0), false, nullptr, 0.0f},
        {"another kind of region", Vec3d(-60, 0, 0), false, nullptr, 0.0f},
        {"another depth", Vec3d(0, 1, 4), false, nullptr, 0.0f},
    };
    DOGController& dog = perceivingDog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dogActor->setPos(c.dog);
        dog.m_waterSurfaceY = 0.0f;
        dog.m_waterPolyline = ActorRef(m_character->getRef());
        EXPECT_EQ(dog.DetectWater(), c.inWater);
        EXPECT_EQ(dog.m_waterPolyline, c.water != nullptr ? c.water->getRef() : ObjectRef());
        EXPECT_NEAR(dog.m_waterSurfaceY, c.surface, 1e-4f);
    }
    Singletons::get().m_regionsManager = nullptr;
}

// ---------------------------------------------------------------- go depth

TEST_F(DogPerceptionTest, AGoDepthPassageLeadsToItsLinkedExit)
{
    DOGController& dog = perceivingDog();
    Actor* exit = placeActor(Vec3d(6, 1, 3));
    exit->setUserFriendly(String8("exit"));
    const auto passage = [this](bool linked, u32 flags)
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setItemType(17);
        interactive->setFlags(flags);
        std::vector<ActorComponent*> components{interactive};
        if (linked)
        {
            auto* links = new (MemoryId::mId_Component) LinkComponent();
            links->addChild(ObjectPath(String8("exit")));
            components.push_back(links);
        }
        return placeActor(Vec3d(1, 0, 0), components);
    };

    // Not usable by the dog and not ordered: nothing.
    Actor* closed = passage(true, 0x01);
    dog.GoDepth(closed, nullptr);
    EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
    EXPECT_EQ(dog.m_goDepthTarget, ActorRef());

    // Ordered: the linked exit, at its scene's reference depth.
    dog.GoDepth(closed, closed);
    EXPECT_EQ(dog.m_activity, DOG_Activity_GoDepth);
    EXPECT_EQ(dog.m_goDepthTarget, ActorRef(exit->getRef()));
    EXPECT_FLOAT_EQ(dog.m_goDepthPos.x, 6.0f);
    EXPECT_FLOAT_EQ(dog.m_goDepthPos.y, 1.0f);
    EXPECT_FLOAT_EQ(dog.m_goDepthPos.z, exit->getReferenceDepth() + 0.015f);

    // Usable without a link: the activity still changes, the exit is kept.
    dog.m_activity = DOG_Activity_Roaming;
    dog.GoDepth(passage(false, 0x11), nullptr);
    EXPECT_EQ(dog.m_activity, DOG_Activity_GoDepth);
    EXPECT_EQ(dog.m_goDepthTarget, ActorRef(exit->getRef()));

    // An actor without an interactive: nothing.
    dog.m_activity = DOG_Activity_Roaming;
    dog.GoDepth(exit, exit);
    EXPECT_EQ(dog.m_activity, DOG_Activity_Roaming);
}
} // namespace
} // namespace ZOR
