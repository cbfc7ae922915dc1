#include "LKF/GPE/Obus.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
constexpr f32 k_obusPi = 3.14159265358979f;
constexpr f32 k_obusNullLength = 0.00001f;
constexpr u32 k_obusShadowVertexStride = 24;
static_assert(sizeof(VertexPCT) == k_obusShadowVertexStride, "shadow vertices are packed 24-byte PCT vertices");
constexpr dbEnumType k_obusShadowBufferKind = static_cast<dbEnumType>(6);

Vec2d obusNormalized(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > k_obusNullLength ? v * (1.0f / length) : Vec2d(0.0f, 0.0f);
}

Vec3d obusNormalized(const Vec3d& v)
{
    const f32 length = v.norm();
    return length > k_obusNullLength ? v * (1.0f / length) : Vec3d::Zero();
}

// The angle between two unit directions, in degrees.
f32 obusDegreesBetween(const Vec2d& a, const Vec2d& b)
{
    f32 c = a.x * b.x + a.y * b.y;
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c) * 180.0f / k_obusPi;
}

bool obusNoShellShadow(const PolyLineEdge* edge)
{
    if (edge == nullptr)
        return false;
    if (edge->getGameMaterial() == nullptr)
        edge->updateMaterialCache();
    const GameMaterial_Template* material = edge->getGameMaterial();
    return material != nullptr && material->getNoShadow();
}

void obusSerializeCurve(CSerializerObject* serializer, const char* name, Curve2D& curve, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        curve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace

// ---- data

void LKF_Obus::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("warningDelay", m_warningDelay);
        serializer->Serialize("warningDuration", m_warningDuration);
        serializer->Serialize("shadowMinSize", m_shadowMinSize);
        serializer->Serialize("shadowMaxSize", m_shadowMaxSize);
        serializer->Serialize("fallSpeed", m_fallSpeed);
        serializer->Serialize("launchSpeed", m_launchSpeed);
        serializer->Serialize("launchAngle", m_launchAngle);
        serializer->Serialize("activeAtStart", m_activeAtStart);
        serializer->Serialize("destroyDelay", m_destroyDelay);
        serializer->Serialize("digDelay", m_digDelay);
        serializer->Serialize("explosionActorPath", m_explosionActorPath);
        serializer->Serialize("spawnOnExplode", m_spawnOnExplode);
        serializer->Serialize("followCurve", m_followCurve);
        if (m_followCurve)
        {
            serializer->Serialize("startTangentLength", m_startTangentLength);
            serializer->Serialize("endTangentLength", m_endTangentLength);
            serializer->Serialize("endAngle", m_endAngle);
            serializer->Serialize("turnSpeed", m_turnSpeed);
            serializer->Serialize("targetHeight", m_targetHeight);
            serializer->Serialize("shadowStartRatio", m_shadowStartRatio);
            serializer->Serialize("startTangent", m_startTangent);
            serializer->Serialize("endTangent", m_endTangent);
        }
        serializer->Serialize("camShake", m_camShake);
        serializer->Serialize("padRumble", m_padRumble);
        serializer->Serialize("collisionFilter", m_collisionFilter);
        serializer->Serialize("idleAnim", m_idleAnim);
        serializer->Serialize("shadowOnItems", m_shadowOnItems);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_Obus_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->meetsConditionFlags(flags, 0x100))
        serializer->Serialize("shadowTexture", m_shadowMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
    serializer->Serialize("digRadius", m_digRadius);
    if (serializer->OpenGroup("shadowMaterial"))
    {
        m_shadowMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    obusSerializeCurve(serializer, "shadowSizeCurve", m_shadowSizeCurve, flags);
    obusSerializeCurve(serializer, "shadowFactorCurve", m_shadowFactorCurve, flags);
    serializer->Serialize("noStick", m_noStick);
    serializer->Serialize("maxTurnAngle", m_maxTurnAngle);
}

void LKF_Obus_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    if (m_actorTemplate != nullptr)
        m_shadowMaterial.onLoaded(m_actorTemplate->getResourceContainer());
}

void LKF_Obus_Template::onTemplateDelete(bool keep)
{
    if (m_actorTemplate != nullptr)
        m_shadowMaterial.onUnLoaded(m_actorTemplate->getResourceContainer());
    ActorComponent_Template::onTemplateDelete(keep);
}

