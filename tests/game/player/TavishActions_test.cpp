// The player's actions with items and the dog: grabbing (swap, the dog's
// item), giving to the dog, healing, celebrating, playing with the dog, dog
// orders and the menu queries.

#include "TavishFixture.h"

#include "LKF/GPE/Heal.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Pigeon.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/object/ObjectPath.h"
#include "core/random/Seeder.h"
#include "engine/events/IEventListener.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

class TavishActionsTest : public TavishWorld
{
protected:
    TavishActionsTest()
    {
        makeCharacter(Vec3d(0.0f, 0.0f, 0.0f));
        m_tavish->m_stateMachine.changeState(STATE_IDLE);
    }

    void addDog(f32 x = 2.0f)
    {
        m_dog = new (MemoryId::mId_Component) DOGController();
        m_dogActor = placeActor(Vec3d(x, 0.0f, 0.0f), {m_dog});
        manager().setDog(m_dogActor);
    }

    Actor* item(u32 type, const Vec3d& pos = Vec3d(1.0f, 0.0f, 0.0f))
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setItemType(type);
        return placeActor(pos, {interactive});
    }

    static LKF_InteractiveGenComponent* interactive(Actor* actor)
    {
        return actor->GetComponent<LKF_InteractiveGenComponent>();
    }

    u32 state() const { return m_tavish->getCurrentStateId(); }

    DOGController* m_dog = nullptr;
    Actor* m_dogActor = nullptr;
};

TEST_F(TavishActionsTest, GrabbingASecondItemPutsTheFirstWhereTheNewOneLay)
{
    // The first item is in the hand, or at the waist (the grab takes it in
    // hand first).
    for (const bool inHand : {true, false})
    {
        SCOPED_TRACE(inHand ? "in the hand" : "at the waist");
        Actor* old = item(2, Vec3d(0.0f, 1.0f, 0.0f));
        Actor* fresh = item(2, Vec3d(1.0f, 0.0f, 0.0f));
        m_tavish->m_carriedItem = old->getRef();
        m_tavish->m_carriedInHand = inHand;
        interactive(old)->setStatus(1);
        m_tavish->m_interactionActor = fresh->getRef();
        m_tavish->m_stateMachine.changeState(STATE_GRAB);
        m_tavish->getActor()->setDepth(0.25f);
        m_tavish->enterGrab();
        EXPECT_EQ(m_anim->getLastAnimSet(), StringID("ITEM_TAKE"));
        EXPECT_TRUE(m_tavish->m_actionLock);
        EXPECT_FLOAT_EQ(interactive(fresh)->getDepthOffset(), -0.25f) << "the item's depth from the character's";
        m_tavish->getActor()->setDepth(0.0f);

        m_tavish->updateGrab(1.0f / 60.0f);
        EXPECT_EQ(m_tavish->m_carriedItem, ActorRef(old->getRef())); // nothing before the put marker
        m_tavish->m_putMarker = true;
        m_tavish->updateGrab(1.0f / 60.0f);
        EXPECT_EQ(old->getPos(), Vec3d(1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(interactive(old)->isFree());
        EXPECT_EQ(m_tavish->m_carriedItem, ActorRef(fresh->getRef()));
        EXPECT_TRUE(m_tavish->m_carriedInHand);
        EXPECT_TRUE(interactive(fresh)->isGrabbed());

        m_tavish->exitGrab();
        EXPECT_EQ(state(), STATE_IDLE);
    }
}

// Counts the take-it queries (kind 4) its actor receives.
class PigeonTakeQueries : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* query = event->DynamicCast<EventInteractionQuery>(EventInteractionQuery::GetClassCRCStatic()))
            count += query->getInteraction() == 4 ? 1u : 0u;
    }
    u32 count = 0;
};

