#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/events/AnimationEvents.h"

namespace ZOR
{
void AnimSubst::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("untemplated", m_untemplated);
    serializer->Serialize("templated", m_templated);
}

void AnimSubstsTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("substs", m_substs, flags);
}

void AnimatedWithSubstitionTemplatesComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimatedComponent");
    AnimatedComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimatedComponent");
    serializer->Serialize("substLists", m_substLists, flags);
}

void AnimatedWithSubstitionTemplatesComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    AnimatedComponent::onActorLoaded(kind);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventChangeSubstitutionTemplateAnim::GetClassCRCStatic(), this);
}

void AnimatedWithSubstitionTemplatesComponent::onEvent(Event* event)
{
    AnimatedComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventChangeSubstitutionTemplateAnim::GetClassCRCStatic()))
        return;
    const auto* change = static_cast<const EventChangeSubstitutionTemplateAnim*>(event);
    m_substIndex = change->getEnable() ? change->getTemplateIndex() : NoList;
}

const AnimSubstsTemplate* AnimatedWithSubstitionTemplatesComponent::getSelectedList() const
{
    if (m_substIndex >= m_substLists.size())
        return nullptr;
    return &m_substLists[m_substIndex];
}

const StringID& AnimatedWithSubstitionTemplatesComponent::AnimSubstsTemplates_GetTemplated(const StringID& name) const
{
    if (const AnimSubstsTemplate* list = getSelectedList())
        for (const AnimSubst& subst : list->m_substs)
            if (subst.m_untemplated == name)
                return subst.m_templated;
    return name;
}

const StringID& AnimatedWithSubstitionTemplatesComponent::AnimSubstsTemplates_GetUntemplated(const StringID& name) const
{
    if (const AnimSubstsTemplate* list = getSelectedList())
        for (const AnimSubst& subst : list->m_substs)
            if (subst.m_templated == name)
                return subst.m_untemplated;
    return name;
}

bool AnimatedWithSubstitionTemplatesComponent::setAnim(const StringID& name, u32 blendFrames, bool restart,
                                                       u32 priority)
{
    const StringID templated = AnimSubstsTemplates_GetTemplated(name);
    if (m_directPlay != 0)
        return AnimLightComponent::setAnim(templated, blendFrames, restart, priority);
    m_lastAnimSet = templated;
    m_animToSet = templated;
    m_restartNode = restart;
    return true;
}

StringID AnimatedWithSubstitionTemplatesComponent::getLastAnimSet() const
{
    return AnimSubstsTemplates_GetUntemplated(m_lastAnimSet);
}

SubAnim* AnimatedWithSubstitionTemplatesComponent::getCurSubAnim(u32 index) const
{
    const SubAnim* played = AnimLightComponent::getCurSubAnim(index);
    if (played == nullptr || played->getTemplate() == nullptr)
        return nullptr;
    // The first played cursor whose sub-animation carries the substitute.
    const i32 substitute = getCurSubAnimIndex(AnimSubstsTemplates_GetTemplated(played->getTemplate()->m_name));
    return substitute >= 0 ? AnimLightComponent::getCurSubAnim(static_cast<u32>(substitute)) : nullptr;
}

void AnimatedWithSubstitionTemplatesComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimatedComponent_Template");
    AnimatedComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimatedComponent_Template");
}
} // namespace ZOR
