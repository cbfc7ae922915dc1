#include "gameplay/AI/Actions/AIStickBoneAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/AI/AIComponent.h"

namespace ZOR
{
void AIStickBoneAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("useBoneEnd", m_useBoneEnd);
    serializer->Serialize("blendTime", m_blendTime);
}

void AIStickBoneAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIStickBoneAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    if (m_actor != nullptr)
        m_physComponent = m_actor->GetComponent<PhysComponent>();
}

void AIStickBoneAction::onActivate()
{
    AIAction::onActivate();
    m_blendElapsed = 0.0f;
    m_boneIndex = 0xFFFFFFFFu;
    const auto* t = getTemplateAs<AIStickBoneAction_Template>();
    if (const Actor* target = AIUtils::getActor(m_targetActor))
        if (const AnimLightComponent* anim = target->GetComponent<AnimLightComponent>();
            anim != nullptr && t != nullptr)
        {
            const i32 bone = anim->getBoneIndex(t->m_boneName);
            if (bone >= 0)
                m_boneIndex = static_cast<u32>(bone);
        }
}

void AIStickBoneAction::update(f32 dt)
{
    const auto* t = getTemplateAs<AIStickBoneAction_Template>();
    const Actor* target = AIUtils::getActor(m_targetActor);
    const AnimLightComponent* anim = target != nullptr ? target->GetComponent<AnimLightComponent>() : nullptr;
    if (m_boneIndex == 0xFFFFFFFFu || anim == nullptr || t == nullptr || m_actor == nullptr)
        return;
    Vec3d bone;
    if (!anim->getBonePos(m_boneIndex, bone, t->m_useBoneEnd))
        return;
    const Vec3d pos = m_actor->getPos();
    if (m_blendElapsed < t->m_blendTime)
    {
        const f32 blend = t->m_blendTime;
        bone = (pos * (blend - m_blendElapsed) + bone * m_blendElapsed) * (1.0f / blend);
        m_blendElapsed += dt;
    }
    m_actor->setIsFlipped(bone.x - pos.x < 0.0f);
    m_actor->forceMoveSkipComponent(bone, m_actor->getAngle(), m_aiComponent);
    if (m_physComponent != nullptr)
        m_physComponent->onForceMove();
}
} // namespace ZOR
