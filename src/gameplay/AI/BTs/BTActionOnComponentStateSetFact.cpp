#include "gameplay/AI/BTs/BTActionOnComponentStateSetFact.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void BTActionOnComponentStateSetFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("fact", m_fact);
    // For editing, the indices are offered as the names of the actor's
    // components and of the chosen component's states; the stored value is
    // the same 4 bytes either way.
    EventCustomStateSetup setup;
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_PropertyEdit) && m_actor != nullptr)
        m_actor->onEvent(&setup);
    const auto& components = setup.getComponents();
    if (components.empty())
    {
        serializer->Serialize("componentIndex", m_componentIndex);
        serializer->Serialize("stateIndex", m_stateIndex);
        return;
    }
    i32 component = static_cast<i32>(m_componentIndex);
    serializer->SerializeEnumBegin("componentIndex", component);
    serializer->SerializeEnumVar(-1, "Invalid");
    for (const auto& entry : components)
        serializer->SerializeEnumVar(static_cast<i32>(entry.id), entry.name.cStr());
    serializer->SerializeEnumEnd();
    m_componentIndex = static_cast<u32>(component);
    const u32 chosen = setup.getEventIndex(m_componentIndex);
    if (chosen < components.size() && !components[chosen].states.empty())
    {
        i32 state = static_cast<i32>(m_stateIndex);
        serializer->SerializeEnumBegin("stateIndex", state);
        for (u32 i = 0; i < components[chosen].states.size(); ++i)
            serializer->SerializeEnumVar(static_cast<i32>(i), components[chosen].states[i].cStr());
        serializer->SerializeEnumEnd();
        m_stateIndex = static_cast<u32>(state);
    }
    else
        serializer->Serialize("stateIndex", m_stateIndex);
}

BTNode* BTActionOnComponentStateSetFact_Template::createBTNode() const
{
    return BTActionOnComponentStateSetFact::CreateNewObjectStatic();
}

u32 BTActionOnComponentStateSetFact_Template::getBTNodeClassName() const
{
    return BTActionOnComponentStateSetFact::GetClassCRCStatic();
}

void BTActionOnComponentStateSetFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

bool BTActionOnComponentStateSetFact::validate(Actor*) const
{
    return ownTemplate() != nullptr && ownTemplate()->m_fact.isValid();
}

bool BTActionOnComponentStateSetFact::update(f32)
{
    const BTActionOnComponentStateSetFact_Template* t = ownTemplate();
    Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (t == nullptr || actor == nullptr || t->m_componentIndex >= actor->getComponents().size())
        return false;
    ActorComponent* component = actor->getComponents()[t->m_componentIndex];
    if (component == nullptr)
        return false;
    EventCustomStateCheck check;
    check.setStateIndex(t->m_stateIndex);
    check.setInState(false);
    component->onEvent(&check);
    m_tree->getBlackboard().setInternalFact<bool>(t->m_fact, check.getInState());
    return false;
}
} // namespace ZOR
