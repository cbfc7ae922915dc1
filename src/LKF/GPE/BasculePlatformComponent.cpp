#include "LKF/GPE/BasculePlatformComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/LKF_MainCharacter.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_noHandle = 0xFFFFFFFFu;
constexpr u32 k_phantomFilter = 2;

Vec2d normalised(const Vec2d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.00001f)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(v.x / length, v.y / length);
}

f32 cross(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.y - a.y * b.x;
}

Vec2d rotated(const Vec2d& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The frieze a link entry names, when it is one.
Frise* friezeOf(const Actor* owner, const LinkComponent::ChildEntry& entry)
{
    Pickable* object = SceneObjectPathUtils::getObjectFromRelativePath(owner, entry.m_path);
    return IRTTIObject::SafeDynamicCast<Frise>(object, Frise::GetClassCRCStatic());
}
} // namespace

LKF_BasculePlatformComponent::LKF_BasculePlatformComponent() = default;
LKF_BasculePlatformComponent::~LKF_BasculePlatformComponent()
{
    PhysWorld* world = PhysWorld::getptr();
    for (auto& info : m_phantomInfos)
    {
        if (world != nullptr && info->phantom != nullptr)
        {
            if (info->phantom->isInWorld())
                world->removePhantom(info->phantom);
            world->deallocPhantom(info->phantom);
        }
    }
}

void LKF_BasculePlatformComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("minAngle", m_minAngle);
    serializer->Serialize("maxAngle", m_maxAngle);
    serializer->Serialize("returnToRest", m_returnToRest);
}

void LKF_BasculePlatformComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("pivotBone", m_pivotBone);
    serializer->Serialize("animInput", m_animInput);
    serializer->Serialize("animInputRange", m_animInputRange);
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("torqueToAngle", m_torqueToAngle);
    serializer->Serialize("weightFactor", m_weightFactor);
    serializer->Serialize("landingFactor", m_landingFactor);
    serializer->Serialize("hitLandingFactor", m_hitLandingFactor);
    serializer->Serialize("startFx", m_startFx);
    serializer->Serialize("upLoopFx", m_upLoopFx);
    serializer->Serialize("downLoopFx", m_downLoopFx);
    serializer->Serialize("stopFx", m_stopFx);
    serializer->Serialize("fxTolerance", m_fxTolerance);
}

const LKF_BasculePlatformComponent_Template* LKF_BasculePlatformComponent::getBasculeTemplate() const
{
    static const LKF_BasculePlatformComponent_Template defaults;
    const auto* tpl = getTemplateAs<LKF_BasculePlatformComponent_Template>();
    return tpl != nullptr ? tpl : &defaults;
}

void LKF_BasculePlatformComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_animated = m_actor->GetComponent<AnimatedComponent>();
    m_links = m_actor->GetComponent<LinkComponent>();
    m_fx = m_actor->GetComponent<FXControllerComponent>();
    m_sound = m_actor->GetComponent<SoundComponent>();
    m_actor->registerEvent(EventHanging::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
}

void LKF_BasculePlatformComponent::onFinalizeLoad()
{
    bindChildrenFrieze(true);
}

void LKF_BasculePlatformComponent::onStartDestroy(bool)
{
    if (m_actor != nullptr)
    {
        m_actor->unregisterEvent(EventHanging::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
    bindChildrenFrieze(false);
    PhysWorld* world = PhysWorld::getptr();
    for (auto& info : m_phantomInfos)
    {
        if (world != nullptr && info->phantom != nullptr)
        {
            if (info->phantom->isInWorld())
                world->removePhantom(info->phantom);
            world->deallocPhantom(info->phantom);
        }
    }
    m_phantomInfos.clear();
}

void LKF_BasculePlatformComponent::onBecomeActive()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    for (auto& info : m_phantomInfos)
    {
        if (info->seen && info->phantom != nullptr && !info->phantom->isInWorld())
            world->insertPhantom(info->phantom, m_actor->getDepth());
    }
}

void LKF_BasculePlatformComponent::onBecomeInactive()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    for (auto& info : m_phantomInfos)
    {
        if (info->seen && info->phantom != nullptr && info->phantom->isInWorld())
            world->removePhantom(info->phantom);
    }
}

void LKF_BasculePlatformComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    ActorComponent::onDepthChanged(oldDepth, newDepth);
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    for (auto& info : m_phantomInfos)
    {
        if (info->seen && info->phantom != nullptr && info->phantom->m_island != nullptr)
            world->movePhantomToLayer(info->phantom, newDepth);
    }
}

