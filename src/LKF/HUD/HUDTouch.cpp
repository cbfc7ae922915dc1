#include "LKF/HUD/HUDTouch.h"

#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
Actor* mainPlayer()
{
    const GameManager* game = GameManager::s_instance;
    return game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
}
} // namespace

void HUDTouch_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("reserved", m_reserved);
}

void HUDTouch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("reserved", m_reserved);
}

HUDTouch::~HUDTouch()
{
    stopListening();
}

void HUDTouch::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor != nullptr)
        AIUtils::setAlwaysActive(m_actor, true);
}

void HUDTouch::findEffectActors()
{
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    m_touchFxActor = m_selectFxActor = m_extraFxActor = nullptr;
    m_touchFx = m_selectFx = m_extraFx = nullptr;
    if (m_linkComponent == nullptr)
        return;
    AIUtils::LinkIterator it(m_linkComponent);
    while (Actor* child = it.getNextActorWithTag(StringID(TagTouchFx)))
    {
        m_touchFxActor = m_selectFxActor = child;
        m_touchFx = m_selectFx = child->GetComponent<FXControllerComponent>();
        AIUtils::setAlwaysActive(child, true);
    }
    it.reset();
    while (Actor* child = it.getNextActorWithTag(StringID(TagSelectFx)))
    {
        m_selectFxActor = child;
        m_selectFx = child->GetComponent<FXControllerComponent>();
        AIUtils::setAlwaysActive(child, true);
    }
    it.reset();
    while (Actor* child = it.getNextActorWithTag(StringID(TagExtraFx)))
    {
        m_extraFxActor = child;
        m_extraFx = child->GetComponent<FXControllerComponent>();
        AIUtils::setAlwaysActive(child, true);
    }
}

void HUDTouch::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    findEffectActors();
    if (!m_listening)
    {
        if (InputAdapter* input = InputAdapter::getptr())
        {
            input->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                         TouchSurfacesManager::Environment_Interface);
            m_listening = true;
        }
    }
    m_pressed = false;
    m_pressDuration = 0.0f;
}

void HUDTouch::stopListening()
{
    if (!m_listening)
        return;
    if (InputAdapter* input = InputAdapter::getptr())
        input->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    m_listening = false;
}

void HUDTouch::onBecomeInactive()
{
    stopListening();
    ActorComponent::onBecomeInactive();
}

void HUDTouch::Receive(const TouchDataList& touches)
{
    if (m_actor == nullptr)
        return;
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        const Vec3d at = TouchData::getWorldPos(touch.screenPos, m_actor->getDepth());
        if (m_touchFxActor == nullptr || m_touchFx == nullptr)
            continue;
        if (touch.state == TouchData::State_Began)
        {
            m_touchFx->playFX(StringID(FxTouch), at, false);
            m_pressDuration = 0.0f;
            m_pressed = true;
        }
        else if (touch.state == TouchData::State_Ended)
        {
            const Actor* player = mainPlayer();
            const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
            if (tavish != nullptr && m_pressDuration <= tavish->getIT_TapDelay())
                m_touchFx->playFX(StringID(FxTouch), at, false);
            m_pressed = false;
            m_pressDuration = 0.0f;
        }
    }
}

void HUDTouch::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    InputAdapter* input = InputAdapter::getptr();
    if (input != nullptr && input->isGamePadConnected())
    {
        m_actor->requestDestruction();
        m_actor->setEnabled(false);
        return;
    }
    if (const Actor* player = mainPlayer())
        m_actor->setPos(player->getPos());
    if (m_pressed)
        m_pressDuration += dt;
    // The report is taken (and so cleared) every update, with or without a
    // selection effect to play, so that an old selection is never shown.
    InteractionManager* interactions = InteractionManager::s_instance;
    Vec2d selected;
    if (interactions != nullptr && interactions->InteractionIsSelected(selected) && m_selectFx != nullptr)
        m_selectFx->playFX(StringID(FxSelect), Vec3d(selected.x, selected.y, m_actor->getDepth()), false);
}
} // namespace ZOR
