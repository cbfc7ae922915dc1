// The code-driven state kit: transition chains, phases, actions and the cap
// on runaway chains.

#include "TestClock.h"
#include "gameplay/Tools/FSM/State.h"
#include "gameplay/Tools/FSM/StateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Transcript = std::vector<std::string>;

// A phase state that records its hooks and follows a scripted list of
// targets from checkStateChange (one per call, while any are left).
class ScriptedState : public StateWithPhases
{
public:
    ScriptedState(const char* name, Transcript& log) : m_name(name), m_log(log) {}

    void onEnter() override
    {
        m_log.push_back(m_name + ".enter");
        StateWithPhases::onEnter();
    }
    void onExit() override
    {
        m_log.push_back(m_name + ".exit");
        StateWithPhases::onExit();
    }
    void onPhaseEnter() override
    {
        m_log.push_back(m_name + ".phaseEnter" + std::to_string(m_phase));
        StateWithPhases::onPhaseEnter();
    }
    void onPhaseExit() override { m_log.push_back(m_name + ".phaseExit" + std::to_string(m_phase)); }
    bool checkStateChange(f32) override
    {
        ++m_checks;
        State* next = m_always != nullptr ? m_always : nullptr;
        if (next == nullptr && !m_targets.empty())
        {
            next = m_targets.front();
            m_targets.erase(m_targets.begin());
        }
        if (next == nullptr)
            return false;
        m_controller->changeState(next);
        return true;
    }
    void update(f32) override
    {
        m_log.push_back(m_name + ".update");
        if (m_fromUpdate != nullptr)
        {
            State* next = m_fromUpdate;
            m_fromUpdate = nullptr;
            m_controller->changeState(next);
        }
    }
    void updateEnd(f32 dt) override
    {
        m_log.push_back(m_name + ".updateEnd");
        StateWithPhases::updateEnd(dt);
    }

    std::string m_name;
    Transcript& m_log;
    std::vector<State*> m_targets;
    State* m_always = nullptr;
    State* m_fromUpdate = nullptr;
    u32 m_checks = 0;
};

class PhaseStateKitTest : public ::testing::Test
{
protected:
    PhaseStateKitTest()
    {
        m_controller.m_states.push_back(&m_a);
        m_controller.m_states.push_back(&m_b);
        m_controller.m_states.push_back(&m_c);
        m_controller.init(nullptr);
        stateControllerMessageShown() = false;
    }

    Transcript m_log;
    ScriptedState m_a{"a", m_log};
    ScriptedState m_b{"b", m_log};
    ScriptedState m_c{"c", m_log};
    StateController m_controller;
};

TEST_F(PhaseStateKitTest, ChainSettlesBeforeOnlyTheLastStateIsUpdated)
{
    m_controller.changeState(0u);
    m_a.m_targets = {&m_b};
    m_b.m_targets = {&m_c};
    m_log.clear();
    m_controller.update(0.5f);
    EXPECT_EQ(m_log, (Transcript{"a.exit", "a.phaseExit0", "b.enter", "b.phaseEnter0", "b.exit", "b.phaseExit0",
                                 "c.enter", "c.phaseEnter0", "c.update", "c.updateEnd"}));
    EXPECT_EQ(m_controller.m_currentStateIndex, 2);
    EXPECT_EQ(m_controller.m_previousStateIndex, 1);
    EXPECT_FALSE(m_controller.m_stateChanged);
    EXPECT_FLOAT_EQ(m_c.m_timeInState, 0.5f);
    EXPECT_FALSE(m_c.m_firstUpdate);
}

TEST_F(PhaseStateKitTest, ChangeFromUpdateSendsUpdateEndToTheNewState)
{
    m_controller.changeState(0u);
    m_a.m_fromUpdate = &m_b;
    m_log.clear();
    m_controller.update(0.25f);
    EXPECT_EQ(m_log.back(), "b.updateEnd");
    EXPECT_FALSE(m_b.m_firstUpdate);
    EXPECT_FLOAT_EQ(m_b.m_timeInState, 0.25f);
    EXPECT_FLOAT_EQ(m_a.m_timeInState, 0.f);
}

TEST_F(PhaseStateKitTest, ReenteringTheCurrentStateRestartsAtPhaseZero)
{
    m_controller.changeState(0u);
    m_a.setPhase(2);
    m_controller.update(1.f);
    m_log.clear();
    m_controller.changeState(&m_a);
    EXPECT_EQ(m_log, (Transcript{"a.exit", "a.phaseExit2", "a.enter", "a.phaseEnter0"}));
    EXPECT_EQ(m_a.m_phase, 0u);
    EXPECT_FLOAT_EQ(m_a.m_timeInPhase, 0.f);
    EXPECT_FLOAT_EQ(m_a.m_timeInState, 0.f);
}

TEST_F(PhaseStateKitTest, SetPhaseCases)
{
    // Never entered: no phase exit.
    m_b.setPhase(3);
    EXPECT_EQ(m_log, (Transcript{"b.phaseEnter3"}));
    EXPECT_EQ(m_b.m_previousPhase, 0);
    // Running, same phase: left and re-entered.
    m_controller.changeState(0u);
    m_a.setPhase(1);
    m_controller.update(0.5f);
    m_log.clear();
    m_a.setPhase(1);
    EXPECT_EQ(m_log, (Transcript{"a.phaseExit1", "a.phaseEnter1"}));
    EXPECT_EQ(m_a.m_previousPhase, 1);
    EXPECT_FLOAT_EQ(m_a.m_timeInPhase, 0.f);
    EXPECT_TRUE(m_a.m_phaseFirstUpdate);
}

