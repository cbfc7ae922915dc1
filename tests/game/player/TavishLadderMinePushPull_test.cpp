// The ladder, mine and push-pull sub-states of the player: climbing at the
// template speed up to the exit limits, the entry and exit choices, the
// defuse-or-explode decision of a mine, and the snap moves of a draggable
// object with its speed curve.

#include "TavishFixture.h"

#include "../../support/SkeletalRig.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Mine.h"
#include "LKF/Player/Tavish/SubStates/LadderState.h"
#include "LKF/Player/Tavish/SubStates/MineState.h"
#include "LKF/Player/Tavish/SubStates/PushPullState.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

// The controller whose current animation is the one last played, finished
// when the test says so.
class FinishingAnimTavish : public LKF_Tavish
{
public:
    CurrentAnim getCurrentAnim() const override
    {
        CurrentAnim anim;
        anim.id = m_animComponent != nullptr ? m_animComponent->getLastAnimSet() : StringID();
        anim.finished = finished;
        anim.subAnims = true;
        return anim;
    }
    bool finished = false;
};

// Records the ids of the generic events its actor receives.
class GenericRecorder : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void listen() { m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this); }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            ids.push_back(static_cast<EventGeneric*>(event)->getId().getId());
    }
    u32 count(const char* id) const
    {
        u32 n = 0;
        for (u32 heard : ids)
            n += heard == StringID(id).getId() ? 1u : 0u;
        return n;
    }
    std::vector<u32> ids;
};

class TavishSubStateWorld : public TavishWorld
{
protected:
    TavishSubStateWorld()
    {
        // Listeners register for event classes the factory knows.
        m_game->eventClasses.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        m_game->eventClasses.RegisterObject<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic());
        tavishTemplate().m_ladderSpeed = 2.0f;
        m_tavishTemplates.push_back(std::make_unique<LKF_Tavish_Template>());
        EXPECT_TRUE(TavishTest::readFields(*m_tavishTemplates.back(), TavishTest::cookFields(tavishTemplate())));
    }

    FinishingAnimTavish* makePlayer(const Vec3d& pos)
    {
        m_anim = new (MemoryId::mId_Component) AnimatedComponent();
        m_physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        m_physics->setTemplate(&m_physTemplate);
        m_player = new (MemoryId::mId_Component) FinishingAnimTavish();
        m_player->setTemplate(m_tavishTemplates.back().get());
        m_character = placeActor(pos, {m_anim, m_physics, m_player});
        m_player->onFinalizeLoad();
        m_player->m_stateMachine.changeState(STATE_USE);
        return m_player;
    }

    // An actor carrying an interactive component of that type (and item
    // type), with a recorder of its generic events.
    template <typename T>
    T* addInteractive(const Vec3d& pos, u32 itemType, GenericRecorder** recorder = nullptr)
    {
        auto* component = new (MemoryId::mId_Component) T();
        auto* record = new (MemoryId::mId_Component) GenericRecorder();
        placeActor(pos, {component, record});
        record->listen();
        if constexpr (std::is_base_of_v<LKF_InteractiveGenComponent, T>)
            component->setItemType(itemType);
        if (recorder != nullptr)
            *recorder = record;
        return component;
    }

    u32 played() const { return m_anim->getLastAnimSet().getId(); }
    f32 y() const { return m_character->get2DPos().y; }

    FinishingAnimTavish* m_player = nullptr;
};

// ---------------------------------------------------------------- ladder

class TavishLadder : public TavishSubStateWorld
{
protected:
    // A ladder at (0, 1), entered from below by a character at the origin;
    // the entry animation has played, the character stands in LADDER_IDLE.
    void climbFromBelow()
    {
        makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
        m_ladder = addInteractive<LKF_Ladder>(Vec3d(0.0f, 1.0f, 2.0f), 9);
        m_player->m_interactionActor = m_ladder->GetActor()->getRef();
        m_player->m_ladderState->onEnter();
        ASSERT_EQ(played(), LadderState::k_animEnterBelow);
        m_player->finished = true;
        m_player->m_ladderState->onUpdate(0.1f);
        ASSERT_EQ(played(), LadderState::k_animIdle);
        m_player->finished = false;
    }
    // One climbing update asking for that direction.
    void climbStep(u32 direction)
    {
        m_player->m_wantedDirection = direction;
        m_player->m_ladderState->onUpdate(0.1f);
    }
    // Links a trap door (an actor named "trapdoor" above the ladder, with
    // the given components) to the ladder with the tag "TRAP"; the ladder
    // finds it when it becomes active.
    Actor* addTrapDoor(std::vector<ActorComponent*> components = {})
    {
        Actor* door = placeActor(Vec3d(0.0f, 4.0f, 2.0f), components);
        door->setUserFriendly(String8("trapdoor"));
        Actor* ladderActor = m_ladder->GetActor();
        LinkComponent* links = ladderActor->GetComponent<LinkComponent>();
        if (links == nullptr)
        {
            links = new (MemoryId::mId_Component) LinkComponent();
            links->setActor(ladderActor);
            ladderActor->addComponent(links);
        }
        LinkComponent::TagValue trap;
        trap.m_tag = StringID("TRAP");
        trap.m_value = String8("1");
        links->addChild(ObjectPath(String8("trapdoor"))).addTag(trap);
        m_ladder->onBecomeActive();
        return door;
    }

