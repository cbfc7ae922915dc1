// 2D skeletal animation.
//
// Posing (BM_SkeletonPose): sample + local-to-model of a 67-joint skeleton
// (a root and 11 chains of 6 bones) playing one track whose every bone has
// keys every 4 frames, scale kept. Per iteration 16 characters each pose
// the skeleton at its own time, one frame on from the last (the cursors stay
// warm), through AnimInfo::SetFrame with no patches and no polylines:
// default pose, track sampling, the parent chain with cos/sin, bone ends and
// the move to the root. Against, in the same run and on the same times, a
// plain loop over the same 67 bones with the same keys as floats: a binary
// search per bone, a lerp of angle, position and scale, the parent's scaled
// and rotated offset, cos/sin and the bone end. Counters: "ratio" (ours /
// baseline), "ours_ns_per_joint", "baseline_ns_per_joint",
// "allocs_per_frame".
//
// One character's frame (BM_CharacterFrame), the patches apart from the
// pose above: a character of 30 bones in a chain and 40 four-point patches
// (two patch points per bone, each patch spanning two neighbouring bones),
// playing one track whose every bone has keys every 4 frames. Per iteration
// 16 characters each build a frame at its own time: visible (hidden:0), the
// frame (AnimInfo::SetFrame: sampling, local to model space, polylines) then
// the patch shader buffers (AnimPatches::processPatchs and
// AnimDraw::computeShaderBuffer), as the visual-update job does; hidden
// (hidden:1), only the minimal bone list (the 3 bones that carry the
// skeleton's polyline) and no patch work. Against, in the same run, a plain
// loop over the same 30 bones: the two float keys around the time found by
// index, a lerp, and the parent chain walked with cos/sin. Counters: "ratio"
// (ours / baseline), "ours_ns_per_character", "baseline_ns_per_character",
// "allocs_per_frame", "patches" (drawn per character).

#include "BenchSupport.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/GFXMaterial.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 Bones = 30;
constexpr u32 Patches = 40;
constexpr u32 Characters = 16;
constexpr u32 KeyStep = 4;
constexpr u32 KeysPerBone = 31; // 120 frames

void ensureThreadData()
{
    static const bool ready = []
    {
        String8::createThreadsData();
        return true;
    }();
    (void)ready;
}

StringID boneName(u32 i)
{
    const std::string name = "bone" + std::to_string(i);
    return StringID(name.c_str());
}

// Finds the one template for every reference.
struct OneTemplate : AnimTemplateLookup
{
    const AnimTemplate* tmpl = nullptr;
    const GFX_MATERIAL* material = nullptr;
    bool findTemplate(const SubAnimSet&, const TemplateRef&, const AnimTemplate*& outTemplate,
                      const GFX_MATERIAL*& outMaterial) const override
    {
        outTemplate = tmpl;
        outMaterial = material;
        return true;
    }
};

struct FloatKey
{
    f32 angle, posX, posY;
};

// The shared data of the characters: skeleton, track, patch bank.
struct Rig
{
    AnimSkeletonResource skeletonResource{Path("bench/skeletal.skl")};
    AnimTrackResource trackResource{Path("bench/skeletal.anm")};
    AnimPatchBank bank;
    GFX_MATERIAL material;
    OneTemplate lookup;
    std::vector<FloatKey> keys; // Bones x KeysPerBone