// A caught pigeon hands over what it carries: that becomes the interaction
// actor while the put marker holds the grab, and the pigeon is asked to be
// taken even though a light item at the waist is not.
TEST_F(TavishActionsTest, ACaughtPigeonHandsOverItsTag)
{
    m_game->eventClasses.RegisterObject<EventInteractionQuery>(EventInteractionQuery::GetClassCRCStatic());
    struct Case
    {
        const char* name;
        bool pigeon;
        bool putMarker;
        u32 queries;
        bool grabContinues;
    };
    for (const Case& c :
         {Case{"pigeon, put marker up", true, true, 1, true}, Case{"pigeon, put marker down", true, false, 1, false},
          Case{"light item, put marker up", false, true, 0, true}})
    {
        SCOPED_TRACE(c.name);
        Actor* tag = item(2, Vec3d(1.0f, 1.0f, 0.0f));
        Actor* caught = nullptr;
        if (c.pigeon)
        {
            // The pigeon carries its linked actor tagged "tag".
            tag->setUserFriendly(String8("carried"));
            auto* pigeon = new (MemoryId::mId_Component) LKF_Pigeon();
            auto* links = new (MemoryId::mId_Component) LinkComponent();
            LinkComponent::TagValue carried;
            carried.m_tag = StringID("tag");
            carried.m_value = String8("1");
            links->addChild(ObjectPath(String8("carried"))).addTag(carried);
            caught = placeActor(Vec3d(1.0f, 0.0f, 0.0f), {pigeon, links});
        }
        else
            caught = item(2);
        PigeonTakeQueries queries;
        caught->registerEvent(EventInteractionQuery::GetClassCRCStatic(), &queries);
        m_tavish->m_interactionActor = caught->getRef();
        m_tavish->m_stateMachine.changeState(STATE_GRAB);
        m_tavish->m_putMarker = c.putMarker;
        m_tavish->exitGrab();
        EXPECT_EQ(queries.count, c.queries);
        EXPECT_EQ(state(), c.grabContinues ? STATE_GRAB : STATE_IDLE);
        const ActorRef expected = c.pigeon && c.putMarker ? ActorRef(tag->getRef()) : ActorRef();
        EXPECT_EQ(m_tavish->m_interactionActor, expected);
        caught->unregisterEvent(EventInteractionQuery::GetClassCRCStatic(), &queries);
    }
}

TEST_F(TavishActionsTest, AnItemSourceDropsTheItemInHandUnlessItLetsItBeKept)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "keeps" : "drops");
        Actor* held = item(2, Vec3d(0.0f, 1.0f, 0.0f));
        Actor* source = item(8);
        interactive(source)->setKeepItem(keep);
        interactive(held)->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        m_tavish->m_carriedItem = held->getRef();
        m_tavish->m_carriedInHand = true;
        m_tavish->m_interactionActor = source->getRef();
        m_tavish->m_stateMachine.changeState(STATE_GRAB);
        m_tavish->enterGrab();
        m_tavish->m_putMarker = true;
        m_tavish->updateGrab(1.0f / 60.0f);
        EXPECT_EQ(m_tavish->m_carriedItem.isValid(), keep);
        EXPECT_EQ(interactive(held)->isFree(), !keep);
        EXPECT_TRUE(interactive(source)->isFree());
        m_tavish->exitGrab();
    }
}

TEST_F(TavishActionsTest, GrabbingTheDogsItemGivesItTheCarriedOneOrNothing)
{
    addDog();
    for (bool carrying : {true, false})
    {
        Actor* held = item(2, Vec3d(2.0f, 0.5f, 0.0f));
        m_dog->m_hasItemInMouth = true;
        m_dog->m_itemInMouth = held->getRef();
        Actor* mine = carrying ? item(2, Vec3d(0.0f, 1.0f, 0.0f)) : nullptr;
        m_tavish->m_carriedItem = mine != nullptr ? ActorRef(mine->getRef()) : ActorRef();
        m_tavish->m_carriedInHand = carrying;
        m_tavish->m_interactionActor = held->getRef();
        m_tavish->enterGrab();
        EXPECT_EQ(m_anim->getLastAnimSet(), StringID("DOG_ITEM_TAKE"));
        EXPECT_TRUE(m_tavish->m_dogGiveRequest);
        m_tavish->m_putMarker = true;
        m_tavish->updateGrab(1.0f / 60.0f);
        EXPECT_EQ(m_dog->m_hasItemInMouth, carrying);
        if (carrying)
        {
            EXPECT_EQ(m_dog->m_itemInMouth, ActorRef(mine->getRef()));
        }
        EXPECT_EQ(m_tavish->m_carriedItem, ActorRef(held->getRef()));
        // With the give-to-dog flag the grab ends through the grab-done flag.
        m_tavish->exitGrab();
        EXPECT_TRUE(m_tavish->m_grabDone);
    }
}

