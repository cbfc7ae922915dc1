#include "gameplay/Components/Environment/HingePlatformComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_hingePhantomFilter = 2;
constexpr u32 k_hingeMovingPolylineFilter = 4;
constexpr f32 k_hingeWeightTilt = 0.05f;
constexpr f32 k_hingeMinPlatformScale = 0.1f;

Vec2d hingeNormalise(const Vec2d& v)
{
    const f32 length = v.norm();
    return length <= 0.00001f ? Vec2d(0.0f, 0.0f) : v / length;
}

// acos(x) on [-1, 1], 0 above and pi below.
f32 hingeArc(f32 x)
{
    if (x > 1.0f)
        return 0.0f;
    if (x < -1.0f)
        return 3.1415927f;
    return std::acos(x);
}

f32 hingeSide(const Vec2d& v)
{
    return v.y > 0.0f ? 1.0f : -1.0f;
}

f32 hingeSignedAngle(const Vec2d& v)
{
    return hingeArc(v.x) * hingeSide(v);
}

// 1 without resistance, 0 from 20 on.
f32 hingeResistanceFactor(f32 resistance)
{
    f32 r = resistance / 20.0f;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return 1.0f - r;
}

// The component of a vector across a direction of angle a (its turning
// push on a bone of that direction).
f32 hingeAcross(f32 a, const Vec2d& v)
{
    return std::cos(a) * v.y - std::sin(a) * v.x;
}

f32 hingeWeightMultiplier(const PolylineParameters* params)
{
    return params != nullptr ? params->m_weightMultiplier : 1.0f;
}

void hingeSetDetectorPoints(PolyLine* polyline, PhysPhantom* phantom, const Vec2d* points, u32 count)
{
    if (polyline == nullptr)
        return;
    const u32 n = count < polyline->getPosCount() ? count : polyline->getPosCount();
    for (u32 i = 0; i < n; ++i)
        polyline->setPosAt(points[i], i);
    polyline->executeRecomputeData();
    if (phantom != nullptr)
    {
        phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
        phantom->updateAABB();
    }
}
} // namespace

// ---- template

void HingePlatformComponent_Template::HingeBoneData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("spareBoneName", m_spareBoneName);
    serializer->Serialize("minAngle", m_minAngle);
    serializer->Serialize("maxAngle", m_maxAngle);
    serializer->Serialize("boneWeight", m_boneWeight);
    serializer->Serialize("resistance", m_resistance);
    serializer->Serialize("hitFactor", m_hitFactor);
    serializer->Serialize("windFactor", m_windFactor);
    serializer->Serialize("spareFactor", m_spareFactor);
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("motionFactor", m_motionFactor);
    serializer->Serialize("keepBoneScale", m_keepBoneScale);
    serializer->Serialize("noPhantom", m_noPhantom);
    serializer->Serialize("softenEnabled", m_softenEnabled);
    serializer->Serialize("softenStart", m_softenStart);
    serializer->Serialize("softenEnd", m_softenEnd);
    serializer->Serialize("softenFactor", m_softenFactor);
    serializer->Serialize("softenReturnOnly", m_softenReturnOnly);
    serializer->Serialize("clampTarget", m_clampTarget);
}

void HingePlatformComponent_Template::PlatformData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("polylineId", m_polylineId);
    serializer->Serialize("scaleBone", m_scaleBone);
    serializer->Serialize("tiltBone", m_tiltBone);
    serializer->Serialize("maxTilt", m_maxTilt);
    serializer->Serialize("minWeight", m_minWeight);
    serializer->Serialize("minWeightCompression", m_minWeightCompression);
    serializer->Serialize("maxWeight", m_maxWeight);
    serializer->Serialize("maxWeightCompression", m_maxWeightCompression);
    serializer->Serialize("minScale", m_minScale);
    serializer->Serialize("scaleStiffness", m_scaleStiffness);
    serializer->Serialize("scaleDamping", m_scaleDamping);
    serializer->Serialize("leanWeight", m_leanWeight);
    serializer->Serialize("noPhantom", m_noPhantom);
    serializer->Serialize("hitImpulse", m_hitImpulse);
    serializer->Serialize("downHitsOnly", m_downHitsOnly);
}

f32 HingePlatformComponent_Template::PlatformData::compression(f32 weight) const
{
    f32 ratio = 0.0f;
    if (m_maxWeight != m_minWeight)
    {
        f32 w = weight < m_minWeight ? m_minWeight : weight;
        w = w > m_maxWeight ? m_maxWeight : w;
        ratio = (w - m_minWeight) / (m_maxWeight - m_minWeight);
    }
    return m_minWeightCompression + (m_maxWeightCompression - m_minWeightCompression) * ratio;
}

void HingePlatformComponent_Template::MovingPolylineData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("polylineId", m_polylineId);
    serializer->Serialize("resistance", m_resistance);
    serializer->Serialize("forceFactor", m_forceFactor);
}

void HingePlatformComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent_Template");
    PolylineComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent_Template");
    serializer->Serialize("hingeBones", m_hingeBones, flags);
    serializer->Serialize("platforms", m_platforms, flags);
    serializer->Serialize("movingPolylines", m_movingPolylines, flags);
}

// ---- component: loading and lifetime

void HingePlatformComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent");
    PolylineComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent");
}

const HingePlatformComponent_Template* HingePlatformComponent::getHingeTemplate() const
{
    return getTemplateAs<HingePlatformComponent_Template>();
}

HingePlatformComponent::~HingePlatformComponent()
{
    freeDetectors();
}

void HingePlatformComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    PolylineComponent::onActorLoaded(hotReload);
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (tpl == nullptr)
        return;
    m_rows.resize(tpl->m_hingeBones.size());
    m_platformRecords.resize(tpl->m_platforms.size());
}

void HingePlatformComponent::makeDetector(PolyLine*& polyline, PhysShapePolyline*& shape, PhysPhantom*& phantom)
{
    polyline = new (MemoryId::mId_Physics) PolyLine();
    polyline->setOwnerActor(m_actor);
    shape = new (MemoryId::mId_Physics) PhysShapePolyline();
    shape->setPolyline(polyline);
    polyline->setPhysShape(shape);
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    PhysPhantomInitCommonInfo info;
    info.m_pos = m_actor->get2DPos();
    info.m_angle = m_actor->getAngle();
    info.m_owner = polyline->getRef();
    info.m_shape = shape;
    info.m_collisionFilter = k_hingePhantomFilter;
    phantom = world->allocPhantom(info);
    if (phantom == nullptr)
        return;
    phantom->updateAABB();
    if (m_phantomsInWorld)
        world->insertPhantom(phantom, m_actor->getDepth());
}

void HingePlatformComponent::readModel()
{
    PolylineComponent::readModel();
    if (!m_modelRead || m_actor == nullptr)
        return;
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (tpl == nullptr)
        return;
    const u32 rowCount = m_rows.size();
    if (rowCount > 0)
    {
        m_weights.resize(rowCount);
        m_torques.resize(rowCount);
        for (u32 i = 0; i < rowCount; ++i)
            m_weights[i] = m_torques[i] = 0.0f;
    }
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    const u32 boneCount = skeleton != nullptr ? skeleton->getBoneCount() : 0;

    for (u32 i = 0; i < rowCount && i < tpl->m_hingeBones.size(); ++i)
    {
        const HingePlatformComponent_Template::HingeBoneData& h = tpl->m_hingeBones[i];
        HingeBoneData& row = m_rows[i];
        const i32 found = m_animComponent->getBoneIndex(h.m_boneName);
        Vec2d start, end, scale;
        if (found < 0 || static_cast<u32>(found) >= boneCount)
            continue;
        const u32 bone = static_cast<u32>(found);
        if (!m_animComponent->getBonePos(bone, start, false) || !m_animComponent->getBonePos(bone, end, true) ||
            !m_animComponent->getBoneScale(bone, scale))
            continue;
        row.m_boneIndex = bone;
        row.m_targetAngle = row.m_angle = row.m_angularSpeed = 0.0f;
        row.m_platformScale = 1.0f;
        row.m_restScaleX = scale.x;
        row.m_lastEnd = end;
        const AnimBone* parent = skeleton->m_bones[bone].m_parent;
        row.m_parentBoneIndex =
            parent != nullptr && parent->m_index >= 0 ? static_cast<u32>(parent->m_index) : InvalidIndex;
        if (!h.m_noPhantom && row.m_polyline == nullptr)
        {
            makeDetector(row.m_polyline, row.m_shape, row.m_phantom);
            row.m_polyline->addPoint(start);
            row.m_polyline->addPoint(end);
            row.m_polyline->executeRecomputeData();
            if (row.m_phantom != nullptr)
            {
                row.m_phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
                row.m_phantom->updateAABB();
            }
        }
    }

    for (HingeBoneData& row : m_rows)
    {
        row.m_children.clear();
        row.m_parentRow = InvalidIndex;
        row.m_leafIndex = InvalidIndex;
    }
    // A row whose skeleton parent is no hinge bone is a root of the tree.
    for (u32 i = 0; i < rowCount; ++i)
    {
        HingeBoneData& row = m_rows[i];
        if (row.m_parentBoneIndex == InvalidIndex)
            continue;
        u32 parentRow = InvalidIndex;
        for (u32 j = 0; j < rowCount && parentRow == InvalidIndex; ++j)
        {
            if (m_rows[j].m_boneIndex == row.m_parentBoneIndex)
                parentRow = j;
        }
        if (parentRow == InvalidIndex)
        {
            row.m_parentBoneIndex = InvalidIndex;
            row.m_parentRow = InvalidIndex;
            continue;
        }
        row.m_parentRow = parentRow;
        m_rows[parentRow].m_children.push_back(i);
    }

    m_leaves.clear();
    for (u32 i = 0; i < rowCount; ++i)
    {
        if (m_rows[i].m_children.size() != 0)
            continue;
        m_rows[i].m_leafIndex = m_leaves.size();
        LeafData leaf;
        leaf.m_row = i;
        m_leaves.push_back(leaf);
    }

    for (u32 k = 0; k < m_platformRecords.size() && k < tpl->m_platforms.size(); ++k)
    {
        const HingePlatformComponent_Template::PlatformData& p = tpl->m_platforms[k];
        PlatformData& platform = m_platformRecords[k];
        const i32 tilt = m_animComponent->getBoneIndex(p.m_tiltBone);
        const i32 scale = m_animComponent->getBoneIndex(p.m_scaleBone);
        platform.m_tiltBoneIndex = tilt >= 0 ? static_cast<u32>(tilt) : InvalidIndex;
        platform.m_scaleBoneIndex = scale >= 0 ? static_cast<u32>(scale) : InvalidIndex;
        platform.m_tiltRow = platform.m_scaleRow = InvalidIndex;
        platform.m_scaleSpeed = 0.0f;
        platform.m_targetScale = 1.0f;
        if (!p.m_noPhantom && platform.m_polyline == nullptr)
        {
            makeDetector(platform.m_polyline, platform.m_shape, platform.m_phantom);
            u32 count = 0;
            if (const Vec2d* points = m_animComponent->getCurrentPolylinePointBuffer(p.m_polylineId, &count, nullptr))
            {
                for (u32 i = 0; i < count; ++i)
                    platform.m_polyline->addPoint(points[i]);
            }
            hingeSetDetectorPoints(platform.m_polyline, platform.m_phantom, nullptr, 0);
        }
        if (rowCount > 0)
        {
            platform.m_tiltRow = rowOfBone(platform.m_tiltBoneIndex);
            platform.m_scaleRow = rowOfBone(platform.m_scaleBoneIndex);
        }
    }

    m_order.clear();
    vector<bool> visited;
    visited.resize(rowCount);
    for (u32 i = 0; i < rowCount; ++i)
        visited[i] = false;
    for (u32 i = 0; i < rowCount; ++i)
        orderBonesRecursive(i, visited);
}

