#include "LKF/GPE/GenericDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
static_assert(AIUtils::GenericDetectorClassId == classIdOf("GenericDetectorComponent"));

void GenericDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent");
    ShapeDetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent");
}

void GenericDetectorComponent::initializeChildrenToDetect()
{
    m_childrenToDetect.clear();
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    AIUtils::LinkIterator it(links);
    while (Actor* child = it.getNextActorWithTag(StringID(AIUtils::DetectTagId)))
        m_childrenToDetect.push_back(ActorRef(child->getRef()));
}

void GenericDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
}

namespace
{
void refreshGenericDetector(ActorComponent* detector)
{
    if (detector != nullptr && detector->IsClassCRC(GenericDetectorComponent::GetClassCRCStatic()))
        static_cast<GenericDetectorComponent*>(detector)->initializeChildrenToDetect();
}
} // namespace

void installGenericDetectorHooks()
{
    AIUtils::setDetectorRefreshHook(&refreshGenericDetector);
}
} // namespace ZOR
