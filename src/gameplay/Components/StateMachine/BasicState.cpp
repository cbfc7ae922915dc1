#include "gameplay/Components/StateMachine/BasicState.h"

#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZOR
{
void ImpParam::copyValueTo(void* target) const
{
    if (target == nullptr)
        return;
    if (m_type == Type_Int || m_type == Type_Float)
        std::memcpy(target, &m_value, sizeof(u32));
    else if (m_type == Type_Vec2d)
        std::memcpy(target, m_value.m_vec, sizeof(m_value.m_vec));
}

ImpParam* ImpParamHandler::add(StringID id, void* ref, u32 type)
{
    ImpParam* param = new ImpParam();
    param->m_id = id.getId();
    param->m_ref = ref;
    param->m_type = type;
    m_paramList.push_back(param);
    return param;
}

void ImpParamHandler::build(const ImpParamHandler_Template& tpl)
{
    clear();
    for (const ImpParamData& data : tpl.m_params)
    {
        ImpParam* param = add(data.m_name, nullptr, data.m_type);
        const char* text = data.m_value.cStr();
        if (text == nullptr)
            text = "";
        if (data.m_type == ImpParam::Type_Int)
            param->m_value.m_int = static_cast<i32>(std::strtol(text, nullptr, 10));
        else if (data.m_type == ImpParam::Type_Float)
            param->m_value.m_float = std::strtof(text, nullptr);
        else if (data.m_type == ImpParam::Type_Vec2d)
            std::sscanf(text, "%f %f", &param->m_value.m_vec[0], &param->m_value.m_vec[1]);
    }
}

void ImpParamHandler::declareInt(StringID id, i32* ref, i32 defaultValue)
{
    add(id, ref, ImpParam::Type_Int)->m_value.m_int = defaultValue;
}

void ImpParamHandler::declareFloat(StringID id, f32* ref, f32 defaultValue)
{
    add(id, ref, ImpParam::Type_Float)->m_value.m_float = defaultValue;
}

void ImpParamHandler::declareVec2d(StringID id, f32 (*ref)[2], f32 x, f32 y)
{
    ImpParam* param = add(id, ref, ImpParam::Type_Vec2d);
    param->m_value.m_vec[0] = x;
    param->m_value.m_vec[1] = y;
}

const ImpParam* ImpParamHandler::find(u32 id) const
{
    for (const ImpParam* param : m_paramList)
        if (param->m_id == id)
            return param;
    return nullptr;
}

void ImpParamHandler::copyDefaultValueToRef() const
{
    for (const ImpParam* param : m_paramList)
        param->copyValueTo(param->m_ref);
}

void ImpParamHandler::copyValueToRefFromHandler(const ImpParamHandler& other) const
{
    for (const ImpParam* value : other.m_paramList)
    {
        const ImpParam* declared = find(value->m_id);
        // An override of another type than the declared one is ignored.
        if (declared != nullptr && declared->m_type == value->m_type)
            value->copyValueTo(declared->m_ref);
    }
}

void ImpParamHandler::clear()
{
    for (ImpParam* param : m_paramList)
        delete param;
    m_paramList.clear();
}

BasicState::~BasicState()
{
    delete m_params;
}

void BasicState::initialize(const u32& id, BasicStateMachine* machine)
{
    m_id = id;
    m_machine = machine;
    if (m_template == nullptr)
        return;
    m_id = m_template->m_id.getId();
    if (m_template->m_nextStateId.isValid())
        m_nextStateId = m_template->m_nextStateId.getId();
    if (m_template->m_params != nullptr)
    {
        delete m_params;
        m_params = new ImpParamHandler();
        m_params->build(*m_template->m_params);
    }
}

void WithAnimState::initialize(const u32& id, BasicStateMachine* machine)
{
    BasicState::initialize(id, machine);
    const WithAnimState_Template* tpl = IRTTIObject::SafeDynamicCast<const WithAnimState_Template>(
        m_template, WithAnimState_Template::GetClassCRCStatic());
    if (tpl == nullptr)
        return;
    m_anim = tpl->m_anim.getId();
    m_finishOnSignal = tpl->m_finishOnSignal;
    m_finishOnMainNode = tpl->m_finishOnMainNode;
    m_alwaysRestart = tpl->m_alwaysRestart;
}

void WithAnimState::playAnimation(AnimatedComponent* component, const StringID& anim, bool reset)
{
    if (component == nullptr)
        return;
    component->setAnim(anim, 0xFFFFFFFFu, false, 0);
    if (reset)
        component->resetTree();
}

void WithAnimState::startAnimation(AnimatedComponent* component, const StringID& anim)
{
    if (m_playedAnim == StringID::InvalidId && m_animToPlay == StringID::InvalidId)
    {
        if (!anim.isValid())
            return;
        m_animToPlay = anim.getId();
    }
    if (m_playedAnim == m_animToPlay && !m_restartAnim)
        return;
    playAnimation(component, StringID(m_animToPlay), m_restartAnim);
    m_playedAnim = m_animToPlay;
    m_restartAnim = false;
}

bool WithAnimState::isCurAnimFinished() const
{
    const WithAnimStateMachine* machine =
        IRTTIObject::SafeDynamicCast<const WithAnimStateMachine>(m_machine, WithAnimStateMachine::GetClassCRCStatic());
    if (machine == nullptr || machine->m_animComponent == nullptr)
        return false;
    if (m_finishOnMainNode && machine->m_animComponent->isMainNodeFinished())
        return true;
    return m_finishOnSignal && machine->m_animFinishedSignal;
}
} // namespace ZOR