TEST_F(PhaseStateKitTest, NullAndClassIdChanges)
{
    m_controller.changeState(1u);
    m_controller.changeState(static_cast<State*>(nullptr));
    EXPECT_EQ(m_controller.m_currentState, nullptr);
    EXPECT_EQ(m_controller.m_currentStateIndex, 1);
    EXPECT_TRUE(m_controller.m_stateChanged);
    m_controller.update(0.1f);
    EXPECT_FALSE(m_controller.m_stateChanged);

    EXPECT_TRUE(m_controller.changeState(StringID(StateWithPhases::GetClassCRCStatic())));
    EXPECT_EQ(m_controller.m_currentState, &m_a);
    EXPECT_FALSE(m_controller.changeState(StringID(classIdOf("NoSuchState"))));
    EXPECT_EQ(m_controller.m_currentState, &m_a);
}

TEST_F(PhaseStateKitTest, PendingIndexAppliesAtTheNextUpdate)
{
    m_controller.m_pendingStateIndex = 2;
    m_controller.update(0.1f);
    EXPECT_EQ(m_controller.m_currentState, &m_c);
    EXPECT_EQ(m_controller.m_pendingStateIndex, 0xFFFFFFFFu);
}

TEST_F(PhaseStateKitTest, RunawayChainIsCutAtTheCapEachUpdate)
{
    m_a.m_always = &m_b;
    m_b.m_always = &m_a;
    m_controller.changeState(0u);
    for (int frame = 0; frame < 2; ++frame)
    {
        m_a.m_checks = m_b.m_checks = 0;
        m_log.clear();
        m_controller.update(0.1f);
        EXPECT_EQ(m_a.m_checks + m_b.m_checks, StateController::k_maxTransitions) << "frame " << frame;
        EXPECT_TRUE(stateControllerMessageShown());
        // The state current when the chain is cut is updated normally.
        ASSERT_GE(m_log.size(), 2u);
        EXPECT_EQ(m_log[m_log.size() - 1], m_a.m_name + ".updateEnd");
    }
}

TEST_F(PhaseStateKitTest, TheRunawayMessageComesAtTheThousandthTransition)
{
    statemachinetest::TestClock clock;
    // Each case: transitions the chain makes in one update, boxes expected.
    struct Case
    {
        u32 transitions;
        u32 boxes;
    };
    for (const Case c : {Case{999, 0}, Case{1000, 1}})
    {
        SCOPED_TRACE(c.transitions);
        stateControllerMessageShown() = false;
        clock.m_boxes = 0;
        m_controller.changeState(0u);
        m_a.m_always = m_b.m_always = nullptr;
        m_a.m_targets.clear();
        m_b.m_targets.clear();
        for (u32 i = 0; i < c.transitions; ++i)
            (i % 2 == 0 ? m_a : m_b).m_targets.push_back(i % 2 == 0 ? &m_b : &m_a);
        m_controller.update(0.1f);
        EXPECT_EQ(clock.m_boxes, c.boxes);
    }
    // An answer other than 3 lets the chain go on, asking at each transition.
    stateControllerMessageShown() = false;
    clock.m_boxes = 0;
    clock.m_answer = ZOR_MESSAGEBOX_RESULT_NO;
    m_controller.changeState(0u);
    m_a.m_targets.clear();
    m_b.m_targets.clear();
    for (u32 i = 0; i < 1002; ++i)
        (i % 2 == 0 ? m_a : m_b).m_targets.push_back(i % 2 == 0 ? &m_b : &m_a);
    m_controller.update(0.1f);
    EXPECT_EQ(clock.m_boxes, 3u);
    EXPECT_FALSE(stateControllerMessageShown());
}

// Changes to itself until the cap, then to no state at all.
class VanishingAtTheCap : public State
{
public:
    bool checkStateChange(f32) override
    {
        ++m_checks;
        m_controller->changeState(m_checks < StateController::k_maxTransitions ? this : nullptr);
        return true;
    }
    u32 m_checks = 0;
};

TEST_F(PhaseStateKitTest, AChainCutAtTheCapWithNoStateLeftUpdatesNothing)
{
    VanishingAtTheCap state;
    StateController controller;
    controller.m_states.push_back(&state);
    controller.init(nullptr);
    controller.changeState(0u);
    controller.update(0.1f);
    EXPECT_EQ(state.m_checks, 1000u);
    EXPECT_TRUE(stateControllerMessageShown());
    EXPECT_EQ(controller.m_currentState, nullptr);
    EXPECT_FALSE(controller.m_stateChanged);
    EXPECT_FLOAT_EQ(state.m_timeInState, 0.f);
}

TEST_F(PhaseStateKitTest, ActionsRunBesideTheMainState)
{
    StateActionController controller;
    ScriptedState main{"main", m_log};
    ScriptedState action{"action", m_log};
    controller.m_states.push_back(&main);
    controller.m_actions.push_back(&action);
    controller.init(nullptr);
    controller.changeState(0u);
    EXPECT_TRUE(controller.changeAction(&action));
    m_log.clear();
    controller.update(0.2f);
    EXPECT_EQ(m_log, (Transcript{"main.update", "main.updateEnd", "action.update", "action.updateEnd"}));
    EXPECT_EQ(controller.m_nextAction, nullptr);
}
} // namespace
