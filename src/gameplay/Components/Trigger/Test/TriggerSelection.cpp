#include "gameplay/Components/Trigger/Test/TriggerSelection.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

namespace ZOR
{
namespace
{
void appendSticked(TriggerActorList& out, const PolyLine* polyline)
{
    if (polyline == nullptr)
        return;
    for (const ActorRef& actor : polyline->getStickedActors())
        out.push_back(actor);
}

// A tag and its value, written only with a valid tag.
void serializeTag(CSerializerObject* serializer, StringID& tag, u32& value)
{
    serializer->Serialize("tag", tag);
    if (tag.isValid())
        serializer->Serialize("tagValue", value);
}

// Whether the link entry carries the tag with that value.
bool matchesTag(const LinkComponent::ChildEntry& entry, const StringID& tag, u32 expected)
{
    u32 value = 0;
    return entry.getTagValue(tag, value) && value == expected;
}
} // namespace

void TriggerSelectionAbstract::SerializeImpl(CSerializerObject*, u32) {}

bool TriggerSelectionAbstract::hasActor(const ActorRef& actor) const
{
    for (const ActorRef& entry : m_selectedActors)
    {
        if (entry == actor)
            return true;
    }
    return false;
}

void TriggerSelection_Link::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TriggerSelectionAbstract");
    TriggerSelectionAbstract::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TriggerSelectionAbstract");
    serializer->Serialize("once", m_once);
    serializeTag(serializer, m_tag, m_tagValue);
}

void TriggerSelection_Link::update(Actor* owner)
{
    if (m_once && m_updated)
        return;
    m_updated = true;
    m_selectedActors.clear();
    const LinkComponent* links = owner != nullptr ? owner->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : links->getChildren())
    {
        if (m_tag.isValid() && !matchesTag(entry, m_tag, m_tagValue))
            continue;
        Pickable* object = links->getChildObject(entry.m_path);
        if (object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
            m_selectedActors.push_back(object->getRef());
    }
}

void TriggerSelection_Detector::update(Actor* owner)
{
    m_selectedActors.clear();
    const DetectorComponent* detector = owner != nullptr ? owner->GetComponent<DetectorComponent>() : nullptr;
    if (detector == nullptr)
        return;
    for (u32 i = 0; i < detector->m_actorsInside.size(); ++i)
        m_selectedActors.push_back(detector->m_actorsInside[i]);
}

void TriggerSelection_Stick::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TriggerSelectionAbstract");
    TriggerSelectionAbstract::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TriggerSelectionAbstract");
    serializer->Serialize("ownerOnly", m_ownerOnly);
    if (!m_ownerOnly)
        serializeTag(serializer, m_tag, m_tagValue);
}

void TriggerSelection_Stick::collectFrom(const Actor* actor)
{
    const PolylineComponent* polylines = actor->GetComponent<PolylineComponent>();
    if (polylines == nullptr)
        return;
    for (const PolylineComponent::ProceduralPolyline* polyline : polylines->getProcPolylines())
        appendSticked(m_selectedActors, polyline->m_polyline);
}

void TriggerSelection_Stick::update(Actor* owner)
{
    m_selectedActors.clear();
    if (owner == nullptr)
        return;
    if (m_ownerOnly)
    {
        collectFrom(owner);
        return;
    }
    const LinkComponent* links = owner->GetComponent<LinkComponent>();
    if (links == nullptr || !m_tag.isValid())
        return;
    for (const LinkComponent::ChildEntry& entry : links->getChildren())
    {
        if (!matchesTag(entry, m_tag, m_tagValue))
            continue;
        Pickable* object = links->getChildObject(entry.m_path);
        if (object == nullptr)
            continue;
        if (object->IsClassCRC(Frise::GetClassCRCStatic()))
        {
            const Frise::CollisionData* collision = static_cast<Frise*>(object)->getCollisionData();
            if (collision != nullptr)
            {
                for (const PolyLine* polyline : collision->m_polylines)
                    appendSticked(m_selectedActors, polyline);
            }
        }
        else if (object->IsClassCRC(Actor::GetClassCRCStatic()))
        {
            collectFrom(static_cast<Actor*>(object));
        }
    }
}
} // namespace ZOR
