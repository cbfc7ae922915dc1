#pragma once

// Small in-memory characters for the animation-component tests: a chain
// skeleton and one-key tracks posing it, bound the way loaded resources are.

#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/resources/ResourceID.h"

#include "OnScreenView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ZOR::animrigtest
{
// Key of one bone at frame 0: position in units, angle in thousandths of a
// radian, both relative to the parent (track space, y down).
struct BoneKey
{
    i16 posX = 0;
    i16 posY = 0;
    i16 angle = 0;
};

// A skeleton whose bones each hang from the previous one ("root" first).
inline AnimSkeleton* makeChain(std::initializer_list<const char*> names)
{
    AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
    s->m_bones.resize(static_cast<u32>(names.size()));
    s->m_defaultPose.resize(static_cast<u32>(names.size()));
    u32 i = 0;
    for (const char* name : names)
    {
        s->m_bones[i].m_name = StringID(name);
        s->m_bones[i].m_parent = i > 0 ? &s->m_bones[i - 1] : nullptr;
        s->m_boneNameIndex.set(s->m_bones[i].m_name.getId(), static_cast<i32>(i));
        ++i;
    }
    s->postProcess(Path("rig/chain.skl"), Platform(), true);
    return s;
}

// A track with one key per bone at frame 0; every bone one unit long.
inline AnimTrack* makeTrack(std::initializer_list<BoneKey> bones)
{
    constexpr i16 ScaleOne = 16384; // scale keys: range 2
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    track->m_positionRange = 32768.0f; // one unit per step
    track->m_angleRange = 32.768f;     // 1000 steps per radian
    track->m_scaleRange = 2.0f;
    for (const BoneKey& k : bones)
    {
        AnimTrackBonesList list;
        list.m_firstPAS = static_cast<u16>(track->m_pasKeys.size());
        list.m_pasCount = 1;
        const u32 at = track->m_pasKeys.size();
        EXPECT_TRUE(track->m_pasKeys.resize(at + 1));
        track->m_pasKeys[at] = AnimTrackBonePAS{0, k.angle, k.posX, k.posY, ScaleOne, ScaleOne};
        track->m_bonesLists.push_back(list);
    }
    return track;
}

// Owns the resources the sets point at.
// The animations bound to it are on screen while it lives.
struct RigResources
{
    test::OnScreenView screen;
    AnimSkeletonResource skeleton{Path("rig/chain.skl")};
    std::vector<std::unique_ptr<AnimTrackResource>> tracks;

    ResourceID addTrack(AnimTrack* track)
    {
        const std::string path = "rig/track" + std::to_string(tracks.size()) + ".anm";
        tracks.push_back(std::make_unique<AnimTrackResource>(Path(path.c_str())));
        tracks.back()->setTrack(track);
        return ResourceID(tracks.back().get());
    }
};
} // namespace ZOR::animrigtest
