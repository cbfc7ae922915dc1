#include "gameplay/Components/Misc/Breakable/BreakableStackElementData.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"

namespace ZOR
{
void FragmentsList::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("list", m_list, flags);
}

void InfoElement::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("present", m_present);
    serializer->Serialize("reserved", m_reserved);
    if (serializer->OpenGroup("intactAtlas"))
    {
        m_intactAtlas.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("damagedAtlas"))
    {
        m_damagedAtlas.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("fragments"))
    {
        m_fragments.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void InfoElementList::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("list", m_list, flags);
}

void FxData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("spareFx1", m_spareFx1);
    serializer->Serialize("spareFx2", m_spareFx2);
    serializer->Serialize("removeFx", m_removeFx);
    serializer->Serialize("landSound", m_landSound);
    serializer->Serialize("hitSound", m_hitSound);
    serializer->Serialize("breakSound", m_breakSound);
}

InfoHeadElement BreakableStackElementData::getInfoElement() const
{
    InfoHeadElement info;
    info.m_width = m_width;
    info.m_height = m_height;
    info.m_hitPoints = static_cast<i32>(m_hitPoints);
    info.m_gameMaterialPath = m_gameMaterialPath;
    info.m_anchored = m_anchored;
    info.m_explosive = m_explosive;
    info.m_blastRadius = m_blastRadius;
    info.m_explosionDelay = m_explosionDelay;
    return info;
}

IBreakableStackElement* IBreakableStackElement::findOn(const Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    for (ActorComponent* component : actor->getComponents())
    {
        if (auto* element = dynamic_cast<IBreakableStackElement*>(component))
            return element;
    }
    return nullptr;
}
} // namespace ZOR