    Rig()
    {
        AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
        s->m_bones.resize(Bones);
        s->m_defaultPose.resize(Bones);
        for (u32 i = 0; i < Bones; ++i)
        {
            s->m_bones[i].m_name = boneName(i);
            s->m_bones[i].m_parent = i > 0 ? &s->m_bones[i - 1] : nullptr;
            s->m_boneNameIndex.set(boneName(i).getId(), static_cast<i32>(i));
            s->m_pointBoneIndex.set(boneName(i).getId(), static_cast<i32>(i));
        }
        // The polyline that keeps three bones on the minimal list.
        s->m_polylineBank = new (MemoryId::mId_Animation) AnimPolylineBank();
        s->m_polylineBank->m_polylines.resize(1);
        AnimPolyline& line = s->m_polylineBank->m_polylines[0];
        line.m_name = StringID("feet");
        line.m_points.resize(2);
        line.m_points[0].m_boneId = boneName(2);
        line.m_points[0].m_u = 1.0f;
        line.m_points[1].m_boneId = boneName(1);
        s->m_polylineBank->m_polylineIndex.set(line.m_name.getId(), 0);
        s->postProcess(Path("bench/skeletal.skl"), Platform(), true);
        skeletonResource.setSkeleton(s);

        AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
        track->m_angleRange = 6.2831855f;
        track->m_positionRange = 64.0f;
        track->m_scaleRange = 2.0f;
        track->m_lastFrame = static_cast<f32>((KeysPerBone - 1) * KeyStep);
        track->m_pasKeys.resize(Bones * KeysPerBone);
        for (u32 b = 0; b < Bones; ++b)
        {
            AnimTrackBonesList list;
            list.m_firstPAS = static_cast<u16>(b * KeysPerBone);
            list.m_pasCount = static_cast<u16>(KeysPerBone);
            track->m_bonesLists.push_back(list);
            for (u32 k = 0; k < KeysPerBone; ++k)
            {
                const i16 angle = static_cast<i16>(((b * 37 + k * 101) % 2000) - 1000);
                const i16 x = static_cast<i16>(512 + (k % 5) * 16);
                const i16 y = static_cast<i16>((k % 3) * 16);
                track->m_pasKeys[b * KeysPerBone + k] =
                    AnimTrackBonePAS{static_cast<u16>(k * KeyStep), angle, x, y, 16384, 16384};
                const f32 q = 1.0f / 32768.0f;
                keys.push_back(
                    {track->m_angleRange * angle * q, track->m_positionRange * x * q, track->m_positionRange * y * q});
            }
        }
        AnimTrackBML* bml = track->m_templateKeys.emplace_back();
        bml->m_templates.push_back(TemplateRef{StringID("bank"), StringID("body")});
        AnimTrackPolyline* polylines = track->m_polylineKeys.emplace_back();
        polylines->m_polylines.push_back(StringID("feet"));
        // Noted as a loaded track's are.
        track->notePASKeyOrder();
        trackResource.setTrack(track);

        AnimTemplate* t = new AnimTemplate();
        t->m_bones.resize(Bones);
        t->m_bonePoses.resize(Bones);
        t->m_points.resize(2 * Bones);
        for (u32 i = 0; i < Bones; ++i)
        {
            t->m_bones[i].m_name = boneName(i);
            t->m_bones[i].m_mainSkeletonIndex = static_cast<i32>(i);
            for (u32 side = 0; side < 2; ++side)
            {
                AnimPatchPoint& p = t->m_points[2 * i + side];
                p.m_index = 2 * i + side;
                p.m_uv = Vec2d(static_cast<f32>(i) / Bones, static_cast<f32>(side));
                p.m_uvNormal = Vec2d(0.0f, 1.0f);
                p.m_local.m_bone = &t->m_bones[i];
                p.m_local.m_pos = Vec2d(0.0f, side == 0 ? -0.2f : 0.2f);
                p.m_local.m_normal = Vec2d(0.0f, 1.0f);
            }
        }
        t->m_patches.resize(Patches);
        for (u32 j = 0; j < Patches; ++j)
        {
            const u32 a = j % (Bones - 1);
            AnimPatch& patch = t->m_patches[j];
            patch.m_bank = &bank;
            patch.m_templateIndex = 0;
            patch.m_pointCount = 4;
            patch.m_points[0] = &t->m_points[2 * a];
            patch.m_points[1] = &t->m_points[2 * a + 1];
            patch.m_points[2] = &t->m_points[2 * a + 2];
            patch.m_points[3] = &t->m_points[2 * a + 3];
        }
        t->m_bonesResolved = true;
        bank.m_templates.push_back(t);
        lookup.tmpl = t;
        lookup.material = &material;
    }
};