void HingePlatformComponent::orderBonesRecursive(u32 row, vector<bool>& visited)
{
    if (row >= m_rows.size() || visited[row])
        return;
    // Marked first, so that data looping through its rows cannot recurse
    // for ever; the row still comes after its children.
    visited[row] = true;
    const SafeArray<u32, 4>& children = m_rows[row].m_children;
    for (u32 i = 0; i < children.size(); ++i)
        orderBonesRecursive(children[i], visited);
    m_order.push_back(row);
}

void HingePlatformComponent::insertPhantoms(bool insert)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    auto apply = [&](PhysPhantom* phantom)
    {
        if (phantom == nullptr)
            return;
        if (insert)
            world->insertPhantom(phantom, m_actor->getDepth());
        else
            world->removePhantom(phantom);
    };
    for (HingeBoneData& row : m_rows)
        apply(row.m_phantom);
    for (PlatformData& platform : m_platformRecords)
        apply(platform.m_phantom);
}

void HingePlatformComponent::onBecomeActive()
{
    if (!m_phantomsInWorld)
    {
        insertPhantoms(true);
        m_phantomsInWorld = true;
    }
    PolylineComponent::onBecomeActive();
}

void HingePlatformComponent::onBecomeInactive()
{
    if (m_phantomsInWorld)
    {
        insertPhantoms(false);
        m_phantomsInWorld = false;
    }
    PolylineComponent::onBecomeInactive();
}

void HingePlatformComponent::onStartDestroy(bool hotReload)
{
    PolylineComponent::onStartDestroy(hotReload);
    for (HingeBoneData& row : m_rows)
    {
        if (row.m_polyline != nullptr)
            row.m_polyline->onStartDestroy();
    }
    for (PlatformData& platform : m_platformRecords)
    {
        if (platform.m_polyline != nullptr)
            platform.m_polyline->onStartDestroy();
    }
}

void HingePlatformComponent::freeDetectors()
{
    PhysWorld* world = PhysWorld::getptr();
    auto release = [&](PolyLine*& polyline, PhysShapePolyline*& shape, PhysPhantom*& phantom)
    {
        if (world != nullptr && phantom != nullptr)
            world->deallocPhantom(phantom);
        phantom = nullptr;
        if (polyline != nullptr)
            polyline->setPhysShape(nullptr);
        delete shape;
        shape = nullptr;
        delete polyline;
        polyline = nullptr;
    };
    for (HingeBoneData& row : m_rows)
        release(row.m_polyline, row.m_shape, row.m_phantom);
    for (PlatformData& platform : m_platformRecords)
        release(platform.m_polyline, platform.m_shape, platform.m_phantom);
}

void HingePlatformComponent::onActorClearComponents()
{
    PolylineComponent::onActorClearComponents();
    freeDetectors();
    m_phantomsInWorld = false;
    m_weights.clear();
    m_platformRecords.clear();
    m_leaves.clear();
    m_rows.clear();
    m_order.clear();
}

// ---- helpers

u32 HingePlatformComponent::rowOfBone(u32 boneIndex) const
{
    for (u32 i = 0; i < m_rows.size(); ++i)
    {
        if (m_rows[i].m_boneIndex == boneIndex)
            return i;
    }
    return InvalidIndex;
}

HingePlatformComponent::ProceduralPolyline* HingePlatformComponent::platformPolylineOf(const ObjectRef& polylineRef,
                                                                                       u32& k) const
{
    ProceduralPolyline* polyline = getProcPolylineFromObjRef(polylineRef);
    if (polyline == nullptr || polyline->m_polyline == nullptr)
        return nullptr;
    k = platformOf(polyline->m_animRef);
    return k == InvalidIndex ? nullptr : polyline;
}

u32 HingePlatformComponent::platformOf(const StringID& polylineId) const
{
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (tpl == nullptr)
        return InvalidIndex;
    for (u32 k = 0; k < m_platformRecords.size() && k < tpl->m_platforms.size(); ++k)
    {
        if (tpl->m_platforms[k].m_polylineId == polylineId)
            return k;
    }
    return InvalidIndex;
}

f32 HingePlatformComponent::poseLocalAngle(u32 boneIndex) const
{
    const AnimMeshScene* scene = m_animComponent != nullptr ? m_animComponent->getMeshScene() : nullptr;
    if (scene == nullptr)
        return 0.0f;
    const auto& bones = scene->m_info.m_frames[scene->m_info.m_current].m_bones;
    return boneIndex < bones.size() ? bones[boneIndex].m_angleLocal : 0.0f;
}

