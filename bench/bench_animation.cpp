// 2D skeletal animation.
//
// Track sampling: 64 bones posed from 3 tracks blended with weights 0.5,
// 0.3 and 0.2, 100 frames per iteration, through AnimTrack::ComputeAnimFrame
// with its three-key cursors. Warm (cache:1): the time moves 2 frames per
// frame, as a 30 Hz update plays a 60 frame-per-second track, and the
// cursors are kept. Cold (cache:0): every frame jumps to a random time with
// emptied cursors, so each bone searches its keys. Against, in the same run
// and on the same times, a plain lerp over the same keys stored as floats
// (a binary search per bone, then a weighted sum). Counters: "ratio" (ours /
// baseline), "ours_ns_per_bone_track", "baseline_ns_per_bone_track",
// "allocs_per_frame".
//
// Track loading: a track of 64 bones with 1000 keys each (768 000 bytes of
// position keys) read from memory, with its keys plain (lzo:0) or packed with
// LZO1X (lzo:1), against a memcpy of the same archive bytes. Counters:
// "ratio" (load / memcpy), "load_us", "memcpy_us", "archive_bytes".

#include "BenchSupport.h"

#include "cook/AnimArchiveWriter.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 Bones = 64;
constexpr u32 Tracks = 3;
constexpr u32 FramesPerIteration = 100;
constexpr u32 SampledKeysPerBone = 61; // every 4 frames over 240 frames
constexpr u32 KeyStep = 4;
constexpr f32 Weights[Tracks] = {0.5f, 0.3f, 0.2f};

void ensureThreadData()
{
    static const bool ready = []
    {
        String8::createThreadsData();
        return true;
    }();
    (void)ready;
}

// A track of Bones bones, keys every keyStep frames. Like cooked character
// animations, a quarter of the bones hold still, and the others move by
// small steps with the scale kept (which gives LZO repeats to find).
std::unique_ptr<AnimTrack> makeTrack(u32 keysPerBone, u32 keyStep, u32 seed)
{
    auto track = std::make_unique<AnimTrack>();
    track->m_angleRange = 6.2831855f;
    track->m_positionRange = 10.0f;
    track->m_scaleRange = 2.0f;
    track->m_lastFrame = static_cast<f32>((keysPerBone - 1) * keyStep);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-8, 8);
    track->m_pasKeys.resize(Bones * keysPerBone);
    for (u32 b = 0; b < Bones; ++b)
    {
        AnimTrackBonesList list;
        list.m_firstPAS = static_cast<u16>(b * keysPerBone);
        list.m_pasCount = static_cast<u16>(keysPerBone);
        track->m_bonesLists.push_back(list);
        const bool still = b % 4 == 3;
        int angle = 0, x = 1000, y = -1000;
        const int sx = 16384, sy = 16384;
        for (u32 k = 0; k < keysPerBone; ++k)
        {
            if (!still)
            {
                angle = std::clamp(angle + 64 * step(random), -32000, 32000);
                x = std::clamp(x + 16 * step(random), -32000, 32000);
                y = std::clamp(y + 16 * step(random), -32000, 32000);
            }
            track->m_pasKeys[b * keysPerBone + k] =
                AnimTrackBonePAS{static_cast<u16>(k * keyStep), static_cast<i16>(angle), static_cast<i16>(x),
                                 static_cast<i16>(y),           static_cast<i16>(sx),    static_cast<i16>(sy)};
        }
    }
    return track;
}

// The same keys as floats, for the baseline.
struct FloatKey
{
    f32 frame, angle, posX, posY, scaleX, scaleY;
};

std::vector<FloatKey> floatKeys(const AnimTrack& track)
{
    std::vector<FloatKey> keys;
    const f32 q = 1.0f / 32768.0f;
    for (const AnimTrackBonePAS& k : track.m_pasKeys)
        keys.push_back({static_cast<f32>(k.m_frame), track.m_angleRange * k.m_angle * q,
                        track.m_positionRange * k.m_posX * q, track.m_positionRange * k.m_posY * q,
                        track.m_scaleRange * k.m_scaleX * q, track.m_scaleRange * k.m_scaleY * q});
    return keys;
}

// The baseline: per bone a binary search of the float keys, a lerp, and the
// weighted sum into the pose.
void lerpFrame(const std::vector<FloatKey>& keys, u32 keysPerBone, f32 t, f32 w, std::vector<AnimBoneDyn>& pose)
{
    for (u32 b = 0; b < Bones; ++b)
    {
        const FloatKey* first = keys.data() + b * keysPerBone;
        const FloatKey* last = first + keysPerBone;
        const FloatKey* hi = std::upper_bound(first, last, t, [](f32 v, const FloatKey& k) { return v < k.frame; });
        FloatKey v;
        if (hi == first)
            v = *first;
        else if (hi == last)
            v = *(last - 1);
        else
        {
            const FloatKey& p = *(hi - 1);
            const f32 u = (t - p.frame) / (hi->frame - p.frame);
            v = {t,
                 p.angle + u * (hi->angle - p.angle),
                 p.posX + u * (hi->posX - p.posX),
                 p.posY + u * (hi->posY - p.posY),
                 p.scaleX + u * (hi->scaleX - p.scaleX),
                 p.scaleY + u * (hi->scaleY - p.scaleY)};
        }
        AnimBoneDyn& s = pose[b];
        s.m_posLocal.x += w * v.posX;
        s.m_posLocal.y += w * v.posY;
        s.m_angleLocal += w * v.angle;
        s.m_scale.x *= 1.0f + w * (v.scaleX - 1.0f);
        s.m_scale.y *= 1.0f + w * (v.scaleY - 1.0f);
    }
}