LKF_Obus::LKF_Obus() = default;

LKF_Obus::~LKF_Obus()
{
    destroyShadow();
}

void LKF_Obus::destroyShadow()
{
    destroyShadowBuffers();
    delete m_shadow;
    m_shadow = nullptr;
}

const LKF_Obus_Template* LKF_Obus::getObusTemplate() const
{
    return getTemplateAs<LKF_Obus_Template>();
}

// ---- life cycle

void LKF_Obus::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    if (m_shadow == nullptr)
        m_shadow = new (MemoryId::mId_GraphicComponent) Shadow();
    createShadowBuffers();
    EventTrail trail(false, true);
    trail.setSender(m_actor->getRef());
    m_actor->onEvent(&trail);
    if (m_followCurve)
    {
        const Vec3d p = m_actor->getPos();
        const Vec3d up(0.0f, 1.0f, 0.0f);
        const Vec3d end = p + Vec3d(10.0f, 0.0f, 0.0f);
        buildCurve(p, p, p + up, end, end + up, end);
        m_curveDistance = 0.0f;
    }
    // The explosion actor is loaded with the shell's resources (through the
    // spawn pool of its path) so that it is ready when the shell explodes.
    if (m_spawnOnExplode && !m_explosionActorPath.isEmpty())
        m_explosionSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_explosionActorPath, 1,
                                          1);
}

void LKF_Obus::onBecomeActive()
{
    if (m_actor == nullptr)
        return;
    m_movement = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_actor->setIsFlipped(false);
    m_lifetime = 10.0f;
    if (m_anim != nullptr)
        m_anim->setAnim(m_idleAnim, 0xFFFFFFFFu, false, 0);
    else if (TextureGraphicComponent* texture = m_actor->GetComponent<TextureGraphicComponent>())
        texture->setAlpha(1.0f);
    if (m_movement != nullptr)
    {
        m_movement->setDisabled(true);
        m_movement->m_collisionFilter = m_collisionFilter;
        const LKF_Obus_Template* tpl = getObusTemplate();
        if (tpl != nullptr && tpl->m_noStick)
            m_movement->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
    }
    if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
        fx->playFX(StringID(Fx_Active));
    m_moving = m_activeAtStart;
    m_destroyCountdown = m_destroyDelay;
    AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_Obus::onStartDestroy(bool)
{
    destroyShadow();
    m_explosionSpawner.clear();
    if (Actor* explosion = AIUtils::getActor(m_explosionActor))
        explosion->requestDestruction();
    if (m_actor != nullptr)
    {
        m_actor->unregisterEvent(EventActivate::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
    }
}

void LKF_Obus::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventActivate::GetClassCRCStatic()))
        m_moving = true;
}

// ---- launching

void LKF_Obus::launch(f32 angle, f32 speed)
{
    m_launchAngle = angle;
    if (speed != FLT_MAX)
        m_launchSpeed = speed;
    m_lifetime = 5.0f;
    if (m_movement == nullptr || m_actor == nullptr)
    {
        m_pendingLaunch = true;
        return;
    }
    EventTrail trail(true, false);
    trail.setSender(m_actor->getRef());
    m_actor->onEvent(&trail);
    m_actor->setAngle(angle + k_obusPi * 0.5f + k_obusPi / 32.0f);
    const Vec2d impulse = Vec2d(std::cos(angle), std::sin(angle)) * m_launchSpeed;
    m_movement->addImpulse(impulse);
    m_moving = true;
    m_lastVelocity = impulse;
    m_pendingLaunch = false;
}

void LKF_Obus::launch(const Actor* target)
{
    if (target == nullptr || m_actor == nullptr)
        return;
    if (!m_followCurve)
    {
        launch(target->getAngle(), FLT_MAX);
        return;
    }
    m_curveDistance = 0.0f;
    EventTrail trail(true, false);
    trail.setSender(m_actor->getRef());
    m_actor->onEvent(&trail);
    const Vec3d start = m_actor->getPos();
    const Vec3d startHandle(m_startTangent.x * m_startTangentLength, m_startTangent.y * m_startTangentLength, 0.0f);
    const Vec2d to = target->get2DPos();
    const Vec3d end(to.x, to.y + m_targetHeight, target->getDepth());
    const Vec3d endHandle(m_endTangent.x * m_endTangentLength, m_endTangent.y * m_endTangentLength, 0.0f);
    buildCurve(start, start - startHandle, start + startHandle, end, end + endHandle, end - endHandle);
}

