// The data-driven state machine: implement hooks around sub-state changes,
// default sub-states, parameter overrides, finished states, the check loop
// and the bounds on runaway queued changes.

#include "TestClock.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Components/StateMachine/StateImplement.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Transcript = std::vector<std::string>;
Transcript* s_log = nullptr;

using Templates = std::vector<BasicState_Template*>;

void fill(StateTemplateList& list, const Templates& states)
{
    for (BasicState_Template* state : states)
        list.push_back(state);
}

u32 idOf(const char* name)
{
    return StringID(name).getId();
}

// An implement that records its hooks, declares one float parameter
// "speed" (default 1) and runs optional scripted hooks.
class RecordingImplement : public BasicStateImplement
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RecordingImplement, BasicStateImplement)

public:
    void onEnter() override
    {
        record("enter");
        if (m_onEnter)
            m_onEnter(*this);
    }
    void onExit() override { record("exit"); }
    void changeStateCheck(f32) override
    {
        ++m_checks;
        if (m_onCheck)
            m_onCheck(*this);
    }
    void update(f32) override { record("update"); }
    void createOverrideParams() override { StateImplement::m_params.declareFloat(StringID("speed"), &m_speed, 1.f); }

    void record(const char* hook)
    {
        if (s_log != nullptr)
            s_log->push_back(std::to_string(m_id == idOf("outer") ? 0 : 1) + hook);
    }

    f32 m_speed = 0.f;
    u32 m_checks = 0;
    std::function<void(RecordingImplement&)> m_onEnter;
    std::function<void(RecordingImplement&)> m_onCheck;
};

class RecordingImplement_Template : public BasicStateImplement_Tempate
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RecordingImplement_Template, BasicStateImplement_Tempate)

public:
    BasicState* createState() const override { return new RecordingImplement(); }
};

BasicState_Template* plain(const char* id, const char* next = nullptr)
{
    auto* tpl = new BasicState_Template();
    tpl->m_id = StringID(id);
    if (next != nullptr)
        tpl->m_nextStateId = StringID(next);
    return tpl;
}

BasicState_Template* withSpeed(const char* id, const char* speed)
{
    BasicState_Template* tpl = plain(id);
    tpl->m_params = new ImpParamHandler_Template();
    ImpParamData data;
    data.m_name = StringID("speed");
    data.m_value = String8(speed);
    data.m_type = 1;
    tpl->m_params->m_params.push_back(data);
    return tpl;
}

RecordingImplement_Template* implement(const char* id, const char* defaultState, const Templates& subs)
{
    auto* tpl = new RecordingImplement_Template();
    tpl->m_id = StringID(id);
    if (defaultState != nullptr)
        tpl->m_implement.m_defaultState = StringID(defaultState);
    fill(tpl->m_implement.m_states, subs);
    return tpl;
}

class StateMachineTest : public ::testing::Test
{
protected:
    StateMachineTest() { s_log = &m_log; }
    ~StateMachineTest() override { s_log = nullptr; }

    void build(const Templates& states)
    {
        fill(m_template.m_states, states);
        m_machine.initialize(nullptr, &m_template);
    }
    RecordingImplement* recorder(const char* id)
    {
        return static_cast<RecordingImplement*>(m_machine.getState(idOf(id)));
    }

    Transcript m_log;
    BasicStateMachine_Template m_template;
    BasicStateMachine m_machine;
};

TEST_F(StateMachineTest, ImplementHooksFrameEverySubStateChange)
{
    build({plain("idle"), implement("outer", "walk", {plain("walk"), plain("run")})});
    EXPECT_TRUE(m_machine.changeState(idOf("idle")));
    // Entering the implement moves on to its default sub-state at once.
    EXPECT_FALSE(m_machine.changeState(idOf("outer")));
    EXPECT_EQ(m_machine.m_currentStateId, idOf("walk"));
    EXPECT_EQ(m_machine.m_previousStateId, idOf("outer"));
    EXPECT_EQ(m_log, (Transcript{"0enter", "0exit", "0enter"}));
    m_log.clear();
    EXPECT_TRUE(m_machine.changeState(idOf("run")));
    EXPECT_EQ(m_log, (Transcript{"0exit", "0enter"}));
    m_log.clear();
    EXPECT_TRUE(m_machine.changeState(idOf("idle")));
    EXPECT_EQ(m_log, (Transcript{"0exit"}));
    EXPECT_EQ(m_machine.m_currentImplement, nullptr);
    // Unknown ids change nothing.
    EXPECT_FALSE(m_machine.changeState(idOf("nowhere")));
    EXPECT_EQ(m_machine.m_currentStateId, idOf("idle"));
}