    LKF_Ladder* m_ladder = nullptr;
};

TEST_F(TavishLadder, ClimbsAtTemplateSpeedUntilTopLimitThenExits)
{
    climbFromBelow();
    m_player->m_ladderRefPoint = Vec2d(0.0f, 5.0f);
    m_ladder->setTopExitDepth(3.5f);
    // 2 units per second for 0.1 s: 0.2 a step; the exit starts once the
    // hand (here the character's position) is within 1.84 of y = 5.
    u32 steps = 0;
    while (played() != LadderState::k_animUpExit && steps < 50)
    {
        const f32 before = y();
        climbStep(TavishDirection::Up);
        ++steps;
        if (played() == LadderState::k_animClimbUp)
        {
            EXPECT_NEAR(y() - before, 0.2f, 1e-4f);
        }
    }
    EXPECT_EQ(played(), LadderState::k_animUpExit);
    EXPECT_EQ(steps, 17u) << "16 climbing steps reach y = 3.2, the 17th finds 1.8 < 1.84";
    EXPECT_NEAR(y(), 3.2f, 1e-3f);
    EXPECT_EQ(m_player->m_wantedDirection, TavishDirection::None) << "each climb needs a fresh request";

    m_player->finished = true;
    m_player->m_ladderState->onUpdate(0.1f);
    EXPECT_EQ(m_player->getCurrentStateId(), STATE_IDLE);
    EXPECT_FLOAT_EQ(m_character->getDepth(), 3.5f) << "the top exit depth";
    EXPECT_FALSE(m_player->getInteractionActor().isValid());
    EXPECT_TRUE(m_player->m_backOnGround);
    EXPECT_FALSE(m_physics->getDisabled());
}

// Leaving the ladder gives the in-game camera of manager 1 the depth back:
// its main controller stops ignoring the subject's depth.
TEST_F(TavishLadder, LeavingTheLadderLetsTheCameraFollowDepthAgain)
{
    climbFromBelow();
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    CameraControllerManager* manager = CameraControllerManager::create<CameraControllerManager>(1);
    manager->init();
    World cameraWorld;
    cameraWorld.setFlag(World::Flag_Active | World::Flag_AllowUpdate, true);
    Scene cameraScene;
    cameraScene.setWorld(&cameraWorld);
    Actor cameraActor;
    cameraActor.setScene(&cameraScene);
    InGameCameraComponent_Template cameraTemplate;
    InGameCameraComponent camera;
    camera.setActor(&cameraActor);
    camera.setTemplate(&cameraTemplate);
    camera.onFinalizeLoad();
    manager->setMainCameraController(&camera, 1.0f);
    manager->registerSubject(m_character->getRef(), 0.0f, true, true, true, true);
    manager->onEndUpdateProcess(1.0f / 30.0f);
    InGameCameraComponent::Controller* controller = camera.getMainController();
    ASSERT_NE(controller, nullptr);
    m_player->setCameraIgnoreZ(true);
    EXPECT_TRUE(controller->m_ignoreZ);

    m_player->m_ladderRefPoint = Vec2d(0.0f, 1.0f);
    climbStep(TavishDirection::Up);
    ASSERT_EQ(played(), LadderState::k_animUpExit);
    m_player->finished = true;
    m_player->m_ladderState->onUpdate(0.1f);
    ASSERT_EQ(m_player->getCurrentStateId(), STATE_IDLE);
    EXPECT_FALSE(controller->m_ignoreZ);

    camera.onStartDestroy(false);
    CameraControllerManager::destroy();
    cameraActor.setScene(nullptr);
    View::deleteAll();
}

