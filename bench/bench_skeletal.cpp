// 2D skeletal animation: one character's frame.
//
// A character of 30 bones in a chain and 40 four-point patches (two patch
// points per bone, each patch spanning two neighbouring bones), playing one
// track whose every bone has keys every 4 frames. Per iteration 16
// characters each build a frame at its own time: visible (hidden:0), the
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
                track->m_pasKeys[b * KeysPerBone + k] = AnimTrackBonePAS{static_cast<u16>(k * KeyStep), angle, x, y,
                                                                        16384, 16384};
                const f32 q = 1.0f / 32768.0f;
                keys.push_back({track->m_angleRange * angle * q, track->m_positionRange * x * q,
                                track->m_positionRange * y * q});
            }
        }
        AnimTrackBML* bml = track->m_templateKeys.emplace_back();
        bml->m_templates.push_back(TemplateRef{StringID("bank"), StringID("body")});
        AnimTrackPolyline* polylines = track->m_polylineKeys.emplace_back();
        polylines->m_polylines.push_back(StringID("feet"));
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
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
