#include "gameplay/Components/UI/TextBoxAttachedToBoneComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
void TextBoxAttachedToBoneComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("useBoneScale", m_useBoneScale);
    serializer->Serialize("useBoneAngle", m_useBoneAngle);
    serializer->Serialize("useBoneAlpha", m_useBoneAlpha);
}

void TextBoxAttachedToBoneComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void TextBoxAttachedToBoneComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_worldText = m_actor->GetComponent<TextBoxComponent>();
    m_uiText = m_actor->GetComponent<UITextBox>();
}

void TextBoxAttachedToBoneComponent::onResourceReady()
{
    ActorComponent::onResourceReady();
    const auto* tpl = getTemplateAs<TextBoxAttachedToBoneComponent_Template>();
    m_bone = m_anim != nullptr && tpl != nullptr ? m_anim->getBoneIndex(tpl->m_boneName) : NoBone;
    m_valid = false;
}

void TextBoxAttachedToBoneComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    const auto* tpl = getTemplateAs<TextBoxAttachedToBoneComponent_Template>();
    if (m_bone == NoBone || m_anim == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    const u32 bone = static_cast<u32>(m_bone);
    Vec2d pos;
    if (m_valid && m_anim->getBonePos(bone, pos, false))
    {
        Vec2d scale;
        f32 alpha = 1.0f;
        if (m_worldText != nullptr)
        {
            Vec2d offset = pos - m_actor->get2DPos();
            m_actor->transformWorldVectorToLocal(offset);
            m_worldText->m_animOffset = offset;
            if (tpl->m_useBoneScale && m_anim->getBoneScale(bone, scale))
                m_worldText->m_animScale = scale;
            f32 angle = 0.0f;
            if (tpl->m_useBoneAngle && m_anim->getBoneAngle(bone, angle, true))
                m_worldText->m_animAngle = angle;
            if (tpl->m_useBoneAlpha && m_anim->getBoneAlpha(bone, alpha))
                m_worldText->setAlpha(alpha);
        }
        else if (m_uiText != nullptr)
        {
            const Vec2d animScale = m_anim->getScale();
            Vec2d offset(pos.x * UITextBox::AnimToUIUnits * animScale.x,
                         pos.y * -UITextBox::AnimToUIUnits * animScale.y);
            m_actor->transformWorldVectorToLocal(offset);
            m_uiText->m_animOffset = offset;
            if (tpl->m_useBoneScale && m_anim->getBoneScale(bone, scale))
                m_uiText->m_animScale = scale;
            if (tpl->m_useBoneAlpha && m_anim->getBoneAlpha(bone, alpha))
                m_uiText->setAlpha(alpha);
        }
    }
    m_valid = m_anim->isBoneDataOk(m_bone);
}
} // namespace ZOR
