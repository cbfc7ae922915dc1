// The go-depth state: the passage to the linked exit, the placement without
// a linked exit, zero fade times and the cool-down armed at exit.

#include "TavishFixture.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::CharacterParts;
using TavishTest::TavishWorld;

class TavishGoDepthTest : public TavishWorld
{
protected:
    // A go-depth interactive at pos, linked to the actor named exitName
    // (none: a link component without links; null: no link component).
    Actor* passage(const Vec3d& pos, const char* exitName)
    {
        std::vector<ActorComponent*> components{new (MemoryId::mId_Component) LKF_InteractiveGenComponent()};
        if (exitName != nullptr)
        {
            auto* links = new (MemoryId::mId_Component) LinkComponent();
            if (exitName[0] != '\0')
                links->addChild(ObjectPath(String8(exitName)));
            components.push_back(links);
        }
        return placeActor(pos, components);
    }

    GoDepthState& start(Actor* used)
    {
        m_tavish->m_interactionActor = ActorRef(used->getRef());
        m_tavish->m_stateMachine.changeState(STATE_GODEPTH);
        GoDepthState& state = *m_tavish->m_goDepthState;
        state.onEnter();
        return state;
    }
};

TEST_F(TavishGoDepthTest, ZeroFadeTimesPlaceTheCharacterAtTheLinkedExitAndEndTheMove)
{
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    Actor* exit = placeActor(Vec3d(6.0f, 1.0f, 3.0f));
    exit->setUserFriendly(String8("exit"));
    Actor* used = passage(Vec3d(2.0f, 0.0f, 0.0f), "exit");
    used->GetComponent<LKF_InteractiveGenComponent>()->setGoDepthSettings({0.0f, 0.0f, 0.0f, 0.0f, false});
    GoDepthState& state = start(used);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::FadingOut);
    EXPECT_TRUE(m_physics->getDisabled());
    EXPECT_FLOAT_EQ(state.m_destination.x, 6.0f);
    EXPECT_FLOAT_EQ(state.m_destination.y, 1.0f);
    EXPECT_FLOAT_EQ(state.m_destination.z, exit->getReferenceDepth() + m_character->getLocalInitialZ());

    // The zoom camera moves the character itself (no teleport sequence).
    state.m_zoomTime = 10.0f;
    state.onUpdate(0.1f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::FadingIn);
    EXPECT_FLOAT_EQ(m_character->get2DPos().x, 6.0f);
    state.m_zoomTime = 0.0f;
    state.onUpdate(0.1f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::Idle);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_IDLE);
    EXPECT_FALSE(m_physics->getDisabled());
}

TEST_F(TavishGoDepthTest, WithoutALinkedExitTheCharacterGoesFiftyUnitsDeeperInPlace)
{
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    GoDepthState& state = start(passage(Vec3d(2.0f, 0.0f, 0.0f), ""));
    EXPECT_FLOAT_EQ(state.m_destination.x, 2.0f);
    EXPECT_FLOAT_EQ(state.m_destination.z, m_character->getReferenceDepth() + m_character->getLocalInitialZ() - 50.0f);

    GoDepthState& plain = start(passage(Vec3d(2.0f, 0.0f, 0.0f), nullptr));
    EXPECT_EQ(plain.m_destination.z, m_character->getPos().z);
}

TEST_F(TavishGoDepthTest, TheFadeEasesTheAlphaAndTheZoomCameraEndsTheMoveWhenTheGlideEnds)
{
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    GoDepthState& state = start(passage(Vec3d(2.0f, 0.0f, 0.0f), ""));
    state.m_fadeOutTime = 1.0f;
    state.onUpdate(0.5f);
    EXPECT_NEAR(m_anim->getAlpha(), 0.5f, 1e-5f);
    state.onUpdate(0.25f);
    // The ease applies to the current alpha: 0.5 + 0.75 * (0 - 0.5).
    EXPECT_NEAR(m_anim->getAlpha(), 0.125f, 1e-5f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::FadingOut);

    // With the zoom camera the glide's end ends the move during the fade.
    state.m_zoomTime = 0.5f;
    state.onUpdate(0.5f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::Idle);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_IDLE);
}

