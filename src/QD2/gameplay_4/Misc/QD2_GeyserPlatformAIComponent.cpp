#include "QD2/gameplay_4/Misc/QD2_GeyserPlatformAIComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/StimsManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace geyserplatform
{
const StringID k_closeId("close");
const StringID k_openId("open");

Vec2d rotated(const Vec2d& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

u32 engineFrame()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0u;
}
} // namespace geyserplatform

using namespace geyserplatform;

// ---------------------------------------------------------------- template

void QD2_GeyserPlatformAIComponent_Template::RegionData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("widthMargin", m_widthMargin);
    serializer->Serialize("lengthMargin", m_lengthMargin);
    serializer->Serialize("regionId", m_regionId);
    serializer->Serialize("regionMaterial", m_regionMaterial);
}

void QD2_GeyserPlatformAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("transformBone", m_transformBone);
    serializer->Serialize("ignoreActorScale", m_ignoreActorScale);
    serializer->Serialize("defaultLength", m_defaultLength);
    serializer->Serialize("useTemplateLength", m_useTemplateLength);
    serializer->Serialize("reservedFlag1", m_reservedFlag1);
    serializer->Serialize("reservedFlag2", m_reservedFlag2);
    serializer->Serialize("openFilter1", m_openFilter1);
    serializer->Serialize("openFilter2", m_openFilter2);
    serializer->Serialize("closedFilter1", m_closedFilter1);
    serializer->Serialize("closedFilter2", m_closedFilter2);
    serializer->Serialize("oscillationAmplitude", m_oscillationAmplitude);
    serializer->Serialize("oscillationFrequency", m_oscillationFrequency);
    serializer->Serialize("jumpRatio", m_jumpRatio);
    serializer->Serialize("receiveHits", m_receiveHits);
    serializer->Serialize("anticipationDelay", m_anticipationDelay);
    serializer->Serialize("autoCloseDelay", m_autoCloseDelay);
    serializer->Serialize("startOpen", m_startOpen);
    serializer->Serialize("toggleOnTrigger", m_toggleOnTrigger);
    serializer->Serialize("closeOnTap", m_closeOnTap);
    serializer->Serialize("reopenDelay", m_reopenDelay);
    if (serializer->OpenGroup("patchMaterial"))
    {
        m_patchMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("patchStartOffset", m_patchStartOffset);
    serializer->Serialize("patchLengthOffset", m_patchLengthOffset);
    serializer->Serialize("patchLengthFactor", m_patchLengthFactor);
    serializer->Serialize("patchStartWidth", m_patchStartWidth);
    serializer->Serialize("patchEndWidth", m_patchEndWidth);
    serializer->Serialize("patchTileLength", m_patchTileLength);
    serializer->Serialize("patchTileWidth", m_patchTileWidth);
    serializer->Serialize("patchUVScroll", m_patchUVScroll);
    serializer->Serialize("patchFadeInLength", m_patchFadeInLength);
    serializer->Serialize("patchFadeOutLength", m_patchFadeOutLength);
    serializer->Serialize("patchZOffset", m_patchZOffset);
    serializer->Serialize("patchStep", m_patchStep);
    if (serializer->OpenGroup("forceModifier"))
    {
        m_forceModifier.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("forceDirection", m_forceDirection);
    serializer->Serialize("forceLengthOffset", m_forceLengthOffset);
    serializer->Serialize("forceLengthFactor", m_forceLengthFactor);
    serializer->Serialize("baseWidth", m_baseWidth);
    serializer->Serialize("topWidth", m_topWidth);
    serializer->Serialize("forceFadeLength", m_forceFadeLength);
    serializer->Serialize("noForce", m_noForce);
    serializer->Serialize("proceduralPlatform", m_proceduralPlatform);
    serializer->Serialize("platformMaterial", m_platformMaterial);
    serializer->Serialize("platformWidth", m_platformWidth);
    serializer->Serialize("platformBone", m_platformBone);
    serializer->Serialize("platformPolyline", m_platformPolyline);
    serializer->Serialize("platformBoneFactor", m_platformBoneFactor);
    serializer->Serialize("platformBoneOffset", m_platformBoneOffset);
    serializer->Serialize("userDepression", m_userDepression);
    serializer->Serialize("openFx", m_openFx);
    serializer->Serialize("reservedFlag3", m_reservedFlag3);
    serializer->Serialize("reservedMode", m_reservedMode);
    serializer->Serialize("reservedIds", m_reservedIds, flags);
    serializer->Serialize("reservedValue1", m_reservedValue1);
    serializer->Serialize("reservedValue2", m_reservedValue2);
    serializer->Serialize("reservedValue3", m_reservedValue3);
    serializer->Serialize("reservedValue4", m_reservedValue4);
    serializer->Serialize("reservedValue5", m_reservedValue5);
    serializer->Serialize("reservedId", m_reservedId);
    serializer->Serialize("closedFx", m_closedFx);
    serializer->Serialize("closedFxLength", m_closedFxLength);
    serializer->Serialize("openAnim", m_openAnim);
    serializer->Serialize("closeAnim", m_closeAnim);
    serializer->Serialize("openToClosedAnim", m_openToClosedAnim);
    serializer->Serialize("sendStims", m_sendStims);
    serializer->Serialize("windTunnel", m_windTunnel);
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("registerAI", m_registerAI);
    serializer->Serialize("windTunnelId", m_windTunnelId);
    serializer->Serialize("regions", m_regions, flags);
    serializer->Serialize("geyserBehavior", m_geyserBehavior);
    serializer->Serialize("shrinkSpeed", m_shrinkSpeed);
}

void QD2_GeyserPlatformAIComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_maxWidth = std::max({0.0f, m_platformWidth, m_patchStartWidth, m_patchEndWidth, m_baseWidth, m_topWidth});
    m_inverseStep = m_patchStep > 0.0f ? 1.0f / m_patchStep : 0.0f;
    loadTemplateMaterial(m_patchMaterial, m_patchMaterialLoaded);
    if (m_proceduralPlatform && !m_platformMaterial.isEmpty())
        GameMaterialManager::requestGameMaterialInto(m_platformMaterial, m_platformGameMaterial,
                                                     "QD2_GeyserPlatformAIComponent");
}