TEST_F(TavishLadder, ReleasingTheRequestReturnsToIdle)
{
    climbFromBelow();
    m_player->m_ladderRefPoint = Vec2d(0.0f, 10.0f);
    climbStep(TavishDirection::Up);
    EXPECT_EQ(played(), LadderState::k_animClimbUp);
    const f32 reached = y();
    climbStep(TavishDirection::None);
    EXPECT_EQ(played(), LadderState::k_animIdle);
    EXPECT_FLOAT_EQ(y(), reached);
}

TEST_F(TavishLadder, BottomLimitExitsOnlyThroughAUsableDownExit)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool usable;
        u32 expected;
    };
    for (const Case& c : {Case{"usable bottom exit", true, true, LadderState::k_animDownExit},
                          Case{"bottom exit switched off by the level", false, true, LadderState::k_animIdle},
                          Case{"bottom exit not usable", true, false, LadderState::k_animIdle}})
    {
        SCOPED_TRACE(c.name);
        climbFromBelow();
        m_ladder->setBottomExitUsable(c.usable);
        EventGeneric bottomExit;
        bottomExit.setId(StringID(0x2DE99FFEu));
        bottomExit.setValue(c.enabled);
        m_ladder->onEvent(&bottomExit);
        m_character->set2DPos(Vec2d(0.0f, 0.55f));
        m_player->m_ladderRefPoint = Vec2d(0.0f, 0.0f);
        climbStep(TavishDirection::Down);
        EXPECT_EQ(played(), LadderState::k_animClimbDown);
        EXPECT_NEAR(y(), 0.35f, 1e-4f);
        climbStep(TavishDirection::Down);
        EXPECT_NEAR(y(), 0.15f, 1e-4f);
        climbStep(TavishDirection::Down);
        EXPECT_EQ(played(), c.expected) << "0.15 is within 0.2 of the bottom";
        EXPECT_NEAR(y(), 0.15f, 1e-4f);
    }
}

TEST_F(TavishLadder, ClosedTrapDoorChoosesTheEntry)
{
    struct Case
    {
        const char* name;
        bool below;
        bool hasTrapDoor;
        bool opened;
        bool keyInHand;
        u32 expected;
    };
    for (const Case& c : {
             Case{"above, closed", false, true, false, false, LadderState::k_animRefused},
             Case{"above, no trap door", false, false, false, false, LadderState::k_animEnterAbove},
             Case{"above, opened", false, true, true, false, LadderState::k_animEnterAbove},
             Case{"below, closed, no key", true, true, false, false, LadderState::k_animRefused},
             Case{"below, closed, key in hand", true, true, false, true, LadderState::k_animOpenWithItem},
             Case{"below, no trap door", true, false, false, false, LadderState::k_animEnterBelow},
         })
    {
        SCOPED_TRACE(c.name);
        makePlayer(Vec3d(0.0f, c.below ? 0.0f : 3.0f, 0.0f));
        m_ladder = addInteractive<LKF_Ladder>(Vec3d(0.0f, 1.0f, 0.0f), 9);
        if (c.hasTrapDoor)
            addTrapDoor();
        m_ladder->setTrapDoorOpened(c.opened);
        if (c.keyInHand)
        {
            auto* key = addInteractive<LKF_InteractiveGenComponent>(Vec3d(0.0f, 0.0f, 0.0f), 19);
            m_player->m_carriedItem = key->GetActor()->getRef();
            m_player->m_carriedInHand = true;
        }
        m_player->m_interactionActor = m_ladder->GetActor()->getRef();
        m_player->m_ladderState->onEnter();
        EXPECT_EQ(played(), c.expected);
        EXPECT_EQ(m_player->m_ladderState->isFromBottom(), c.below);
        EXPECT_TRUE(m_physics->getDisabled());
        EXPECT_TRUE(m_player->m_actionLock);
    }
}