Vec2d LKF_BasculePlatformComponent::gravityAt(const Vec2d& point) const
{
    const PhysWorld* world = PhysWorld::getptr();
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    return world != nullptr ? world->getGravity(point, depth) : PhysWorld::DefaultGravity;
}

void LKF_BasculePlatformComponent::getPivot(Vec2d& position, f32& angle) const
{
    position = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    angle = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
    const StringID bone = getBasculeTemplate()->m_pivotBone;
    if (!bone.isValid() || m_animated == nullptr)
        return;
    // A skeleton without that bone keeps the actor's placement.
    const i32 index = m_animated->getBoneIndex(bone);
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (index < 0 || !m_animated->getBonePos(u32(index), bonePos) ||
        !m_animated->getBoneAngle(u32(index), boneAngle, true))
        return;
    position = bonePos;
    angle = boneAngle - 1.5707964f;
}

void LKF_BasculePlatformComponent::applyWeightFromPoint(const Vec2d& point, f32 weight)
{
    const Vec2d gd = normalised(gravityAt(point));
    Vec2d pivot;
    f32 pivotAngle = 0.0f;
    getPivot(pivot, pivotAngle);
    const Vec2d v = rotated(point - pivot, -pivotAngle);
    if (v.x == 0.0f && v.y == 0.0f)
        return;
    m_torque += getBasculeTemplate()->m_weightFactor * weight * cross(gd, normalised(v));
}

void LKF_BasculePlatformComponent::applyLand(ObjectRef, const Vec2d& point, const Vec2d& speed, f32 weight, bool isHit)
{
    const LKF_BasculePlatformComponent_Template* tpl = getBasculeTemplate();
    const Vec2d gd = normalised(gravityAt(point));
    Vec2d pivot;
    f32 pivotAngle = 0.0f;
    getPivot(pivot, pivotAngle);
    const Vec2d v = rotated(point - pivot, -pivotAngle);
    if (v.x == 0.0f && v.y == 0.0f)
        return;
    const f32 x = cross(gd, normalised(v));
    const f32 alpha = x > 1.0f ? 0.0f : (x < -1.0f ? MTH_PI : std::acos(x));
    const f32 sigma = x < 0.0f ? -1.0f : 1.0f;
    const f32 speedLength = std::sqrt(speed.x * speed.x + speed.y * speed.y);
    const f32 armLength = std::sqrt(v.x * v.x + v.y * v.y);
    f32 impulse =
        speedLength * weight * tpl->m_weightFactor * tpl->m_landingFactor * armLength * std::sin(sigma * alpha);
    if (isHit)
        impulse *= tpl->m_hitLandingFactor;
    m_angularAccel += impulse;
}

void LKF_BasculePlatformComponent::removeUser(const ObjectRef& actor)
{
    for (size_t i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i].actor == actor)
        {
            m_users[i] = m_users.back();
            m_users.pop_back();
            return;
        }
    }
}

void LKF_BasculePlatformComponent::processStickEvent(EventStickOnPolyline* event)
{
    const ObjectRef sender = event->getSender();
    if (!event->getIsSticked())
    {
        removeUser(sender);
        return;
    }
    Actor* actor = AIUtils::getActor(sender);
    if (actor != nullptr && actor->GetComponent<DOGController>() == nullptr &&
        actor->GetComponent<LKF_MainCharacter>() == nullptr && actor->GetComponent<LKF_DraggableObject>() == nullptr)
        return;
    m_users.push_back(User{event->getWeight(), sender});
    applyLand(sender, event->getPos(), event->getSpeed(), event->getWeight(), false);
}

void LKF_BasculePlatformComponent::processHangEvent(EventHanging* event)
{
    const ObjectRef sender = event->getSender();
    if (!event->getIsHanging())
    {
        removeUser(sender);
        return;
    }
    m_users.push_back(User{event->getWeight(), sender});
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(event->getPolyline(), event->getEdgeIndex(), polyline, edge);
    if (edge == nullptr)
        return;
    const Vec2d point = edge->m_pos + edge->m_vector * event->getEdgeRatio();
    applyLand(sender, point, event->getSpeed(), event->getWeight(), false);
}

void LKF_BasculePlatformComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        processStickEvent(static_cast<EventStickOnPolyline*>(event));
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
        processHangEvent(static_cast<EventHanging*>(event));
}

