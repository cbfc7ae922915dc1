// The dog controller's core: its cooked data, its states and actions, the
// activity switch and its rules, the order acceptance, the follow rule, the
// life cycle and the binding to its master.

#include "DogFixture.h"

#include <cstring>
#include <string>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

class DogControllerTest : public DogWorld
{
};

// Big-endian bytes of the cooked fields, written without the project's
// writer.
void putWord(std::string& out, u32 word)
{
    for (i32 shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((word >> shift) & 0xFFu));
}
void putFloat(std::string& out, f32 value)
{
    u32 word = 0;
    std::memcpy(&word, &value, sizeof(word));
    putWord(out, word);
}

TEST_F(DogControllerTest, InstanceDataIsPositionalAfterTheComponentGroup)
{
    std::string tail;
    const f32 values[] = {6.0f, -4.0f, 2.5f, -1.5f, -3.0f, -2.0f, 7.0f, 2.0f, 2.5f, 4.0f, 6.0f};
    for (f32 value : values)
        putFloat(tail, value);
    putWord(tail, 0); // can follow

    DOGController fresh;
    const std::string defaults = TavishTest::cookFields(fresh);
    ASSERT_GE(defaults.size(), tail.size());
    const std::string head = defaults.substr(0, defaults.size() - tail.size());

    DOGController read;
    ASSERT_TRUE(TavishTest::readFields(read, head + tail));
    EXPECT_FLOAT_EQ(read.m_roamRunOffsetRight, 6.0f);
    EXPECT_FLOAT_EQ(read.m_roamRunOffsetLeft, -4.0f);
    EXPECT_FLOAT_EQ(read.m_spareOffsetRight, 2.5f);
    EXPECT_FLOAT_EQ(read.m_spareOffsetLeft, -1.5f);
    EXPECT_EQ(read.m_phantomMin, Vec2d(-3.0f, -2.0f));
    EXPECT_EQ(read.m_phantomMax, Vec2d(7.0f, 2.0f));
    EXPECT_FLOAT_EQ(read.m_fearHalfWidth, 2.5f);
    EXPECT_FLOAT_EQ(read.m_roamPauseLimit, 4.0f);
    EXPECT_FLOAT_EQ(read.m_followDistance, 6.0f);
    EXPECT_FALSE(read.m_canFollow);
    EXPECT_EQ(TavishTest::cookFields(read), head + tail) << "written back the same";

    // A truncated record fails instead of reading past its end.
    DOGController cut;
    EXPECT_FALSE(TavishTest::readFields(cut, (head + tail).substr(0, head.size() + 10)));
}

TEST_F(DogControllerTest, TemplateKeepsItsFlagAndFourPaths)
{
    DOGController_Template source;
    source.m_spareFlag = true;
    source.m_boutonTouchPath = Path("actor/dog/bouton_touch.act");
    source.m_boutonPadPath = Path("actor/dog/bouton_pad.act");
    source.m_afxPath = Path("actor/dog/afx.act");
    source.m_sparePath = Path("actor/dog/spare.act");
    const std::string bytes = TavishTest::cookFields(source);

    DOGController_Template read;
    ASSERT_TRUE(TavishTest::readFields(read, bytes));
    EXPECT_TRUE(read.m_spareFlag);
    EXPECT_EQ(read.m_boutonTouchPath, source.m_boutonTouchPath);
    EXPECT_EQ(read.m_boutonPadPath, source.m_boutonPadPath);
    EXPECT_EQ(read.m_afxPath, source.m_afxPath);
    EXPECT_EQ(read.m_sparePath, source.m_sparePath);
    EXPECT_EQ(read.getComponentClassCRC(), StringID("DOGController").getId());

    ActorComponent* made = read.createComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(DOGController::GetClassCRCStatic()));
    delete made;
}