void QD2_GeyserPlatformAIComponent_Template::onTemplateDelete(bool keep)
{
    GameMaterialManager::releaseGameMaterialFrom(m_platformGameMaterial);
    unloadTemplateMaterial(m_patchMaterial, m_patchMaterialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---------------------------------------------------------------- component

void QD2_GeyserPlatformAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("startOpenOverride", m_startOpenOverride);
    serializer->Serialize("length", m_length);
    serializer->Serialize("angleOffset", m_angleOffset);
    serializer->Serialize("widthFactor", m_widthFactor);
    if ((flags & 1u) != 0 && (serializer->getKindFlags() & 4u) == 0)
        postLoadProperties();
}

const QD2_GeyserPlatformAIComponent_Template* QD2_GeyserPlatformAIComponent::tpl() const
{
    static const QD2_GeyserPlatformAIComponent_Template s_defaults;
    const auto* own = getTemplateAs<QD2_GeyserPlatformAIComponent_Template>();
    return own != nullptr ? own : &s_defaults;
}

f32 QD2_GeyserPlatformAIComponent::angleOffset() const
{
    // An instance without cooked data has no offset.
    return m_angleOffset == UnsetLength ? 0.0f : m_angleOffset;
}

void QD2_GeyserPlatformAIComponent::postLoadProperties()
{
    if (tpl()->m_useTemplateLength || m_length == UnsetLength)
        m_length = tpl()->m_defaultLength;
    if (m_startOpenOverride != 0)
    {
        open();
        m_targetFilter = m_smoothedLength = m_currentLength = m_previousLength = m_length;
        m_lengthRatio = 1.0f;
    }
    else
    {
        close();
        m_targetFilter = m_smoothedLength = m_currentLength = m_previousLength = m_lengthRatio = 0.0f;
    }
}

QD2_GeyserPlatformAIComponent::~QD2_GeyserPlatformAIComponent()
{
    deleteRegionPolylines();
}

bool QD2_GeyserPlatformAIComponent::usesForceModifier() const
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    return isWindMode() || (t->m_windTunnelId != 0xFFFFFFFFu && t->m_platformPolyline.isValid()) ||
           (t->m_windTunnel && t->m_platformPolyline.isValid());
}

void QD2_GeyserPlatformAIComponent::createRegionPolylines()
{
    deleteRegionPolylines();
    for (const QD2_GeyserPlatformAIComponent_Template::RegionData& region : tpl()->m_regions)
    {
        const StringID material(region.m_regionMaterial.getStringID());
        if (!region.m_regionId.isValid() || !material.isValid())
        {
            m_regionPolylines.push_back(nullptr);
            continue;
        }
        auto* line = new PolyLine();
        for (u32 i = 0; i < 4; ++i)
            line->addPoint(Vec2d(0.0f, 0.0f));
        line->getPointList().setGameMaterial(material);
        line->setLoop(true);
        line->executeRecomputeData();
        if (m_actor != nullptr)
            line->setOwnerActor(m_actor);
        m_regionPolylines.push_back(line);
    }
}

void QD2_GeyserPlatformAIComponent::deleteRegionPolylines()
{
    if (m_registered)
        registerObjects(false);
    for (PolyLine* line : m_regionPolylines)
        delete line;
    m_regionPolylines.clear();
}