void LKF_BasculePlatformComponent::Update(f32 dt)
{
    const LKF_BasculePlatformComponent_Template* tpl = getBasculeTemplate();
    const f32 minAngle = m_minAngle.ToRadians();
    const f32 maxAngle = m_maxAngle.ToRadians();

    m_torque = 0.0f;
    for (const User& user : m_users)
    {
        if (const Actor* actor = AIUtils::getActor(user.actor))
            applyWeightFromPoint(actor->get2DPos(), user.weight);
    }

    f32 target;
    if (m_users.empty() && !m_returnToRest)
        target = m_angle > 0.0f ? maxAngle : minAngle;
    else
        target = ClampAngle(tpl->m_torqueToAngle * m_torque, minAngle, maxAngle);

    const f32 delta = getShortestAngleDelta(m_angle, target);
    m_angularAccel += delta * tpl->m_stiffness - m_angularSpeed * tpl->m_damping;
    m_angularSpeed += m_angularAccel * dt;
    m_angle += m_angularSpeed * dt;

    const f32 clamped = ClampAngle(m_angle, minAngle, maxAngle);
    if (clamped != m_angle)
        m_angularSpeed = 0.0f;
    m_angle = clamped;
    m_angularAccel = 0.0f;

    applyAngle(m_angle);
    updateLinkees();
    updatePhantoms();
    updateFX();
}

void LKF_BasculePlatformComponent::applyAngle(f32 angle)
{
    if (m_actor == nullptr)
        return;
    const LKF_BasculePlatformComponent_Template* tpl = getBasculeTemplate();
    if (tpl->m_animInput.isValid() && m_animated != nullptr)
    {
        const f32 range = tpl->m_animInputRange.ToRadians();
        const InputList& inputs = m_animated->getInputs();
        for (u32 i = 0; i < inputs.size(); ++i)
        {
            if (inputs[i].getId() == tpl->m_animInput)
            {
                m_animated->setInputFromIndex(i, (range + angle) / (2.0f * range));
                break;
            }
        }
        return;
    }
    m_actor->setAngle(m_actor->getWorldInitialRot() - angle);
}

void LKF_BasculePlatformComponent::computeControllerMatrixFromControllerActor(Matrix44& out, Actor* actor) const
{
    Matrix44 initial;
    initial.setRotationZ(actor->getWorldInitialRot());
    initial.setTranslation(actor->getWorldInitialPos());
    Matrix44 inverseInitial;
    inverseInitial.inverse44(initial);
    Matrix44 current;
    actor->computePlacementMatrix(current, false);
    out.mul44(inverseInitial, current);
}

void LKF_BasculePlatformComponent::applyMatrixToPickable(const Matrix44& m, Pickable* pickable)
{
    const Vec3d position = m.transformPoint(pickable->getWorldInitialPos());
    const f32 r = pickable->getWorldInitialRot();
    const Vec3d direction = m.transformVector(Vec3d(std::cos(r), std::sin(r), 0.0f));
    pickable->setPos(position);
    pickable->setAngle(std::atan2(direction.y, direction.x));
}

void LKF_BasculePlatformComponent::updateLinkees()
{
    if (m_links == nullptr || m_actor == nullptr)
        return;
    Matrix44 motion;
    computeControllerMatrixFromControllerActor(motion, m_actor);
    for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
    {
        if (Frise* frieze = friezeOf(m_actor, entry))
            applyMatrixToPickable(motion, frieze);
    }
}

void LKF_BasculePlatformComponent::bindChildFrieze(Frise* frieze, bool bind)
{
    if (frieze == nullptr || m_actor == nullptr)
        return;
    if (bind)
        frieze->addEventListener(ActorRef(m_actor->getRef()));
    else
        frieze->removeEventListener(ActorRef(m_actor->getRef()));
}

void LKF_BasculePlatformComponent::bindChildrenFrieze(bool bind)
{
    if (m_links == nullptr || m_actor == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
        bindChildFrieze(friezeOf(m_actor, entry), bind);
}

void LKF_BasculePlatformComponent::registerNewPhantom(const Frise* frieze, const PolyLine* polyline, u32 index)
{
    auto info = std::make_unique<PhantomInfo>();
    info->seen = true;
    info->inWorld = true;
    info->polylineCopy.copyFrom(polyline);
    if (info->polylineCopy.getPosCount() > 0)
        info->polylineCopy.forceComputeAABB();
    info->shape.setPolyline(&info->polylineCopy);
    info->frieze = frieze->getRef();
    info->polylineIndex = index;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        PhysPhantomInitCommonInfo init;
        init.m_pos = m_actor->get2DPos();
        init.m_angle = m_actor->getAngle();
        init.m_owner = m_actor->getRef();
        init.m_shape = &info->shape;
        init.m_collisionFilter = k_phantomFilter;
        info->phantom = world->allocPhantom(init);
        if (info->phantom != nullptr)
        {
            info->phantom->updateAABB();
            world->insertPhantom(info->phantom, m_actor->getDepth());
        }
    }
    m_phantomInfos.push_front(std::move(info));
}

