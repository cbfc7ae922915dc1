#include "LKF/GPE/Rack.h"

#include <algorithm>

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/TextureGraphicComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
const StringID LinkedTag("tag");
} // namespace

void LKF_Rack::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("padlocked", m_padlocked);
}

void LKF_Rack_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("fadeInStart", m_fadeInStart);
    serializer->Serialize("fadeInEnd", m_fadeInEnd);
}

StringID LKF_Rack::getStateAnim(bool padlocked, u32 state)
{
    static const StringID table[2][3] = {
        {StringID(0xD775D764u), StringID(0x2BACBCE1u), StringID(0xF85DF4E2u)},
        {StringID(0x9C0936ABu), StringID(0x306CBB93u), StringID(0xF85DF4E2u)},
    };
    return state <= RackState_Open ? table[padlocked ? 1 : 0][state] : StringID();
}

f32 LKF_Rack::fadeAlpha(f32 t, f32 duration, f32 fadeInStart, f32 fadeInEnd)
{
    const f32 lo = duration * fadeInStart;
    const f32 hi = duration * fadeInEnd;
    if (!(hi > lo))
        return t >= hi ? 1.0f : 0.0f;
    return (std::min(std::max(t, lo), hi) - lo) / (hi - lo);
}

// ---- life

void LKF_Rack::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_stillLocked = m_padlocked;
    setState(RackState_Closed);
}

void LKF_Rack::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    // Replays the state's animation and the linked objects' alpha.
    setState(m_state);
}

void LKF_Rack::Update(f32 dt)
{
    updateCurrentState();
    LKF_InteractiveGenComponent::Update(dt);
}

bool LKF_Rack::Lock_TryToUnlockWith(u32 itemType)
{
    if (itemType != KeyItemType || !m_stillLocked)
        return false;
    m_stillLocked = false;
    return true;
}

void LKF_Rack::setLinkedObjectsAlpha(f32 alpha)
{
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return;
    AIUtils::LinkIterator it(links);
    while (Actor* child = it.getNextActorWithTag(LinkedTag))
    {
        if (AnimLightComponent* anim = child->GetComponent<AnimLightComponent>())
            anim->setAlpha(alpha);
        if (TextureGraphicComponent* texture = child->GetComponent<TextureGraphicComponent>())
            texture->setAlpha(alpha);
    }
}

void LKF_Rack::setState(RackState state)
{
    m_state = state;
    m_justChanged = true;
    const StringID anim = getStateAnim(m_padlocked, state);
    if (anim.isValid())
        playOwnAnim(anim);
    switch (state)
    {
    case RackState_Open:
        setLinkedObjectsAlpha(1.0f);
        break;
    case RackState_Opening:
    {
        GiveReward();
        setLinkedObjectsAlpha(0.0f);
        if (const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr)
        {
            AIUtils::LinkIterator it(links);
            while (Actor* child = it.getNextActorWithTag(LinkedTag))
            {
                if (PhysComponent* phys = child->GetComponent<PhysComponent>())
                    phys->setDisabled(true);
            }
        }
        break;
    }
    case RackState_Closed:
        HideReward();
        break;
    }
}

void LKF_Rack::updateCurrentState()
{
    if (m_state == RackState_Opening)
    {
        const AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
        if (anim == nullptr || anim->isAnimToPlayFinished())
            setState(RackState_Open);
        else if (!m_justChanged && m_actor->GetComponent<LinkComponent>() != nullptr)
        {
            const SubAnim* sub = anim->getCurSubAnim(0);
            const SubAnim_Template* tpl = sub != nullptr ? sub->getTemplate() : nullptr;
            const auto* rackTpl = getTemplateAs<LKF_Rack_Template>();
            if (tpl != nullptr)
            {
                const f32 start = rackTpl != nullptr ? rackTpl->getFadeInStart() : 0.15f;
                const f32 end = rackTpl != nullptr ? rackTpl->getFadeInEnd() : 0.6f;
                setLinkedObjectsAlpha(fadeAlpha(anim->getCurTime(0), tpl->m_stopTime - tpl->m_startTime, start, end));
            }
        }
    }
    m_justChanged = false;
}
} // namespace ZOR
