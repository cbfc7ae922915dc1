#include "engine/actors/components/BasicIKComponent.h"

#include "core/math/Angle.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/hooks/BasicIKRendererHooks.h"

#include <cmath>
#include <utility>

namespace ZOR
{
namespace
{
Vec2d normalised(const Vec2d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= 1e-5f ? Vec2d(0.0f, 0.0f) : Vec2d(v.x / length, v.y / length);
}

// The angle that points a bone along the direction, in track space (y down).
f32 directionAngle(const Vec2d& direction)
{
    const Vec2d d = normalised(direction);
    return -std::atan2(d.y, d.x);
}

f32 signedAngle(const Vec2d& a, const Vec2d& b)
{
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// a moves to the equivalent of x nearest to it.
void setNearest(f32& a, f32 x)
{
    a += canonizeAngle(x - a);
}

void setAngle(AnimBoneDyn& bone, f32 angle)
{
    bone.m_angle = angle;
    bone.m_cosSin = Vec2d(std::cos(angle), std::sin(angle));
}
} // namespace

void BasicIKComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_animation = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    const auto findRenderer = m_actor != nullptr ? ZOR_HOOK(basicIKRendererHooks(), find) : nullptr;
    m_renderer = findRenderer != nullptr ? findRenderer(m_actor) : nullptr;
    const BasicIKComponent_Template* tpl = getTemplateAs<BasicIKComponent_Template>();
    m_targets.resize(tpl != nullptr ? tpl->m_boneNames.size() : 0);
}

void BasicIKComponent::onResourceReady()
{
    const BasicIKComponent_Template* tpl = getTemplateAs<BasicIKComponent_Template>();
    if (m_animation == nullptr || tpl == nullptr)
        return;
    for (u32 i = 0; i < tpl->m_boneNames.size() && i < m_targets.size(); ++i)
    {
        const i32 index = m_animation->getBoneIndex(tpl->m_boneNames[i]);
        m_targets[i].boneIndex = index;
        m_targets[i].enabled = tpl->m_targetsEnabledAtStart;
        if (index < 0)
        {
            m_error.setTextFormat("Animation has no bone %s", tpl->m_boneNames[i].getDebugString());
            break;
        }
    }
}

void BasicIKComponent::setBoneAngle(const StringID& name, f32 angle)
{
    for (BoneAngle& entry : m_boneAngles)
    {
        if (entry.boneName == name)
        {
            entry.angle = angle;
            return;
        }
    }
    if (m_animation == nullptr)
        return;
    const i32 index = m_animation->getBoneIndex(name);
    if (index < 0)
        return;
    BoneAngle entry;
    entry.boneName = name;
    entry.boneIndex = static_cast<u32>(index);
    entry.angle = angle;
    m_boneAngles.push_back(entry);
}

void BasicIKComponent::computeIK(TargetIK& target)
{
    if (m_animation == nullptr || m_animation->getMeshScene() == nullptr || target.boneIndex < 0)
        return;
    AnimInfo& info = m_animation->getMeshScene()->m_info;
    AnimFrameData& frame = info.getWorkingFrame();
    const AnimSkeleton* skeleton = m_animation->getSubAnimSet().getSkeleton();
    if (skeleton == nullptr || static_cast<u32>(target.boneIndex) >= frame.m_bones.size())
        return;
    const AnimBone* skeletonBone = skeleton->getBoneAt(target.boneIndex);
    if (skeletonBone == nullptr)
        return;

    // The point in track space.
    Matrix44 inverse;
    inverse.inverse(m_animation->getMeshScene()->getWorldMatrix());
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    const Vec3d p = inverse.transformPoint(Vec3d(target.target.x, target.target.y, depth));
    const Vec2d T(p.x, 1.0f - p.y);

    AnimBoneDyn& C = frame.m_bones[target.boneIndex];
    const i32 parentIndex = skeletonBone->m_parent != nullptr ? skeletonBone->m_parent->m_index : -1;
    if (parentIndex < 0 || static_cast<u32>(parentIndex) >= frame.m_bones.size())
    {
        // A root: turned towards the point, its end moved onto it.
        f32 angle = C.m_angle;
        setNearest(angle, directionAngle(T - C.m_pos));
        setAngle(C, angle);
        const f32 L = C.m_scale.x;
        C.m_posLocal = Vec2d(T.x - L * std::cos(angle), T.y + L * std::sin(angle));
        C.m_angleLocal = C.m_angle;
        return;
    }

    AnimBoneDyn& P = frame.m_bones[parentIndex];
    const Vec2d D(C.m_posLocal.x * P.m_scale.x, C.m_posLocal.y * P.m_scale.y);
    const f32 L1 = std::sqrt(D.x * D.x + D.y * D.y);
    const f32 L2 = C.m_scale.x;
    const Vec2d d = normalised(D);

    Vec2d J1;
    Vec2d J2;
    bool met = false;
    if (std::fabs(P.m_pos.y - T.y) >= std::fabs(P.m_pos.x - T.x))
    {
        met = AnimSkeleton::resolveIntercection(J1, J2, P.m_pos.x, P.m_pos.y, L1, T.x, T.y, L2);
    }
    else
    {
        met = AnimSkeleton::resolveIntercection(J1, J2, P.m_pos.y, P.m_pos.x, L1, T.y, T.x, L2);
        std::swap(J1.x, J1.y);
        std::swap(J2.x, J2.y);
    }

    if (!met)
    {
        // Out of reach (or too close): the chain lies straight on the line
        // from the point towards the upper bone's start, its end on the point.
        const Vec2d u = normalised(P.m_pos - T);
        C.m_pos = T + u * L2;
        f32 childAngle = C.m_angle;
        setNearest(childAngle, directionAngle(T - C.m_pos));
        setAngle(C, childAngle);
        P.m_pos = C.m_pos + u * L1;
        f32 parentAngle = P.m_angle;
        setNearest(parentAngle, -signedAngle(d, C.m_pos - P.m_pos));
        setAngle(P, parentAngle);
    }
    else
    {
        const f32 phi1 = -signedAngle(d, J1 - P.m_pos);
        const f32 phi2 = -signedAngle(d, J2 - P.m_pos);
        const f32 delta1 = canonizeAngle(phi1 - P.m_angle);
        const f32 delta2 = canonizeAngle(phi2 - P.m_angle);
        bool second = false;
        if (target.bendFlags == 0)
        {
            second = !(std::fabs(delta1) < std::fabs(delta2));
        }
        else
        {
            const f32 theta1 = directionAngle(T - J1);
            const f32 rho = canonizeAngle(theta1 - (P.m_angle + delta1));
            second = (rho > 0.0f && (target.bendFlags & Bend_NoPositive) != 0) ||
                     (rho < 0.0f && (target.bendFlags & Bend_NoNegative) != 0);
        }
        const Vec2d& J = second ? J2 : J1;
        setAngle(P, P.m_angle + (second ? delta2 : delta1));
        C.m_pos = J;
        f32 childAngle = C.m_angle;
        setNearest(childAngle, directionAngle(T - J));
        setAngle(C, childAngle);
    }

    const AnimBone* parentBone = skeletonBone->m_parent;
    const i32 grandIndex = parentBone->m_parent != nullptr ? parentBone->m_parent->m_index : -1;
    if (grandIndex >= 0 && static_cast<u32>(grandIndex) < frame.m_bones.size())
        P.m_angleLocal = P.m_angle - frame.m_bones[grandIndex].m_angle;
    else
        P.m_angleLocal = P.m_angle;
    C.m_angleLocal = C.m_angle - P.m_angle;
}

void BasicIKComponent::Update(f32)
{
    // Both partners are needed: without them nothing is read or written.
    if (m_animation == nullptr || m_renderer == nullptr || m_animation->getMeshScene() == nullptr)
        return;
    AnimInfo& info = m_animation->getMeshScene()->m_info;
    AnimFrameData& frame = info.getWorkingFrame();
    m_animation->setFlag(AnimLightComponent::Flag_BonesTouched, true);

    bool solved = false;
    for (TargetIK& target : m_targets)
    {
        if (!target.enabled || target.boneIndex < 0 || static_cast<u32>(target.boneIndex) >= frame.m_bones.size())
            continue;
        if (!solved)
        {
            // Back into track space (y down) once, before the first target.
            for (AnimBoneDyn& bone : frame.m_bones)
                bone.m_pos.y = 1.0f - bone.m_pos.y;
            solved = true;
        }
        computeIK(target);
    }

    // A solved target alone also rebuilds the pose and asks for the
    // recompute: skipping that when no bone angle is set would leave the
    // working frame's positions in track space (y down) and draw the
    // character flipped.
    bool recompute = false;
    if (solved || !m_boneAngles.empty())
    {
        if (solved)
        {
            // The solved pose is rebuilt from its local values and returns
            // to model space.
            info.m_globalData.reset();
            info.ComputeBonesFromLocalToWorld(true);
        }
        const f32 actorAngle = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
        for (const BoneAngle& entry : m_boneAngles)
        {
            if (entry.boneIndex >= frame.m_bones.size())
                continue;
            AnimBoneDyn& bone = frame.m_bones[entry.boneIndex];
            bone.m_angleLocal += entry.angle - actorAngle - bone.m_angle;
        }
        recompute = true;
    }

    m_recomputeBones = recompute;
    if (auto setRecomputeBones = ZOR_HOOK(basicIKRendererHooks(), setRecomputeBones))
        setRecomputeBones(m_renderer, recompute);
    m_animation->setFlag(AnimLightComponent::Flag_BonesTouchedSticky, recompute);
}

void BasicIKComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("boneNames", m_boneNames, flags);
    serializer->Serialize("targetsEnabledAtStart", m_targetsEnabledAtStart);
}
} // namespace ZOR
