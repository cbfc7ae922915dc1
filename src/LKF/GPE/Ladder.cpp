#include "LKF/GPE/Ladder.h"

#include <cmath>

#include "LKF/NPC/Wendle.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
const StringID Tag_TrapDoor("TRAP");
const StringID Anim_Open("OPEN");
constexpr u32 Shape_Alt = 0x5CBA8C79u;
constexpr u32 Id_BottomExit = 0x2DE99FFEu;
// A coordinate change above this counts as a move.
constexpr f32 MoveEpsilon = 0.001f;
} // namespace

void LKF_Ladder::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("topExitDepth", m_topExitDepth);
    serializer->Serialize("bottomExitDepth", m_bottomExitDepth);
    serializer->SerializeEnumBegin("material", m_material);
    if (serializer->IamDescriptor())
    {
        serializer->SerializeEnumVar(Material_Wood, "Wood");
        serializer->SerializeEnumVar(Material_Metal, "Metal");
    }
    serializer->SerializeEnumEnd();
    serializer->Serialize("trapDoorOpenAtStart", m_trapDoorOpenAtStart);
    serializer->Serialize("bottomExitUsable", m_bottomExitUsable);
}

void LKF_Ladder_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("flipped", m_flipped);
    serializer->Serialize("altEntryAnims", m_altEntryAnims);
    serializer->Serialize("altShape", m_altShape);
}

bool LKF_Ladder::isFlippedLadder() const
{
    const auto* tpl = getTemplateAs<LKF_Ladder_Template>();
    return tpl != nullptr && tpl->m_flipped;
}

bool LKF_Ladder::usesAltEntryAnims() const
{
    const auto* tpl = getTemplateAs<LKF_Ladder_Template>();
    return tpl != nullptr && tpl->m_altEntryAnims;
}

bool LKF_Ladder::usesAltShape() const
{
    const auto* tpl = getTemplateAs<LKF_Ladder_Template>();
    return tpl != nullptr && tpl->m_altShape;
}

// ---- life

void LKF_Ladder::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    if (PhantomComponent* phantom = m_actor->GetComponent<PhantomComponent>())
    {
        if (usesAltShape())
            phantom->setShape(StringID(Shape_Alt));
        PhantomComponent::DepthOffsets offsets;
        if (m_topExitDepth != 0.0f)
            offsets.push_back(m_topExitDepth);
        if (m_bottomExitDepth != 0.0f)
            offsets.push_back(m_bottomExitDepth);
        if (offsets.size() < 2)
            offsets.push_back(0.0f);
        phantom->setDepthOffsets(offsets);
    }
    // Generic events already reach the base's listener.
}

void LKF_Ladder::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_padCode = 0;
    m_bottomExitEnabled = true;
    if (m_actor == nullptr)
        return;
    if (isFlippedLadder() && !usesAltShape())
        m_actor->setIsFlipped(true);
    m_actor->setScale(Vec2d(1.0f, m_actor->getScale().y));
    m_trapDoor = ActorRef();
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(link);
        if (Actor* door = it.getNextActorWithTag(Tag_TrapDoor))
            m_trapDoor = ActorRef(door->getRef());
    }
    setTrapDoorOpened(m_trapDoorOpenAtStart || m_trapDoorOpened);
    m_lastLadderPosition = m_actor->get2DPos();
    m_stillCount = 0;
}

void LKF_Ladder::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        const auto* generic = static_cast<const EventGeneric*>(event);
        if (generic->getId().getId() == Id_BottomExit)
            m_bottomExitEnabled = generic->getValue();
    }
}

// ---- answers

void LKF_Ladder::setTrapDoorOpened(bool open)
{
    if (open == m_trapDoorOpened)
        return;
    m_trapDoorOpened = open;
    if (!open)
        return;
    Actor* door = m_trapDoor.getActor();
    if (AnimLightComponent* anim = door != nullptr ? door->GetComponent<AnimLightComponent>() : nullptr)
        anim->setAnim(Anim_Open);
}

bool LKF_Ladder::isUpExitUsable() const
{
    const Actor* door = m_trapDoor.getActor();
    const PhantomDetectorComponent* detector =
        door != nullptr ? door->GetComponent<PhantomDetectorComponent>() : nullptr;
    if (detector == nullptr)
        return true;
    for (const ActorRef& ref : detector->getActorsInside())
    {
        const Actor* detected = ref.getActor();
        if (detected != nullptr && detected->GetComponent<Wendle>() != nullptr)
            return false;
    }
    return true;
}

bool LKF_Ladder::isMoving()
{
    if (m_actor == nullptr)
        return false;
    const Vec2d pos = m_actor->get2DPos();
    bool moving = true;
    if (std::fabs(pos.x - m_lastLadderPosition.x) > MoveEpsilon ||
        std::fabs(pos.y - m_lastLadderPosition.y) > MoveEpsilon)
        m_stillCount = 0;
    else
        moving = ++m_stillCount <= StillCalls;
    m_lastLadderPosition = pos;
    return moving;
}
} // namespace ZOR