void LKF_Obus::buildCurve(const Vec3d& start, const Vec3d& startIn, const Vec3d& startOut, const Vec3d& end,
                          const Vec3d& endIn, const Vec3d& endOut)
{
    m_curve.clear();
    BezierCurve::Point a;
    a.m_pos = start;
    a.m_inCtrl = startIn;
    a.m_outCtrl = startOut;
    BezierCurve::Point b;
    b.m_pos = end;
    b.m_inCtrl = endIn;
    b.m_outCtrl = endOut;
    m_curve.addPoint(a);
    m_curve.addPoint(b);
    m_curve.buildEdges(10);
}

Vec3d LKF_Obus::curvePos(f32 distance) const
{
    u32 edge = 0;
    u32 cursor = 0;
    f32 t = 0.0f;
    if (m_curve.getEdgeAndTAtDistance(edge, cursor, distance, t))
        return m_curve.getEdgeAt(edge).getPos(t < 0.0f ? 0.0f : t);
    return m_curve.getNumPoints() != 0 ? m_curve.getPointAt(0).m_pos : Vec3d::Zero();
}

// ---- update

void LKF_Obus::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (m_pendingLaunch)
        launch(m_launchAngle, m_launchSpeed);
    if (m_lifetime > -1.0f)
    {
        m_lifetime -= dt;
        if (m_lifetime < 0.0f)
        {
            m_dying = true;
            m_lifetime = -2.0f;
        }
    }
    if (m_dying)
    {
        m_destroyCountdown -= dt;
        if (m_destroyCountdown <= 0.0f)
        {
            m_actor->requestDestruction();
            if (Actor* explosion = AIUtils::getActor(m_explosionActor))
                explosion->requestDestruction();
        }
    }
    m_explosionSpawner.update(nullptr);
    if (m_moving)
    {
        if (m_followCurve)
        {
            move(dt);
            if (checkExplode())
            {
                explode();
                if (m_movement != nullptr)
                    m_movement->setDisabled(true);
                m_moving = false;
            }
            else if (m_curve.getTotalLength() > 0.0f && m_curveDistance / m_curve.getTotalLength() > m_shadowStartRatio)
            {
                m_elapsed += dt;
                updateShadow();
            }
        }
        else
        {
            m_elapsed += dt;
            if (m_elapsed < m_warningDelay)
            {
                m_warningSent = false;
            }
            else
            {
                updateShadow();
                const f32 warning = m_warningDuration + m_warningDelay;
                if (m_shadowOnItems && m_elapsed > warning * 0.5f)
                    checkForShadowOnItem();
                if (m_elapsed > warning)
                {
                    if (!m_warningSent)
                    {
                        m_warningSent = true;
                        LKF_EventFear fear;
                        fear.setSender(m_actor->getRef());
                        fear.setLevel(0);
                        GameManagerServices::broadcast(fear);
                        if (m_launchSpeed > 0.0f && !m_launcher.isValid())
                            launch(m_launchAngle, m_launchSpeed);
                    }
                    move(dt);
                    if (checkExplode())
                    {
                        explode();
                        if (m_movement != nullptr)
                            m_movement->setDisabled(true);
                        m_moving = false;
                    }
                }
            }
        }
        checkForShadowOnPlayer();
    }
    else if (m_elapsed > 0.0f)
    {
        m_digTimer -= dt;
        const f32 radius = getObusTemplate() != nullptr ? getObusTemplate()->m_digRadius : 2.0f;
        if (m_digTimer < 0.0f)
        {
            QD2_EventDigEnable dig;
            dig.setSender(m_actor->getRef());
            dig.setEnable(!(m_digTimer < -10.0f));
            dig.setRadius(radius);
            m_actor->onEvent(&dig);
        }
        Actor* explosion = AIUtils::getActor(m_explosionActor);
        if (explosion != nullptr && !explosion->hasStatus(Pickable::Status_Loading))
        {
            explosion->setPos(m_actor->getPos());
            explosion->setAngle(0.0f);
        }
        FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>();
        if (fx != nullptr && !fx->keepAlive())
        {
            m_dying = true;
            m_actor->requestDestruction();
            if (explosion != nullptr)
                explosion->requestDestruction();
        }
    }
    // Every shell is expected to carry its movement; without one there is
    // no speed to remember.
    if (m_movement != nullptr)
        m_lastVelocity = m_movement->getSpeed();
}

