#include "LKF/tuto/LKFThrowTutoComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
const LKFThrowTutoComponent_Template kDefaultThrowTemplate;
} // namespace

void LKFThrowTutoComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("hintOffset", m_hintOffset);
    serializer->Serialize("maxDistance", m_maxDistance);
}

void LKFThrowTutoComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void LKFThrowTutoComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_done = false;
    const LKFThrowTutoComponent_Template* tpl =
        m_template != nullptr ? getTemplateAs<LKFThrowTutoComponent_Template>() : &kDefaultThrowTemplate;
    m_offsetRight = tpl->m_hintOffset;
    m_offsetLeft = Vec2d(-tpl->m_hintOffset.x, tpl->m_hintOffset.y);
}

void LKFThrowTutoComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
        m_done = true;
}

void LKFThrowTutoComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_shown = true;
}

void LKFThrowTutoComponent::show(bool shown)
{
    EventShow event(shown ? 1.0f : 0.0f, 0.0f);
    m_actor->onEvent(&event);
    m_shown = shown;
}

void LKFThrowTutoComponent::Update(f32)
{
    const GameManager* game = GameManager::s_instance;
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    if (tavish == nullptr || m_actor == nullptr)
        return;
    const f32 maxDistance = m_template != nullptr ? getTemplateAs<LKFThrowTutoComponent_Template>()->m_maxDistance
                                                  : kDefaultThrowTemplate.m_maxDistance;
    m_actor->set2DPos(player->get2DPos() + (player->isFlipped() ? m_offsetLeft : m_offsetRight));
    const bool holding = tavish->ItemAtWaistIsType(HintItemType);
    if (m_done)
    {
        if (m_shown)
            show(false);
    }
    else if (holding)
    {
        if (m_shown)
        {
            if (tavish->isMoving() || std::fabs(player->getPos().x - m_actor->getWorldInitialPos().x) > maxDistance)
                show(false);
            m_actor->setIsFlipped(player->isFlipped());
        }
        else if (!tavish->isMoving())
        {
            show(true);
            if (m_anim != nullptr)
                m_anim->resetCurTime();
        }
    }
    if (!holding)
        show(false);
}
} // namespace ZOR