void BM_TrackSampling(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    std::unique_ptr<AnimTrack> tracks[Tracks];
    std::vector<FloatKey> keys[Tracks];
    for (u32 i = 0; i < Tracks; ++i)
    {
        tracks[i] = makeTrack(SampledKeysPerBone, KeyStep, 11 + i);
        keys[i] = floatKeys(*tracks[i]);
    }
    AnimSkeleton skeleton;
    std::vector<AnimBoneDyn> pose(Bones);
    std::vector<AnimBoneDyn> basePose(Bones);
    std::vector<AnimTrackBonePASCut> cursors[Tracks];
    for (auto& c : cursors)
        c.resize(3 * Bones);
    const f32 length = static_cast<f32>((SampledKeysPerBone - 1) * KeyStep);

    // The frame times of one iteration, shared by ours and the baseline.
    std::mt19937 random(7);
    std::uniform_real_distribution<f32> anyTime(0.0f, length);
    std::vector<f32> times(FramesPerIteration);
    f32 t = 0.0f;
    auto nextTimes = [&]
    {
        for (f32& time : times)
        {
            if (warm)
            {
                t += 2.0f;
                if (t > length)
                    t = 0.0f;
                time = t;
            }
            else
            {
                time = anyTime(random);
            }
        }
    };
    nextTimes();

    const auto ours = [&]
    {
        for (f32 time : times)
        {
            std::fill(pose.begin(), pose.end(), AnimBoneDyn());
            for (u32 i = 0; i < Tracks; ++i)
            {
                if (!warm)
                    for (AnimTrackBonePASCut& c : cursors[i])
                        c.setEmpty();
                tracks[i]->ComputeAnimFrame(skeleton, std::span<AnimBoneDyn>(pose),
                                            std::span<AnimTrackBonePASCut>(cursors[i]), time, Weights[i], false, {},
                                            false);
            }
            benchmark::DoNotOptimize(pose.data());
        }
        benchmark::ClobberMemory();
    };
    const auto baseline = [&]
    {
        for (f32 time : times)
        {
            std::fill(basePose.begin(), basePose.end(), AnimBoneDyn());
            for (u32 i = 0; i < Tracks; ++i)
                lerpFrame(keys[i], SampledKeysPerBone, time, Weights[i], basePose);
            benchmark::DoNotOptimize(basePose.data());
        }
        benchmark::ClobberMemory();
    };
    ours();
    baseline();

    Bench::Interleaved totals;
    bool oursFirst = true;
    for (auto _ : state)
    {
        // New times for the next iteration are drawn outside the timings.
        nextTimes();
        auto measureOurs = [&]
        {
            Bench::AllocationCounter::count = 0;
            Bench::AllocationCounter::install();
            totals.ours += Bench::timed(ours);
            Bench::AllocationCounter::restore();
            totals.allocations += Bench::AllocationCounter::count;
        };
        if (oursFirst)
        {
            measureOurs();
            totals.baseline += Bench::timed(baseline);
        }
        else
        {
            totals.baseline += Bench::timed(baseline);
            measureOurs();
        }
        oursFirst = !oursFirst;
    }
    const double samples = static_cast<double>(state.iterations()) * FramesPerIteration * Bones * Tracks;
    const double frames = static_cast<double>(state.iterations()) * FramesPerIteration;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ours_ns_per_bone_track"] = totals.ours * 1e9 / samples;
    state.counters["baseline_ns_per_bone_track"] = totals.baseline * 1e9 / samples;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
}
BENCHMARK(BM_TrackSampling)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

constexpr u32 LoadKeysPerBone = 1000;

void BM_TrackLoad(benchmark::State& state)
{
    ensureThreadData();
    const bool packed = state.range(0) != 0;
    std::unique_ptr<AnimTrack> source = makeTrack(LoadKeysPerBone, 1, 99);
    std::vector<u8> bytes;
    if (!Cook::writeAnimArchive(*source, bytes, packed))
    {
        state.SkipWithError("the track could not be written");
        return;
    }
    std::vector<u8> copy(bytes.size());
    bool loaded = true;
    const auto load = [&]
    {
        AnimTrack track;
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        loaded = track.readFromArchive(archive, packed) && loaded;
        benchmark::DoNotOptimize(track.m_pasKeys.data());
        benchmark::ClobberMemory();
    };
    const auto memcpyBaseline = [&]
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    load();
    memcpyBaseline();
    if (!loaded)
    {
        state.SkipWithError("the track did not read back");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(state, load, memcpyBaseline);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["load_us"] = totals.ours * 1e6 / runs;
    state.counters["memcpy_us"] = totals.baseline * 1e6 / runs;
    state.counters["archive_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_TrackLoad)->ArgName("lzo")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