void LKF_Obus::move(f32 dt)
{
    if (m_followCurve)
    {
        const f32 length = m_curve.getTotalLength();
        m_curveDistance = std::min(m_curveDistance + m_fallSpeed * dt, length);
        if (m_curveDistance < length)
        {
            m_actor->setPos(curvePos(m_curveDistance));
            const f32 target = m_actor->isFlipped() ? -m_endAngle : m_endAngle;
            f32 angle = m_actor->getAngle() + m_turnSpeed * dt * (target >= 0.0f ? 1.0f : -1.0f);
            if (target >= 0.0f && angle > target)
                angle = target;
            if (target < 0.0f && angle < target)
                angle = target;
            m_actor->setAngle(angle);
            return;
        }
    }
    physicsStep();
}

void LKF_Obus::physicsStep()
{
    if (m_movement == nullptr)
        return;
    m_movement->setDisabled(false);
    if (m_launchSpeed <= 0.0f)
        m_movement->setSpeed(Vec2d(0.0f, -m_fallSpeed));
    if (!m_followCurve)
    {
        const Vec2d speed = m_movement->getSpeed();
        m_actor->setAngle(std::atan2(speed.y, speed.x));
    }
}

bool LKF_Obus::isLauncher(const ObjectRef& actor) const
{
    return actor.isValid() && (actor == m_launcher || actor == m_launcherUser);
}

bool LKF_Obus::checkExplode()
{
    if (m_movement == nullptr)
        return false;
    if (m_followCurve && m_curveDistance < m_curve.getTotalLength())
        return false;
    const LKF_Obus_Template* tpl = getObusTemplate();
    const f32 maxTurn = tpl != nullptr ? tpl->m_maxTurnAngle : 1.0f;
    Vec2d v = m_movement->getSpeed();
    Vec2d& w = m_lastVelocity;
    const bool vNull = v.x == 0.0f && v.y == 0.0f;
    const bool wNull = w.x == 0.0f && w.y == 0.0f;
    if (maxTurn > 0.0f && !vNull && !wNull)
    {
        const f32 speed = v.norm();
        if (speed < 0.1f)
            return true;
        if (speed > 1.0f)
        {
            v = obusNormalized(v);
            w = obusNormalized(w);
            f32 c = v.x * w.x + v.y * w.y;
            const f32 turn = c > 1.0f ? 0.0f : (c < -1.0f ? k_obusPi : std::acos(c));
            if (std::fabs(turn) > maxTurn)
                return true;
        }
    }
    for (const SCollidableContact& contact : m_movement->getContacts())
    {
        BaseObject* owner = contact.m_ownerRef.getObject();
        if (owner != nullptr && owner->IsClassCRC(Actor::GetClassCRCStatic()))
        {
            if (!isLauncher(contact.m_ownerRef))
                return true;
            continue;
        }
        const PolyLineEdge* edge = AIUtils::getPolyLineEdge(contact.m_ownerRef, contact.m_edgeIndex);
        if (edge == nullptr)
            return true;
        if (edge->getGameMaterial() == nullptr)
            edge->updateMaterialCache();
        const GameMaterial_Template* material = edge->getGameMaterial();
        if (material == nullptr || !material->getNoStim())
            return true;
    }
    return false;
}

void LKF_Obus::sendHit(Actor* target) const
{
    LKF_EventHit hit;
    hit.setSender(m_actor->getRef());
    hit.setActivator(m_actor->getRef());
    hit.setHitType(HitType::explosion);
    hit.setAvoidable(true);
    hit.setSameDepthOnly(true);
    hit.setOrigin(m_actor->get2DPos());
    hit.setDirectionBetween(m_actor->get2DPos(), target->get2DPos());
    target->onEvent(&hit);
}

