#include "LKF/GPE/OccluderGPE.h"

#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void LKF_Cover::onFinalizeLoad()
{
    m_phantom = m_actor != nullptr ? m_actor->GetComponent<PhantomComponent>() : nullptr;
}

void LKF_OccluderGPE::onFinalizeLoad()
{
    m_detector = m_actor != nullptr ? m_actor->GetComponent<GenericDetectorComponent>() : nullptr;
    m_occluding = true;
    m_leaning = false;
}

void LKF_OccluderGPE::setActivateOccluder(bool on)
{
    m_occluding = on;
    if (m_detector != nullptr)
    {
        m_detector->m_disabled = !on;
        if (!on)
        {
            m_detector->m_actorsInside.clear();
            m_detector->m_contactPositions.clear();
        }
    }
    m_leaning = !on && m_actor != nullptr && m_actor->hasStatus(Pickable::Status_Finalized);
}

void LKF_OccluderGPE::Update(f32)
{
    if (!m_leaning || m_actor == nullptr)
        return;
    f32 angle = LeanAngle;
    const Actor* player =
        GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    if (const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr)
    {
        const bool turning = tavish->isInStateOrWithin(TurningStateId);
        if (turning != player->isFlipped())
            angle = -LeanAngle;
    }
    m_actor->setAngle(angle);
    if (AnimatedComponent* graphic = m_actor->GetComponent<AnimatedComponent>())
        graphic->setOffset(Vec2d(0.35f * angle, -0.26f));
}
} // namespace ZOR
