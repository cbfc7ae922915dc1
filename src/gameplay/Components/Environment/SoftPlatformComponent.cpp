#include "gameplay/Components/Environment/SoftPlatformComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SoftPlatformParams.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_softPlatformComponentMinLength = 0.00001f;

// R(v, a) of the bone frames: (v.x cos a + v.y sin a, v.y cos a - v.x sin a).
Vec2d softPlatformComponentRotate(const Vec2d& v, f32 a)
{
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return Vec2d(v.x * c + v.y * s, v.y * c - v.x * s);
}

// The angle of v from the x axis, positive when v.y > 0; -pi/2 for a vector
// too short to have one.
f32 softPlatformComponentTheta(const Vec2d& v)
{
    const f32 length = v.norm();
    if (length <= k_softPlatformComponentMinLength)
        return -1.5707964f;
    const f32 a = std::acos(std::clamp(v.x / length, -1.0f, 1.0f));
    return v.y > 0.0f ? a : -a;
}

bool softPlatformComponentEndsWithStar(const String8& name)
{
    const u32 length = name.getLen();
    return length > 0 && name.cStr()[length - 1] == '*';
}
} // namespace

// ---------------------------------------------------------------- template

void SoftPlatformComponent_Template::BodyData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("isStatic", m_isStatic);
    serializer->Serialize("gravityMultiplier", m_gravityMultiplier);
    serializer->Serialize("windMultiplier", m_windMultiplier);
    serializer->Serialize("useBoneAngle", m_useBoneAngle);
    serializer->Serialize("angleOffset", m_angleOffset);
}

void SoftPlatformComponent_Template::ConstraintData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("bodyAName", m_bodyAName);
    serializer->Serialize("bodyBName", m_bodyBName);
    SoftPlatformParams::serializeConstraintLimits(serializer, *this);
    serializer->Serialize("limitAngle", m_limitAngle);
    serializer->Serialize("elastic", m_elastic);
}

void SoftPlatformComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("bodies", m_bodies, flags);
    serializer->Serialize("constraints", m_constraints, flags);
    serializer->Serialize("weightMultiplier", m_weightMultiplier);
    serializer->Serialize("landingMultiplier", m_landingMultiplier);
    serializer->Serialize("hitMultiplier", m_hitMultiplier);
    serializer->Serialize("impulseMultiplier", m_impulseMultiplier);
    serializer->Serialize("movingPolylineForceMultiplier", m_movingPolylineForceMultiplier);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("usePhantom", m_usePhantom);
    serializer->SerializeEnum("constraintPrecision", m_constraintPrecision);
}

void SoftPlatformComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    m_loadFailed = !GameMaterialManager::requestGameMaterialInto(m_gameMaterial, m_gameMaterialTemplate,
                                                                 "SoftPlatformComponent_Template");
}

void SoftPlatformComponent_Template::onTemplateDelete(bool keep)
{
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterialTemplate);
    ActorComponent_Template::onTemplateDelete(keep);
}

// ---------------------------------------------------------------- component

void SoftPlatformComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

SoftPlatformComponent::SoftPlatformComponent() = default;

SoftPlatformComponent::~SoftPlatformComponent()
{
    destroySoftPlatform();
}

const SoftPlatformComponent_Template* SoftPlatformComponent::getSoftTemplate() const
{
    return getTemplateAs<SoftPlatformComponent_Template>();
}

void SoftPlatformComponent::destroySoftPlatform()
{
    SoftPlatform::destroy(m_softPlatform);
}

void SoftPlatformComponent::createSoftPlatform()
{
    destroySoftPlatform();
    m_softPlatform = new SoftPlatform();
}

void SoftPlatformComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (m_animComponent != nullptr)
        m_animComponent->setFlag(AnimLightComponent::Flag_AllBones, true);
    // The bodies rewrite the bones' local records: the renderer rebuilds the
    // world bones from them, from the default placement, before each draw.
    if (RenderSimpleAnimComponent* renderer = m_actor->GetComponent<RenderSimpleAnimComponent>())
        renderer->setRecomputeBones(true);
    createSoftPlatform();
    m_softPlatform->setOwner(m_actor);
    m_actor->setUpdateGroup(0);
    m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTeleport::GetClassCRCStatic(), this);
}

void SoftPlatformComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    const SoftPlatformComponent_Template* tpl = getSoftTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (const GameMaterial_Template* material = tpl->getGameMaterialTemplate())
    {
        if (material->getResourceContainer() != nullptr)
            m_actor->getResourceContainer().addChild(material->getResourceContainer());
    }
}

void SoftPlatformComponent::onResourceReady()
{
    ActorComponent::onResourceReady();
    if (!m_modelRead)
        readModel();
}

void SoftPlatformComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_softPlatform != nullptr)
        m_softPlatform->registerPhysics(true);
}

void SoftPlatformComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (m_softPlatform != nullptr)
        m_softPlatform->registerPhysics(false);
}

void SoftPlatformComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    if (m_softPlatform != nullptr)
        m_softPlatform->startDestroy();
}

void SoftPlatformComponent::onActorClearComponents()
{
    ActorComponent::onActorClearComponents();
    m_bodyBones.clear();
    m_boneInfos.clear();
    destroySoftPlatform();
}

bool SoftPlatformComponent::getBodyBonePos(u32 body, Vec2d& out) const
{
    if (m_animComponent == nullptr || body >= m_bodyBones.size() || m_bodyBones[body].m_boneIndex == NoIndex)
        return false;
    return m_animComponent->getBonePos(m_bodyBones[body].m_boneIndex, out, m_bodyBones[body].m_useBoneEnd);
}

u32 SoftPlatformComponent::findBodyIndex(const String8& name) const
{
    const StringID id(name.cStr());
    const bool atEnd = softPlatformComponentEndsWithStar(name);
    for (u32 i = 0; i < m_bodyBones.size(); ++i)
    {
        if (m_bodyBones[i].m_boneId == id && m_bodyBones[i].m_useBoneEnd == atEnd)
            return i;
    }
    return NoIndex;
}

void SoftPlatformComponent::readModel()
{
    const SoftPlatformComponent_Template* tpl = getSoftTemplate();
    if (m_actor == nullptr || tpl == nullptr || m_softPlatform == nullptr || m_animComponent == nullptr ||
        m_animComponent->getMeshScene() == nullptr || !m_animComponent->isLoaded() ||
        !m_animComponent->isSkeletonReady())
        return;
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    if (skeleton == nullptr)
        return;
    m_modelRead = true;
    m_bodyBones.resize(tpl->m_bodies.size());

    SoftPlatform::SoftPlatformInitData data;
    data.m_depth = m_actor->getDepth();
    data.m_weightMultiplier = tpl->m_weightMultiplier;
    data.m_landingMultiplier = tpl->m_landingMultiplier;
    data.m_hitMultiplier = tpl->m_hitMultiplier;
    data.m_impulseMultiplier = tpl->m_impulseMultiplier;
    data.m_movingPolylineForceMultiplier = tpl->m_movingPolylineForceMultiplier;
    data.m_usePhantom = tpl->m_usePhantom;
    data.m_constraintPrecision = tpl->m_constraintPrecision;
    data.m_gameMaterial = tpl->m_gameMaterial.getStringID();
    data.m_flipPolyline = false;
    data.m_bodies.reserve(tpl->m_bodies.size());
    for (u32 i = 0; i < tpl->m_bodies.size(); ++i)
    {
        const SoftPlatformComponent_Template::BodyData& in = tpl->m_bodies[i];
        BodyData& bone = m_bodyBones[i];
        bone = BodyData();
        bone.m_boneId = StringID(in.m_boneName.cStr());
        bone.m_useBoneEnd = softPlatformComponentEndsWithStar(in.m_boneName);
        i32 found = -1;
        if (bone.m_useBoneEnd)
        {
            const String8 bare = in.m_boneName.substr(0, in.m_boneName.getLen() - 1);
            found = m_animComponent->getBoneIndex(StringID(bare.cStr()));
        }
        else
        {
            found = m_animComponent->getBoneIndex(bone.m_boneId);
        }
        bone.m_boneIndex =
            found >= 0 && static_cast<u32>(found) < skeleton->getBoneCount() ? static_cast<u32>(found) : NoIndex;
        SoftPlatform::BodyInitData body;
        body.m_pos = m_actor->get2DPos();
        Vec2d at;
        if (m_animComponent->getBonePos(bone.m_boneIndex, at, bone.m_useBoneEnd))
            body.m_pos = at;
        body.m_isStatic = in.m_isStatic;
        body.m_gravityMultiplier = in.m_gravityMultiplier;
        body.m_windMultiplier = in.m_windMultiplier;
        data.m_bodies.push_back(body);
    }
    data.m_constraints.reserve(tpl->m_constraints.size());
    for (const SoftPlatformComponent_Template::ConstraintData& in : tpl->m_constraints)
    {
        SoftPlatform::ConstraintInitData constraint;
        constraint.m_bodyA = findBodyIndex(in.m_bodyAName);
        constraint.m_bodyB = findBodyIndex(in.m_bodyBName);
        constraint.m_minAngle = in.m_minAngle.ToRadians();
        constraint.m_maxAngle = in.m_maxAngle.ToRadians();
        constraint.m_minLengthOffset = in.m_minLengthOffset;
        constraint.m_maxLengthOffset = in.m_maxLengthOffset;
        constraint.m_stiffness = in.m_stiffness;
        constraint.m_damping = in.m_damping;
        constraint.m_limitAngle = in.m_limitAngle;
        constraint.m_elastic = in.m_elastic;
        data.m_constraints.push_back(constraint);
    }
    m_softPlatform->init(data);

    m_boneInfos.clear();
    m_boneInfos.reserve(skeleton->getBoneCount());
    vector<u8> visited;
    visited.resize(skeleton->getBoneCount(), 0);
    for (u32 bone = 0; bone < skeleton->getBoneCount(); ++bone)
        orderBonesRecursive(bone, visited);
}

