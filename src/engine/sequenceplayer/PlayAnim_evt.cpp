#include "engine/sequenceplayer/PlayAnim_evt.h"

#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"

namespace ZOR
{
void PlayAnim_evt::setForceAnim(bool force)
{
    if (force == m_forceAnim)
        return;
    m_forceAnim = force;
    Actor* actor = m_boundActor.getActor();
    AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr || !anim->isLoaded())
        return;
    if (force)
        ++anim->m_directPlay;
    else if (anim->m_directPlay > 0)
        --anim->m_directPlay;
    anim->setFlag(AnimLightComponent::Flag_TimeInDirectPlay, false);
    if (!force)
        anim->setTimeScale(1.0f);
}
} // namespace ZOR