// The character's ladder marker opens a closed trap door: the door actor
// linked to the ladder plays its opening, the ladder plays its own and the
// marker falls once used.
TEST_F(TavishLadder, TheLadderMarkerOpensAClosedTrapDoor)
{
    makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
    m_ladder = new (MemoryId::mId_Component) LKF_Ladder();
    m_ladder->setItemType(9);
    m_ladder->setTrapDoorPassable(true);
    auto* ladderAnim = new (MemoryId::mId_Component) AnimatedComponent();
    placeActor(Vec3d(0.0f, 1.0f, 2.0f), {m_ladder, ladderAnim});
    auto* doorAnim = new (MemoryId::mId_Component) AnimatedComponent();
    addTrapDoor({doorAnim});
    m_player->m_interactionActor = m_ladder->GetActor()->getRef();
    m_player->m_ladderState->onEnter();
    ASSERT_EQ(played(), LadderState::k_animEnterBelow);

    AnimGameplayEvent marker;
    marker.m_name = StringID(0x066CCB3Au);
    m_player->processAnimGameplayEvent(&marker);
    m_player->m_ladderState->onUpdate(0.1f);
    EXPECT_EQ(doorAnim->getLastAnimSet().getId(), LadderState::k_trapOpen);
    EXPECT_TRUE(m_ladder->isTrapDoorOpened());
    EXPECT_EQ(ladderAnim->getLastAnimSet().getId(), LadderState::k_ladderMarked);
    EXPECT_FALSE(m_player->m_trapDoorMarker);

    // An open door is left alone by the next marker.
    doorAnim->setAnim(StringID("IDLE"));
    m_player->processAnimGameplayEvent(&marker);
    m_player->m_ladderState->onUpdate(0.1f);
    EXPECT_EQ(doorAnim->getLastAnimSet(), StringID("IDLE"));
}

TEST_F(TavishLadder, RefusedExitLeavesTheTrapDoorClosed)
{
    makePlayer(Vec3d(0.0f, 3.0f, 0.0f));
    m_ladder = addInteractive<LKF_Ladder>(Vec3d(0.0f, 1.0f, 0.0f), 9);
    addTrapDoor();
    m_player->m_interactionActor = m_ladder->GetActor()->getRef();
    m_player->m_ladderState->onEnter();
    m_player->finished = true;
    m_player->m_ladderState->onUpdate(0.1f);
    EXPECT_EQ(m_player->getCurrentStateId(), STATE_IDLE);
    EXPECT_FALSE(m_ladder->isTrapDoorPassable());
    EXPECT_EQ(m_ladder->getPhantomShapeId(), 0u);
}

TEST_F(TavishLadder, SidewaysPadPushEndsAnExitUnlessLocked)
{
    for (bool locked : {false, true})
    {
        SCOPED_TRACE(locked ? "action lock set" : "action lock clear");
        climbFromBelow();
        m_player->m_ladderRefPoint = Vec2d(0.0f, 1.0f);
        climbStep(TavishDirection::Up);
        ASSERT_EQ(played(), LadderState::k_animUpExit);
        m_player->m_actionLock = locked;
        m_player->m_padStick = Vec2d(-0.6f, 0.0f);
        m_player->m_ladderState->onUpdate(0.1f);
        EXPECT_EQ(m_player->getCurrentStateId(), locked ? STATE_USE : STATE_IDLE);
    }
}

// A lock that catches the character on a ladder takes it off the ladder
// first: at the ladder's depth, the ladder no longer in use.
TEST_F(TavishLadder, ALockTakesTheCharacterOffTheLadder)
{
    climbFromBelow();
    ASSERT_FLOAT_EQ(m_character->getDepth(), 0.0f);
    LKF_EventLockPlayers lock;
    lock.setLock(true);
    m_player->onEvent(&lock);
    EXPECT_EQ(m_player->getCurrentStateId(), STATE_LOCKED);
    EXPECT_FLOAT_EQ(m_character->getDepth(), 2.0f);
    EXPECT_FALSE(m_player->getInteractionActor().isValid());
}

// ---------------------------------------------------------------- mine

class TavishMine : public TavishSubStateWorld
{
protected:
    // A character defusing a mine; the enter animation has played, the
    // defuse step runs.
    void kneelAtMine()
    {
        makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
        m_mine = new (MemoryId::mId_Component) LKF_Mine();
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setItemType(11);
        m_heard = new (MemoryId::mId_Component) GenericRecorder();
        placeActor(Vec3d(1.0f, 0.0f, 0.0f), {m_mine, interactive, m_heard});
        m_heard->listen();
        m_mine->onFinalizeLoad();
        m_player->m_interactionActor = m_mine->GetActor()->getRef();
        m_player->m_stateMachine.changeState(STATE_MINE_DEFUSE);
        m_player->m_mineState->onUpdate(0.1f);
        ASSERT_EQ(played(), MineState::k_animEnter);
        ASSERT_EQ(m_heard->count("TAVISH_ON"), 1u);
        m_player->m_stateMachine.m_stateChanged = false;

        m_player->m_touchBegan = true;
        m_player->m_mineState->onUpdate(0.1f);
        ASSERT_FALSE(m_mine->isDefused() || m_mine->isExploded()) << "no defuse step during the enter animation";
        m_player->m_touchBegan = false;

        m_player->finished = true;
        m_player->m_mineState->onUpdate(0.1f);
        ASSERT_EQ(played(), MineState::k_animIdle);
        ASSERT_TRUE(m_player->m_mineDefuseStep);
        m_player->finished = false;
    }
    void marker(u32 id)
    {
        AnimGameplayEvent event;
        event.m_name = StringID(id);
        m_mine->GetActor()->onEvent(&event);
    }