void QD2_GeyserPlatformAIComponent::registerObjects(bool active)
{
    if (m_registered == active || m_actor == nullptr)
        return;
    m_registered = active;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    const DepthRange depth(m_actor->getDepth());
    PhysWorld* physics = Singletons::m_this != nullptr ? Singletons::m_this->m_physWorld : nullptr;
    if (isWindMode() && physics != nullptr)
    {
        if (active)
            physics->addWindForce(m_actor->getRef(), &m_forceModifier, m_actor->getDepth(), 0);
        else
            physics->removeWindForce(m_actor->getRef(), &m_forceModifier);
    }
    RegionsManager* regions = Singletons::m_this != nullptr ? Singletons::m_this->m_regionsManager : nullptr;
    if (regions != nullptr)
    {
        for (u32 i = 0; i < m_regionPolylines.size() && i < t->m_regions.size(); ++i)
        {
            if (m_regionPolylines[i] == nullptr)
                continue;
            if (active)
                regions->addRegion(m_regionPolylines[i]->getRef(), t->m_regions[i].m_regionId, depth);
            else
                regions->removeRegion(m_regionPolylines[i]->getRef());
        }
    }
    if (t->m_registerAI && AIManager::s_instance != nullptr)
    {
        if (active)
        {
            if (AIData* data = AIManager::s_instance->addActor(ActorRef(m_actor->getRef()), depth))
                data->m_faction = t->m_faction;
        }
        else
            AIManager::s_instance->removeActor(ActorRef(m_actor->getRef()), depth);
    }
}

void QD2_GeyserPlatformAIComponent::onFinalizeLoad()
{
    GraphicComponent::onFinalizeLoad();
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (t == nullptr || t->m_platformGameMaterial == nullptr || m_actor == nullptr)
        return;
    if (const ResourceContainer* container = t->m_platformGameMaterial->getResourceContainer())
        m_actor->getResourceContainer().addChild(container);
}

void QD2_GeyserPlatformAIComponent::onDepthChanged(f32 oldDepth, f32 newDepth)
{
    GraphicComponent::onDepthChanged(oldDepth, newDepth);
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (m_registered && t != nullptr && t->m_registerAI && AIManager::s_instance != nullptr && m_actor != nullptr)
        AIManager::s_instance->changeDepth(ActorRef(m_actor->getRef()), DepthRange(oldDepth), DepthRange(newDepth));
}

void QD2_GeyserPlatformAIComponent::onStartDestroy(bool hotReload)
{
    registerObjects(false);
    for (PolyLine* line : m_regionPolylines)
        if (line != nullptr)
            line->onStartDestroy();
    GraphicComponent::onStartDestroy(hotReload);
}

void QD2_GeyserPlatformAIComponent::onActorClearComponents()
{
    deleteRegionPolylines();
    GraphicComponent::onActorClearComponents();
}

void QD2_GeyserPlatformAIComponent::updateRegions()
{
    if (m_state == Closed || m_actor == nullptr)
        return;
    const f32 a = getAreaLength();
    if (a == 0.0f)
        return;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    Vec2d p;
    f32 theta = 0.0f;
    getPosAndAngleLocal(p, theta);
    const Vec2d top = p + Vec2d(std::cos(theta), std::sin(theta)) * a;
    const Vec2d actorPos = m_actor->get2DPos();
    const f32 actorAngle = m_actor->getAngle();
    const Vec2d b = actorPos + rotated(p, actorAngle);
    const Vec2d tp = actorPos + rotated(top, actorAngle);
    const Vec2d d = tp - b;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2d u = length > 0.00001f ? d * (1.0f / length) : Vec2d(0.0f, 0.0f);
    const Vec2d n(-u.y, u.x);
    const f32 w = std::max(t->m_baseWidth, t->m_topWidth) * getHalfWidthFactor();
    for (u32 i = 0; i < m_regionPolylines.size() && i < t->m_regions.size(); ++i)
    {
        PolyLine* line = m_regionPolylines[i];
        if (line == nullptr)
            continue;
        const f32 m = w + t->m_regions[i].m_widthMargin;
        const f32 e = t->m_regions[i].m_lengthMargin;
        const Vec2d points[4] = {b + n * m - u * e, tp + n * m + u * e, tp - n * m + u * e, b - n * m - u * e};
        for (u32 k = 0; k < 4 && k < line->getPosCount(); ++k)
            line->setPosAt(points[k], k);
        // The loop's closing point follows the first.
        if (line->getPosCount() > 4)
            line->setPosAt(points[0], line->getPosCount() - 1);
        line->executeRecomputeData();
    }
}

Vec2d QD2_GeyserPlatformAIComponent::getScale() const
{
    if (tpl()->m_ignoreActorScale || m_actor == nullptr)
        return Vec2d(1.0f, 1.0f);
    return m_actor->getScale();
}

