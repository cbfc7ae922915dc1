#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"

#include <algorithm>

namespace ZOR
{
ActorPlugComponent_Template::~ActorPlugComponent_Template()
{
    for (ActorPlugBaseController_Template* tpl : m_controllerTemplates)
        delete tpl;
    m_controllerTemplates.clear();
}

void ActorPlugComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("controllerTemplates", m_controllerTemplates, getActorPlugControllerTemplateFactory(), flags);
    serializer->Serialize("defaultController", m_defaultController);
    if (serializer->OpenGroup("stateMachine"))
    {
        m_stateMachine.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("plugParameters"))
    {
        m_plugParameters.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void ActorPlugComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
        serializer->Serialize("controllers", m_controllers, getActorPlugControllerFactory(), flags);
}

ActorPlugComponent::ActorPlugComponent()
{
    m_slots.reserve(8);
}

ActorPlugComponent::~ActorPlugComponent()
{
    deleteControllers();
}

void ActorPlugComponent::deleteControllers()
{
    m_currentController = nullptr;
    for (ActorPlugBaseController* controller : m_controllers)
        delete controller;
    m_controllers.clear();
    for (SlotControllerData* data : m_slots)
        delete data;
    m_slots.clear();
}

void ActorPlugComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const auto* tpl = getTemplateAs<ActorPlugComponent_Template>();
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (m_animComponent != nullptr)
        m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), this);

    m_interface.setOwner(m_actor);
    m_interface.setCallback(&ActorPlugComponent::plugInterface_PlugStateCB, this);
    m_interface.setParameters(tpl != nullptr ? &tpl->m_plugParameters : nullptr);

    m_stateMachine.initialize(this, tpl != nullptr ? &tpl->m_stateMachine : nullptr);
    m_stateMachine.m_animComponent =
        m_animComponent != nullptr
            ? m_animComponent->DynamicCast<AnimatedComponent>(AnimatedComponent::GetClassCRCStatic())
            : nullptr;

    if (tpl == nullptr)
        return;
    bool keep = m_controllers.size() == tpl->m_controllerTemplates.size();
    for (u32 i = 0; keep && i < m_controllers.size(); ++i)
        keep = m_controllers[i] != nullptr;
    if (!keep)
    {
        for (ActorPlugBaseController* controller : m_controllers)
            delete controller;
        m_controllers.clear();
        for (const ActorPlugBaseController_Template* controllerTpl : tpl->m_controllerTemplates)
        {
            ActorPlugBaseController* made =
                controllerTpl != nullptr ? controllerTpl->createActorPlugController() : nullptr;
            if (made != nullptr)
                m_controllers.push_back(made);
        }
    }
    for (u32 i = 0; i < m_controllers.size() && i < tpl->m_controllerTemplates.size(); ++i)
        m_controllers[i]->initialize(tpl->m_controllerTemplates[i], m_actor, this);
}

void ActorPlugComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    for (ActorPlugBaseController* controller : m_controllers)
        controller->onFinalizeLoad();
}

void ActorPlugComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    const auto* tpl = getTemplateAs<ActorPlugComponent_Template>();
    if (tpl != nullptr && tpl->m_defaultController.isValid())
        activateController(tpl->m_defaultController, 0);
}

void ActorPlugComponent::onStartDestroy(bool hotReload)
{
    m_destroying = true;
    unplug();
    deleteControllers();
    ActorComponent::onStartDestroy(hotReload);
}

void ActorPlugComponent::Update(f32 dt)
{
    for (u32 i = 0; i < m_slots.size(); ++i)
        if (ActorPlugBaseController* controller = m_slots[i]->m_currentController)
            controller->update(dt);
}

void ActorPlugComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const auto* updated = event->DynamicCast<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic()))
    {
        for (u32 i = 0; i < m_slots.size(); ++i)
            if (m_slots[i]->m_snapping)
                updateSnap(i, updated->getDt());
    }
    for (u32 i = 0; i < m_slots.size(); ++i)
        if (ActorPlugBaseController* controller = m_slots[i]->m_currentController)
            controller->onEvent(event);
    m_stateMachine.onEvent(event);
}