TEST_F(TavishGoDepthTest, LeavingTheStateArmsTheCoolDownThatRunsInEveryState)
{
    tavishTemplate().m_goDepthCoolDown = 0.5f;
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    start(passage(Vec3d(2.0f, 0.0f, 0.0f), ""));
    m_tavish->m_padNeutral = true;
    m_tavish->changeStateWithExit(STATE_IDLE);
    EXPECT_FLOAT_EQ(m_tavish->m_goDepthState->m_coolDown, 0.5f);
    EXPECT_FALSE(m_tavish->m_padNeutral);
    EXPECT_FALSE(m_tavish->isGoDepthReady());
    EXPECT_FLOAT_EQ(m_anim->getAlpha(), 1.0f);

    m_tavish->m_goDepthState->outOfStateUpdate(0.3f);
    EXPECT_NEAR(m_tavish->m_goDepthState->m_coolDown, 0.2f, 1e-6f);
    m_tavish->m_goDepthState->outOfStateUpdate(0.3f);
    EXPECT_EQ(m_tavish->m_goDepthState->m_coolDown, 0.0f);
    EXPECT_TRUE(m_tavish->isGoDepthReady());
}

TEST_F(TavishGoDepthTest, TheCoolDownRunsBeforeAPauseEndsTheMoveInTheSameUpdate)
{
    tavishTemplate().m_goDepthCoolDown = 0.5f;
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    start(passage(Vec3d(2.0f, 0.0f, 0.0f), ""));
    ASSERT_TRUE(manager().GameManager::pause(GamePauseLevel_SystemMessage, false, 0));
    // The cool-down counts down first; the pause then ends the move and arms
    // it whole for the next update.
    step(0.25f);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_IDLE);
    EXPECT_FLOAT_EQ(m_tavish->m_goDepthState->m_coolDown, 0.5f);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST_F(TavishGoDepthTest, TheInteractiveGivesTheTimesAndTheDogIsTeleportedWhenItCouldNotFollowAtTheStart)
{
    makeCharacter(Vec3d(2.0f, 0.0f, 0.0f));
    auto* dogControl = new (MemoryId::mId_Component) DOGController();
    Actor* dog = placeActor(Vec3d(-3.0f, 0.0f, 0.0f), {dogControl});
    manager().setDog(dog);
    Actor* used = passage(Vec3d(2.0f, 0.0f, 0.0f), "");
    LKF_InteractiveGenComponent* interactive = used->GetComponent<LKF_InteractiveGenComponent>();
    interactive->setGoDepthSettings({0.0f, 0.0f, 0.0f, 0.0f, false});
    interactive->setCoolDown(2.0f);

    // An ordinary passage: the dog is ordered along and stays where it is.
    GoDepthState& state = start(used);
    EXPECT_EQ(interactive->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    EXPECT_TRUE(state.m_dogFollows);
    state.onUpdate(0.1f);
    state.onUpdate(0.1f);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_IDLE);
    EXPECT_FLOAT_EQ(dog->get2DPos().x, -3.0f);

    // Type 47: the dog that cannot follow at the start is teleported beside
    // the character at the end, once it can.
    interactive->setItemType(47);
    dogControl->setCanFollow(false);
    GoDepthState& again = start(used);
    EXPECT_FALSE(again.m_dogFollows);
    dogControl->setCanFollow(true);
    again.onUpdate(0.1f);
    again.onUpdate(0.1f);
    EXPECT_FLOAT_EQ(dog->get2DPos().x, m_character->get2DPos().x);
    EXPECT_NEAR(dog->getDepth(), m_character->getDepth() - 0.018f, 1e-5f);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// Sub-states are deleted through their interface (the sanitizer build
// reports a mismatched delete when the interface's destructor is not
// virtual).
TEST(TavishSubStates, ADerivedStateIsDeletedThroughItsInterface)
{
    std::unique_ptr<LKF_SimpleState> state = std::make_unique<GoDepthState>(nullptr);
    EXPECT_EQ(state->getOwner(), nullptr);
}
} // namespace
} // namespace ZOR

#include "FxPlayRecorder.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
namespace
{
// The camera manager whose view and sequence the test reads and places.
class GoDepthGlideCamera : public CameraControllerManager
{
public:
    void place(const Vec3d& position, f32 depth)
    {
        m_cameraData.m_position = position;
        m_cameraData.m_depth = depth;
    }
    const CameraData& sequence() const { return m_sequenceData; }
};

// What a passage's exit hears: the generic ids and the puzzle-brick states.
class GoDepthExitRecorder : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void listen()
    {
        m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_PuzzleBrickEvent::GetClassCRCStatic(), this);
    }
    void onEvent(Event* event) override
    {
        if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
            generics.push_back(generic->getId().getId());
        if (const auto* brick = event->DynamicCast<LKF_PuzzleBrickEvent>(LKF_PuzzleBrickEvent::GetClassCRCStatic()))
            bricks.push_back(brick->getActive());
    }
    std::vector<u32> generics;
    std::vector<bool> bricks;
};