Vec2d HingePlatformComponent::toActorFrame(const Vec2d& v) const
{
    return m_actor != nullptr ? v.Rotate(-m_actor->getAngle()) : v;
}

Vec2d HingePlatformComponent::transformVectorToLocalLeaf(const LeafData& leaf, const Vec2d& v) const
{
    Vec2d result = v;
    for (u32 i = leaf.m_chainAngles.size(); i > 0; --i)
        result = result.Rotate(-leaf.m_chainAngles[i - 1]);
    return result;
}

bool HingePlatformComponent::boneStart(u32 boneIndex, Vec2d& out) const
{
    return boneIndex != InvalidIndex && m_animComponent != nullptr &&
           m_animComponent->getBonePos(boneIndex, out, false);
}

bool HingePlatformComponent::boneEnd(u32 boneIndex, Vec2d& out) const
{
    return boneIndex != InvalidIndex && m_animComponent != nullptr && m_animComponent->getBonePos(boneIndex, out, true);
}

// ---- the update

void HingePlatformComponent::Update(f32 dt)
{
    PolylineComponent::Update(dt);
    if (!m_modelRead || m_actor == nullptr || m_animComponent == nullptr)
        return;
    if (PhysWorld* world = PhysWorld::getptr())
        m_gravityDir = hingeNormalise(world->getGravity(m_actor->get2DPos(), m_actor->getDepth()));
    m_lastDt = dt;
    // Gameplay changes the pose this frame: the bones are rebuilt from it.
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouched, true);
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouchedSticky, true);
    storeLeafLocalAngle();
    calculateCurrentWeights();
    calculateTargetAngle();
    updateMovingPolylines();
    addForces();
    applyForces(dt);
    updatePlatforms(dt);
    updateTransforms(dt);
    for (u32 i = 0; i < m_torques.size(); ++i)
        m_torques[i] = 0.0f;
}

void HingePlatformComponent::storeLeafLocalAngle()
{
    const AnimMeshScene* scene = m_animComponent->getMeshScene();
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    if (scene == nullptr || skeleton == nullptr)
        return;
    const auto& bones = scene->m_info.m_frames[scene->m_info.m_current].m_bones;
    if (bones.empty())
        return;
    for (LeafData& leaf : m_leaves)
    {
        const u32 bone = m_rows[leaf.m_row].m_boneIndex;
        if (bone == InvalidIndex || bone >= skeleton->getBoneCount())
            continue;
        leaf.m_chainAngles.clear();
        for (const AnimBone* b = &skeleton->m_bones[bone]; b != nullptr; b = b->m_parent)
        {
            const u32 index = static_cast<u32>(b->m_index);
            leaf.m_chainAngles.push_back(index < bones.size() ? bones[index].m_angleLocal : 0.0f);
        }
    }
}

void HingePlatformComponent::calculateCurrentWeights()
{
    const u32 rowCount = m_weights.size();
    for (u32 i = 0; i < rowCount; ++i)
        m_weights[i] = 0.0f;
    if (rowCount < m_rows.size())
        return;
    const HingePlatformComponent_Template* tpl = getHingeTemplate();

    for (const PolyUsers& user : m_users)
    {
        const u32 k = platformOf(user.m_animRef);
        const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(user.m_animRef);
        const f32 m = polyline != nullptr
                          ? hingeWeightMultiplier(getPolylineParametersFromPolyPoint(*polyline, user.m_edgeIndex))
                          : 1.0f;
        if (k != InvalidIndex)
        {
            const u32 tiltRow = m_platformRecords[k].m_tiltRow;
            if (tiltRow < rowCount)
                m_weights[tiltRow] += m * user.m_weight;
            continue;
        }
        if (polyline == nullptr || polyline->m_polyline == nullptr)
            continue;
        // An edge the polyline does not have carries nothing; nothing of it
        // is read.
        const PolyLine& line = *polyline->m_polyline;
        const u32 edge = user.m_edgeIndex;
        if (edge >= line.getEdgeCount() || edge + 1 >= polyline->m_points.size())
            continue;
        const u32 r0 = rowOfBone(polyline->m_points[edge].m_boneIndex);
        if (r0 == InvalidIndex)
            continue;
        const Actor* actor = AIUtils::getActor(user.m_actor);
        if (actor == nullptr)
            continue;
        const PolyLineEdge& e = line.getEdgeAt(edge);
        // A point-sized edge puts the whole weight on its start bone.
        f32 t = 0.0f;
        if (e.m_length > 0.0f)
        {
            const f32 a = hingeSignedAngle(e.m_direction);
            const Vec2d p = actor->get2DPos();
            t = (std::cos(a) * (p.x - e.m_pos.x) + std::sin(a) * (p.y - e.m_pos.y)) / e.m_length;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        }
        m_weights[r0] += m * user.m_weight * (1.0f - t);
        if (t != 0.0f)
        {
            const u32 r1 = rowOfBone(polyline->m_points[edge + 1].m_boneIndex);
            if (r1 != InvalidIndex)
                m_weights[r1] += t * m * user.m_weight;
        }
    }

    for (const HangingActor& hanging : m_hangingActors)
    {
        const u32 k = platformOf(hanging.m_animRef);
        if (k == InvalidIndex || m_platformRecords[k].m_tiltRow >= rowCount)
            continue;
        const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(hanging.m_animRef);
        const f32 m = polyline != nullptr
                          ? hingeWeightMultiplier(getPolylineParametersFromPolyPoint(*polyline, hanging.m_edgeIndex))
                          : 1.0f;
        m_weights[m_platformRecords[k].m_tiltRow] += m * hanging.m_weight;
    }

    for (u32 o = 0; o < m_order.size(); ++o)
    {
        const u32 i = m_order[o];
        m_weights[i] += tpl->m_hingeBones[i].m_boneWeight;
        const SafeArray<u32, 4>& children = m_rows[i].m_children;
        for (u32 c = 0; c < children.size(); ++c)
            m_weights[i] += m_weights[children[c]];
    }
}