bool LKF_Obus::isExplosionResourceReady() const
{
    if (!m_spawnOnExplode || m_explosionActorPath.isEmpty() || !m_explosionSpawner.isRegistered())
        return false;
    const ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
    return pools != nullptr && pools->isRegisteredSourceReady(m_explosionActorPath);
}

void LKF_Obus::explode()
{
    if (m_actor == nullptr)
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->camShake(m_camShake);
        manager->padRumble(m_padRumble);
    }
    EventTrail trail(false, false);
    trail.setSender(m_actor->getRef());
    m_actor->onEvent(&trail);
    if (SoundComponent* sound = m_actor->GetComponent<SoundComponent>())
        sound->stopAll();

    u32 kind = 0;
    if (PhantomDetectorComponent* detector = m_actor->GetComponent<PhantomDetectorComponent>())
    {
        vector<ObjectRef, MemoryId::mId_Vector> hit;
        for (const ActorRef& ref : detector->getActorsInside())
        {
            Actor* target = AIUtils::getActor(ref);
            if (target == nullptr || isLauncher(ref))
                continue;
            sendHit(target);
            hit.push_back(ref);
        }
        if (m_movement != nullptr)
        {
            for (const SCollidableContact& contact : m_movement->getContacts())
            {
                Actor* target = AIUtils::getActor(contact.m_ownerRef);
                if (target == nullptr)
                    continue;
                if (isLauncher(contact.m_ownerRef))
                {
                    kind = 3;
                    continue;
                }
                kind = target->GetComponent<QD2_DigRegionComponent>() != nullptr ? 2 : 3;
                bool already = false;
                for (const ObjectRef& ref : hit)
                    already = already || ref == contact.m_ownerRef;
                if (!already)
                {
                    sendHit(target);
                    hit.push_back(contact.m_ownerRef);
                }
            }
        }
    }
    if (m_anim != nullptr)
        m_anim->setAnim(StringID(Anim_Explode), 0xFFFFFFFFu, false, 0);
    else if (TextureGraphicComponent* texture = m_actor->GetComponent<TextureGraphicComponent>())
        texture->setAlpha(0.0f);
    if (FXControllerComponent* fx = m_actor->GetComponent<FXControllerComponent>())
    {
        u32 effect = Fx_ExplodeGround;
        if (kind == 0)
        {
            const PolyLine* ground = m_movement != nullptr ? m_movement->getStickedPolyline() : nullptr;
            const Actor* owner = ground != nullptr ? AIUtils::getActor(ground->getOwnerActor()) : nullptr;
            if (owner != nullptr)
                kind = owner->GetComponent<QD2_DigRegionComponent>() != nullptr ? 2 : 3;
        }
        if (kind == 3)
            effect = Fx_ExplodeActor;
        else if (kind == 2)
            effect = Fx_ExplodeDigRegion;
        m_lastExplosionFx = effect;
        fx->playFX(StringID(effect));
    }
    m_digTimer = m_digDelay;
    if (isExplosionResourceReady())
    {
        Scene* scene = m_actor->getScene();
        if (scene != nullptr && scene->getWorld() != nullptr && scene->getWorld()->getRootScene() != nullptr)
            scene = scene->getWorld()->getRootScene();
        ActorSpawner::Spawn& spawn = m_explosionSpawner.spawnActor(m_actor->getPos(), 0.0f, false, scene);
        m_explosionActor = spawn.m_actorRef;
        if (Actor* explosion = AIUtils::getActor(m_explosionActor))
            explosion->setPos(m_actor->getPos());
    }
    destroyShadowBuffers();
    if (m_shadow != nullptr)
        m_shadow->visible = false;
}

// ---- shadow