// One character: its set, frame infos and drawable scene.
struct Character
{
    SubAnimSet set;
    AnimInfo::FrameInfoList frameInfos;
    AnimMeshScene scene;

    Character(Rig& rig, f32 time, bool hidden)
    {
        set.m_localPackage.m_skeletonResource = ResourceID(&rig.skeletonResource);
        set.addSubAnimByPath(Path("bench/skeletal.anm"), StringID("walk"), -1, -1);
        set.getSubAnimAt(0)->getTemplate()->m_trackResource = ResourceID(&rig.trackResource);
        AnimFrameInfo* info = frameInfos.emplace_back();
        info->m_subAnimIndex = 0;
        info->m_time = time;
        scene.m_info.m_subAnimSet = &set;
        scene.m_info.m_frameInfos = &frameInfos;
        scene.m_info.m_minimalUpdate = hidden;
        scene.m_patches.templateLookup = &rig.lookup;
    }
};

void BM_CharacterFrame(benchmark::State& state)
{
    ensureThreadData();
    const bool hidden = state.range(0) != 0;
    Rig rig;
    std::vector<std::unique_ptr<Character>> characters;
    for (u32 c = 0; c < Characters; ++c)
        characters.push_back(std::make_unique<Character>(rig, static_cast<f32>(c * 7 % 120), hidden));
    std::vector<AnimBoneDyn> pose(Bones);
    u32 frame = 0;

    const auto ours = [&]
    {
        for (std::unique_ptr<Character>& character : characters)
        {
            AnimFrameInfo& info = character->frameInfos[0];
            info.m_time = static_cast<f32>((static_cast<u32>(info.m_time) + 1) % 120);
            character->scene.m_info.SetFrame();
            if (!hidden)
            {
                character->scene.m_patches.processPatchs(character->scene.m_info, true);
                character->scene.m_draw.computeShaderBuffer(&character->scene);
            }
            benchmark::DoNotOptimize(character->scene.m_info.getCurrentFrame().m_bones.data());
        }
        benchmark::ClobberMemory();
    };
    const auto baseline = [&]
    {
        ++frame;
        for (u32 c = 0; c < Characters; ++c)
        {
            const f32 t = static_cast<f32>((c * 7 + frame) % 120);
            const u32 k = static_cast<u32>(t) / KeyStep;
            const f32 u = (t - static_cast<f32>(k * KeyStep)) / KeyStep;
            f32 angle = 0.0f;
            Vec2d pos(0.0f, 0.0f);
            for (u32 b = 0; b < Bones; ++b)
            {
                const FloatKey& a = rig.keys[b * KeysPerBone + k];
                const FloatKey& n = rig.keys[b * KeysPerBone + (k + 1 < KeysPerBone ? k + 1 : k)];
                const f32 local = a.angle + u * (n.angle - a.angle);
                const Vec2d offset(a.posX + u * (n.posX - a.posX), a.posY + u * (n.posY - a.posY));
                const f32 cs = std::cos(angle);
                const f32 sn = std::sin(angle);
                pos = pos + Vec2d(offset.x * cs - offset.y * sn, offset.x * sn + offset.y * cs);
                angle += local;
                pose[b].m_pos = pos;
                pose[b].m_angle = angle;
            }
            benchmark::DoNotOptimize(pose.data());
        }
        benchmark::ClobberMemory();
    };
    ours();
    baseline();
    u32 drawn = 0;
    for (const AnimSingleDrawData& batch : characters[0]->scene.m_draw.m_batches)
        drawn += batch.m_patchCount;
    if (characters[0]->scene.m_info.getCurrentFrame().m_bones.size() != Bones || (!hidden && drawn != Patches))
    {
        state.SkipWithError("the character does not build its frame");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double runs = static_cast<double>(state.iterations()) * Characters;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ours_ns_per_character"] = totals.ours * 1e9 / runs;
    state.counters["baseline_ns_per_character"] = totals.baseline * 1e9 / runs;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / runs;
    state.counters["patches"] = static_cast<double>(drawn);
}
BENCHMARK(BM_CharacterFrame)->ArgName("hidden")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- Posing a 67-joint skeleton. ------------------------------------------

constexpr u32 Joints = 67;
constexpr u32 ChainLength = 6;
constexpr u32 PoseCharacters = 16;

// Bone j's parent: the root for the first bone of a chain, else the bone
// before it.
i32 jointParent(u32 j)
{
    if (j == 0)
        return -1;
    return (j - 1) % ChainLength == 0 ? 0 : static_cast<i32>(j - 1);
}

struct PoseKey
{
    f32 frame, angle, posX, posY, scaleX, scaleY;
};

struct PoseRig
{
    AnimSkeletonResource skeletonResource{Path("bench/pose.skl")};
    AnimTrackResource trackResource{Path("bench/pose.anm")};
    std::vector<PoseKey> keys; // Joints x KeysPerBone

    PoseRig()
    {
        AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
        s->m_bones.resize(Joints);
        s->m_defaultPose.resize(Joints);
        for (u32 i = 0; i < Joints; ++i)
        {
            const i32 parent = jointParent(i);
            s->m_bones[i].m_name = boneName(i);
            s->m_bones[i].m_parent = parent >= 0 ? &s->m_bones[static_cast<u32>(parent)] : nullptr;
            s->m_boneNameIndex.set(boneName(i).getId(), static_cast<i32>(i));
        }
        s->postProcess(Path("bench/pose.skl"), Platform(), true);
        skeletonResource.setSkeleton(s);

        AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
        track->m_angleRange = 6.2831855f;
        track->m_positionRange = 2.0f;
        track->m_scaleRange = 2.0f;
        track->m_lastFrame = static_cast<f32>((KeysPerBone - 1) * KeyStep);
        track->m_pasKeys.resize(Joints * KeysPerBone);
        const f32 q = 1.0f / 32768.0f;
        for (u32 b = 0; b < Joints; ++b)
        {
            AnimTrackBonesList list;
            list.m_firstPAS = static_cast<u16>(b * KeysPerBone);
            list.m_pasCount = static_cast<u16>(KeysPerBone);
            track->m_bonesLists.push_back(list);
            for (u32 k = 0; k < KeysPerBone; ++k)
            {
                const AnimTrackBonePAS key{static_cast<u16>(k * KeyStep),
                                           static_cast<i16>(((b * 37 + k * 101) % 2000) - 1000),
                                           static_cast<i16>(8192 + (k % 5) * 256),
                                           static_cast<i16>((k % 3) * 256),
                                           16384,
                                           16384};
                track->m_pasKeys[b * KeysPerBone + k] = key;
                keys.push_back({static_cast<f32>(key.m_frame), track->m_angleRange * key.m_angle * q,
                                track->m_positionRange * key.m_posX * q, track->m_positionRange * key.m_posY * q,
                                track->m_scaleRange * key.m_scaleX * q, track->m_scaleRange * key.m_scaleY * q});
            }
        }
        // Noted as a loaded track's are.
        track->notePASKeyOrder();
        trackResource.setTrack(track);
    }
};

struct PoseCharacter
{
    SubAnimSet set;
    AnimInfo::FrameInfoList frameInfos;
    AnimInfo info;

    PoseCharacter(PoseRig& rig, f32 time)
    {
        set.m_localPackage.m_skeletonResource = ResourceID(&rig.skeletonResource);
        set.addSubAnimByPath(Path("bench/pose.anm"), StringID("walk"), -1, -1);
        set.getSubAnimAt(0)->getTemplate()->m_trackResource = ResourceID(&rig.trackResource);
        AnimFrameInfo* frame = frameInfos.emplace_back();
        frame->m_subAnimIndex = 0;
        frame->m_time = time;
        info.m_subAnimSet = &set;
        info.m_frameInfos = &frameInfos;
    }
};

// The baseline's model-space bone.
struct PlainJoint
{
    Vec2d pos, cosSin, scale, end;
    f32 angle;
};

void BM_SkeletonPose(benchmark::State& state)
{
    ensureThreadData();
    PoseRig rig;
    std::vector<std::unique_ptr<PoseCharacter>> characters;
    for (u32 c = 0; c < PoseCharacters; ++c)
        characters.push_back(std::make_unique<PoseCharacter>(rig, static_cast<f32>(c * 7 % 120)));
    std::vector<PlainJoint> pose(Joints);
    std::vector<i32> parents(Joints);
    for (u32 j = 0; j < Joints; ++j)
        parents[j] = jointParent(j);
    u32 frame = 0;

    const auto ours = [&]
    {
        for (std::unique_ptr<PoseCharacter>& character : characters)
        {
            AnimFrameInfo& info = character->frameInfos[0];
            info.m_time = static_cast<f32>((static_cast<u32>(info.m_time) + 1) % 120);
            character->info.SetFrame();
            benchmark::DoNotOptimize(character->info.getCurrentFrame().m_bones.data());
        }
        benchmark::ClobberMemory();
    };
    const auto baseline = [&]
    {
        ++frame;
        for (u32 c = 0; c < PoseCharacters; ++c)
        {
            const f32 t = static_cast<f32>((c * 7 + frame) % 120);
            for (u32 b = 0; b < Joints; ++b)
            {
                const PoseKey* first = rig.keys.data() + b * KeysPerBone;
                const PoseKey* last = first + KeysPerBone;
                const PoseKey* hi =
                    std::upper_bound(first, last, t, [](f32 v, const PoseKey& k) { return v < k.frame; });
                PoseKey v;
                if (hi == first)
                    v = *first;
                else if (hi == last)
                    v = *(last - 1);
                else
                {
                    const PoseKey& p = *(hi - 1);
                    const f32 u = (t - p.frame) / (hi->frame - p.frame);
                    v = {t,
                         p.angle + u * (hi->angle - p.angle),
                         p.posX + u * (hi->posX - p.posX),
                         p.posY + u * (hi->posY - p.posY),
                         p.scaleX + u * (hi->scaleX - p.scaleX),
                         p.scaleY + u * (hi->scaleY - p.scaleY)};
                }
                PlainJoint& j = pose[b];
                if (parents[b] >= 0)
                {
                    const PlainJoint& p = pose[static_cast<u32>(parents[b])];
                    const f32 d = v.posX * p.scale.x;
                    const f32 e = v.posY * p.scale.y;
                    j.pos = Vec2d(p.pos.x + d * p.cosSin.x + e * p.cosSin.y, p.pos.y + e * p.cosSin.x - d * p.cosSin.y);
                    j.angle = p.angle + v.angle;
                }
                else
                {
                    j.pos = Vec2d(v.posX, v.posY);
                    j.angle = v.angle;
                }
                j.scale = Vec2d(v.scaleX, v.scaleY);
                j.cosSin = Vec2d(std::cos(j.angle), std::sin(j.angle));
                j.end = Vec2d(j.scale.x * j.cosSin.x, j.scale.x * j.cosSin.y);
            }
            benchmark::DoNotOptimize(pose.data());
        }
        benchmark::ClobberMemory();
    };
    ours();
    baseline();
    if (characters[0]->info.getCurrentFrame().m_bones.size() != Joints)
    {
        state.SkipWithError("the skeleton is not posed");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double joints = static_cast<double>(state.iterations()) * PoseCharacters * Joints;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ours_ns_per_joint"] = totals.ours * 1e9 / joints;
    state.counters["baseline_ns_per_joint"] = totals.baseline * 1e9 / joints;
    state.counters["allocs_per_frame"] =
        static_cast<double>(totals.allocations) / (static_cast<double>(state.iterations()) * PoseCharacters);
}
BENCHMARK(BM_SkeletonPose)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