void QD2_GeyserPlatformAIComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_polylineComponent = m_actor->GetComponent<PolylineComponent>();
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->registerEvent(QD2_EventQueryCanJumpFromCurrent::GetClassCRCStatic(), this);
    m_actor->registerEvent(QD2_EventQueryWindTunnelInfo::GetClassCRCStatic(), this);
    m_actor->registerEvent(QD2_EventQueryGeyserBehavior::GetClassCRCStatic(), this);
    if (t->m_receiveHits)
        m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
    if (t->m_closeOnTap)
        m_actor->registerEvent(EventDRCTapped::GetClassCRCStatic(), this);
    m_actor->setUpdateGroup(0);
    if (t->m_proceduralPlatform)
    {
        m_platform.init(m_actor, this, false);
        // Only a material the manager could give is named on the edges.
        if (t->m_platformGameMaterial != nullptr)
            m_platform.setGameMaterial(t->m_platformMaterial.getStringID());
        SafeArray<Vec2d, 8> points;
        points.push_back(Vec2d(0.0f, 0.0f));
        points.push_back(Vec2d(0.0f, 0.0f));
        m_platform.setPoints(points);
    }
    // The falloff the force area starts from.
    m_falloffFraction = t->m_forceModifier.m_gradient;
    if (m_falloffFraction >= 1.0f)
        m_falloffFraction = 0.0f;
    if (usesForceModifier())
    {
        m_forceModifier.setTemplate(&t->m_forceModifier);
        m_forceModifier.setGradient(m_falloffFraction);
    }
    if (t->m_useTemplateLength)
    {
        m_length = m_currentLength = t->m_defaultLength;
        if (!t->m_ignoreActorScale)
            m_currentLength *= m_actor->getScale().x;
    }
    else if (m_length == UnsetLength)
        m_length = m_currentLength = t->m_defaultLength;
    else
        m_currentLength = m_length;
    updatePatchAxis();
    growBounds();
    if (m_startOpenOverride == -1)
        m_startOpenOverride = t->m_startOpen ? 1 : 0;
    if (m_startOpenOverride != 0)
    {
        open();
        m_targetFilter = m_smoothedLength = m_currentLength = m_previousLength = m_length;
        m_lengthRatio = 1.0f;
    }
    else
    {
        close();
        m_targetFilter = m_smoothedLength = m_currentLength = m_previousLength = m_lengthRatio = 0.0f;
    }
    createRegionPolylines();
    // The platform bone is moved by hand each update: the renderer has to
    // rebuild the world bones and the platform polyline from it.
    if (t->m_platformBone.isValid())
    {
        if (auto* renderer = m_actor->GetComponent<RenderSimpleAnimComponent>())
            renderer->setRecomputeBones(true);
    }
}

void QD2_GeyserPlatformAIComponent::onResourceReady()
{
    GraphicComponent::onResourceReady();
    if (m_anim != nullptr)
    {
        const i32 transform = m_anim->getBoneIndex(tpl()->m_transformBone);
        const i32 platform = m_anim->getBoneIndex(tpl()->m_platformBone);
        m_transformBoneIndex = transform >= 0 ? u32(transform) : NoBone;
        m_platformBoneIndex = platform >= 0 ? u32(platform) : NoBone;
    }
    playAnim(m_state == Open ? tpl()->m_openAnim : tpl()->m_closeAnim);
}

void QD2_GeyserPlatformAIComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    registerObjects(true);
}

void QD2_GeyserPlatformAIComponent::onBecomeInactive()
{
    GraphicComponent::onBecomeInactive();
    registerObjects(false);
    m_fxHandle = NoFx;
    m_fxDirty = true;
}

void QD2_GeyserPlatformAIComponent::playAnim(const StringID& anim)
{
    if (m_anim != nullptr && anim.isValid())
        m_anim->setAnim(anim);
}

void QD2_GeyserPlatformAIComponent::open()
{
    if (m_state == Open)
        return;
    m_state = Open;
    m_openTime = 0.0f;
    m_fxDirty = true;
    m_widthScale = 1.0f;
    playAnim(tpl()->m_openAnim);
}

// Closing only drops the column: the actors on its top fall with it. No jump
// order to another platform goes out: the column knows of none to send them
// to, and nothing in the game obeys such an order.
void QD2_GeyserPlatformAIComponent::close()
{
    if (m_state == Closed)
        return;
    m_state = Closed;
    m_fxDirty = true;
    playAnim(tpl()->m_closeAnim);
}

void QD2_GeyserPlatformAIComponent::openToClosed()
{
    if (m_state == OpenToClosed)
        return;
    m_state = OpenToClosed;
    playAnim(tpl()->m_openToClosedAnim);
}

void QD2_GeyserPlatformAIComponent::anticipateOpen()
{
    if (m_anticipationTimer != 0.0f)
        return;
    m_anticipationTimer = tpl()->m_anticipationDelay;
    playAnim(tpl()->m_openAnim);
}

void QD2_GeyserPlatformAIComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (t->m_toggleOnTrigger)
        {
            if (m_state != Closed)
                close();
            else
                open();
        }
    }
    else if (auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        if (generic->getId() == k_closeId)
        {
            if (t->m_openToClosedAnim.isValid())
                openToClosed();
            else
                close();
        }
        else if (generic->getId() == k_openId)
            open();
    }
    else if (auto* jump = IRTTIObject::SafeDynamicCast<QD2_EventQueryCanJumpFromCurrent>(
                 event, QD2_EventQueryCanJumpFromCurrent::GetClassCRCStatic()))
        onJumpQuery(jump);
    else if (auto* tunnel = IRTTIObject::SafeDynamicCast<QD2_EventQueryWindTunnelInfo>(
                 event, QD2_EventQueryWindTunnelInfo::GetClassCRCStatic()))
    {
        tunnel->setTunnelValue(t->m_windTunnelId);
        tunnel->setTunnelVector1(Vec2d(0.0f, 0.0f));
        tunnel->setTunnelVector2(Vec2d(0.0f, 0.0f));
    }
    else if (auto* geyser = IRTTIObject::SafeDynamicCast<QD2_EventQueryGeyserBehavior>(
                 event, QD2_EventQueryGeyserBehavior::GetClassCRCStatic()))
        geyser->setGeyserBehavior(t->m_geyserBehavior);
    else if (auto* hit = IRTTIObject::SafeDynamicCast<HitStim>(event, HitStim::GetClassCRCStatic()))
        onHit(hit);
    else if (event->IsClassCRC(EventDRCTapped::GetClassCRCStatic()))
    {
        close();
        m_reopenTimer = t->m_reopenDelay;
    }
    else if (t->m_proceduralPlatform)
        m_platform.onEvent(event);
}