// Keeps the depth of each LKF_GoDepthEvent and the state of each
// LKF_PuzzleBrickEvent broadcast.
class GoDepthBroadcastRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* moved = event->DynamicCast<LKF_GoDepthEvent>(LKF_GoDepthEvent::GetClassCRCStatic()))
            depths.push_back(moved->getDepth());
        if (const auto* brick = event->DynamicCast<LKF_PuzzleBrickEvent>(LKF_PuzzleBrickEvent::GetClassCRCStatic()))
            bricks.push_back(brick->getActive());
    }
    std::vector<f32> depths;
    std::vector<bool> bricks;
};

constexpr u32 k_goDepthTestFxGlide = 0x8BDDC40Fu;
constexpr u32 k_goDepthTestFxPlain = 0x670815BAu;

class TavishGoDepthCameraTest : public TavishGoDepthTest
{
protected:
    TavishGoDepthCameraTest()
    {
        m_game->eventClasses.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        m_game->eventClasses.RegisterObject<LKF_PuzzleBrickEvent>(LKF_PuzzleBrickEvent::GetClassCRCStatic());
        FxPlayRecorder::addControls(m_fxTemplate, {StringID(k_goDepthTestFxGlide), StringID(k_goDepthTestFxPlain)});
        m_game->events.registerEvent(LKF_GoDepthEvent::GetClassCRCStatic(), &m_broadcasts);
        m_game->events.registerEvent(LKF_PuzzleBrickEvent::GetClassCRCStatic(), &m_broadcasts);
    }
    ~TavishGoDepthCameraTest() override
    {
        m_game->events.unregisterEvent(LKF_GoDepthEvent::GetClassCRCStatic(), &m_broadcasts);
        m_game->events.unregisterEvent(LKF_PuzzleBrickEvent::GetClassCRCStatic(), &m_broadcasts);
        CameraControllerManager::destroy();
    }

    // The character with an effect controller that knows both go-depth
    // effects.
    void makeCharacterWithEffects(const Vec3d& pos)
    {
        m_fx = new (MemoryId::mId_Component) FXControllerComponent();
        m_fx->setTemplate(&m_fxTemplate);
        CharacterParts parts;
        parts.extra.push_back(m_fx);
        makeCharacter(pos, parts);
        m_audio.addSoundComponent(*m_character, {StringID(k_goDepthTestFxGlide), StringID(k_goDepthTestFxPlain)});
        m_fx->onActorLoaded(Pickable::HotReloadType_None);
    }
    std::vector<u32> playedEffects() const
    {
        std::vector<u32> out;
        for (const StringID& name : FxPlayRecorder::playing(*m_fx))
            out.push_back(name.getId());
        return out;
    }
    // An exit named "exit" at pos that records what it hears.
    GoDepthExitRecorder* exitAt(const Vec3d& pos)
    {
        auto* recorder = new (MemoryId::mId_Component) GoDepthExitRecorder();
        Actor* exit = placeActor(pos, {recorder});
        exit->setUserFriendly(String8("exit"));
        recorder->listen();
        return recorder;
    }

    // Lets the effects start (the effects play sounds of their names).
    FxPlayRecorder m_audio;
    FXControllerComponent_Template m_fxTemplate;
    FXControllerComponent* m_fx = nullptr;
    GoDepthBroadcastRecorder m_broadcasts;
};

