#include "LKF/GPE/DisguiseElement.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void LKF_DisguiseElement::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    // The piece types in the order the data lists them.
    i32 type = m_elementType;
    serializer->SerializeEnumBegin("elementType", type);
    static const struct
    {
        i32 value;
        const char* name;
    } types[] = {{DisguiseElement::Miller, "MILLER"},       {DisguiseElement::Gendarme, "GENDARME"},
                 {DisguiseElement::Military, "MILITARY"},   {DisguiseElement::OfficerFr, "OFFICERFR"},
                 {DisguiseElement::Prisoner, "PRISONER"},   {DisguiseElement::MilitaryLegs, "MILITARYLEGS"},
                 {DisguiseElement::SoldierFr, "SOLDIERFR"}, {DisguiseElement::PrisonerRedScarf, "PRISONERREDSCARF"}};
    for (const auto& entry : types)
        serializer->SerializeEnumVar(entry.value, entry.name);
    serializer->SerializeEnumEnd();
    m_elementType = static_cast<DisguiseElement::e_Type>(type);
    serializer->Serialize("DisguiseAnim", m_disguiseAnim);
}

void LKF_DisguiseElement::activateLinked(Actor* actor, const StringID& tag)
{
    LinkComponent* links = actor != nullptr ? actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr || !tag.isValid())
        return;
    EventActivate activate;
    activate.setSender(actor->getRef());
    links->sendEventToChildren(&activate, tag);
}

StringID LKF_DisguiseElement::getBodyPartTag(i32 type)
{
    switch (type)
    {
    case DisguiseElement::Miller:
    case DisguiseElement::OfficerFr:
        return StringID("HEAD");
    case DisguiseElement::Gendarme:
    case DisguiseElement::Prisoner:
        return StringID("BODY");
    case DisguiseElement::Military:
    case DisguiseElement::MilitaryLegs:
        return StringID("LEGS");
    default:
        return StringID();
    }
}

void LKF_DisguiseElement::sendEventToChildren()
{
    activateLinked(m_actor, getBodyPartTag(m_elementType));
}
} // namespace ZOR