void ActorPlugComponent::activateController(const StringID& controllerId, u32 slot)
{
    for (ActorPlugBaseController* controller : m_controllers)
    {
        const ActorPlugBaseController_Template* tpl = controller->getTemplate();
        if (tpl != nullptr && tpl->m_controllerId == controllerId)
        {
            activateController(controller, slot);
            return;
        }
    }
}

void ActorPlugComponent::activateController(ActorPlugBaseController* controller, u32 slot)
{
    SlotControllerData* data = getSlot(slot);
    if (data == nullptr)
    {
        // New slot data goes to the end of the list, whatever the slot.
        data = new SlotControllerData();
        m_slots.push_back(data);
    }
    if (data->m_currentController != nullptr)
        data->m_currentController->onControllerInactivate();
    data->m_previousController = data->m_currentController;
    data->m_currentController = controller;
    m_currentController = controller;
    m_stateMachine.onParentLoaded();
    if (controller == nullptr)
        return;
    if (m_actor != nullptr && controller->isAlwaysActive() != AIUtils::isAlwaysActive(m_actor))
        AIUtils::setAlwaysActive(m_actor, controller->isAlwaysActive());
    controller->onControllerActivate();
}

void ActorPlugComponent::stopCurrentController(u32 slot)
{
    SlotControllerData* data = getSlot(slot);
    if (data == nullptr || data->m_currentController == nullptr)
        return;
    data->m_currentController->onControllerInactivate();
    data->m_previousController = data->m_currentController;
    data->m_currentController = nullptr;
}

u32 ActorPlugComponent::getControllerSlotId(const ActorPlugBaseController* controller) const
{
    for (u32 i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]->m_currentController == controller)
            return i;
    return ActorPlugInterface::NoSlot;
}

StringID ActorPlugComponent::getControllerIdFromPlugId(const StringID& plugId, u32 slot) const
{
    const u32 wanted = slot == ActorPlugInterface::NoSlot ? 0u : slot;
    for (const ActorPlugBaseController* controller : m_controllers)
    {
        const ActorPlugBaseController_Template* tpl = controller->getTemplate();
        if (tpl != nullptr && tpl->m_plugId == plugId &&
            (tpl->m_slot == ActorPlugInterface::NoSlot || tpl->m_slot == wanted))
            return tpl->m_controllerId;
    }
    return StringID();
}

void ActorPlugComponent::unplug()
{
    const ActorPlugInterface::PlugData* own = m_interface.getOwnPlug();
    if ((own != nullptr && own->m_state == ActorPlugInterface::PlugData::Plugged) || !m_interface.getPlugs().empty())
        m_interface.unplugRequest(ActorPlugInterface::NoSlot);
}

void ActorPlugComponent::startSnap(u32 slot)
{
    SlotControllerData* data = getSlot(slot);
    if (data == nullptr)
        return;
    const PlugSnapConfig* snap = m_interface.getSnapConfig(slot);
    data->m_snapping = snap != nullptr;
    if (snap == nullptr)
        return;
    data->m_snapTime = 0.0f;
    data->m_boneIndex = 0xFFFFFFFFu;
    data->m_snapStart = m_actor != nullptr ? m_actor->getPos() : Vec3d();
    if (Actor* target = m_interface.getTarget(slot).getActor())
    {
        data->m_snapStart = target->getPos();
        AIUtils::bindChild(m_actor, target);
    }
    if (snap->m_bone.isValid() && m_animComponent != nullptr)
    {
        const i32 index = m_animComponent->getBoneIndex(snap->m_bone);
        data->m_boneIndex = index >= 0 ? static_cast<u32>(index) : 0xFFFFFFFFu;
    }
}