TEST_F(TavishActionsTest, GivingDropsTheItemIntoTheDogsEmptyMouth)
{
    addDog();
    Actor* bone = item(2, Vec3d(0.0f, 1.0f, 0.0f));
    m_tavish->m_carriedItem = bone->getRef();
    m_tavish->enterGive();
    EXPECT_EQ(state(), STATE_GIVE);
    m_tavish->m_putMarker = true;
    m_tavish->m_receptacleDoneMarker = true;
    m_tavish->updateGive(1.0f / 60.0f);
    EXPECT_TRUE(m_dog->m_hasItemInMouth);
    EXPECT_EQ(m_dog->m_itemInMouth, ActorRef(bone->getRef()));
    EXPECT_FALSE(m_tavish->m_carriedItem.isValid());
}

TEST_F(TavishActionsTest, HealConsumesTheNeededItemByItsMode)
{
    struct Case
    {
        u32 healState, mode, carriedType;
        bool kept;
    };
    // Healed: 0 shows the item, 1 shows and drops it, 2 drops it; an item
    // of another type, or a heal not finished, shows the item again.
    const Case cases[] = {{4, 0, 7, true}, {4, 1, 7, false}, {4, 2, 7, false}, {4, 2, 3, true}, {2, 2, 7, true}};
    for (const Case& c : cases)
    {
        auto* heal = new (MemoryId::mId_Component) LKF_Heal();
        heal->setNeededItemType(7);
        heal->setConsumptionMode(c.mode);
        heal->setHealerDepth(0.5f);
        Actor* wounded = placeActor(Vec3d(1.0f, 0.0f, 0.0f), {heal});
        Actor* carried = item(c.carriedType, Vec3d(0.0f, 1.0f, 0.0f));
        m_tavish->m_carriedItem = carried->getRef();
        m_tavish->m_interactionActor = wounded->getRef();
        m_character->setDepth(0.1f);
        m_tavish->m_stateMachine.changeState(STATE_HEAL);
        m_tavish->enterHeal();
        EXPECT_FLOAT_EQ(m_character->getDepth(), 0.5f);
        heal->changeState(c.healState);
        m_tavish->exitHeal();
        EXPECT_EQ(m_tavish->m_carriedItem.isValid(), c.kept) << c.mode << " " << c.carriedType;
        EXPECT_FLOAT_EQ(m_character->getDepth(), 0.1f);
        EXPECT_EQ(heal->isActive(), c.healState != 4);
        EXPECT_TRUE(m_tavish->m_interactionRepick);
    }
}

// The heal offers itself to a player carrying the item it needs (any
// player when it needs none), never once healed.
TEST_F(TavishActionsTest, HealOffersItselfOnlyWithTheNeededItem)
{
    struct Case
    {
        u32 needed, carriedType, healState;
        bool agrees;
    };
    // Carried type 0: nothing carried.
    const Case cases[] = {{0, 0, 0, true}, {7, 7, 0, true}, {7, 3, 0, false}, {7, 0, 0, false}, {0, 0, 4, false}};
    for (const Case& c : cases)
    {
        auto* heal = new (MemoryId::mId_Component) LKF_Heal();
        heal->setNeededItemType(c.needed);
        placeActor(Vec3d(1.0f, 0.0f, 0.0f), {heal});
        m_tavish->m_carriedItem =
            c.carriedType != 0 ? ActorRef(item(c.carriedType, Vec3d(0.0f, 1.0f, 0.0f))->getRef()) : ActorRef();
        heal->changeState(c.healState);
        EXPECT_EQ(heal->agreesToDisplayFeedback(m_character), c.agrees)
            << c.needed << " " << c.carriedType << " " << c.healState;
    }
}

TEST_F(TavishActionsTest, HealEndsWhenTheWoundedLeavesItsRunningStates)
{
    auto* heal = new (MemoryId::mId_Component) LKF_Heal();
    heal->setInteractionDistance(0.5f);
    m_tavish->m_interactionActor = placeActor(Vec3d(1.0f, 0.0f, 0.0f), {heal})->getRef();
    m_character->setPos(Vec3d(0.0f, 0.25f, 0.0f));
    m_tavish->m_stateMachine.changeState(STATE_HEAL);
    m_tavish->enterHeal();
    // Placed at the entry place: from the left, 0.5 on from the wounded, at
    // its own height.
    EXPECT_FLOAT_EQ(m_character->getPos().x, 1.5f);
    EXPECT_FLOAT_EQ(m_character->getPos().y, 0.25f);
    for (u32 s : {1u, 2u, 3u})
    {
        heal->changeState(s);
        m_tavish->updateHeal(0.1f);
        EXPECT_EQ(state(), STATE_HEAL);
    }
    heal->changeState(4);
    m_tavish->updateHeal(0.1f);
    EXPECT_EQ(state(), STATE_IDLE);
}