void HingePlatformComponent::calculateTargetAngle()
{
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (m_weights.size() < m_rows.size())
        return;
    const Vec2d g = toActorFrame(m_gravityDir);
    for (u32 o = 0; o < m_order.size(); ++o)
    {
        const u32 i = m_order[o];
        HingeBoneData& row = m_rows[i];
        if (row.m_children.size() == 0)
        {
            row.m_targetAngle = 0.0f;
            row.m_localGravity =
                row.m_leafIndex < m_leaves.size() ? transformVectorToLocalLeaf(m_leaves[row.m_leafIndex], g) : g;
            continue;
        }
        const HingeBoneData& first = m_rows[row.m_children[0]];
        row.m_localGravity = first.m_localGravity.Rotate(poseLocalAngle(first.m_boneIndex));
        f32 s = 0.0f;
        for (u32 c = 0; c < row.m_children.size(); ++c)
        {
            const u32 child = row.m_children[c];
            const f32 a = poseLocalAngle(m_rows[child].m_boneIndex) + m_rows[child].m_targetAngle;
            const f32 w = m_weights[child] * k_hingeWeightTilt;
            // The branch tilts the bone toward the side of gravity it lies on.
            if (row.m_localGravity.x * std::sin(a) - row.m_localGravity.y * std::cos(a) > 0.0f)
                s -= w;
            else
                s += w;
        }
        if (s != 0.0f)
        {
            const HingePlatformComponent_Template::HingeBoneData& h = tpl->m_hingeBones[i];
            const f32 d = h.m_resistance * k_hingeWeightTilt;
            if (s > 0.0f)
                s = s - d > 0.0f ? s - d : 0.0f;
            else
                s = s + d < 0.0f ? s + d : 0.0f;
            s = ClampAngle(s, h.m_minAngle.ToRadians(), h.m_maxAngle.ToRadians());
        }
        row.m_targetAngle = s;
    }
}

void HingePlatformComponent::updateMovingPolylines()
{
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    for (const HingePlatformComponent_Template::MovingPolylineData& data : tpl->m_movingPolylines)
    {
        ProceduralPolyline* polyline = getProcPolylineFromAnimRef(data.m_polylineId);
        if (polyline != nullptr && polyline->m_phantom != nullptr)
            processMovingPolyline(data.m_forceFactor, data.m_resistance, polyline);
    }
}

void HingePlatformComponent::processMovingPolyline(f32 forceFactor, f32 resistance, ProceduralPolyline* polyline)
{
    PhysWorld* world = PhysWorld::getptr();
    const PhysPhantom* phantom = polyline->m_phantom;
    if (world == nullptr || phantom == nullptr || m_torques.size() < m_rows.size())
        return;
    PhysContactsContainer contacts;
    world->collidePhantoms(phantom->m_pos, phantom->m_pos, phantom->m_angle, phantom->m_shape, m_actor->getDepth(),
                           k_hingeMovingPolylineFilter, contacts);
    for (const SCollidableContact& contact : contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge || contact.m_edgeIndex >= polyline->m_points.size())
            continue;
        Actor* actor = AIUtils::getActor(contact.m_ownerRef);
        if (actor == nullptr)
            continue;
        EventQueryPhysicsData query;
        actor->onEvent(&query);
        const Vec2d v = query.getSpeed();
        if (v.x == 0.0f && v.y == 0.0f)
            continue;
        const u32 row = rowOfBone(polyline->m_points[contact.m_edgeIndex].m_boneIndex);
        if (row == InvalidIndex)
            continue;
        // A bone without its detection polyline gives its own direction.
        Vec2d direction;
        const HingeBoneData& r = m_rows[row];
        if (r.m_polyline != nullptr && r.m_polyline->getEdgeCount() > 0)
            direction = r.m_polyline->getEdgeAt(0).m_direction;
        else
        {
            Vec2d start, end;
            if (!boneStart(r.m_boneIndex, start) || !boneEnd(r.m_boneIndex, end))
                continue;
            direction = hingeNormalise(end - start);
        }
        m_torques[row] += hingeAcross(hingeSignedAngle(direction), v) * forceFactor * hingeResistanceFactor(resistance);
    }
}

void HingePlatformComponent::addForces()
{
    PhysWorld* world = PhysWorld::getptr();
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (world == nullptr || m_torques.size() < m_rows.size())
        return;
    for (u32 i = 0; i < m_rows.size(); ++i)
    {
        Vec2d start, end;
        if (!boneStart(m_rows[i].m_boneIndex, start) || !boneEnd(m_rows[i].m_boneIndex, end))
            continue;
        PhysActorForces forces;
        world->getWindForces(end, Vec2d(0.0f, 0.0f), m_actor->getDepth(), forces);
        Vec2d wind(0.0f, 0.0f);
        for (const PhysActorForce& force : forces)
            wind += force.m_force;
        if (wind.x == 0.0f && wind.y == 0.0f)
            continue;
        const HingePlatformComponent_Template::HingeBoneData& h = tpl->m_hingeBones[i];
        m_torques[i] += h.m_windFactor * hingeAcross(hingeSignedAngle(hingeNormalise(end - start)), wind) *
                        hingeResistanceFactor(h.m_resistance);
    }
}