TEST_F(StateMachineTest, NestedImplementsLeaveOnceEach)
{
    build({plain("idle"), implement("outer", nullptr, {implement("inner", "leaf", {plain("leaf")})})});
    m_machine.changeState(idOf("outer"));
    m_log.clear();
    EXPECT_FALSE(m_machine.changeState(idOf("inner")));
    EXPECT_EQ(m_machine.m_currentStateId, idOf("leaf"));
    m_log.clear();
    m_machine.changeState(idOf("idle"));
    EXPECT_EQ(m_log, (Transcript{"1exit", "0exit"}));
}

TEST_F(StateMachineTest, FirstTemplateOfAnIdWins)
{
    build({plain("a", "first"), plain("a", "second")});
    ASSERT_EQ(m_machine.m_states.size(), 1u);
    EXPECT_EQ(m_machine.getState(idOf("a"))->m_nextStateId, idOf("first"));
}

TEST_F(StateMachineTest, FinishedStatesMoveToTheirNextState)
{
    build({plain("a", "b"), plain("b")});
    m_machine.changeState(idOf("a"));
    m_machine.update(0.1f);
    EXPECT_EQ(m_machine.m_currentStateId, idOf("a"));
    m_machine.setCurStateFinished();
    m_machine.update(0.1f);
    EXPECT_EQ(m_machine.m_currentStateId, idOf("b"));
    EXPECT_FALSE(m_machine.getState(idOf("b"))->m_finished);
    // Without a next state a finished state stays current and finished.
    m_machine.setCurStateFinished();
    m_machine.update(0.1f);
    EXPECT_EQ(m_machine.m_currentStateId, idOf("b"));
    EXPECT_TRUE(m_machine.m_currentState->m_finished);
    EXPECT_FALSE(m_machine.m_stateChanged);
}

TEST_F(StateMachineTest, NoTimeIsSpentInTheFrameOfEntry)
{
    statemachinetest::TestClock clock;
    build({plain("a", "b"), plain("b")});
    clock.m_time = 1.0;
    m_machine.changeState(idOf("a"));
    m_machine.setCurStateFinished();
    m_machine.update(0.5f);
    // Entered b in this frame: its timer has not started.
    EXPECT_EQ(m_machine.m_currentStateId, idOf("b"));
    EXPECT_FLOAT_EQ(m_machine.m_timeInState, 0.f);
    clock.m_time = 2.0;
    m_machine.update(0.5f);
    EXPECT_FLOAT_EQ(m_machine.m_timeInState, 0.5f);
}

TEST_F(StateMachineTest, SubStateParametersOverrideTheDefaults)
{
    build({implement("outer", "fast", {withSpeed("fast", "5.5"), plain("slow")})});
    m_machine.changeState(idOf("outer"));
    auto* outer = recorder("outer");
    EXPECT_FLOAT_EQ(outer->m_speed, 5.5f);
    m_machine.changeState(idOf("slow"));
    EXPECT_FLOAT_EQ(outer->m_speed, 1.f);
}

TEST_F(StateMachineTest, CheckLoopStopsAfterAHundredPasses)
{
    build({implement("outer", "a", {plain("a"), plain("b")})});
    m_machine.changeState(idOf("outer"));
    auto* outer = recorder("outer");
    outer->m_onCheck = [this](RecordingImplement&)
    { m_machine.changeState(m_machine.m_currentStateId == idOf("a") ? idOf("b") : idOf("a")); };
    m_machine.update(0.1f);
    EXPECT_EQ(outer->m_checks, BasicStateMachine::k_maxCheckPasses);
    EXPECT_EQ(m_log.back(), "0update");
}

