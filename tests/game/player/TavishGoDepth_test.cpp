// The go-depth state: the passage to the linked exit, the placement without
// a linked exit, zero fade times and the cool-down armed at exit.

#include "TavishFixture.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
using namespace TavishState;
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
    EXPECT_FLOAT_EQ(m_tavish->m_goDepthCoolDownLeft, 0.5f);
    EXPECT_FALSE(m_tavish->m_padNeutral);
    EXPECT_FALSE(m_tavish->isGoDepthReady());
    EXPECT_FLOAT_EQ(m_anim->getAlpha(), 1.0f);

    m_tavish->m_goDepthState->outOfStateUpdate(0.3f);
    EXPECT_NEAR(m_tavish->m_goDepthCoolDownLeft, 0.2f, 1e-6f);
    m_tavish->m_goDepthState->outOfStateUpdate(0.3f);
    EXPECT_EQ(m_tavish->m_goDepthCoolDownLeft, 0.0f);
    EXPECT_TRUE(m_tavish->isGoDepthReady());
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