TEST_F(DogControllerTest, LoadingRegistersStatesAndActionsInTheirOrder)
{
    makeMaster(Vec3d(-3.0f, 0.0f, 0.0f));
    makeDog(Vec3d(2.0f, 0.0f, 0.0f), {}, false);
    EXPECT_EQ(m_dog->m_master, refOf(m_master)) << "bound at finalize";
    EXPECT_EQ(m_dogActor->get2DPos(), m_master->get2DPos()) << "put at its master";
    m_dog->onBecomeActive();
    const State* states[] = {
        &m_dog->m_stateWait,  &m_dog->m_stateRoaming, &m_dog->m_stateFollow,   &m_dog->m_stateWaitOrder,
        &m_dog->m_stateGrab,  &m_dog->m_statePlaying, &m_dog->m_stateDoAction, &m_dog->m_stateSlave,
        &m_dog->m_stateScent, &m_dog->m_stateFlee,    &m_dog->m_stateConfront, &m_dog->m_stateGoDepth,
        &m_dog->m_stateSwim,  &m_dog->m_statePull,    &m_dog->m_stateActivate, &m_dog->m_stateExchange};
    const State* actions[] = {&m_dog->m_actionIdle, &m_dog->m_actionWait,      &m_dog->m_actionGoto,
                              &m_dog->m_actionJump, &m_dog->m_actionWaitOrder, &m_dog->m_actionUturn,
                              &m_dog->m_actionGrab, &m_dog->m_actionDoAction,  &m_dog->m_actionSlave,
                              &m_dog->m_actionPull, &m_dog->m_actionActivate,  &m_dog->m_actionExchange};
    ASSERT_EQ(m_dog->m_states.size(), 16u);
    ASSERT_EQ(m_dog->m_actions.size(), 12u);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(m_dog->m_states[i], states[i]) << "state " << i;
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(m_dog->m_actions[i], actions[i]) << "action " << i;
    EXPECT_EQ(m_dog->m_stateRoaming.m_actor, m_dogActor) << "the states know the dog";
    EXPECT_EQ(m_dog->m_actionGoto.m_physComponent, m_dogPhysics);

    EXPECT_FALSE(m_dogPhysics->hasFlag(0x200u));
    EXPECT_TRUE(m_dogPhysics->hasFlag(0x400u));
    EXPECT_TRUE(m_dogPhysics->hasFlag(0x800u));
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_WaitingInitMap));
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateWait);
}

TEST_F(DogControllerTest, OrdersAreRefusedOnlyWhileTheDogIsBusy)
{
    makeMaster();
    makeDog();
    const struct
    {
        u32 activity;
        bool accepts;
    } cases[] = {
        {DOG_Activity_Waiting, true},        {DOG_Activity_Roaming, true},   {DOG_Activity_Obey, true},
        {DOG_Activity_PlayWithMaster, true}, {DOG_Activity_Grabbing, false}, {DOG_Activity_GoDepth, false},
        {DOG_Activity_Pulling, false},       {DOG_Activity_Locked, false},   {DOG_Activity_Activate, false},
        {DOG_Activity_Exchange, false},
    };
    for (const auto& c : cases)
    {
        m_dog->SetActivity(c.activity);
        EXPECT_EQ(m_dog->CanAcceptOrder(), c.accepts) << "activity " << c.activity;
    }
    m_dog->SetActivity(DOG_Activity_Slave);
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_canBeSlaved = false;
    EXPECT_FALSE(m_dog->CanAcceptOrder());

    // Waiting at its target, the dog stays at a ladder but takes a new order
    // at an ordinary item.
    Actor* ladder = placeItem(9, Vec3d(4.0f, 0.0f, 0.0f));
    Actor* crate = placeItem(2, Vec3d(4.0f, 0.0f, 0.0f));
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->setObeyTarget(refOf(ladder));
    m_dog->m_currentState = &m_dog->m_stateWaitOrder;
    m_dog->m_stateWaitOrder.m_phase = 4;
    EXPECT_FALSE(m_dog->CanAcceptOrder());
    EXPECT_FALSE(m_dog->IsInWaitingOrder()) << "at the target, no longer waiting";
    m_dog->setObeyTarget(refOf(crate));
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_stateWaitOrder.m_phase = 2;
    EXPECT_TRUE(m_dog->IsInWaitingOrder());
    m_dog->m_currentState = &m_dog->m_stateWait;
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
}
} // namespace
} // namespace ZOR
