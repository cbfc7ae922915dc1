#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/StateMachine/StateImplement.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_installedFactory = nullptr;

void deleteTemplates(StateTemplateList& list)
{
    for (BasicState_Template* tpl : list)
        delete tpl;
    list.clear();
}

void serializeStateList(CSerializerObject* serializer, const char* name, StateTemplateList& list, u32 flags)
{
    serializer->Serialize(name, list, getStateMachineTemplateFactory(), flags);
}
} // namespace

void setStateMachineTemplateFactory(ObjectFactory* factory)
{
    s_installedFactory = factory;
}

ObjectFactory* getStateMachineTemplateFactory()
{
    if (s_installedFactory != nullptr)
        return s_installedFactory;
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("stateMachineTemplate");
        if (made != nullptr)
        {
            made->RegisterObject<BasicState_Template>(BasicState_Template::GetClassCRCStatic());
            made->RegisterObject<WithAnimState_Template>(WithAnimState_Template::GetClassCRCStatic());
            made->RegisterObject<BasicStateImplement_Tempate>(BasicStateImplement_Tempate::GetClassCRCStatic());
            made->RegisterObject<WithAnimStateImplement_Tempate>(WithAnimStateImplement_Tempate::GetClassCRCStatic());
        }
        return made;
    }();
    return factory;
}

void ImpParamData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("value", m_value);
    serializer->Serialize("type", m_type);
}

void ImpParamHandler_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("params", m_params, flags);
}

BasicState_Template::~BasicState_Template()
{
    delete m_params;
}

void BasicState_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("id", m_id);
    serializer->Serialize("nextStateId", m_nextStateId);
    serializer->SerializeObject("params", m_params, flags);
}

BasicState* BasicState_Template::createState() const
{
    return new BasicState();
}

StateImplement_Template::~StateImplement_Template()
{
    deleteTemplates(m_states);
}

void StateImplement_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStateList(serializer, "states", m_states, flags);
    serializer->Serialize("defaultState", m_defaultState);
}

void WithAnimState_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BasicState_Template");
    BasicState_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BasicState_Template");
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("finishOnSignal", m_finishOnSignal);
    serializer->Serialize("finishOnMainNode", m_finishOnMainNode);
    serializer->Serialize("alwaysRestart", m_alwaysRestart);
}

BasicState* WithAnimState_Template::createState() const
{
    return new WithAnimState();
}

void BasicStateImplement_Tempate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BasicState_Template");
    BasicState_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BasicState_Template");
    serializer->OpenGroupSuper("StateImplement_Template");
    m_implement.SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("StateImplement_Template");
}

BasicState* BasicStateImplement_Tempate::createState() const
{
    return new BasicStateImplement();
}

void WithAnimStateImplement_Tempate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("WithAnimState_Template");
    WithAnimState_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("WithAnimState_Template");
    serializer->OpenGroupSuper("StateImplement_Template");
    m_implement.SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("StateImplement_Template");
}

BasicState* WithAnimStateImplement_Tempate::createState() const
{
    return new WithAnimStateImplement();
}

BasicStateMachine_Template::~BasicStateMachine_Template()
{
    deleteTemplates(m_states);
}

void BasicStateMachine_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStateList(serializer, "states", m_states, flags);
}

void WithAnimStateMachine_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BasicStateMachine_Template");
    BasicStateMachine_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BasicStateMachine_Template");
}
} // namespace ZOR