void LKF_Obus::createShadowBuffers()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const LKF_Obus_Template* tpl = getObusTemplate();
    if (adapter == nullptr || m_shadow == nullptr || m_shadow->mesh.m_mesh.m_vertexBuffer != nullptr)
        return;
    ZOR_Mesh& mesh = m_shadow->mesh.m_mesh;
    mesh.createVertexBuffer(ShadowMesh::VertexCount, VertexFormat_PCT, k_obusShadowVertexStride, VB_LOCK_DYNAMIC_PAIR,
                            k_obusShadowBufferKind);
    if (mesh.m_elements.empty())
    {
        if (tpl != nullptr)
            mesh.addElementAndMaterial(tpl->m_shadowMaterial);
        else
            mesh.addElementAndMaterial();
    }
    if (!m_shadow->mesh.attachStripIndices(*adapter))
        ZOR_LOG_ERROR("LKF_Obus: no index buffer for the shell shadow");
}

void LKF_Obus::destroyShadowBuffers()
{
    if (m_shadow == nullptr)
        return;
    ZOR_Mesh& mesh = m_shadow->mesh.m_mesh;
    if (mesh.m_vertexBuffer != nullptr)
        mesh.removeVertexBuffer(1);
    if (!mesh.m_elements.empty() && mesh.m_elements[0].m_indexBuffer != nullptr)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->removeIndexBuffer(mesh.m_elements[0].m_indexBuffer);
        mesh.m_elements[0].m_indexBuffer = nullptr;
    }
}

bool LKF_Obus::updateShadow()
{
    if (m_shadow == nullptr)
        return false;
    const LKF_Obus_Template* tpl = getObusTemplate();
    const f32 warning = m_warningDuration + m_warningDelay;
    f32 p = warning != 0.0f ? m_elapsed / warning : 1.0f;
    if (p > 1.0f)
        p = 1.0f;
    const bool sizeCurve = tpl != nullptr && !tpl->m_shadowSizeCurve.m_points.empty();
    const bool factorCurve = tpl != nullptr && !tpl->m_shadowFactorCurve.m_points.empty();
    const f32 sizeBlend = sizeCurve ? tpl->m_shadowSizeCurve.getValue(p) : p;
    m_shadow->size = m_shadowMinSize + sizeBlend * (m_shadowMaxSize - m_shadowMinSize);
    m_shadowFactor = factorCurve ? tpl->m_shadowFactorCurve.getValue(p) : p;
    m_shadow->visible = false;
    m_shadow->first = 1;
    m_shadow->last = 3;
    m_shadow->factor = m_shadowFactor;
    if (m_actor == nullptr)
        return false;

    Vec3d base = m_actor->getPos();
    if (m_followCurve && m_curve.getNumEdges() != 0)
        base = curvePos(m_curveDistance);
    const Vec2d from(base.x, base.y);
    const f32 z = base.z;
    const PhysWorld* world = PhysWorld::getptr();
    RayCastContacts contacts;
    if (world == nullptr ||
        !world->rayCastEnvironment(from, from - Vec2d(0.0f, ShadowRayLength), m_collisionFilter, z, contacts))
        return false;
    const SRayCastContact* best = nullptr;
    PolyLine* bestLine = nullptr;
    for (const SRayCastContact& contact : contacts)
    {
        if (contact.m_ownerRef == m_actor->getRef() || contact.m_enterEdge == SRayCastContact::NoEdge)
            continue;
        PolyLine* line = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_enterEdge, line, edge);
        if (line == nullptr || edge == nullptr || line->getOwnerActor() == m_actor->getRef())
            continue;
        if (obusNoShellShadow(edge))
            continue;
        if (contact.m_exitEdge != contact.m_enterEdge && contact.m_exitEdge != SRayCastContact::NoEdge &&
            obusNoShellShadow(AIUtils::getPolyLineEdge(contact.m_ownerRef, contact.m_exitEdge)))
            continue;
        if (best == nullptr || contact.m_enterT < best->m_enterT)
        {
            best = &contact;
            bestLine = line;
        }
    }
    if (best == nullptr)
        return false;
    const u32 edgeIndex = best->m_enterEdge;
    const PolyLineEdge& e = bestLine->getEdgeAt(edgeIndex);
    const Vec2d d = e.m_direction;
    if (std::fabs(std::atan2(d.y, d.x)) * 180.0f / k_obusPi > 80.0f)
        return false;
    const Vec2d s = e.m_pos;
    const f32 length = e.m_length;
    const Vec2d f = s + d * length;
    const Vec2d c = from + (Vec2d(0.0f, -ShadowRayLength) * best->m_enterT);
    const f32 h = m_shadow->size * 1.8f * m_shadow->factor * 0.5f;

    Vec2d left = c - d * h;
    if ((left - f).norm() > length)
    {
        PolyLine* previous = nullptr;
        u32 previousIndex = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(bestLine, edgeIndex, false, previous, previousIndex);
        if (previous == nullptr || previousIndex == AIUtils::NoEdge)
        {
            left = s - d * 0.2f;
        }
        else if ((left - s).norm() > 0.3f)
        {
            const Vec2d dp = previous->getEdgeAt(previousIndex).m_direction;
            if (obusDegreesBetween(d, dp) > 88.0f)
            {
                left = s - d * 0.2f;
            }
            else
            {
                left = s;
                m_shadow->first = 0;
                const Vec2d wrapped = s - dp * (h - (c - s).norm());
                m_shadow->mesh.m_points[0] = Vec3d(wrapped.x, wrapped.y, z);
            }
        }
    }
    Vec2d right = c + d * h;
    if ((right - s).norm() > length)
    {
        PolyLine* next = nullptr;
        u32 nextIndex = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(bestLine, edgeIndex, true, next, nextIndex);
        if (next == nullptr || nextIndex == AIUtils::NoEdge)
        {
            right = f + d * 0.2f;
        }
        else if ((right - f).norm() > 0.3f)
        {
            const Vec2d dn = next->getEdgeAt(nextIndex).m_direction;
            if (obusDegreesBetween(d, dn) > 88.0f)
            {
                right = f + d * 0.2f;
            }
            else
            {
                right = f;
                m_shadow->last = 4;
                const Vec2d wrapped = f + dn * (h - (f - c).norm());
                m_shadow->mesh.m_points[4] = Vec3d(wrapped.x, wrapped.y, z);
            }
        }
    }
    m_shadow->mesh.m_points[1] = Vec3d(left.x, left.y, z);
    m_shadow->mesh.m_points[2] = Vec3d(c.x, c.y, z);
    m_shadow->mesh.m_points[3] = Vec3d(right.x, right.y, z);
    m_shadow->mesh.m_firstPoint = m_shadow->first;
    m_shadow->mesh.m_endPoint = m_shadow->last;
    m_shadow->visible = true;
    buildVertices();
    AABB box(Vec2d(std::min(left.x, right.x), std::min(left.y, right.y)),
             Vec2d(std::max(left.x, right.x), std::max(left.y, right.y)));
    m_actor->growAABB(box);
    return true;
}

