#include "QD2/gameplay_2/AI/Misc/QD2_ExplosionComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysShapes.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/StimsManager.h"

#include <cmath>

namespace ZOR
{
QD2_ExplosionComponent_Template::~QD2_ExplosionComponent_Template()
{
    delete m_stimShape;
}

void QD2_ExplosionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("fx", m_fx);
    serializer->SerializeObject("stimShape", m_stimShape, getPhysShapeFactory(), flags);
    serializer->Serialize("stimLevel", m_stimLevel);
    serializer->Serialize("stimFaction", m_stimFaction);
    serializer->Serialize("sendStim", m_sendStim);
}

QD2_ExplosionComponent::~QD2_ExplosionComponent()
{
    delete m_shape;
}

void QD2_ExplosionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void QD2_ExplosionComponent::createShape()
{
    delete m_shape;
    m_shape = nullptr;
    const auto* tpl = getTemplateAs<QD2_ExplosionComponent_Template>();
    if (tpl == nullptr || !tpl->m_sendStim || tpl->m_stimShape == nullptr)
        return;
    m_shape = createPhysShapeOfClass(tpl->m_stimShape);
    if (m_shape != nullptr)
        PhysShape::CopyShape(tpl->m_stimShape, m_shape);
}

void QD2_ExplosionComponent::onActorLoaded(Pickable::HotReloadType)
{
    createShape();
    if (m_actor == nullptr)
        return;
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_actor->registerEvent(EventSetOriginalSender::GetClassCRCStatic(), this);
}

void QD2_ExplosionComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (const auto* sender =
            IRTTIObject::SafeDynamicCast<EventSetOriginalSender>(event, EventSetOriginalSender::GetClassCRCStatic()))
        m_originalSender = sender->getOriginalSender();
}

void QD2_ExplosionComponent::Update(f32)
{
    const auto* tpl = getTemplateAs<QD2_ExplosionComponent_Template>();
    if (tpl != nullptr && tpl->m_sendStim && !m_stimSent)
    {
        sendStim();
        m_stimSent = true;
    }
    // Without an effect controller the effect never plays: the actor goes
    // on its second update.
    const StringID fx = tpl != nullptr ? tpl->m_fx : StringID(StringID::InvalidId);
    const bool playing = m_fxController != nullptr && m_fxController->isPlayingFromName(fx);
    if (!playing)
    {
        if (m_fxStarted)
        {
            if (m_actor != nullptr)
                m_actor->requestDestruction();
            return;
        }
        if (m_fxController != nullptr)
            m_fxHandle = m_fxController->playFX(fx);
    }
    m_fxStarted = true;
}

void QD2_ExplosionComponent::sendStim()
{
    const auto* tpl = getTemplateAs<QD2_ExplosionComponent_Template>();
    StimsManager* stims = Singletons::m_this != nullptr ? Singletons::m_this->m_stimsManager : nullptr;
    if (tpl == nullptr || m_actor == nullptr || stims == nullptr)
        return;
    const bool flipped = m_actor->isFlipped();
    if (auto* polygon = IRTTIObject::SafeDynamicCast<PhysShapePolygon>(m_shape, PhysShapePolygon::GetClassCRCStatic()))
        polygon->setFlipped(flipped);
    PunchStim* stim = stims->requestStim<PunchStim>(m_shape);
    if (stim == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    const Vec2d pos2d(pos.x, pos.y);
    const f32 angle = m_actor->getAngle();
    stim->setDepth(pos.z);
    stim->setSender(m_actor->getRef());
    stim->setHitLevel(tpl->m_stimLevel);
    stim->setPunchType(PunchType_Explosion);
    stim->setAngle(angle);
    stim->setFaction(tpl->m_stimFaction);
    Vec2d direction(std::cos(angle), std::sin(angle));
    if (flipped)
        direction = Vec2d(-direction.x, -direction.y);
    stim->setDirection(direction);
    stim->setPos(pos2d);
    stim->setPrevPos(pos2d);
    stim->setHitPos(Vec3d(pos.x, pos.y, pos.z));
    stim->setHitSource(m_originalSender);
    stims->sendStim(stim);
}
} // namespace ZOR