TEST_F(TavishGoDepthCameraTest, TheCameraGlidesFromTheViewToThePredictedOneWhileTheExitHearsTheMove)
{
    GoDepthGlideCamera* camera = CameraControllerManager::create<GoDepthGlideCamera>(1);
    ASSERT_NE(camera, nullptr);
    makeCharacterWithEffects(Vec3d(2.0f, 0.0f, 0.0f));
    camera->place(Vec3d(2.0f, 1.0f, 10.0f), 10.0f);
    GoDepthExitRecorder* exit = exitAt(Vec3d(6.0f, 1.0f, 3.0f));
    Actor* used = passage(Vec3d(2.0f, 0.0f, 0.0f), "exit");
    LKF_InteractiveGenComponent* interactive = used->GetComponent<LKF_InteractiveGenComponent>();
    interactive->setGoDepthSettings({0.5f, 0.5f, 0.25f, 1.0f, true});
    interactive->setGenericEventId(1, StringID("PASS_IN"));
    interactive->setGenericEventId(2, StringID("PASS_OUT"));

    GoDepthState& state = start(used);
    ASSERT_TRUE(state.useZoomCamera());
    EXPECT_EQ(state.getPhase(), GoDepthPhase::Waiting);
    EXPECT_EQ(exit->generics, std::vector<u32>{StringID("PASS_IN").getId()});
    EXPECT_EQ(playedEffects(), std::vector<u32>{k_goDepthTestFxGlide});
    // The glide starts from the current view toward the view predicted at
    // the destination (no camera zone: the default distance behind it).
    EXPECT_TRUE(camera->isCameraSequenceRunning());
    EXPECT_EQ(state.m_cameraStartPos, Vec3d(2.0f, 1.0f, 10.0f));
    EXPECT_FLOAT_EQ(state.m_cameraStartDepth, 10.0f);
    const f32 defaultDistance = CameraData().m_depth;
    EXPECT_EQ(state.m_cameraTargetPos, state.m_destination + Vec3d(0.0f, 0.0f, defaultDistance));
    EXPECT_FLOAT_EQ(state.m_cameraTargetDepth, defaultDistance);
    EXPECT_EQ(camera->sequence().m_position, state.m_cameraStartPos);

    // The wait, then the fade-out: the faded character is moved, the move
    // is broadcast with the destination's depth and the exit hears the
    // passage again; the camera is three quarters of the way.
    state.onUpdate(0.25f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::FadingOut);
    state.onUpdate(0.5f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::FadingIn);
    EXPECT_EQ(m_broadcasts.depths, std::vector<f32>{state.m_destination.z});
    EXPECT_EQ(exit->generics.size(), 2u);
    const Vec3d expected = state.m_cameraStartPos + (state.m_cameraTargetPos - state.m_cameraStartPos) * 0.75f;
    EXPECT_NEAR(camera->sequence().m_position.x, expected.x, 1e-4f);
    EXPECT_NEAR(camera->sequence().m_position.z, expected.z, 1e-4f);
    EXPECT_NEAR(camera->sequence().m_depth, 10.0f + 0.75f * (defaultDistance - 10.0f), 1e-4f);

    // The glide's end ends the move: the camera is given back, the exit's
    // scene becomes the current one and the exit hears the arrival.
    state.onUpdate(0.25f);
    EXPECT_EQ(state.getPhase(), GoDepthPhase::Idle);
    EXPECT_FALSE(camera->isCameraSequenceRunning());
    EXPECT_EQ(exit->generics.back(), StringID("PASS_OUT").getId());
    EXPECT_EQ(manager().getCurrentCheckpointScene(), m_scene.getRef());
    EXPECT_TRUE(exit->bricks.empty()) << "an ordinary passage is no puzzle brick";
}

// A door of a puzzle (item types 22, 47, 48) switches its brick on as the
// move starts and off as it ends: to its linked children, or to every
// listener when it has no link component. Without the glide the plain
// effect plays.
TEST_F(TavishGoDepthCameraTest, APuzzleDoorSwitchesItsBrickOnAndOff)
{
    makeCharacterWithEffects(Vec3d(2.0f, 0.0f, 0.0f));
    GoDepthExitRecorder* exit = exitAt(Vec3d(2.0f, 0.0f, 3.0f));
    for (u32 type : {22u, 47u, 48u})
    {
        for (const bool linked : {true, false})
        {
            SCOPED_TRACE(std::to_string(type) + (linked ? " linked" : " unlinked"));
            exit->bricks.clear();
            m_broadcasts.bricks.clear();
            Actor* used = passage(Vec3d(2.0f, 0.0f, 0.0f), linked ? "exit" : nullptr);
            LKF_InteractiveGenComponent* interactive = used->GetComponent<LKF_InteractiveGenComponent>();
            interactive->setItemType(type);
            interactive->setGoDepthSettings({0.0f, 0.0f, 0.0f, 0.0f, false});
            GoDepthState& state = start(used);
            std::vector<bool>& heard = linked ? exit->bricks : m_broadcasts.bricks;
            EXPECT_EQ(heard, std::vector<bool>{true});
            state.endOfGoDepthUpdate();
            EXPECT_EQ(heard, (std::vector<bool>{true, false}));
            EXPECT_TRUE((linked ? m_broadcasts.bricks : exit->bricks).empty());
        }
    }
    EXPECT_EQ(playedEffects(), std::vector<u32>(6, k_goDepthTestFxPlain));
}
} // namespace
} // namespace ZOR
