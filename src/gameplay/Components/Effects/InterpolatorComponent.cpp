#include "gameplay/Components/Effects/InterpolatorComponent.h"

#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void InterpolatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void InterpolatorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("inputName", m_inputName);
    serializer->Serialize("usePlayerPosition", m_usePlayerPosition);
    serializer->Serialize("spareFlag1", m_spareFlag1);
    serializer->Serialize("spareFlag2", m_spareFlag2);
    serializer->Serialize("spareMode", m_spareMode);
}

const InterpolatorComponent_Template* InterpolatorComponent::getInterpolatorTemplate() const
{
    const ActorComponent_Template* tpl = getTemplate();
    return tpl ? tpl->DynamicCast<InterpolatorComponent_Template>(InterpolatorComponent_Template::GetClassCRCStatic())
               : nullptr;
}

void InterpolatorComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = m_actor ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

Vec2d InterpolatorComponent::getPlayerPos() const
{
    const GameManager* manager = GameManager::s_instance;
    if (const Actor* player = manager ? manager->getMainActivePlayer().getActor() : nullptr)
        return player->get2DPos();
    return m_actor ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

bool InterpolatorComponent::isMissingPlayer() const
{
    const InterpolatorComponent_Template* tpl = getInterpolatorTemplate();
    if (tpl != nullptr && !tpl->m_usePlayerPosition)
        return false;
    const GameManager* manager = GameManager::s_instance;
    return manager == nullptr || manager->getMainActivePlayer().getActor() == nullptr;
}

Vec2d InterpolatorComponent::getInputPos() const
{
    const InterpolatorComponent_Template* tpl = getInterpolatorTemplate();
    if (tpl == nullptr || tpl->m_usePlayerPosition)
        return getPlayerPos();
    View* view = View::m_mainView;
    if (view == nullptr)
        return m_actor ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    const Vec3d screen(static_cast<f32>(view->getViewportWidth()) * 0.5f,
                       static_cast<f32>(view->getViewportHeight()) * 0.5f, 0.0f);
    Vec3d world(0.0f, 0.0f, 0.0f);
    view->compute2DTo3D(screen, world);
    return Vec2d(world.x, world.y);
}

void InterpolatorComponent::sendEventInput(f32 value)
{
    const InterpolatorComponent_Template* tpl = getInterpolatorTemplate();
    EventSetFloatInput input;
    input.setInputId(tpl ? tpl->m_inputName : StringID(StringID::InvalidId));
    input.setValue(value);
    if (m_actor)
        m_actor->onEvent(&input);
    if (m_linkComponent)
        m_linkComponent->sendEventToChildren(&input, false);
}
} // namespace ZOR