TEST_F(TavishActionsTest, CelebrationAnimationComesFromTheSharedGenerator)
{
    for (u32 seed : {1u, 2u, 3u, 7u})
    {
        Seeder::getSharedSeeder().setSeed(seed);
        Seeder copy(seed);
        m_tavish->enterCelebrate();
        EXPECT_EQ(m_anim->getLastAnimSet(), StringID(LKF_Tavish::k_celebrateAnims[copy.getU32() % 3])) << seed;
    }
}

TEST_F(TavishActionsTest, PlayingWithTheDogEndsAfterItsTime)
{
    addDog();
    // Frames of 0.25 s, timed from the frame after the start (frame 0): the
    // timer passes 1.5 s at frame 7. A further request (the pad's A button)
    // sets it to 0.5: one at frame 3 ends the play at frame 8.
    for (const auto& [requestAt, endFrame] : {std::pair{-1, 7}, std::pair{3, 8}})
    {
        m_tavish->m_stateMachine.changeState(STATE_PLAY_WITH_DOG);
        m_tavish->m_touchHeld = false;
        int frame = 0;
        for (; state() == STATE_PLAY_WITH_DOG && frame < 400; ++frame)
        {
            if (frame == requestAt)
                m_tavish->Receive(0, 1.0f, StringID("PRESS_BUTTON_A"));
            m_tavish->StateMachine_UpdateStates(0.25f);
            if (frame == 0)
            {
                EXPECT_EQ(m_dog->getActivity(), LKF_Tavish::k_dogActivityPlay);
            }
        }
        EXPECT_EQ(state(), STATE_IDLE);
        EXPECT_EQ(frame - 1, endFrame) << requestAt;
    }
    // Already playing: the dog's time restarts, the activity stays.
    m_dog->m_activityTime = 3.0f;
    m_tavish->enterPlayWithDog();
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.0f);
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID("CARESS_SIT_LOOP"));
    m_dog->m_doActionKind = 8;
    m_tavish->enterPlayWithDog();
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID(LKF_Tavish::k_animPlayWithDog));
}

TEST_F(TavishActionsTest, DogOrderAnimationByTargetKind)
{
    addDog(-3.0f);
    struct Case
    {
        u32 kind;
        bool stealth;
        StringID anim;
    };
    const Case cases[] = {{0, false, StringID("WHISTLE")},   {1, true, StringID("WHISTLE_STEALTH")},
                          {2, false, StringID(0x3DFE79D1u)}, {2, true, StringID(0x057F75C8u)},
                          {3, false, StringID(0x8A415A51u)}, {3, true, StringID(0x5FF6955Cu)}};
    for (const Case& c : cases)
    {
        m_character->setIsFlipped(false);
        m_tavish->m_stateMachine.changeState(STATE_IDLE);
        m_tavish->m_stateMachine.changeState(STATE_DOG);
        m_tavish->m_stealth = c.stealth;
        m_tavish->m_dogOrderTargetKind = c.kind;
        m_tavish->m_dogOrderTarget = m_dogActor->getRef();
        m_tavish->updateDogOrder(1.0f / 60.0f);
        EXPECT_EQ(m_anim->getLastAnimSet(), c.anim) << c.kind;
        EXPECT_EQ(m_tavish->m_dogOrderTargetKind, 0u);
        EXPECT_TRUE(m_character->isFlipped()) << "faces the dog on its left";
    }
}