    LKF_Mine* m_mine = nullptr;
    GenericRecorder* m_heard = nullptr;
};

TEST_F(TavishMine, TouchDefusesOrSetsOffByTheDangerWindow)
{
    struct Case
    {
        const char* name;
        std::vector<u32> markers;
        bool exploded;
    };
    for (const Case& c :
         {Case{"window never opened", {}, false}, Case{"window open", {LKF_Mine::k_markerDangerOn}, true},
          Case{"window closed again", {LKF_Mine::k_markerDangerOn, LKF_Mine::k_markerDangerOff}, false}})
    {
        SCOPED_TRACE(c.name);
        kneelAtMine();
        for (u32 id : c.markers)
            marker(id);
        m_player->m_mineState->onUpdate(0.1f);
        EXPECT_EQ(played(), MineState::k_animIdle) << "without a touch the character stays";

        m_player->m_touchBegan = true;
        m_player->m_mineState->onUpdate(0.1f);
        EXPECT_EQ(played(), MineState::k_animSuccess);
        EXPECT_EQ(m_mine->isExploded(), c.exploded);
        EXPECT_EQ(m_mine->isDefused(), !c.exploded);
        EXPECT_EQ(m_mine->getTriggeringActor().getActor(), c.exploded ? m_character : nullptr);
        EXPECT_EQ(m_heard->count("TAVISH_OFF"), 1u);

        // A second touch during the success animation changes nothing.
        m_player->m_mineState->onUpdate(0.1f);
        EXPECT_EQ(m_mine->isExploded(), c.exploded);
        EXPECT_EQ(m_heard->count("TAVISH_OFF"), 1u);

        m_player->m_touchBegan = false;
        m_player->finished = true;
        m_player->m_mineState->onUpdate(0.1f);
        EXPECT_EQ(m_player->getCurrentStateId(), STATE_IDLE);
        EXPECT_EQ(m_heard->count("TAVISH_OFF"), 2u);
    }
}

// ---------------------------------------------------------------- push-pull

class TavishPushPull : public TavishSubStateWorld
{
protected:
    TavishPushPull()
    {
        // Speed curve: the straight line from 0 at t = 0 to 1 at t = 1.
        Curve2D& curve = m_tavishTemplates.back()->m_pushSpeedCurve;
        for (f32 x : {0.0f, 1.0f})
        {
            Curve2DControlPoint point;
            point.x = x;
            point.y = x;
            point.m_inTangent = 1.0f;
            point.m_outTangent = 1.0f;
            curve.m_points.push_back(point);
        }
    }

    // A character at the origin grabs a draggable at x = 1 on a rail from 0 to 10
    // in steps of 1; the enter animation has played. The pad is connected.
    void grab(u32 itemType = 14, u32 mode = LKF_DraggableObject::Move_Both)
    {
        makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
        m_object = addInteractive<LKF_DraggableObject>(Vec3d(1.0f, 0.0f, 0.0f), itemType, &m_heard);
        m_object->setStepLength(1.0f);
        m_object->setRail(Vec2d(0.0f, 0.0f), Vec2d(10.0f, 0.0f));
        m_object->setOffset(Vec2d(0.8f, 0.0f));
        m_object->setMoveMode(mode);
        m_object->setActive(true);
        m_player->m_interactionActor = m_object->GetActor()->getRef();
        m_input.connected = true;
        m_player->m_useButtonHeld = true;
        m_player->m_pushPullState->onEnter();
        ASSERT_EQ(played(), itemType == 20 ? PushPullState::k_animEnterLow : PushPullState::k_animEnter);
        m_player->finished = true;
    }
    // The object's own update, which runs every frame in the game, stores
    // the step it stands on: the next step counts from it. A body (given
    // after the grab, so the state keeps none) lets that update run.
    void objectUpdate()
    {
        Actor* object = m_object->GetActor();
        if (object->GetComponent<StickToPolylinePhysComponent>() == nullptr)
        {
            auto* body = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
            body->setTemplate(&m_objectBodyTemplate);
            body->setActor(object);
            object->addComponent(body);
        }
        m_object->Update(0.1f);
    }
    void request(u32 direction)
    {
        m_player->m_wantedDirection = direction;
        m_player->m_pushPullState->onUpdate(0.1f);
    }
    PushPullState& state() { return *m_player->m_pushPullState; }

