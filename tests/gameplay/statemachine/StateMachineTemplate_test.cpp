// Cooked state-machine templates, read from bytes written here by hand
// (big-endian words, strings as length and bytes).

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Components/StateMachine/StateImplement.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{
struct Bytes
{
    std::vector<u8> m_data;

    Bytes& word(u32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_data.push_back(static_cast<u8>(value >> shift));
        return *this;
    }
    Bytes& id(const char* name) { return word(StringID(name).getId()); }
    Bytes& text(const char* value)
    {
        word(static_cast<u32>(std::strlen(value)));
        m_data.insert(m_data.end(), value, value + std::strlen(value));
        return *this;
    }
};

constexpr u32 k_none = 0xFFFFFFFFu;

TEST(StateMachineTemplate, CookedStatesBuildTheMachine)
{
    Bytes bytes;
    bytes.word(1); // data version
    bytes.word(2); // top-level states
    // An implement state with one float override and one sub-state.
    bytes.word(BasicStateImplement_Tempate::GetClassCRCStatic()).id("move").word(k_none).word(1);
    bytes.word(1).id("speed").text("2.5").word(1);
    bytes.word(1).word(BasicState_Template::GetClassCRCStatic()).id("walk").id("move").word(0);
    bytes.id("walk"); // default sub-state
    // An animated state.
    bytes.word(WithAnimState_Template::GetClassCRCStatic()).id("idle").word(k_none).word(0);
    bytes.id("idleAnim").word(1).word(0).word(0);

    ArchiveMemory archive(bytes.m_data.data(), static_cast<i32>(bytes.m_data.size()));
    BasicStateMachine_Template tpl;
    {
        CSerializerObjectBinary reader(&archive, false);
        tpl.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
    }
    ASSERT_EQ(tpl.m_states.size(), 2u);

    WithAnimStateMachine machine;
    machine.initialize(nullptr, &tpl);
    auto* idle = static_cast<WithAnimState*>(machine.getState(StringID("idle").getId()));
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->IsClassCRC(WithAnimState::GetClassCRCStatic()));
    EXPECT_EQ(idle->m_anim, StringID("idleAnim").getId());
    EXPECT_TRUE(idle->m_finishOnSignal);
    EXPECT_FALSE(idle->m_finishOnMainNode);
    EXPECT_FALSE(idle->m_alwaysRestart);

    BasicState* move = machine.getState(StringID("move").getId());
    ASSERT_NE(move, nullptr);
    ASSERT_NE(move->getImplementCast(), nullptr);
    ASSERT_NE(move->m_params, nullptr);
    ASSERT_EQ(move->m_params->m_paramList.size(), 1u);
    EXPECT_FLOAT_EQ(move->m_params->m_paramList[0]->m_value.m_float, 2.5f);
    EXPECT_EQ(move->getImplementCast()->m_defaultSubStateId, StringID("walk").getId());

    EXPECT_FALSE(machine.changeState(StringID("move").getId()));
    EXPECT_EQ(machine.m_currentStateId, StringID("walk").getId());
    EXPECT_EQ(machine.m_currentState->m_parent, move);
    EXPECT_EQ(machine.m_currentState->m_nextStateId, StringID("move").getId());
}

TEST(StateMachineTemplate, UnknownAndTruncatedStatesAreNotKept)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    Case cases[2] = {{"unknown class", {}}, {"truncated", {}}};
    cases[0].bytes.word(1).word(2);
    cases[0].bytes.word(BasicState_Template::GetClassCRCStatic()).id("a").word(k_none).word(0);
    cases[0].bytes.word(classIdOf("NoSuchState_Template")).id("b").word(k_none).word(0);
    cases[1].bytes.word(1).word(3);
    cases[1].bytes.word(BasicState_Template::GetClassCRCStatic()).id("a");
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ArchiveMemory archive(c.bytes.m_data.data(), static_cast<i32>(c.bytes.m_data.size()));
        BasicStateMachine_Template tpl;
        CSerializerObjectBinary reader(&archive, false);
        tpl.Serialize(&reader, ESerialize_Data_Load);
        EXPECT_TRUE(reader.hasFailed());
        for (const BasicState_Template* state : tpl.m_states)
            EXPECT_NE(state, nullptr);
        BasicStateMachine machine;
        machine.initialize(nullptr, &tpl);
        EXPECT_EQ(machine.getState(StringID("b").getId()), nullptr);
    }
}
} // namespace
