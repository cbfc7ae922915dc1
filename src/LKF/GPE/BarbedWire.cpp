#include "LKF/GPE/BarbedWire.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
// The generic events that still reach the base (with a link component).
constexpr u32 BaseGeneric1 = 0x80C30D3Du;
constexpr u32 BaseGeneric2 = 0x0C5A2812u;

struct WireAnims
{
    u32 activeIntact;
    u32 activeBroken;
    u32 cut;
    u32 phaseEnd;
    u32 otherHit;
};
// Single-stage, two-stage stage 0, two-stage stage 1.
constexpr WireAnims Anims[3] = {
    {0x7C442065u, 0xC22D2B0Du, 0x4AE1969Cu, 0x7E165E3Cu, 0xB865BCD5u},
    {0x37476929u, 0x75C07090u, 0x01BEF316u, 0xB8AA87CDu, 0xFEB34A9Eu},
    {0xB8AA87CDu, 0x75C07090u, 0xBEB32878u, 0xE4190341u, 0x88B83A03u},
};

const WireAnims& animsOf(u32 kind, u32 stage)
{
    if (kind != LKF_BarbedWire::WireKind_TwoStage)
        return Anims[0];
    return Anims[stage == 0 ? 1 : 2];
}
} // namespace

LKF_BarbedWire::~LKF_BarbedWire()
{
    delete m_brokenEvent;
}

void LKF_BarbedWire::setBrokenEvent(Event* event)
{
    if (event != m_brokenEvent)
        delete m_brokenEvent;
    m_brokenEvent = event;
}

void LKF_BarbedWire::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("wireKind", m_wireKind);
    serializer->Serialize("minCuts", m_minCuts);
    serializer->Serialize("maxCuts", m_maxCuts);
    serializer->SerializeObject("brokenEvent", m_brokenEvent, getEventFactory(), flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        serializer->Serialize("broken", m_broken);
    serializer->endMeetsConditionFlags();
}

void LKF_BarbedWire::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("broken", m_broken);
}

void LKF_BarbedWire::drawRequiredCuts()
{
    // A minimum at or above the maximum (equal bounds, or bounds given the
    // wrong way round) needs exactly the minimum: the range below would
    // divide by zero or wrap to a huge count.
    if (m_minCuts >= m_maxCuts)
    {
        m_requiredCuts = m_minCuts;
        return;
    }
    const u32 x = Seeder::getSharedSeeder().getU32();
    const u32 span = m_maxCuts == 0xFFFFFFFFu ? m_maxCuts - m_minCuts : m_maxCuts - m_minCuts + 1u;
    m_requiredCuts = m_minCuts + x % span;
}

bool LKF_BarbedWire::getIsCloseToBreak() const
{
    // One cut short of the required ones, counted upwards: a wire (or the
    // second phase of a two-stage wire) needing no cut is close from the
    // start, where one less than none would wrap to the largest count and
    // answer no although the next cut breaks it.
    if (m_wireKind != WireKind_TwoStage)
        return m_cuts + 1u >= m_requiredCuts;
    return m_stage == 1 && m_cuts + 1u >= m_requiredCuts;
}

// ---- life cycle

void LKF_BarbedWire::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (!m_hitRegistered)
    {
        m_hitRegistered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_BarbedWire::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_activated = m_broken;
    const WireAnims& anims = animsOf(m_wireKind, m_stage);
    playAnim(m_broken ? anims.activeBroken : anims.activeIntact);
    if (m_broken)
        setActive(false);
    drawRequiredCuts();
}

void LKF_BarbedWire::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    m_activated = m_broken;
    if (m_broken)
    {
        m_enabled = false;
        m_feedbackDisplayed = false;
    }
}

void LKF_BarbedWire::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

// ---- events

void LKF_BarbedWire::onEvent(Event* event)
{
    bool toBase = event->IsClassCRC(LKF_InteractiveDisplayEvent::GetClassCRCStatic());
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        const u32 id = generic->getId().getId();
        toBase = (id == BaseGeneric1 || id == BaseGeneric2) && m_actor != nullptr &&
                 m_actor->GetComponent<LinkComponent>() != nullptr;
    }
    if (toBase)
        LKF_InteractiveGenComponent::onEvent(event);
    if (m_activated)
        return;
    if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
        onHit(static_cast<u32>(hit->getHitType()));
}

void LKF_BarbedWire::onHit(u32 hitType)
{
    const WireAnims& anims = animsOf(m_wireKind, m_stage);
    if (hitType != 1u && hitType != 4u && hitType != 128u)
    {
        playFromStart(anims.otherHit);
        return;
    }
    m_cuts += 1;
    const bool phaseEnded = m_cuts >= m_requiredCuts || hitType == 128u;
    if (!phaseEnded)
    {
        playFromStart(anims.cut);
        return;
    }
    if (m_wireKind == WireKind_TwoStage && m_stage == 0)
    {
        playAnim(anims.phaseEnd);
        drawRequiredCuts();
        m_cuts = 0;
        m_stage = 1;
        return;
    }
    breakWire(anims.phaseEnd);
}

void LKF_BarbedWire::breakWire(u32 anim)
{
    playAnim(anim);
    m_activated = true;
    setActive(false);
    m_broken = true;
    if (m_brokenEvent != nullptr && m_linkComponent != nullptr)
    {
        if (m_actor != nullptr)
            m_brokenEvent->setSender(m_actor->getRef());
        m_linkComponent->sendEventToChildren(m_brokenEvent, false);
    }
}

void LKF_BarbedWire::playAnim(u32 anim)
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID(anim));
}

void LKF_BarbedWire::playFromStart(u32 anim)
{
    if (m_animComponent == nullptr)
        return;
    m_animComponent->setAnim(StringID(anim));
    m_animComponent->resetCurTime();
}
} // namespace ZOR