    GameManagerTest::PadInput m_input;
    LKF_DraggableObject* m_object = nullptr;
    GenericRecorder* m_heard = nullptr;
    StickToPolylinePhysComponent_Template m_objectBodyTemplate;
};

TEST_F(TavishPushPull, SpeedFollowsTheCurveOverOneSecond)
{
    makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
    for (auto [time, speed] : {std::pair{0.0f, 0.0f}, {0.5f, 1.1f}, {1.0f, 2.2f}, {3.0f, 2.2f}, {-1.0f, 0.0f}})
        EXPECT_NEAR(m_player->m_pushPullState->pushSpeed(time), speed, 1e-4f) << "time " << time;
}

TEST_F(TavishPushPull, OneRequestMovesOneSnapAndRequestsWhileMovingAreIgnored)
{
    grab();
    objectUpdate();
    EXPECT_FLOAT_EQ(state().getGrabOffset(), -0.8f) << "the object lies to the right";
    request(TavishDirection::Right);
    EXPECT_EQ(state().getMoveDir(), PushPullState::Move_Right);
    EXPECT_EQ(state().getTargetSnap(), 2u);
    EXPECT_EQ(played(), PushPullState::k_animPush);

    // The move runs: the character is given the curve's speed.
    request(TavishDirection::Left);
    EXPECT_EQ(state().getMoveDir(), PushPullState::Move_Right) << "a request while moving is ignored";
    EXPECT_EQ(state().getTargetSnap(), 2u);
    EXPECT_GT(m_physics->getSpeed().x, 0.0f);

    // The object arrives within 0.1 of its target snap: the move stops.
    m_player->m_wantedDirection = TavishDirection::None;
    m_object->GetActor()->set2DPos(Vec2d(2.05f, 0.0f));
    m_character->set2DPos(Vec2d(1.0f, 0.0f));
    m_player->m_pushPullState->onUpdate(0.1f);
    EXPECT_EQ(state().getMoveDir(), PushPullState::Move_None);
    EXPECT_FLOAT_EQ(m_player->m_pushTimer, 0.0f);
    EXPECT_EQ(m_heard->count("DRAG_BLOCK"), 0u);
}

// A touch-driven move starts its speed curve afresh every update: it runs at
// the curve's first value (times 2.2) however long it lasts, while a pad move
// climbs the curve. That first value must beat what the character's ground
// friction takes from his speed each physics step, or a touch push never
// moves him.
TEST_F(TavishPushPull, TouchMovesKeepTheCurvesStartSpeedWhilePadMovesClimbIt)
{
    InputAdapter::Controller touchScreen;
    touchScreen.padType = InputAdapter::TouchScreenPadType;
    ASSERT_EQ(m_input.addController(&touchScreen), 0u);
    manager().setMainIndexPlayer(0, 0);
    for (bool pad : {true, false})
    {
        SCOPED_TRACE(pad ? "game pad" : "touch");
        grab();
        objectUpdate();
        m_input.connected = pad;
        if (!pad)
        {
            m_player->m_swipeFlag = true;
            m_player->m_touchWorldPos = Vec3d(3.0f, 0.0f, 0.0f);
            m_player->m_pushPullState->onUpdate(0.1f);
        }
        else
            request(TavishDirection::Right);
        ASSERT_EQ(state().getMoveDir(), PushPullState::Move_Right);
        for (f32 expected : {0.1f, 0.2f, 0.3f})
        {
            m_player->m_pushPullState->onUpdate(0.1f);
            EXPECT_NEAR(m_physics->getSpeed().x, (pad ? expected : 0.1f) * 2.2f, 1e-4f);
        }
        EXPECT_EQ(m_player->m_actionLock, !pad) << "a touch move holds the lock until it ends";
    }
}