void QD2_GeyserPlatformAIComponent::onHit(HitStim* stim)
{
    if (!AIUtils::isHit(stim, tpl()->m_faction))
        return;
    if (m_state == Closed)
    {
        if (tpl()->m_anticipationDelay == 0.0f)
            open();
        else
            anticipateOpen();
    }
    m_openTime = 0.0f;
}

void QD2_GeyserPlatformAIComponent::registerUser(const ActorRef& actor)
{
    const u32 frame = engineFrame();
    for (User& user : m_users)
    {
        if (user.actor == actor)
        {
            user.lastFrame = frame;
            return;
        }
    }
    if (m_users.size() == m_users.capacity())
        m_users.reserve(m_users.size() + 8);
    User user;
    user.actor = actor;
    user.lastFrame = frame;
    m_users.push_back(user);
}

void QD2_GeyserPlatformAIComponent::onJumpQuery(QD2_EventQueryCanJumpFromCurrent* query)
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (m_state == Closed)
        return;
    const f32 area = m_currentLength * t->m_forceLengthFactor + t->m_forceLengthOffset;
    if (area < 0.00001f)
        return;
    registerUser(ActorRef(query->getSender()));
    if (t->m_jumpRatio >= 1.0f)
        return;
    Vec2d origin;
    Vec2d x;
    getWorldFrame(true, origin, x);
    const Vec2d y(-x.y, x.x);
    const f32 xx = x.x * x.x + x.y * x.y;
    const f32 yy = y.x * y.x + y.y * y.y;
    f32 projection = 0.0f;
    if (xx >= 0.00001f && yy >= 0.00001f)
    {
        const Vec2d d = query->getPosition() - origin;
        projection = (d.x * x.x + d.y * x.y) / xx;
    }
    query->setCanJump(projection / area > t->m_jumpRatio);
}

void QD2_GeyserPlatformAIComponent::getWorldFrame(bool withAngleOffset, Vec2d& origin, Vec2d& xAxis) const
{
    Vec2d base(0.0f, 0.0f);
    f32 angle = 0.0f;
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (m_anim != nullptr && m_transformBoneIndex != NoBone && m_anim->getBonePos(m_transformBoneIndex, bonePos) &&
        m_anim->getBoneAngle(m_transformBoneIndex, boneAngle))
    {
        base = bonePos;
        angle = boneAngle + (flipped ? MTH_PI : 0.0f);
    }
    else if (m_actor != nullptr)
    {
        base = m_actor->get2DPos();
        angle = m_actor->getAngle();
    }
    Vec2d offset = getOffset();
    if (flipped)
        offset.x = -offset.x;
    origin = base + rotated(offset, angle);
    if (withAngleOffset)
        angle += flipped ? -angleOffset() : angleOffset();
    xAxis = Vec2d(std::cos(angle), std::sin(angle));
}

void QD2_GeyserPlatformAIComponent::getPosAndAngleLocal(Vec2d& pos, f32& angle) const
{
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (m_actor != nullptr && m_anim != nullptr && m_transformBoneIndex != NoBone &&
        m_anim->getBonePos(m_transformBoneIndex, bonePos) && m_anim->getBoneAngle(m_transformBoneIndex, boneAngle))
    {
        pos = rotated(bonePos - m_actor->get2DPos(), -m_actor->getAngle());
        angle = boneAngle - m_actor->getAngle() + (flipped ? -angleOffset() : angleOffset());
        return;
    }
    pos = getOffset();
    angle = angleOffset() + (flipped ? MTH_PI : 0.0f);
}

void QD2_GeyserPlatformAIComponent::getLocalTransform2d(bool useActorFlip, Vec2d& origin, f32& angle) const
{
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    const bool mirror = !useActorFlip && flipped;
    Vec2d offset = getOffset();
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (m_actor != nullptr && m_anim != nullptr && m_transformBoneIndex != NoBone &&
        m_anim->getBonePos(m_transformBoneIndex, bonePos) && m_anim->getBoneAngle(m_transformBoneIndex, boneAngle))
    {
        // The bone in the actor's frame (unit scale).
        origin = rotated(bonePos - m_actor->get2DPos(), -m_actor->getAngle());
        angle = boneAngle - m_actor->getAngle();
        if (useActorFlip && flipped)
        {
            origin.x = -origin.x;
            angle = MTH_PI - angle;
        }
        if (mirror)
        {
            origin += Vec2d(-offset.x, offset.y);
            angle += 2.0f * MTH_PI - angleOffset();
        }
        else
        {
            origin += offset;
            angle += angleOffset();
        }
        return;
    }
    if (mirror)
    {
        offset.x = -offset.x;
        angle = MTH_PI - angleOffset();
    }
    else
        angle = angleOffset();
    origin = offset;
}