void LKF_BasculePlatformComponent::updateCurrentPhantom(const PolyLine* polyline, PhantomInfo& info)
{
    info.polylineCopy.copyFrom(polyline);
    if (info.polylineCopy.getPosCount() > 0)
        info.polylineCopy.forceComputeAABB();
    if (info.phantom != nullptr)
    {
        info.phantom->setPos(m_actor->get2DPos());
        info.phantom->m_angle = m_actor->getAngle();
        info.phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
        info.phantom->updateAABB();
        if (!info.inWorld)
        {
            if (PhysWorld* world = PhysWorld::getptr())
                world->insertPhantom(info.phantom, m_actor->getDepth());
        }
    }
    info.inWorld = true;
    info.seen = true;
}

void LKF_BasculePlatformComponent::updatePhantoms()
{
    for (auto& info : m_phantomInfos)
        info->seen = false;
    if (m_links != nullptr && m_actor != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
        {
            const Frise* frieze = friezeOf(m_actor, entry);
            const Frise::CollisionData* collision = frieze != nullptr ? frieze->getCollisionData() : nullptr;
            if (collision == nullptr)
                continue;
            for (u32 i = 0; i < collision->m_polylines.size(); ++i)
            {
                const PolyLine* polyline = collision->m_polylines[i];
                if (polyline == nullptr)
                    continue;
                bool found = false;
                for (auto& info : m_phantomInfos)
                {
                    if (info->frieze == frieze->getRef() && info->polylineIndex == i)
                    {
                        updateCurrentPhantom(polyline, *info);
                        found = true;
                    }
                }
                if (!found)
                    registerNewPhantom(frieze, polyline, i);
            }
        }
    }
    PhysWorld* world = PhysWorld::getptr();
    for (auto& info : m_phantomInfos)
    {
        if (!info->seen && info->inWorld)
        {
            if (world != nullptr && info->phantom != nullptr && info->phantom->isInWorld())
                world->removePhantom(info->phantom);
            info->inWorld = false;
        }
    }
}

void LKF_BasculePlatformComponent::updateFX()
{
    const LKF_BasculePlatformComponent_Template* tpl = getBasculeTemplate();
    const f32 speed = std::fabs(m_angularSpeed);
    if (m_sound != nullptr)
        m_sound->setInputIfChanged(StringID(AngularSpeedInput), speed);
    if (m_fx == nullptr)
        return;
    const f32 t = tpl->m_fxTolerance.ToRadians();
    const f32 a = m_angle;
    const f32 minAngle = m_minAngle.ToRadians();
    const f32 maxAngle = m_maxAngle.ToRadians();
    const bool loaded = std::fabs(m_torque) > 0.0005f;
    if (!m_fxMoving)
    {
        const bool startsUnloaded = !loaded && (std::fabs(a - minAngle) < t || std::fabs(a - maxAngle) < t);
        const bool startsLoaded = loaded && -t < a && a < t;
        if (startsUnloaded || startsLoaded)
        {
            m_fx->playFX(tpl->m_startFx);
            m_fxMoving = true;
        }
        return;
    }
    bool stops;
    if (!loaded)
        stops = -t <= a && a <= t;
    else
        stops = a >= minAngle - t && ((m_torque > 0.0f && a >= maxAngle - t) || (m_torque < 0.0f && a <= t - maxAngle));
    if (stops)
    {
        m_fx->playFX(tpl->m_stopFx);
        if (m_upFxHandle != k_noHandle)
            m_fx->stopFXFromHandle(m_upFxHandle, false, false);
        if (m_downFxHandle != k_noHandle)
            m_fx->stopFXFromHandle(m_downFxHandle, false, false);
        m_upFxHandle = k_noHandle;
        m_downFxHandle = k_noHandle;
        m_fxMoving = false;
        return;
    }
    if (m_angularSpeed > 0.0f && m_upFxHandle == k_noHandle)
    {
        m_upFxHandle = m_fx->playFX(tpl->m_upLoopFx);
        if (m_downFxHandle != k_noHandle)
            m_fx->stopFXFromHandle(m_downFxHandle, false, false);
        m_downFxHandle = k_noHandle;
    }
    if (m_angularSpeed < 0.0f && m_downFxHandle == k_noHandle)
    {
        m_downFxHandle = m_fx->playFX(tpl->m_downLoopFx);
        if (m_upFxHandle != k_noHandle)
            m_fx->stopFXFromHandle(m_upFxHandle, false, false);
        m_upFxHandle = k_noHandle;
    }
}
} // namespace ZOR