void HingePlatformComponent::applyForces(f32 dt)
{
    if (m_torques.size() < m_rows.size())
        return;
    for (u32 o = 0; o < m_order.size(); ++o)
    {
        const u32 i = m_order[o];
        const f32 torque = m_torques[i];
        if (torque == 0.0f)
            continue;
        // Bounded by the row count: a parent link never loops further.
        u32 row = i;
        for (u32 steps = 0; row != InvalidIndex && steps < m_rows.size(); ++steps)
        {
            m_rows[row].m_angularSpeed += torque * dt;
            row = m_rows[row].m_parentRow;
        }
    }
}

void HingePlatformComponent::updatePlatforms(f32 dt)
{
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    const u32 count =
        m_platformRecords.size() < tpl->m_platforms.size() ? m_platformRecords.size() : tpl->m_platforms.size();
    for (u32 k = 0; k < count; ++k)
        m_platformRecords[k].m_targetScale = 1.0f;

    for (const PolyUsers& user : m_users)
    {
        const Actor* actor = AIUtils::getActor(user.m_actor);
        const u32 k = platformOf(user.m_animRef);
        if (actor == nullptr || k == InvalidIndex)
            continue;
        const HingePlatformComponent_Template::PlatformData& p = tpl->m_platforms[k];
        PlatformData& platform = m_platformRecords[k];
        platform.m_targetScale -= p.compression(user.m_weight);
        if (platform.m_targetScale < p.m_minScale)
            platform.m_targetScale = p.m_minScale;
        const f32 maxTilt = p.m_maxTilt.ToRadians();
        // Without a lean limit there is no lean.
        if (user.m_weight < p.m_leanWeight || platform.m_tiltRow >= m_rows.size() || maxTilt == 0.0f ||
            getProcPolylineFromAnimRef(user.m_animRef) == nullptr)
            continue;
        HingeBoneData& tilt = m_rows[platform.m_tiltRow];
        Vec2d start;
        if (tilt.m_leafIndex >= m_leaves.size() || !boneStart(tilt.m_boneIndex, start))
            continue;
        const Vec2d v = hingeNormalise(
            transformVectorToLocalLeaf(m_leaves[tilt.m_leafIndex], toActorFrame(actor->get2DPos() - start)));
        const f32 alpha = hingeArc(v.x);
        const f32 m = alpha < maxTilt ? alpha : maxTilt;
        tilt.m_targetAngle += maxTilt * (m / maxTilt) * hingeSide(v);
    }

    for (const HangingActor& hanging : m_hangingActors)
    {
        u32 k = InvalidIndex;
        for (u32 j = 0; j < count && k == InvalidIndex; ++j)
        {
            if (m_platformRecords[j].m_tiltRow < m_rows.size() && tpl->m_platforms[j].m_polylineId == hanging.m_animRef)
                k = j;
        }
        if (k == InvalidIndex)
            continue;
        const HingePlatformComponent_Template::PlatformData& p = tpl->m_platforms[k];
        PlatformData& platform = m_platformRecords[k];
        platform.m_targetScale -= p.compression(hanging.m_weight);
        if (platform.m_targetScale < p.m_minScale)
            platform.m_targetScale = p.m_minScale;
        m_rows[platform.m_tiltRow].m_targetAngle -= p.m_maxTilt.ToRadians() * (2.0f * hanging.m_edgeRatio - 1.0f);
    }

    for (u32 k = 0; k < count; ++k)
    {
        const HingePlatformComponent_Template::PlatformData& p = tpl->m_platforms[k];
        PlatformData& platform = m_platformRecords[k];
        if (platform.m_scaleRow >= m_rows.size())
            continue;
        f32 s = m_rows[platform.m_scaleRow].m_platformScale;
        const f32 d = platform.m_targetScale - s;
        if (platform.m_scaleSpeed == 0.0f && d == 0.0f)
            continue;
        platform.m_scaleSpeed += (d * p.m_scaleStiffness - platform.m_scaleSpeed * p.m_scaleDamping) * dt;
        s += platform.m_scaleSpeed * dt;
        if (s < k_hingeMinPlatformScale)
        {
            s = k_hingeMinPlatformScale;
            platform.m_scaleSpeed = 0.0f;
        }
        m_rows[platform.m_scaleRow].m_platformScale = s;
    }
}

void HingePlatformComponent::updateTransforms(f32 dt)
{
    if (!m_animComponent->isLoaded())
        return;
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    AnimMeshScene* scene = m_animComponent->getMeshScene();
    auto& bones = scene->m_info.m_frames[scene->m_info.m_current].m_bones;
    for (u32 i = 0; i < m_rows.size() && i < tpl->m_hingeBones.size(); ++i)
    {
        const HingePlatformComponent_Template::HingeBoneData& h = tpl->m_hingeBones[i];
        HingeBoneData& row = m_rows[i];
        f32 t = row.m_targetAngle;
        if (h.m_clampTarget)
        {
            t = t < h.m_minAngle.ToRadians() ? h.m_minAngle.ToRadians() : t;
            t = t > h.m_maxAngle.ToRadians() ? h.m_maxAngle.ToRadians() : t;
        }
        f32 k = h.m_stiffness;
        if (h.m_softenEnabled && (row.m_angle * (t - row.m_angle) < 0.0f || !h.m_softenReturnOnly))
        {
            const f32 start = h.m_softenStart.ToRadians();
            const f32 end = h.m_softenEnd.ToRadians();
            // Equal bounds leave no ramp between them: the factor alone.
            f32 ramp = 0.0f;
            if (end != start)
            {
                f32 m = std::fabs(row.m_angle);
                m = m < start ? start : m;
                m = m > end ? end : m;
                ramp = (end - m) / (end - start) * (1.0f - h.m_softenFactor);
            }
            k = k * (h.m_softenFactor + ramp);
        }
        row.m_angularSpeed += ((t - row.m_angle) * k - row.m_angularSpeed * h.m_damping) * dt;
        row.m_angle += row.m_angularSpeed * dt;
        // The pose is the animation's, rebuilt every frame: the hinge angle
        // is added to it whole.
        if (row.m_boneIndex < bones.size())
        {
            bones[row.m_boneIndex].m_angleLocal += row.m_angle;
            if (!h.m_keepBoneScale)
                bones[row.m_boneIndex].m_scale.x = row.m_restScaleX * row.m_platformScale;
        }
    }
}