f32 QD2_GeyserPlatformAIComponent::getAreaLength() const
{
    if (m_state == Closed)
        return 0.0f;
    return m_currentLength * tpl()->m_forceLengthFactor + tpl()->m_forceLengthOffset;
}

f32 QD2_GeyserPlatformAIComponent::getHalfWidthFactor() const
{
    return m_widthFactor * m_widthScale * getScale().y * 0.5f;
}

bool QD2_GeyserPlatformAIComponent::isWindMode() const
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    return !t->m_noForce && !t->m_sendStims && !t->m_windTunnel && t->m_windTunnelId == 0xFFFFFFFFu;
}

bool QD2_GeyserPlatformAIComponent::hasUsers() const
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (t->m_proceduralPlatform)
        return !m_platform.getUsers().empty();
    if (m_platformBoneIndex != NoBone && m_polylineComponent != nullptr)
        return m_polylineComponent->getUserCount(t->m_platformPolyline) != 0;
    return false;
}

void QD2_GeyserPlatformAIComponent::updatePlatform()
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (t->m_proceduralPlatform)
    {
        if (m_state == Closed)
        {
            if (m_platform.isActive())
                m_platform.deactivate();
            return;
        }
        m_platform.activate();
        const f32 k = t->m_platformWidth * m_widthFactor * m_widthScale * 0.5f;
        SafeArray<Vec2d, 8> points;
        points.push_back(m_patchEnd - m_patchNormal * k);
        points.push_back(m_patchEnd + m_patchNormal * k);
        m_platform.setPoints(points);
        m_platform.update();
        return;
    }
    if (m_platformBoneIndex == NoBone || m_anim == nullptr)
        return;
    // The animation's platform polyline rides the bone at the column's top.
    if (AnimBoneDyn* bone = m_anim->getBoneForUpdate(m_platformBoneIndex, true))
    {
        const Vec2d scale = getScale();
        const f32 x = std::max(m_currentLength * t->m_platformBoneFactor + t->m_platformBoneOffset, 0.0f);
        bone->m_posLocal.x += scale.x != 0.0f ? x / scale.x : 0.0f;
    }
}

void QD2_GeyserPlatformAIComponent::updateLength(f32 dt)
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    f32 factor1 = t->m_closedFilter1;
    f32 factor2 = t->m_closedFilter2;
    f32 target = 0.0f;
    f32 wobble = 0.0f;
    if (m_state != Closed)
    {
        factor1 = t->m_openFilter1;
        factor2 = t->m_openFilter2;
        target = hasUsers() ? m_length - t->m_userDepression : m_length;
        wobble = std::sin(m_time * t->m_oscillationFrequency) * t->m_oscillationAmplitude;
    }
    if (dt != 0.0f)
    {
        m_targetFilter += factor1 * (target - m_targetFilter);
        m_smoothedLength += factor2 * (m_targetFilter - m_smoothedLength);
        // A zero reference length gives no ratio rather than a division by 0.
        const f32 reference = target != 0.0f ? target : m_length;
        m_lengthRatio = reference != 0.0f ? m_smoothedLength / reference : 0.0f;
    }
    f32 smoothed = m_smoothedLength;
    if (t->m_useTemplateLength && !t->m_ignoreActorScale && m_actor != nullptr)
        smoothed *= m_actor->getScale().x;
    m_currentLength = wobble + smoothed;
}

void QD2_GeyserPlatformAIComponent::updateUsers()
{
    const u32 frame = engineFrame();
    for (u32 i = 0; i < m_users.size();)
    {
        if (frame >= 1 && m_users[i].lastFrame < frame - 1)
        {
            if (m_fxController != nullptr && m_users[i].fxHandle != NoFx)
                m_fxController->stopFXFromHandle(m_users[i].fxHandle, false, false);
            m_users[i] = m_users.back();
            m_users.pop_back();
        }
        else
            ++i;
    }
}

