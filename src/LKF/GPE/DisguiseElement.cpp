#include "LKF/GPE/DisguiseElement.h"

#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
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