TEST_F(StateMachineTest, DefaultStateCyclesAreCut)
{
    struct Case
    {
        const char* name;
        std::function<Templates()> states;
    };
    const Case cases[] = {
        {"names itself", [] { return Templates{implement("outer", "outer", {plain("a")})}; }},
        {"leads back", [] { return Templates{implement("outer", "inner", {implement("inner", "outer", {})})}; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BasicStateMachine_Template tpl;
        fill(tpl.m_states, c.states());
        BasicStateMachine machine;
        machine.initialize(nullptr, &tpl);
        machine.changeState(idOf("outer"));
        EXPECT_NE(machine.m_currentState, nullptr);
        EXPECT_EQ(machine.m_changingToId, StringID::InvalidId);
        EXPECT_EQ(machine.m_queuedStateId, StringID::InvalidId);
    }
}

TEST_F(StateMachineTest, RunawayQueuedChangesAreBounded)
{
    build({implement("outer", nullptr, {plain("a"), plain("b")})});
    m_machine.changeState(idOf("outer"));
    u32 requests = 0;
    recorder("outer")->m_onEnter = [&](RecordingImplement&)
    {
        ++requests;
        m_machine.changeState(m_machine.m_currentStateId == idOf("a") ? idOf("b") : idOf("a"));
    };
    m_machine.changeState(idOf("a"));
    EXPECT_EQ(requests, BasicStateMachine::k_maxNestedChanges + 1);
    EXPECT_EQ(m_machine.m_changingToId, StringID::InvalidId);
    EXPECT_EQ(m_machine.m_queuedStateId, StringID::InvalidId);
    // The machine still works afterwards.
    recorder("outer")->m_onEnter = nullptr;
    EXPECT_TRUE(m_machine.changeState(idOf("b")));
}
} // namespace

namespace
{
class RecordingAnim : public AnimatedComponent
{
public:
    bool setAnim(const StringID& name, u32, bool, u32) override
    {
        m_set.push_back(name.getId());
        return true;
    }
    std::vector<u32> m_set;
};

WithAnimState_Template* animated(const char* id, const char* anim, bool alwaysRestart)
{
    auto* tpl = new WithAnimState_Template();
    tpl->m_id = StringID(id);
    tpl->m_anim = StringID(anim);
    tpl->m_alwaysRestart = alwaysRestart;
    return tpl;
}

TEST(WithAnimStateMachine, AnAnimationIsSetAgainOnlyWhenItMustRestart)
{
    struct Case
    {
        const char* name;
        bool alwaysRestart;
        bool restartCall; // second change through changeStateRestartAnim
        bool sameUpdate;  // second change before the machine's update
        size_t setCount;  // animations set by the last change
    };
    const Case cases[] = {
        {"same animation keeps playing", false, false, false, 0},
        {"always restart", true, false, false, 1},
        {"restart asked", false, true, false, 1},
        {"second change of one update", false, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BasicStateMachine_Template tpl;
        fill(tpl.m_states, {animated("a", "walk", c.alwaysRestart), animated("b", "walk", c.alwaysRestart)});
        WithAnimStateMachine machine;
        machine.initialize(nullptr, &tpl);
        RecordingAnim anim;
        machine.m_animComponent = &anim;
        // Both states have played once: a state's own animation is set on
        // its first entry.
        for (const char* id : {"a", "b", "a"})
        {
            machine.changeState(idOf(id));
            machine.update(0.1f);
        }
        if (c.sameUpdate)
            machine.changeState(idOf("a"));
        const size_t before = anim.m_set.size();
        if (c.restartCall)
            machine.changeStateRestartAnim(idOf("b"));
        else
            machine.changeState(idOf("b"));
        EXPECT_EQ(anim.m_set.size() - before, c.setCount);
        EXPECT_EQ(anim.m_set.front(), idOf("walk"));
    }
}
} // namespace