// ---- after the animation

void HingePlatformComponent::processAnimUpdated(EventAnimUpdated* event)
{
    PolylineComponent::processAnimUpdated(event);
    if (m_modelRead)
        updateHinges();
}

void HingePlatformComponent::updateHinges()
{
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    for (u32 i = 0; i < m_rows.size() && i < tpl->m_hingeBones.size(); ++i)
    {
        HingeBoneData& row = m_rows[i];
        Vec2d start, end;
        if (!boneStart(row.m_boneIndex, start) || !boneEnd(row.m_boneIndex, end))
            continue;
        if (row.m_phantom != nullptr)
        {
            const Vec2d points[2] = {start, end};
            hingeSetDetectorPoints(row.m_polyline, row.m_phantom, points, 2);
        }
        // The animation itself swinging the bone's end gives it speed.
        if (std::fabs(end.x - row.m_lastEnd.x) > 0.001f || std::fabs(end.y - row.m_lastEnd.y) > 0.001f)
        {
            const Vec2d o = hingeNormalise(row.m_lastEnd - start);
            const Vec2d n = hingeNormalise(end - start);
            const f32 dist = (end - row.m_lastEnd).norm();
            const f32 c = o.x * n.y - o.y * n.x;
            const f32 motion = dist * m_lastDt * tpl->m_hingeBones[i].m_motionFactor;
            if (c < -1e-5f)
                row.m_angularSpeed += motion;
            else if (c > 1e-5f)
                row.m_angularSpeed -= motion;
        }
        row.m_lastEnd = end;
    }
    for (u32 k = 0; k < m_platformRecords.size() && k < tpl->m_platforms.size(); ++k)
    {
        PlatformData& platform = m_platformRecords[k];
        if (platform.m_phantom == nullptr)
            continue;
        u32 count = 0;
        if (const Vec2d* points =
                m_animComponent->getCurrentPolylinePointBuffer(tpl->m_platforms[k].m_polylineId, &count, nullptr))
            hingeSetDetectorPoints(platform.m_polyline, platform.m_phantom, points, count);
    }
}

// ---- landings, forces and hits

void HingePlatformComponent::applyForceOnPlatform(const Vec2d& position, const Vec2d& force, f32 maxTilt,
                                                  ProceduralPolyline*, PlatformData& platform)
{
    const u32 r = platform.m_tiltRow;
    if (r >= m_rows.size() || m_torques.size() < m_rows.size())
        return;
    const HingeBoneData& row = m_rows[r];
    Vec2d start;
    if (row.m_leafIndex >= m_leaves.size() || !boneStart(row.m_boneIndex, start))
        return;
    const LeafData& leaf = m_leaves[row.m_leafIndex];
    const Vec2d f = transformVectorToLocalLeaf(leaf, toActorFrame(force));
    platform.m_scaleSpeed += f.x;
    // Without a lean limit the lean has no measure.
    if (maxTilt == 0.0f)
        return;
    const Vec2d o = transformVectorToLocalLeaf(leaf, toActorFrame(position - start));
    const f32 alpha = hingeArc(o.x);
    const f32 m = alpha < maxTilt ? alpha : maxTilt;
    m_torques[r] += std::fabs(f.y) * k_hingeWeightTilt * m / maxTilt;
}

void HingePlatformComponent::processNewUser(EventStickOnPolyline* event)
{
    PolylineComponent::processNewUser(event);
    if (!event->getIsSticked())
        return;
    u32 k = InvalidIndex;
    ProceduralPolyline* polyline = platformPolylineOf(event->getPolyline(), k);
    if (polyline == nullptr)
        return;
    if (event->getEdgeIndex() >= polyline->m_polyline->getEdgeCount())
    {
        ZOR_LOG_WARNING("HingePlatformComponent: landing on edge %u, which the polyline does not have",
                        event->getEdgeIndex());
        return;
    }
    applyLanding(polyline, k, event->getEdgeIndex(), event->getPos(), event->getSpeed(), event->getWeight());
}

void HingePlatformComponent::processNewHanging(EventHanging* event)
{
    PolylineComponent::processNewHanging(event);
    if (!event->getIsHanging())
        return;
    u32 k = InvalidIndex;
    ProceduralPolyline* polyline = platformPolylineOf(event->getPolyline(), k);
    if (polyline == nullptr)
        return;
    // The edge is checked before it is read (the base has logged it).
    Vec2d position;
    if (!getEdgePoint(*polyline->m_polyline, event->getEdgeIndex(), event->getEdgeRatio(), position))
        return;
    applyLanding(polyline, k, event->getEdgeIndex(), position, event->getSpeed(), event->getWeight());
}

