#pragma once

#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimSet.h"

#include "OnScreenView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A small skeleton and hand-made tracks bound to a skeletal animation
// component, so that tests read poses the component sampled itself.
//
// Quantization of the keys: positions one unit per step, angles 8192 steps
// per quarter turn (QuarterTurn), scales 16384 for 1. Model space has y up;
// a positive track angle turns the bone towards +y there.

namespace ZOR::test
{
constexpr i16 QuarterTurn = 8192;

struct RigKey
{
    u16 frame = 0;
    i16 posX = 0;
    i16 posY = 0;
    i16 angle = 0;
};

struct RigTrackDesc
{
    const char* name = "anim";
    // One key list per bone, in bone order.
    std::vector<std::vector<RigKey>> bones;
    u32 lastFrame = 0;
    // AnimTrack::Flag_DefaultFacingRight by default.
    u32 flags = AnimTrack::Flag_DefaultFacingRight;
    std::vector<Vec2d> rootPositions;
    // When given, one depth-alpha key at frame 0 per bone (alpha in 1/255).
    std::vector<i16> alphas;
    // Polylines active from frame 0.
    std::vector<const char*> polylines;
};

// A polyline of the skeleton: points at u along the named bones.
struct RigPolyline
{
    const char* name = "line";
    std::vector<std::pair<const char*, f32>> points;
};

inline AnimTrack* makeRigTrack(const RigTrackDesc& desc)
{
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    track->m_positionRange = 32768.0f;
    track->m_angleRange = 6.2831855f;
    track->m_scaleRange = 2.0f;
    track->m_lastFrame = static_cast<f32>(desc.lastFrame);
    track->m_flags = desc.flags;
    track->m_boxMin = Vec2d(-1.0f, -1.0f);
    track->m_boxMax = Vec2d(1.0f, 1.0f);
    for (const std::vector<RigKey>& keys : desc.bones)
    {
        AnimTrackBonesList list;
        list.m_firstPAS = static_cast<u16>(track->m_pasKeys.size());
        list.m_pasCount = static_cast<u16>(keys.size());
        for (const RigKey& k : keys)
        {
            const u32 at = track->m_pasKeys.size();
            track->m_pasKeys.resize(at + 1);
            track->m_pasKeys[at] = AnimTrackBonePAS{k.frame, k.angle, k.posX, k.posY, 16384, 16384};
        }
        if (!desc.alphas.empty())
        {
            const u32 bone = track->m_bonesLists.size();
            list.m_firstZAL = static_cast<u16>(track->m_zalKeys.size());
            list.m_zalCount = 1;
            AnimTrackBoneZAL key;
            key.m_alpha = bone < desc.alphas.size() ? desc.alphas[bone] : 0;
            track->m_zalKeys.push_back(key);
        }
        track->m_bonesLists.push_back(list);
    }
    for (const Vec2d& p : desc.rootPositions)
        track->m_rootPositions.push_back(p);
    if (!desc.polylines.empty())
    {
        AnimTrackPolyline* key = track->m_polylineKeys.emplace_back();
        for (const char* name : desc.polylines)
            key->m_polylines.push_back(StringID(name));
    }
    return track;
}

// Bones named by names, each on the previous one (the first is the root).
// The animations bound to it are on screen while it lives (leaveTheScreen
// takes its view away).
class SkeletalRig
{
public:
    explicit SkeletalRig(std::vector<const char*> names, bool chain = true, std::vector<RigPolyline> polylines = {})
    {
        AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
        const u32 n = static_cast<u32>(names.size());
        s->m_bones.resize(n);
        s->m_defaultPose.resize(n);
        for (u32 i = 0; i < n; ++i)
        {
            s->m_bones[i].m_name = StringID(names[i]);
            s->m_bones[i].m_parent = i > 0 ? &s->m_bones[chain ? i - 1 : 0] : nullptr;
            s->m_boneNameIndex.set(s->m_bones[i].m_name.getId(), static_cast<i32>(i));
            s->m_pointBoneIndex.set(s->m_bones[i].m_name.getId(), static_cast<i32>(i));
        }
        if (!polylines.empty())
        {
            s->m_polylineBank = new (MemoryId::mId_Animation) AnimPolylineBank();
            s->m_polylineBank->m_polylines.resize(static_cast<u32>(polylines.size()));
            for (u32 i = 0; i < polylines.size(); ++i)
            {
                AnimPolyline& line = s->m_polylineBank->m_polylines[i];
                line.m_name = StringID(polylines[i].name);
                line.m_points.resize(static_cast<u32>(polylines[i].points.size()));
                for (u32 k = 0; k < polylines[i].points.size(); ++k)
                {
                    line.m_points[k].m_boneId = StringID(polylines[i].points[k].first);
                    line.m_points[k].m_u = polylines[i].points[k].second;
                }
                s->m_polylineBank->m_polylineIndex.set(line.m_name.getId(), static_cast<i32>(i));
            }
        }
        s->postProcess(Path("anim/rig.skl"), Platform(), true);
        m_skeletonResource.setSkeleton(s);
    }
    SkeletalRig(const SkeletalRig&) = delete;
    SkeletalRig& operator=(const SkeletalRig&) = delete;

    void leaveTheScreen() { m_screen.leave(); }

    AnimSkeleton& skeleton() { return *m_skeletonResource.getSkeleton(); }

    void addTrack(const RigTrackDesc& desc)
    {
        const std::string path = std::string("anim/") + desc.name + ".anm";
        m_tracks.push_back(std::make_unique<AnimTrackResource>(Path(path.c_str())));
        m_tracks.back()->setTrack(makeRigTrack(desc));
        m_names.push_back(desc.name);
    }

    // Binds the skeleton and every track to the component as its own
    // sub-animations (named like the tracks, looping over the whole track)
    // and loads it: the first track plays.
    void attach(AnimLightComponent& component)
    {
        bindSkeleton(component);
        SubAnimSet& set = component.getSubAnimSet();
        for (u32 i = 0; i < m_tracks.size(); ++i)
        {
            const std::string path = std::string("anim/") + m_names[i] + ".anm";
            set.addSubAnimByPath(Path(path.c_str()), StringID(m_names[i].c_str()), -1, -1);
            const i32 index = static_cast<i32>(set.getSubAnimCount()) - 1;
            set.getSubAnimAt(index)->getTemplate()->m_trackResource = ResourceID(m_tracks[i].get());
        }
        s_current = this;
        set.resolveMarkers(&lookup);
        component.onResourceLoaded();
    }

    // Only the skeleton, as a component has it before its resources load.
    void bindSkeleton(AnimLightComponent& component)
    {
        component.getSubAnimSet().m_localPackage.m_skeletonResource = ResourceID(&m_skeletonResource);
    }

private:
    static bool lookup(const SubAnim_Template& subAnim, SubAnimTrackInfo& out)
    {
        const AnimTrack* track = subAnim.getTrack();
        if (track == nullptr)
            return false;
        out.m_resource = subAnim.m_trackResource;
        out.m_duration = track->getDuration();
        return true;
    }

    static inline SkeletalRig* s_current = nullptr;
    AnimSkeletonResource m_skeletonResource{Path("anim/rig.skl")};
    std::vector<std::unique_ptr<AnimTrackResource>> m_tracks;
    std::vector<std::string> m_names;
    OnScreenView m_screen;
};
} // namespace ZOR::test