void SoftPlatformComponent::orderBonesRecursive(u32 bone, vector<u8>& visited)
{
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    if (skeleton == nullptr || bone >= visited.size() || visited[bone] != 0)
        return;
    const AnimBone* parent = skeleton->m_bones[bone].m_parent;
    const u32 parentBone = parent != nullptr && parent->m_index >= 0 ? static_cast<u32>(parent->m_index) : NoIndex;
    // Marked first: a malformed skeleton whose parents loop ends here.
    visited[bone] = 1;
    if (parentBone != NoIndex && parentBone < visited.size() && visited[parentBone] == 0)
        orderBonesRecursive(parentBone, visited);
    SoftBoneInfo info;
    info.m_boneIndex = bone;
    for (u32 k = 0; k < m_bodyBones.size(); ++k)
    {
        if (m_bodyBones[k].m_boneIndex == bone && !m_bodyBones[k].m_useBoneEnd)
        {
            info.m_bodyIndex = k;
            break;
        }
    }
    if (parentBone != NoIndex)
    {
        for (u32 e = 0; e < m_boneInfos.size(); ++e)
        {
            if (m_boneInfos[e].m_boneIndex == parentBone)
            {
                info.m_parentInfo = e;
                break;
            }
        }
    }
    m_boneInfos.push_back(info);
}

void SoftPlatformComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
        processAnimUpdated(static_cast<EventAnimUpdated*>(event));
    else if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
        m_teleported = true;
    if (m_modelRead && m_softPlatform != nullptr)
        m_softPlatform->onEvent(event);
}

void SoftPlatformComponent::processAnimUpdated(EventAnimUpdated*)
{
    if (m_modelRead)
        updatePhysBodyRotations();
}

void SoftPlatformComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (!m_modelRead || m_softPlatform == nullptr || m_animComponent == nullptr)
        return;
    if (m_teleported)
    {
        syncPhysWithAnim();
        m_teleported = false;
    }
    updateConstraints();
    m_softPlatform->update(dt);
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouched, true);
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouchedSticky, true);
    updateTransforms();
}

