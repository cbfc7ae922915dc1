#include "gameplay/AI/Behaviors/AIReplicateParentAnimBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
void AIReplicateParentAnimBehavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateAIBehavior");
    TemplateAIBehavior::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateAIBehavior");
    serializer->Serialize("useBindParent", m_useBindParent);
    serializer->Serialize("defaultAnimation", m_defaultAnimation);
    serializer->Serialize("ignoredAnimations", m_ignoredAnimations, flags);
}

bool AIReplicateParentAnimBehavior_Template::isIgnored(const StringID& anim) const
{
    for (const StringID& ignored : m_ignoredAnimations)
        if (ignored == anim)
            return true;
    return false;
}

void AIReplicateParentAnimBehavior::onActivate()
{
    const auto* tpl = getTemplateAs<AIReplicateParentAnimBehavior_Template>();
    if (tpl == nullptr || tpl->m_useBindParent || m_actor == nullptr ||
        m_actor->GetComponent<LinkComponent>() == nullptr || LinkManager::s_instance == nullptr)
        return;
    const LinkManager::ObjectRefList* parents = LinkManager::s_instance->getParents(m_actor->getRef());
    if (parents != nullptr && !parents->empty())
        m_linkParent = (*parents)[0];
}

StringID AIReplicateParentAnimBehavior::getParentAnimation(Actor*& parent) const
{
    const auto* tpl = getTemplateAs<AIReplicateParentAnimBehavior_Template>();
    ObjectRef parentRef;
    if (tpl != nullptr && tpl->m_useBindParent)
    {
        const Bind* bind = m_actor != nullptr ? m_actor->getParentBind() : nullptr;
        if (bind != nullptr && !bind->m_runtime && bind->m_parent.isValid())
            parentRef = bind->m_parent;
    }
    else
    {
        parentRef = m_linkParent;
    }
    BaseObject* object = parentRef.isValid() ? parentRef.getObject() : nullptr;
    if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
        return StringID(StringID::InvalidId);
    parent = static_cast<Actor*>(object);
    const AIComponent* ai = parent->GetComponent<AIComponent>();
    const AIBehavior* behavior = ai != nullptr ? ai->getCurrentBehavior() : nullptr;
    const AIAction* action = behavior != nullptr ? behavior->getCurrentAction() : nullptr;
    if (action == nullptr || action->getTemplate() == nullptr)
        return StringID(StringID::InvalidId);
    return action->getTemplate()->m_animation;
}

void AIReplicateParentAnimBehavior::playAnimation(const StringID& anim)
{
    if (m_animLightComponent != nullptr)
        m_animLightComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void AIReplicateParentAnimBehavior::update(f32)
{
    const auto* tpl = getTemplateAs<AIReplicateParentAnimBehavior_Template>();
    Actor* parent = nullptr;
    const StringID anim = getParentAnimation(parent);
    if (tpl == nullptr || parent == nullptr || anim == m_currentAnimation || m_animLightComponent == nullptr)
        return;
    if (!tpl->isIgnored(anim))
    {
        m_currentAnimation = anim;
        if (m_animLightComponent->getSubAnimSet().getSubAnim(anim) != nullptr)
        {
            playAnimation(anim);
            return;
        }
    }
    if (tpl->m_defaultAnimation.isValid() && tpl->m_defaultAnimation != m_currentAnimation)
    {
        m_currentAnimation = tpl->m_defaultAnimation;
        playAnimation(m_currentAnimation);
    }
}
} // namespace ZOR