void LKF_Obus::buildVertices()
{
    const Vec3d* points = m_shadow->mesh.m_points;
    const u32 first = m_shadow->first;
    const u32 last = m_shadow->last;
    const f32 halfWidth = m_shadow->factor * 0.6f * 0.5f;
    const f32 fullLength = m_shadow->size * 1.8f;
    // Saturated to a byte; NaN gives 0.
    const f32 alpha = m_shadow->factor * m_shadowFactor * 256.0f;
    const ColorInteger color(255, 255, 255, Math::checkedFloatToInt<u8>(alpha));
    f32 travelled = 0.0f;
    Vec3d previousNormal = Vec3d::Zero();
    for (u32 k = first; k <= last; ++k)
    {
        const Vec3d t =
            k < last ? obusNormalized(points[k + 1] - points[k]) : obusNormalized(points[k] - points[k - 1]);
        Vec3d n(-t.y, t.x, 0.0f);
        if (k > first && k < last)
            n = obusNormalized(n + previousNormal);
        previousNormal = Vec3d(-t.y, t.x, 0.0f);
        if (k > first)
            travelled += (points[k] - points[k - 1]).norm();
        const f32 u = k == last ? 1.0f : (fullLength > 0.0f ? travelled / fullLength : 0.0f);
        VertexPCT& a = m_shadow->mesh.m_vertices[2 * (k - first)];
        VertexPCT& b = m_shadow->mesh.m_vertices[2 * (k - first) + 1];
        a.m_pos = points[k] - n * halfWidth;
        b.m_pos = points[k] + n * halfWidth;
        a.m_color = color;
        b.m_color = color;
        a.m_uv = Vec2d(u, 0.0f);
        b.m_uv = Vec2d(u, 1.0f);
    }
}