void SoftPlatformComponent::syncPhysWithAnim()
{
    updateTransforms();
    for (u32 k = 0; k < m_softPlatform->getBodyCount(); ++k)
    {
        PhysBody* body = m_softPlatform->getBody(k);
        Vec2d at;
        if (body == nullptr || !getBodyBonePos(k, at))
            continue;
        body->setPos3D(Vec3d(at.x, at.y, m_actor->getDepth()));
        body->synchronizePos();
    }
    m_softPlatform->setDepth(m_actor->getDepth(), false);
}

void SoftPlatformComponent::updateConstraints()
{
    for (const SoftPlatform::ConstraintData& data : m_softPlatform->getConstraintData())
    {
        if (data.m_constraint == nullptr)
            continue;
        Vec2d a;
        Vec2d b;
        if (getBodyBonePos(data.m_bodyA, a) && getBodyBonePos(data.m_bodyB, b))
            data.m_constraint->m_length = (b - a).norm();
    }
}

Vec2d SoftPlatformComponent::transformWorldToModel(const Vec2d& p) const
{
    const f32 xx = m_frameX.sqrnorm();
    const f32 yy = m_frameY.sqrnorm();
    if (xx < k_softPlatformComponentMinLength || yy < k_softPlatformComponentMinLength)
        return Vec2d(0.0f, 0.0f);
    const Vec2d r = p - m_frameOrigin;
    Vec2d m(r.dot(m_frameX) / xx, r.dot(m_frameY) / yy);
    const f32 scale = m_actor->getScale().x;
    if (scale != 0.0f)
        m = m / scale;
    m.y = -m.y;
    return m;
}

void SoftPlatformComponent::updateTransforms()
{
    const SoftPlatformComponent_Template* tpl = getSoftTemplate();
    AnimMeshScene* scene = m_animComponent->getMeshScene();
    if (scene == nullptr || tpl == nullptr)
        return;
    for (u32 k = 0; k < m_softPlatform->getBodyCount() && k < tpl->m_bodies.size(); ++k)
    {
        PhysBody* body = m_softPlatform->getBody(k);
        Vec2d at;
        if (body != nullptr && tpl->m_bodies[k].m_isStatic && getBodyBonePos(k, at))
            body->setPos(at);
    }
    const f32 a = m_actor->getAngle();
    m_frameX = Vec2d(std::cos(a), std::sin(a));
    m_frameY = Vec2d(-std::sin(a), std::cos(a));
    if (m_actor->isFlipped())
        m_frameX = -m_frameX;
    m_frameOrigin = m_actor->get2DPos();
    for (u32 e = 0; e < m_boneInfos.size(); ++e)
        updateBodyBone(e);
}

