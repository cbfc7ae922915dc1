#include "engine/actors/Bind.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
namespace
{
// Pass flags under which the initial offset and angle become the ones in force.
constexpr u32 ReadingCookedFlags = 0x40u | 0x10u;
} // namespace

void Bind::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0xF0))
    {
        serializer->Serialize("parentPath", m_parentPath);
        serializer->Serialize("offsetPos", m_initialLocalPos);
        serializer->Serialize("offsetAngle", m_initialLocalAngle);
        u32 type = static_cast<u32>(m_type);
        serializer->Serialize("type", type);
        // A stored value outside the three kinds is kept: such a bind has no
        // reference frame, so every computation on it reports false.
        if (serializer->isReading())
            m_type = static_cast<Type>(type);
        serializer->Serialize("typeData", m_boneId);
    }
    if (serializer->meetsConditionFlags(flags, 0xF3))
    {
        serializer->Serialize("useParentFlip", m_inheritFlip);
        serializer->Serialize("useParentScale", m_inheritScale);
        serializer->Serialize("useParentAlpha", m_inheritAlpha);
        serializer->Serialize("removeWithParent", m_destroyWithParent);
    }
    if (serializer->isReading() && (flags & ReadingCookedFlags) != 0)
    {
        m_localPos = m_initialLocalPos;
        m_localAngle = m_initialLocalAngle;
    }
}

void Bind::onSceneActive(Pickable* child)
{
    if (child == nullptr || child->getWorldUpdateElement() == nullptr)
        return;
    BaseObject* object = m_parent.getObject();
    if (object == nullptr || !object->IsClassCRC(Pickable::GetClassCRCStatic()))
        return;
    WorldUpdateElement* parentElement = static_cast<Pickable*>(object)->getWorldUpdateElement();
    WorldUpdateElement* childElement = child->getWorldUpdateElement();
    if (parentElement == nullptr || childElement->m_parent == parentElement)
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->getWorldUpdate().bindElement(parentElement, childElement);
}

void Bind::onSceneInactive(Pickable* child)
{
    if (child == nullptr || child->getWorldUpdateElement() == nullptr)
        return;
    WorldUpdateElement* childElement = child->getWorldUpdateElement();
    if (childElement->m_parent == nullptr)
        return;
    BaseObject* object = m_parent.getObject();
    if (object == nullptr || !object->IsClassCRC(Pickable::GetClassCRCStatic()))
        return;
    WorldUpdateElement* parentElement = static_cast<Pickable*>(object)->getWorldUpdateElement();
    if (parentElement == nullptr)
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->getWorldUpdate().unbindElement(parentElement, childElement);
}
} // namespace ZOR