void LKF_Obus::batchPrimitives(const vector<View*>& views)
{
    if (m_shadow == nullptr || !m_shadow->visible || m_actor == nullptr)
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    ZOR_Mesh& mesh = m_shadow->mesh.m_mesh;
    if (adapter == nullptr || mesh.m_elements.empty())
        return;
    ZOR_VertexBuffer* const* pair = mesh.m_vertexBufferPair;
    if (pair[0] != nullptr && pair[1] != nullptr)
        mesh.m_vertexBuffer = mesh.m_vertexBuffer == pair[0] ? pair[1] : pair[0];
    if (mesh.m_vertexBuffer == nullptr)
        return;
    const u32 segments = m_shadow->last - m_shadow->first;
    mesh.m_elements[0].m_startIndex = 0;
    mesh.m_elements[0].m_count = 6 * segments;
    void* mapped = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(mesh.m_vertexBuffer, &mapped);
    if (mapped == nullptr)
        return;
    std::memcpy(mapped, m_shadow->mesh.m_vertices, static_cast<size_t>(2 * segments + 2) * k_obusShadowVertexStride);
    adapter->getVertexBufferManager().UnlockVertexBuffer(mesh.m_vertexBuffer);
    const f32 depth =
        (m_followCurve && m_curve.getNumEdges() != 0 ? curvePos(m_curveDistance).z : m_actor->getDepth()) - 0.01f;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth, m_actor->getRef());
}

void LKF_Obus::sendShadow(const ActorRef& item, bool on) const
{
    Actor* target = AIUtils::getActor(item);
    if (target == nullptr)
        return;
    EventGeneric shadow;
    shadow.setSender(m_actor->getRef());
    shadow.setId(StringID("Shadow"));
    shadow.setValue(on);
    target->onEvent(&shadow);
}

void LKF_Obus::checkForShadowOnItem()
{
    if (m_actor == nullptr)
        return;
    AIUtils::SRayCastContactInfo contact;
    const bool found = AIUtils::RayCast_GetClosestCollision(m_actor->get2DPos(), Vec2d(0.0f, -10.0f),
                                                            m_actor->getDepth(), contact, AIUtils::NoEdge, 0, 8);
    if (found)
    {
        const ActorRef owner = contact.m_polyline != nullptr ? contact.m_polyline->getOwnerActor() : ActorRef();
        if (!owner.isValid() || AIUtils::getActor(owner) == nullptr || owner == m_shadowedItem)
            return;
        if (m_shadowedItem.isValid())
            sendShadow(m_shadowedItem, false);
        m_shadowedItem = owner;
        sendShadow(m_shadowedItem, true);
    }
    else if (m_shadowedItem.isValid())
    {
        sendShadow(m_shadowedItem, false);
        m_shadowedItem = ActorRef();
    }
}

void LKF_Obus::checkForShadowOnPlayer()
{
    if (m_shadow == nullptr || !m_shadow->visible || m_actor == nullptr || GameManager::s_instance == nullptr)
        return;
    const PhantomDetectorComponent* detector = m_actor->GetComponent<PhantomDetectorComponent>();
    Actor* player = GameManager::s_instance->getMainActivePlayer().getActor();
    LKF_Tavish* character = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    // The player's phantom shape, not his drawn bounds: the shadow darkens
    // the body that can be hit.
    const PhantomComponent* phantom = player != nullptr ? player->GetComponent<PhantomComponent>() : nullptr;
    if (detector == nullptr || character == nullptr || phantom == nullptr || phantom->getCurrentShape() == nullptr)
        return;
    if (std::fabs(player->getDepth() - m_actor->getDepth()) > ShadowDepthRange)
        return;
    AABB local;
    detector->getLocalAABB(local);
    const Vec2d middle(m_shadow->mesh.m_points[2].x, m_shadow->mesh.m_points[2].y);
    const AABB shadowBox(local.m_min + middle, local.m_max + middle);
    AABB body;
    phantom->getLocalAABB(body);
    const Vec2d at = phantom->getShapePos();
    if (!shadowBox.checkOverlap(AABB(body.m_min + at, body.m_max + at)))
        return;
    character->m_shellShadows.push_back(ActorRef(m_actor->getRef()));
}
} // namespace ZOR