// A swipe asks for one step: once the touch has ended, its place (which the
// camera keeps moving under) asks for no further step; a touch still held
// asks again when the step ends.
TEST_F(TavishPushPull, ASwipeMovesOneSnapAndAHeldTouchKeepsAsking)
{
    InputAdapter::Controller touchScreen;
    touchScreen.padType = InputAdapter::TouchScreenPadType;
    ASSERT_EQ(m_input.addController(&touchScreen), 0u);
    manager().setMainIndexPlayer(0, 0);
    for (bool held : {false, true})
    {
        SCOPED_TRACE(held ? "touch held" : "touch ended");
        grab();
        objectUpdate();
        m_input.connected = false;
        m_player->m_swipeFlag = true;
        m_player->m_touchHoldTime = held ? 0.5f : -1.0f;
        m_player->m_touchWorldPos = Vec3d(3.0f, 0.0f, 0.0f);
        m_player->m_pushPullState->onUpdate(0.1f);
        ASSERT_EQ(state().getMoveDir(), PushPullState::Move_Right);
        ASSERT_EQ(state().getTargetSnap(), 2u);
        m_player->m_swipeFlag = false; // the character's update clears it

        // The object reaches its target snap, the touch still right of the character.
        m_object->GetActor()->set2DPos(Vec2d(2.05f, 0.0f));
        objectUpdate();
        m_character->set2DPos(Vec2d(1.0f, 0.0f));
        m_player->m_touchWorldPos = Vec3d(3.5f, 0.0f, 0.0f);
        m_player->m_pushPullState->onUpdate(0.1f);
        EXPECT_EQ(state().getMoveDir(), held ? PushPullState::Move_Right : PushPullState::Move_None);
        if (held)
        {
            EXPECT_EQ(state().getTargetSnap(), 3u);
        }
    }
}

TEST_F(TavishPushPull, MoveModeAndItemTypeRefuseDirections)
{
    struct Case
    {
        const char* name;
        u32 itemType;
        u32 mode;
        u32 direction;
        u32 expected;
    };
    for (const Case& c : {
             Case{"push only refuses a pull", 14, LKF_DraggableObject::Move_PushOnly, TavishDirection::Left,
                  PushPullState::Move_None},
             Case{"push only pushes", 14, LKF_DraggableObject::Move_PushOnly, TavishDirection::Right,
                  PushPullState::Move_Right},
             Case{"pull only refuses a push", 14, LKF_DraggableObject::Move_PullOnly, TavishDirection::Right,
                  PushPullState::Move_None},
             Case{"pull only pulls", 14, LKF_DraggableObject::Move_PullOnly, TavishDirection::Left,
                  PushPullState::Move_Left},
             Case{"type 24 moves left", 24, LKF_DraggableObject::Move_Both, TavishDirection::Left,
                  PushPullState::Move_Left},
         })
    {
        SCOPED_TRACE(c.name);
        grab(c.itemType, c.mode);
        request(c.direction);
        EXPECT_EQ(state().getMoveDir(), c.expected);
        EXPECT_EQ(m_player->m_wantedDirection, TavishDirection::None);
    }
}

// A right request on an object that never moves right starts the move; the
// next update refuses it as a blocked end: the object is told and stays.
TEST_F(TavishPushPull, AnObjectThatNeverMovesRightAnswersARightRequestAsBlocked)
{
    for (bool pad : {true, false})
    {
        SCOPED_TRACE(pad ? "game pad" : "touch");
        grab(24);
        request(TavishDirection::Right);
        ASSERT_EQ(state().getMoveDir(), PushPullState::Move_Right);
        EXPECT_EQ(played(), PushPullState::k_animPush);
        m_input.connected = pad;
        m_player->m_actionLock = true;
        m_player->m_pushPullState->onUpdate(0.1f);
        EXPECT_EQ(m_heard->count("DRAG_BLOCK"), 1u);
        EXPECT_EQ(m_physics->getSpeed().x, 0.0f);
        EXPECT_EQ(m_object->GetActor()->get2DPos().x, 1.0f);
        EXPECT_EQ(m_object->isInUse(), pad) << "touch control lets go at a blocked end";
    }
}

TEST_F(TavishPushPull, BlockedEndSendsDragBlockAndEndsOnlyUnderTouch)
{
    for (bool pad : {true, false})
    {
        SCOPED_TRACE(pad ? "game pad" : "touch");
        grab();
        objectUpdate();
        request(TavishDirection::Right);
        ASSERT_EQ(state().getMoveDir(), PushPullState::Move_Right);
        m_object->setRail(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)); // its right end
        m_input.connected = pad;
        m_player->m_actionLock = true;
        ASSERT_EQ(m_heard->count("DRAG_BLOCK"), 0u);
        m_player->m_pushPullState->onUpdate(0.1f);
        EXPECT_EQ(m_heard->count("DRAG_BLOCK"), 1u);
        EXPECT_EQ(m_object->isInUse(), pad) << "touch control lets go at a blocked end";
        EXPECT_EQ(m_player->m_useReleased, !pad);
        if (pad)
        {
            EXPECT_EQ(state().getMoveDir(), PushPullState::Move_None) << "the pad player stays, at rest";
        }
    }
}

