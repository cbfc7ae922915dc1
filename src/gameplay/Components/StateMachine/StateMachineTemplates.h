#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

// Cooked templates of the data-driven state machines: state lists are
// polymorphic (read through the "stateMachineTemplate" factory), implement
// states carry their own sub-state lists and a default sub-state.

namespace ZOR
{
class BasicState;
class ObjectFactory;

// The factory of the cooked state templates; the game interface installs
// its own, otherwise one holding the four state template classes is made.
void setStateMachineTemplateFactory(ObjectFactory* factory);
ObjectFactory* getStateMachineTemplateFactory();

struct ImpParamData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ImpParamData)

    StringID m_name;
    String8 m_value;
    u32 m_type = 0; // 0 integer, 1 float, 2 two floats separated by a blank
};

struct ImpParamHandler_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ImpParamHandler_Template)

    vector<ImpParamData> m_params;
};

class BasicState_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicState_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    BasicState_Template() = default;
    ~BasicState_Template() override;
    BasicState_Template(const BasicState_Template&) = delete;
    BasicState_Template& operator=(const BasicState_Template&) = delete;

    // The runtime state of the template's class.
    virtual BasicState* createState() const;

    StringID m_id;
    StringID m_nextStateId;
    ImpParamHandler_Template* m_params = nullptr;
};

using StateTemplateList = vector<BasicState_Template*>;

struct StateImplement_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(StateImplement_Template)

    StateImplement_Template() = default;
    ~StateImplement_Template();
    StateImplement_Template(const StateImplement_Template&) = delete;
    StateImplement_Template& operator=(const StateImplement_Template&) = delete;

    StateTemplateList m_states;
    StringID m_defaultState;
};

class WithAnimState_Template : public BasicState_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimState_Template, BasicState_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BasicState* createState() const override;

    StringID m_anim;
    bool m_finishOnSignal = false;
    bool m_finishOnMainNode = true;
    bool m_alwaysRestart = true;
};

class BasicStateImplement_Tempate : public BasicState_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicStateImplement_Tempate, BasicState_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BasicState* createState() const override;

    StateImplement_Template m_implement;
};

class WithAnimStateImplement_Tempate : public WithAnimState_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimStateImplement_Tempate, WithAnimState_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BasicState* createState() const override;

    StateImplement_Template m_implement;
};

class BasicStateMachine_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicStateMachine_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    BasicStateMachine_Template() = default;
    ~BasicStateMachine_Template() override;
    BasicStateMachine_Template(const BasicStateMachine_Template&) = delete;
    BasicStateMachine_Template& operator=(const BasicStateMachine_Template&) = delete;

    StateTemplateList m_states;
};

class WithAnimStateMachine_Template : public BasicStateMachine_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimStateMachine_Template, BasicStateMachine_Template)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