void ActorPlugComponent::stopSnap(u32 slot)
{
    SlotControllerData* data = getSlot(slot);
    if (data == nullptr)
        return;
    if (data->m_snapping)
        if (Actor* target = m_interface.getTarget(slot).getActor())
            AIUtils::unbindChild(m_actor, target);
    data->m_snapping = false;
}

void ActorPlugComponent::updateSnap(u32 slot, f32 dt)
{
    SlotControllerData* data = getSlot(slot);
    if (data == nullptr || !data->m_snapping || m_actor == nullptr)
        return;
    const PlugSnapConfig* snap = m_interface.getSnapConfig(slot);
    if (snap == nullptr)
        return;
    // A duration of zero or less places the plug at once.
    f32 t = 1.0f;
    if (snap->m_duration > 0.0f)
    {
        data->m_snapTime = std::min(data->m_snapTime + dt, snap->m_duration);
        t = data->m_snapTime / snap->m_duration;
    }
    else
    {
        data->m_snapTime = 0.0f;
    }
    Vec3d point = m_actor->getPos();
    f32 directionX = 0.0f;
    if (data->m_boneIndex != 0xFFFFFFFFu && m_animComponent != nullptr)
    {
        Vec3d bone;
        Vec3d end;
        if (m_animComponent->getBonePos(data->m_boneIndex, bone, false) &&
            m_animComponent->getBonePos(data->m_boneIndex, end, true))
        {
            point = bone;
            directionX = end.x - bone.x;
        }
    }
    point.z += snap->m_zOffset;
    const Vec3d position = data->m_snapStart + (point - data->m_snapStart) * t;
    if (Actor* target = m_interface.getTarget(slot).getActor())
    {
        target->forceMoveSkipComponent(position, m_actor->getAngle(), nullptr);
        target->setIsFlipped(directionX >= 0.0f ? snap->m_flipTarget : !snap->m_flipTarget);
    }
}

bool ActorPlugComponent::canPlugCB(const StringID& plugId, u32 slot) const
{
    const bool known = getControllerIdFromPlugId(plugId, slot).isValid();
    const SlotControllerData* data = getSlot(slot);
    if (data == nullptr || data->m_currentController == nullptr)
        return known;
    return known && data->m_currentController->canPlug();
}

bool ActorPlugComponent::readyToPlugCB(u32 slot) const
{
    const SlotControllerData* data = getSlot(slot);
    if (data != nullptr && data->m_currentController != nullptr)
        return data->m_currentController->readyToPlug();
    return true;
}

void ActorPlugComponent::plugDoneCB(const StringID& plugId, u32 slot)
{
    activateController(getControllerIdFromPlugId(plugId, slot), slot);
    startSnap(slot);
}

void ActorPlugComponent::plugStopCB(u32 slot)
{
    stopSnap(slot);
    const auto* tpl = getTemplateAs<ActorPlugComponent_Template>();
    if (!m_destroying && m_interface.getPlugs().size() == 1 && tpl != nullptr && tpl->m_defaultController.isValid())
        activateController(tpl->m_defaultController, 0);
    else
        stopCurrentController(slot);
}

bool ActorPlugComponent::plugInterface_PlugStateCB(ActorPlugInterface::PlugStateCBType reason, IRTTIObject* user,
                                                   const StringID& plugId, u32 slot)
{
    ActorPlugComponent* component =
        user != nullptr ? user->DynamicCast<ActorPlugComponent>(ActorPlugComponent::GetClassCRCStatic()) : nullptr;
    if (component == nullptr)
        return false;
    switch (reason)
    {
    case ActorPlugInterface::CanPlug:
        return component->canPlugCB(plugId, slot);
    case ActorPlugInterface::ReadyToPlug:
        return component->readyToPlugCB(slot);
    case ActorPlugInterface::PlugDone:
        component->plugDoneCB(plugId, slot);
        return true;
    case ActorPlugInterface::PlugStop:
        component->plugStopCB(slot);
        return true;
    }
    return false;
}
} // namespace ZOR