// A pad player keeps the object while the use button is held, at rest
// too, and lets go when it is released.
TEST_F(TavishPushPull, APadPlayerLetsGoByReleasingTheUseButton)
{
    grab();
    for (int frame = 0; frame < 3; ++frame)
        m_player->m_pushPullState->onUpdate(0.1f);
    EXPECT_TRUE(m_object->isInUse()) << "held, at rest";
    m_player->m_useButtonHeld = false;
    m_player->m_pushPullState->onUpdate(0.1f);
    EXPECT_FALSE(m_object->isInUse());
    EXPECT_EQ(played(), PushPullState::k_animExit);
}

TEST_F(TavishPushPull, ExitReleasesTheObject)
{
    grab();
    m_player->m_forcedRelease = true;
    m_player->m_pushPullState->onUpdate(0.1f);
    EXPECT_EQ(played(), PushPullState::k_animExit);
    EXPECT_FALSE(m_object->isInUse());
    EXPECT_EQ(m_object->getStatus(), 0u);
    EXPECT_TRUE(m_player->m_useReleased);
    EXPECT_FALSE(m_player->m_forcedRelease);
    EXPECT_TRUE(m_player->m_actionLock);
}

// The bone angles the grip set stay with the IK component until the use
// ends; letting go hands those bones back to the animation.
TEST_F(TavishPushPull, LettingGoForgetsTheBoneAnglesOfTheGrip)
{
    grab();
    test::SkeletalRig rig({"root", "arm"});
    test::RigTrackDesc pose;
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
    rig.addTrack(pose);
    rig.attach(*m_anim);
    auto* ik = new (MemoryId::mId_Component) BasicIKComponent();
    ik->setActor(m_character);
    m_character->addComponent(ik);
    ik->onActorLoaded(Pickable::HotReloadType_None);
    m_player->m_ikComponent = ik;
    ik->setBoneAngle(StringID("arm"), 0.0f);
    ASSERT_EQ(ik->getBoneAngles().size(), 1u);

    m_player->m_forcedRelease = true;
    m_player->m_pushPullState->onUpdate(0.1f);
    ASSERT_FALSE(m_object->isInUse());
    EXPECT_TRUE(ik->getBoneAngles().empty());
}

TEST_F(TavishPushPull, TheObjectGetsItsTemplateFrictionBackWhenTheReleaseEnds)
{
    StickToPolylinePhysComponent_Template objectTemplate;
    objectTemplate.m_groundFriction = 7.0f;
    objectTemplate.m_airFriction = 3.0f;
    grab();
    Actor* object = m_object->GetActor();
    auto* objectPhys = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
    objectPhys->setTemplate(&objectTemplate);
    objectPhys->setActor(object);
    object->addComponent(objectPhys);
    // The level made the object heavy to move; the grab lightens it.
    objectPhys->m_groundFrictionMultiplier = 4.0f;
    objectPhys->m_groundFrictionCoef = 0.5f;
    objectPhys->m_airFrictionCoef = 0.25f;
    m_player->m_pushPullState->onEnter();
    EXPECT_EQ(objectPhys->m_groundFrictionMultiplier, 1.0f);

    // Let go: the release animation plays, the friction is still the push's.
    m_player->m_forcedRelease = true;
    m_player->m_pushPullState->onUpdate(0.1f);
    ASSERT_EQ(played(), PushPullState::k_animExit);
    m_player->finished = false;
    m_player->transitionUse(0.1f);
    EXPECT_EQ(objectPhys->m_groundFrictionCoef, 0.5f);

    m_player->finished = true;
    m_player->transitionUse(0.1f);
    EXPECT_EQ(m_player->getCurrentStateId(), STATE_IDLE);
    EXPECT_EQ(objectPhys->m_groundFrictionCoef, 7.0f);
    EXPECT_EQ(objectPhys->m_airFrictionCoef, 3.0f);
    EXPECT_EQ(objectPhys->m_groundFrictionMultiplier, 1.0f);
}
} // namespace
} // namespace ZOR