void SoftPlatformComponent::updateBodyBone(u32 entry)
{
    const SoftPlatformComponent_Template* tpl = getSoftTemplate();
    AnimMeshScene* scene = m_animComponent->getMeshScene();
    SoftBoneInfo& e = m_boneInfos[entry];
    auto& bones = scene->m_info.m_frames[scene->m_info.m_current].m_bones;
    if (e.m_boneIndex >= bones.size())
        return;
    AnimBoneDyn& dyn = bones[e.m_boneIndex];
    const bool hasParent = e.m_parentInfo < entry;
    const Vec2d parentPos = hasParent ? m_boneInfos[e.m_parentInfo].m_pos : Vec2d(0.0f, 0.0f);
    const f32 parentAngle = hasParent ? m_boneInfos[e.m_parentInfo].m_angle : 0.0f;
    const Vec2d parentScale = hasParent ? m_boneInfos[e.m_parentInfo].m_scale : Vec2d(1.0f, 1.0f);

    const u32 k = e.m_bodyIndex;
    const PhysBody* body = m_softPlatform->getBody(k);
    if (k != NoIndex && body != nullptr && k < m_bodyBones.size())
    {
        const bool useEnd = m_bodyBones[k].m_useBoneEnd;
        Vec2d local(0.0f, 0.0f);
        Vec2d skel(0.0f, 0.0f);
        if (hasParent)
        {
            if (k < tpl->m_bodies.size() && tpl->m_bodies[k].m_isStatic)
            {
                local = dyn.m_posLocal * parentScale;
                skel = parentPos + softPlatformComponentRotate(local, parentAngle);
                if (useEnd)
                {
                    const f32 length = dyn.m_scale.x;
                    const Vec2d tip(length * std::cos(dyn.m_angleLocal), -length * std::sin(dyn.m_angleLocal));
                    local += tip;
                    skel += tip;
                }
            }
            else
            {
                skel = transformWorldToModel(body->m_pos);
                local = softPlatformComponentRotate(skel - parentPos, -parentAngle);
            }
        }
        if (!body->m_isStatic)
        {
            if (useEnd)
                dyn.m_scale.x = (dyn.m_posLocal * parentScale - local).norm();
            else if (parentScale.x != 0.0f && parentScale.y != 0.0f)
                dyn.m_posLocal = local / parentScale;
        }
        PhysBody* bodyA = nullptr;
        PhysBody* next = nullptr;
        if (m_softPlatform->getEdgeBodies(k, bodyA, next))
        {
            const Vec2d m = transformWorldToModel(next->m_pos);
            const Vec2d q = softPlatformComponentRotate(m - parentPos, -parentAngle);
            if (local == q)
            {
                dyn.m_angleLocal = 0.0f;
                e.m_angle = 0.0f;
            }
            else
            {
                dyn.m_angleLocal = -softPlatformComponentTheta(q - local);
                e.m_angle = -softPlatformComponentTheta(m - skel);
            }
        }
        else
        {
            e.m_angle = parentAngle + dyn.m_angleLocal;
        }
        e.m_pos = skel;
    }
    else if (!hasParent)
    {
        e.m_angle = dyn.m_angleLocal;
        e.m_pos = Vec2d(0.0f, 0.0f);
    }
    else
    {
        e.m_angle = parentAngle + dyn.m_angleLocal;
        e.m_pos = parentPos + softPlatformComponentRotate(dyn.m_posLocal * parentScale, parentAngle);
    }
    e.m_scale = dyn.m_scale;
}

void SoftPlatformComponent::updatePhysBodyRotations()
{
    const SoftPlatformComponent_Template* tpl = getSoftTemplate();
    if (tpl == nullptr || m_softPlatform == nullptr || m_animComponent == nullptr ||
        m_animComponent->getMeshScene() == nullptr)
        return;
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    if (skeleton == nullptr)
        return;
    const auto& constraints = m_softPlatform->getConstraintData();
    for (u32 k = 0; k < m_softPlatform->getBodyCount() && k < tpl->m_bodies.size(); ++k)
    {
        PhysBody* body = m_softPlatform->getBody(k);
        if (body == nullptr)
            continue;
        const SoftPlatformComponent_Template::BodyData& in = tpl->m_bodies[k];
        const u32 bone = k < m_bodyBones.size() ? m_bodyBones[k].m_boneIndex : NoIndex;
        if (in.m_useBoneAngle && bone != NoIndex && bone < skeleton->getBoneCount())
        {
            const AnimBone* parent = skeleton->m_bones[bone].m_parent;
            if (parent != nullptr && parent->m_index >= 0)
            {
                // The parent's direction as drawn (its orientation vector),
                // which on a flipped actor points the other way.
                f32 parentAngle = 0.0f;
                if (m_animComponent->getBoneAngle(static_cast<u32>(parent->m_index), parentAngle, true))
                    body->m_angle = in.m_angleOffset.ToRadians() + parentAngle + m_actor->getAngle();
            }
            else
            {
                body->m_angle = in.m_angleOffset.ToRadians() + m_actor->getAngle();
            }
            continue;
        }
        f32 sum = 0.0f;
        u32 count = 0;
        for (const SoftPlatform::ConstraintData& c : constraints)
        {
            const PhysBody* from = c.m_bodyB == k ? m_softPlatform->getBody(c.m_bodyA) : nullptr;
            if (from == nullptr)
                continue;
            sum += softPlatformComponentTheta(body->m_pos - from->m_pos);
            ++count;
        }
        if (count > 0)
            body->m_angle = sum / static_cast<f32>(count);
    }
}
} // namespace ZOR