void QD2_GeyserPlatformAIComponent::updateWindArea()
{
    if (!isWindMode())
        return;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    const f32 a = getAreaLength();
    const f32 h = getHalfWidthFactor();
    // The area's frame relative to the actor, mirrored for a flipped actor.
    Vec2d o;
    f32 angle = 0.0f;
    getLocalTransform2d(false, o, angle);
    const Vec2d x(std::cos(angle), std::sin(angle));
    const Vec2d y(-x.y, x.x);
    const Vec2d top = o + x * a;
    m_areaPoints[0] = o + y * (t->m_baseWidth * h);
    m_areaPoints[1] = top + y * (t->m_topWidth * h);
    m_areaPoints[2] = top - y * (t->m_topWidth * h);
    m_areaPoints[3] = o - y * (t->m_baseWidth * h);
    m_areaDirection = x * t->m_forceDirection.x + y * t->m_forceDirection.y;
    m_areaCentre = (o + top) * 0.5f;
    m_areaStart = std::sqrt(o.x * o.x + o.y * o.y);
    m_areaEnd = a + m_areaStart;
    const f32 d = t->m_forceFadeLength;
    if (d != 0.0f)
    {
        const f32 e = a > d ? 1.0f - d / a : 0.0f;
        m_falloffFraction = std::max(e, 0.01f);
        if (m_falloffFraction >= 1.0f)
            m_falloffFraction = 0.0f;
    }
    AABB box(m_areaPoints[0]);
    for (const Vec2d& point : m_areaPoints)
        box.grow(point);
    m_forceModifier.setArea(m_areaPoints, 4, box, m_areaDirection, m_areaCentre, m_areaStart, m_areaEnd);
    m_forceModifier.setGradient(m_falloffFraction);
}

void QD2_GeyserPlatformAIComponent::updateStims()
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (!t->m_sendStims || m_actor == nullptr)
        return;
    Vec2d p;
    f32 theta = 0.0f;
    getPosAndAngleLocal(p, theta);
    const f32 a = getAreaLength();
    const f32 h = getHalfWidthFactor();
    // Not rotated by theta: the stims manager turns the shape by the stim's
    // angle.
    const Vec2d points[4] = {
        Vec2d(p.x, p.y + t->m_baseWidth * h),
        Vec2d(p.x + a, p.y + t->m_topWidth * h),
        Vec2d(p.x + a, p.y - t->m_topWidth * h),
        Vec2d(p.x, p.y - t->m_baseWidth * h),
    };
    m_stimShape.setPoints(points, 4);
    StimsManager* stims = Singletons::m_this != nullptr ? Singletons::m_this->m_stimsManager : nullptr;
    if (stims == nullptr)
        return;
    PunchStim* stim = stims->requestStim<PunchStim>(&m_stimShape);
    if (stim == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    stim->setPunchType(ColumnPunchType);
    stim->setSender(m_actor->getRef());
    stim->setHitLevel(0u);
    stim->setAngle(theta);
    stim->setDepth(pos.z);
    stim->setPos(Vec2d(pos.x, pos.y));
    stim->setPrevPos(Vec2d(pos.x, pos.y));
    stim->setDirection(Vec2d(std::cos(theta), std::sin(theta)));
    stim->setFaction(t->m_faction);
    stims->sendStim(stim);
}

void QD2_GeyserPlatformAIComponent::updatePatchAxis()
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    Vec2d origin;
    Vec2d x;
    getWorldFrame(true, origin, x);
    const f32 length = m_currentLength * t->m_patchLengthFactor + t->m_patchLengthOffset - t->m_patchStartOffset;
    m_patchStart = origin + x * t->m_patchStartOffset;
    m_patchEnd = m_patchStart + x * length;
    m_patchNormal = Vec2d(-x.y, x.x);
}

void QD2_GeyserPlatformAIComponent::updateFx()
{
    if (m_fxController == nullptr)
        return;
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (m_fxDirty)
    {
        m_fxDirty = false;
        if (m_fxHandle != NoFx)
            m_fxController->stopFXFromHandle(m_fxHandle, false, false);
        m_fxHandle = NoFx;
        if (m_state != Closed && t->m_openFx.isValid())
            m_fxHandle = m_fxController->playFX(t->m_openFx);
    }
    if (m_state == Closed && m_currentLength < t->m_closedFxLength && t->m_closedFxLength < m_previousLength &&
        t->m_closedFx.isValid())
        m_fxController->playFX(t->m_closedFx);
}

void QD2_GeyserPlatformAIComponent::updateTimers(f32 dt)
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (m_anticipationTimer > 0.0f)
    {
        m_anticipationTimer = std::max(m_anticipationTimer - dt, 0.0f);
        if (m_anticipationTimer == 0.0f)
            open();
    }
    if (t->m_autoCloseDelay > 0.0f && m_state != Closed)
    {
        m_openTime += dt;
        if (m_openTime > t->m_autoCloseDelay)
            close();
    }
    if (m_reopenTimer > 0.0f)
    {
        m_reopenTimer -= dt;
        if (m_reopenTimer <= 0.0f)
            open();
    }
    if (m_state == OpenToClosed)
    {
        m_widthScale -= t->m_shrinkSpeed * dt;
        if (m_anim != nullptr && m_anim->isSubAnimFinished())
            close();
    }
}

void QD2_GeyserPlatformAIComponent::growBounds()
{
    if (m_actor == nullptr)
        return;
    const f32 k = tpl()->m_maxWidth * getScale().y * m_widthFactor * m_widthScale * 0.5f;
    AABB box(m_patchStart + m_patchNormal * k);
    box.grow(m_patchStart - m_patchNormal * k);
    box.grow(m_patchEnd + m_patchNormal * k);
    box.grow(m_patchEnd - m_patchNormal * k);
    m_actor->growAABB(box);
}