void HingePlatformComponent::applyLanding(ProceduralPolyline* polyline, u32 k, u32 edgeIndex, const Vec2d& position,
                                          const Vec2d& speed, f32 weight)
{
    // The lander's push: its speed times its weight, scaled by the edge's
    // weight and landing multipliers.
    const PolylineParameters* params = getPolylineParametersFromPolyPoint(*polyline, edgeIndex);
    const f32 multiplier = params != nullptr ? params->m_weightMultiplier * params->m_landingMultiplier : 1.0f;
    const Vec2d force = speed * (weight * multiplier);
    applyForceOnPlatform(position, force, getHingeTemplate()->m_platforms[k].m_maxTilt.ToRadians(), polyline,
                         m_platformRecords[k]);
}

void HingePlatformComponent::processPhysBodyForceEvent(EventForceTransfer* event)
{
    PolylineComponent::processPhysBodyForceEvent(event);
    const u32 k = platformOf(event->getPolylineRef());
    ProceduralPolyline* polyline = getProcPolylineFromAnimRef(event->getPolylineRef());
    if (k == InvalidIndex || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    for (u32 j = 0; j < polyline->m_points.size() && j < polyline->m_polyline->getPosCount(); ++j)
    {
        if (polyline->m_points[j].m_nameId != event->getPointId())
            continue;
        applyForceOnPlatform(polyline->m_polyline->getPosAt(j), event->getForce(),
                             getHingeTemplate()->m_platforms[k].m_maxTilt.ToRadians(), polyline, m_platformRecords[k]);
        return;
    }
}

void HingePlatformComponent::processHitStim(HitStim* stim)
{
    PolylineComponent::processHitStim(stim);
    const HingePlatformComponent_Template* tpl = getHingeTemplate();
    if (m_torques.size() < m_rows.size())
        return;
    const Vec2d d = stim->getDirection();
    for (const SCollidableContact& contact : stim->getContacts())
    {
        const u32 hit = contact.m_collidableRef.getValue();
        if (hit == 0)
            continue;
        for (u32 i = 0; i < m_rows.size() && i < tpl->m_hingeBones.size(); ++i)
        {
            const HingeBoneData& row = m_rows[i];
            if (row.m_phantom == nullptr || row.m_phantom->getRef().getValue() != hit)
                continue;
            if (row.m_polyline != nullptr && contact.m_edgeIndex < row.m_polyline->getEdgeCount())
            {
                const HingePlatformComponent_Template::HingeBoneData& h = tpl->m_hingeBones[i];
                const f32 a = hingeSignedAngle(row.m_polyline->getEdgeAt(contact.m_edgeIndex).m_direction);
                const f32 level = static_cast<f32>(stim->getHitLevel());
                m_torques[i] +=
                    h.m_hitFactor * hingeAcross(a, d) * (level + 1.0f) * hingeResistanceFactor(h.m_resistance);
            }
            break;
        }
        for (u32 k = 0; k < m_platformRecords.size() && k < tpl->m_platforms.size(); ++k)
        {
            const PlatformData& platform = m_platformRecords[k];
            if (platform.m_phantom == nullptr || platform.m_phantom->getRef().getValue() != hit)
                continue;
            const HingePlatformComponent_Template::PlatformData& p = tpl->m_platforms[k];
            const f32 maxTilt = p.m_maxTilt.ToRadians();
            const u32 r = platform.m_tiltRow;
            if (r >= m_rows.size() || maxTilt == 0.0f)
                break;
            HingeBoneData& row = m_rows[r];
            Vec2d start;
            if (row.m_leafIndex >= m_leaves.size() || row.m_boneIndex == InvalidIndex)
                break;
            if (p.m_downHitsOnly && !(std::fabs(d.x) < 1e-5f && d.y < -1e-5f))
                break;
            if (!boneStart(row.m_boneIndex, start))
                break;
            const Vec2d v = hingeNormalise(
                transformVectorToLocalLeaf(m_leaves[row.m_leafIndex], toActorFrame(contact.m_contactPoint - start)));
            const f32 alpha = hingeArc(v.x);
            const f32 side = hingeSide(v);
            const f32 m = alpha < maxTilt ? alpha : maxTilt;
            const f32 leaned = std::fabs(row.m_angle) < maxTilt ? std::fabs(row.m_angle) : maxTilt;
            const f32 g = row.m_angle * side > 0.0f ? (maxTilt - leaned) / maxTilt : 1.0f;
            row.m_angularSpeed += (m / maxTilt) * side * g * p.m_hitImpulse;
            break;
        }
    }
}

void HingePlatformComponent::processQueryBlockHits(EventQueryBlocksHits* event)
{
    const PhysContactsContainer* contacts = event->getContacts();
    if (contacts == nullptr || contacts->size() == 0)
        return;
    if (!m_rows.empty())
    {
        for (const SCollidableContact& contact : *contacts)
        {
            if (contact.m_edgeIndex == SCollidableContact::NoEdge)
                continue;
            for (const HingeBoneData& row : m_rows)
            {
                if (row.m_polyline == nullptr)
                    continue;
                const u32 id = row.m_polyline->getRef().getValue();
                if (id == contact.m_ownerRef.getValue() || id == contact.m_collidableRef.getValue())
                {
                    event->setBlocksHits(false);
                    return;
                }
            }
        }
    }
    PolylineComponent::processQueryBlockHits(event);
}
} // namespace ZOR