TEST_F(TavishActionsTest, MenuQueries)
{
    struct Case
    {
        u32 state;
        bool allowMenus, sad;
        bool wiki, clue, diaries;
    };
    const Case cases[] = {
        {STATE_IDLE, false, false, true, true, true},      {STATE_HEAL, false, false, false, false, true},
        {STATE_DEAD, false, false, false, false, false},   {STATE_IDLE, false, true, true, false, true},
        {STATE_LOCKED, false, false, false, false, false}, {STATE_LOCKED, true, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        m_tavish->m_stateMachine.changeState(c.state);
        m_tavish->m_lockAllowsMenus = c.allowMenus;
        m_tavish->m_optSad = c.sad;
        EXPECT_EQ(m_tavish->isOkToOpenWiki(), c.wiki) << c.state;
        EXPECT_EQ(m_tavish->isOkToOpenClue(), c.clue) << c.state;
        EXPECT_EQ(m_tavish->isOkToOpenCharactersDiaries(), c.diaries) << c.state;
    }

    // A game-and-watch sequence may let the diaries open under a lock
    // (and nothing else); never while dead.
    manager().setDiariesOpenWhileLocked(true);
    m_tavish->m_lockAllowsMenus = false;
    m_tavish->m_stateMachine.changeState(STATE_LOCKED);
    EXPECT_TRUE(m_tavish->isOkToOpenCharactersDiaries());
    EXPECT_FALSE(m_tavish->isOkToOpenWiki());
    m_tavish->m_stateMachine.changeState(STATE_DEAD);
    EXPECT_FALSE(m_tavish->isOkToOpenCharactersDiaries());
    manager().setDiariesOpenWhileLocked(false);
}
TEST_F(TavishActionsTest, BarbedWireCutConsumesTheCuttersLeavingEarlierShowsThemAgain)
{
    for (bool cut : {true, false})
    {
        Actor* wire = item(15, Vec3d(-1.0f, 0.0f, 0.0f));
        Actor* cutters = item(19, Vec3d(0.0f, 1.0f, 0.0f));
        m_tavish->m_interactionActor = wire->getRef();
        m_tavish->m_carriedItem = cutters->getRef();
        m_tavish->m_carriedInHand = false;
        m_tavish->m_stateMachine.changeState(STATE_USE);
        m_tavish->enterBarbedWire();
        EXPECT_EQ(m_anim->getLastAnimSet(), StringID(0xDF18B275u));
        EXPECT_TRUE(m_tavish->m_carriedInHand);
        EXPECT_TRUE(m_character->isFlipped()) << "faces the wire";
        m_tavish->exitBarbedWire(cut);
        EXPECT_EQ(m_tavish->m_carriedItem.isValid(), !cut);
        EXPECT_FALSE(m_tavish->m_carriedInHand);
        EXPECT_TRUE(m_tavish->m_interactionRepick);
        EXPECT_EQ(state(), STATE_IDLE);
    }
}

// The wire's second marker puts the cutters down at the hand and lets them
// go: they break where they lie and are no longer carried.
TEST_F(TavishActionsTest, TheWiresSecondMarkerLeavesTheBrokenCuttersWhereTheyLie)
{
    Actor* wire = item(15, Vec3d(-1.0f, 0.0f, 0.0f));
    Actor* cutters = item(19, Vec3d(0.0f, 1.0f, 0.0f));
    m_tavish->m_interactionActor = wire->getRef();
    m_tavish->m_carriedItem = cutters->getRef();
    m_tavish->m_stateMachine.changeState(STATE_USE);
    m_tavish->enterBarbedWire();
    m_tavish->m_barbedWireMarker2 = true;
    m_tavish->updateBarbedWire();
    EXPECT_FALSE(m_tavish->m_carriedItem.isValid());
    EXPECT_FALSE(m_tavish->m_carriedInHand);
    EXPECT_FALSE(m_tavish->m_barbedWireMarker2);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST_F(TavishActionsTest, DrivingAVehicleThatHidesItsDriver)
{
    auto* vehicle = new (MemoryId::mId_Component) LKF_Vehicle();
    vehicle->setInteractionDistance(2.0f);
    Actor* car = placeActor(Vec3d(5.0f, 0.0f, 0.0f), {vehicle});
    m_tavish->m_interactionActor = car->getRef();
    m_tavish->enterDrive();
    EXPECT_EQ(state(), STATE_DRIVE);
    EXPECT_TRUE(vehicle->isDriverInside());
    EXPECT_TRUE(m_tavish->getHidden());
    EXPECT_EQ(m_character->getBoundParent(), car);
    EXPECT_EQ(m_character->get2DPos(), Vec2d(5.0f, 0.0f));

    m_tavish->updateDrive(0.1f);
    EXPECT_EQ(state(), STATE_DRIVE);
    vehicle->setActive(false);
    m_tavish->updateDrive(0.1f);
    EXPECT_FALSE(vehicle->isDriverInside());
    EXPECT_NEAR(m_character->get2DPos().x, 7.0f, 1e-4f);

    m_tavish->changeStateWithExit(STATE_IDLE);
    EXPECT_EQ(m_character->getBoundParent(), nullptr);
    EXPECT_FALSE(m_tavish->getHidden());
    EXPECT_TRUE(m_tavish->m_interactionRepick);
}
} // namespace
} // namespace ZOR