u32 QD2_GeyserPlatformAIComponent::stripSegmentCount(f32 length, f32 inverseStep)
{
    if (!(inverseStep > 0.0f))
        return BezierPatchParams::NoSegmentCount;
    const f32 count = length * inverseStep;
    if (!(count >= 1.0f))
        return 1u;
    return count >= 128.0f ? 128u : u32(count);
}

void QD2_GeyserPlatformAIComponent::stripFadeFractions(f32 fadeInLength, f32 fadeOutLength, f32 length, f32& fadeInEnd,
                                                       f32& fadeOutStart)
{
    fadeInEnd = fadeInLength / length;
    fadeOutStart = 1.0f - fadeOutLength / length;
    if (fadeInEnd > fadeOutStart)
        fadeInEnd = fadeOutStart = (fadeInEnd + fadeOutStart) * 0.5f;
}

bool QD2_GeyserPlatformAIComponent::buildStrip(BezierPatchFadeParams& fade, u32& segments) const
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    const Vec2d span = m_patchEnd - m_patchStart;
    if (std::fabs(span.x) <= 0.00001f && std::fabs(span.y) <= 0.00001f)
        return false;
    const f32 length = m_currentLength * t->m_patchLengthFactor + t->m_patchLengthOffset - t->m_patchStartOffset;
    // A strip running backwards has no length to fade along.
    if (!(length > 0.0f))
        return false;
    const f32 s = getScale().y;
    const f32 w0 = s * t->m_patchStartWidth * m_widthFactor * m_widthScale;
    const f32 w1 = s * t->m_patchEndWidth * m_widthFactor * m_widthScale;
    BezierPatchParams& params = fade.m_params;
    params.m_points[0].m_pos = m_patchStart;
    params.m_points[1].m_pos = m_patchStart + span * 0.333f;
    params.m_points[2].m_pos = m_patchStart + span * 0.667f;
    params.m_points[3].m_pos = m_patchEnd;
    Color color = getGFXPrimitiveParam().m_colorFactor;
    color.m_a *= m_lengthRatio;
    params.m_startColor = color;
    params.m_endColor = color;
    const f32 u = t->m_patchTileLength == 0.0f
                      ? 1.0f
                      : length / (t->m_patchTileLength * (t->m_patchTileWidth != 0.0f ? 1.0f : w0));
    const f32 v = t->m_patchTileWidth == 0.0f
                      ? 1.0f
                      : w0 / (t->m_patchTileWidth * (t->m_patchTileLength != 0.0f ? 1.0f : length));
    fade.m_uvMin = t->m_patchUVScroll * m_time;
    fade.m_uvMax = fade.m_uvMin + Vec2d(u, v);
    fade.m_startWidth = w0;
    fade.m_endWidth = w1;
    stripFadeFractions(t->m_patchFadeInLength, t->m_patchFadeOutLength, length, fade.m_fadeInEnd, fade.m_fadeOutStart);
    fade.m_fadeInAlpha = 0.0f;
    fade.m_fadeOutAlpha = 0.0f;
    fade.m_fadeInWidth = w0 + fade.m_fadeInEnd * (w1 - w0);
    fade.m_fadeOutWidth = w0 + fade.m_fadeOutStart * (w1 - w0);
    segments = stripSegmentCount(length, t->m_inverseStep);
    params.m_segmentCount = segments;
    return true;
}

void QD2_GeyserPlatformAIComponent::batchPrimitives(const vector<View*>& views)
{
    const QD2_GeyserPlatformAIComponent_Template* t = tpl();
    if (m_actor == nullptr || !t->m_patchMaterialLoaded ||
        t->m_patchMaterial.getTexturePathSet().getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
        return;
    BezierPatchFadeParams fade;
    u32 segments = BezierPatchParams::NoSegmentCount;
    if (!buildStrip(fade, segments))
        return;
    m_patch.clearList();
    m_patch.m_depth = m_actor->getDepth() + t->m_patchZOffset;
    m_patch.m_material = &t->m_patchMaterial;
    m_patch.setPassFilterFlag(0);
    m_patch.addPassFilterFlag(t->m_patchMaterial, getGFXPrimitiveParam().m_occludeInfo);
    m_patch.setCommonParam(getGFXPrimitiveParam());
    if (segments != BezierPatchParams::NoSegmentCount)
        m_patch.setDivMode(BezierDiv_2xPerPatch);
    m_patch.addBezierPatchFadeToList(fade);
    m_patch.batchPrimitives(views, m_actor->getRef());
}

void QD2_GeyserPlatformAIComponent::onUnloadResources()
{
    m_patch.onUnloadResources();
    GraphicComponent::onUnloadResources();
}

void QD2_GeyserPlatformAIComponent::onResourceLoaded()
{
    m_patch.onResourceLoaded();
    GraphicComponent::onResourceLoaded();
}

void QD2_GeyserPlatformAIComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    m_time += dt;
    m_previousLength = m_currentLength;
    updateUsers();
    updateLength(dt);
    updateWindArea();
    updateStims();
    updateRegions();
    updatePatchAxis();
    updatePlatform();
    updateFx();
    updateTimers(dt);
    growBounds();
}
} // namespace ZOR
