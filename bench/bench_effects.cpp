// Effect controller bookkeeping: 1,000 actors, each with an effect
// controller over a sound component, each holding three live effect
// instances. One frame is, for every actor, a play, a stop (of its oldest
// instance) and a query (of another live one), then the sound component's
// and the controller's updates (which collect the stopped instance). The
// baseline does the same adapter calls with plain fixed arrays of handles
// and sound ids per actor, in the same run, interleaved with it.
// Counters: "ratio" (ours / plain arrays), "ns_per_actor" (ours, per actor
// and frame), "plain_ns_per_actor", "allocs_per_frame" (engine allocations of
// the measured frames, after a warm-up: goal 0), "live_instances" (at the
// end: 3 per actor).

#include "../tests/support/NullAudioMiddleware.h"
#include "BenchSupport.h"

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kEffectsActors = 1000;
constexpr u32 kEffectsLive = 3;
constexpr u32 kEffectsWarmUpFrames = 16;
constexpr u32 kEffectsFramesPerIteration = 8;
constexpr f32 kEffectsFrameStep = 1.0f / 60.0f;

// Sounds play until stopped; ids live in a ring large enough for every
// sound the benchmark keeps alive.
class EffectsBenchAudio : public NullAudioMiddleware
{
public:
    static constexpr u32 RingMask = 0xFFFFu;

    EffectsBenchAudio() : m_slots(RingMask + 1, 0u) {}
    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override { return guid.isValid() ? 0x51u : 0u; }
    SoundPlayingID play(const AudioPlayRequest&) override
    {
        if (++m_next == 0)
            ++m_next;
        m_slots[m_next & RingMask] = m_next;
        return SoundPlayingID(m_next);
    }
    void stop(SoundPlayingID id) override
    {
        if (m_slots[id & RingMask] == u32(id))
            m_slots[id & RingMask] = 0;
    }
    bool isPlaying(SoundPlayingID id) const override { return id != 0 && m_slots[id & RingMask] == u32(id); }

private:
    std::vector<u32> m_slots;
    u32 m_next = 0;
};

// The plain-array form of one actor's bookkeeping.
struct EffectsPlainActor
{
    u32 handles[kEffectsLive + 1] = {};
    SoundPlayingID sounds[kEffectsLive + 1] = {};
    u32 count = 0;
    u32 nextHandle = 0;
};

struct EffectsBenchWorld
{
    EffectsBenchWorld()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &audio;

        SoundDescriptor_Template sound;
        sound.m_name = StringID("hum");
        sound.m_soundGUID = StringID("guid.hum");
        soundTemplate.m_soundList.push_back(sound);
        soundTemplate.onTemplateLoaded(false);
        FXControl control;
        control.m_name = StringID("hum");
        control.m_soundNames.push_back(StringID("hum"));
        fxTemplate.m_controls.push_back(control);
        fxTemplate.onTemplateLoaded(false);

        ring.assign(kEffectsActors * kEffectsLive, FXControllerComponent::InvalidHandle);
        for (u32 i = 0; i < kEffectsActors; ++i)
        {
            actors.push_back(std::make_unique<Actor>());
            Actor* actor = actors.back().get();
            auto* sounds = new (MemoryId::mId_Component) SoundComponent();
            sounds->setTemplate(&soundTemplate);
            auto* fx = new (MemoryId::mId_Component) FXControllerComponent();
            fx->setTemplate(&fxTemplate);
            for (ActorComponent* component : {static_cast<ActorComponent*>(sounds), static_cast<ActorComponent*>(fx)})
            {
                component->setActor(actor);
                actor->addComponent(component);
            }
            sounds->onActorLoaded(Pickable::HotReloadType_None);
            fx->onActorLoaded(Pickable::HotReloadType_None);
            soundComponents.push_back(sounds);
            controllers.push_back(fx);
            for (u32 k = 0; k < kEffectsLive; ++k)
                ring[i * kEffectsLive + k] = fx->playFX(StringID("hum"));
        }
        plain.resize(kEffectsActors);
        for (EffectsPlainActor& p : plain)
        {
            for (u32 k = 0; k < kEffectsLive; ++k)
            {
                p.handles[p.count] = p.nextHandle++;
                p.sounds[p.count] = audio.play(AudioPlayRequest(0x51u));
                ++p.count;
            }
        }
    }
    ~EffectsBenchWorld()
    {
        controllers.clear();
        soundComponents.clear();
        actors.clear(); // an actor deletes its components
        Singletons::m_this->m_audioAdapter = previousAudio;
        ids.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // One frame of the controllers: per actor a play, a stop of the oldest
    // instance and a query of the newest older one, then the updates.
    void controllerFrame()
    {
        const StringID name("hum");
        for (u32 i = 0; i < kEffectsActors; ++i)
        {
            FXControllerComponent* fx = controllers[i];
            u32* slots = &ring[i * kEffectsLive];
            const u32 oldest = cursor % kEffectsLive;
            fx->stopFXFromHandle(slots[oldest], false, false);
            queried += fx->isPlayingFromHandle(slots[(oldest + 2) % kEffectsLive]) ? 1u : 0u;
            slots[oldest] = fx->playFX(name);
            soundComponents[i]->Update(kEffectsFrameStep);
            fx->Update(kEffectsFrameStep);
        }
        ++cursor;
    }

    // The same frame on plain arrays: the same adapter calls, a linear
    // search for the handle and a swap-with-last removal.
    void plainFrame()
    {
        const AudioPlayRequest request(0x51u);
        for (EffectsPlainActor& p : plain)
        {
            const u32 oldest = p.nextHandle - kEffectsLive;
            for (u32 k = 0; k < p.count; ++k)
            {
                if (p.handles[k] == oldest)
                    audio.stop(p.sounds[k]);
            }
            const u32 wanted = p.nextHandle - 1;
            for (u32 k = 0; k < p.count; ++k)
            {
                if (p.handles[k] == wanted)
                    queried += audio.isPlaying(p.sounds[k]) ? 1u : 0u;
            }
            p.handles[p.count] = p.nextHandle++;
            p.sounds[p.count] = audio.play(request);
            ++p.count;
            for (u32 k = 0; k < p.count;)
            {
                if (audio.isPlaying(p.sounds[k]))
                {
                    ++k;
                    continue;
                }
                --p.count;
                p.handles[k] = p.handles[p.count];
                p.sounds[k] = p.sounds[p.count];
            }
        }
    }

    EffectsBenchAudio audio;
    Adapter_AudioMiddleware* previousAudio = nullptr;
    std::unique_ptr<IdServer> ids;
    SoundComponent_Template soundTemplate;
    FXControllerComponent_Template fxTemplate;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<SoundComponent*> soundComponents;
    std::vector<FXControllerComponent*> controllers;
    std::vector<u32> ring;
    std::vector<EffectsPlainActor> plain;
    u32 cursor = 0;
    u64 queried = 0;
};

void BM_EffectControllerFrameVsPlainArrays(benchmark::State& state)
{
    EffectsBenchWorld world;
    for (u32 f = 0; f < kEffectsWarmUpFrames; ++f)
    {
        world.controllerFrame();
        world.plainFrame();
    }
    auto ours = [&]
    {
        for (u32 f = 0; f < kEffectsFramesPerIteration; ++f)
            world.controllerFrame();
    };
    auto plainArrays = [&]
    {
        for (u32 f = 0; f < kEffectsFramesPerIteration; ++f)
            world.plainFrame();
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, plainArrays);
    benchmark::DoNotOptimize(world.queried);
    u32 live = 0;
    for (const FXControllerComponent* fx : world.controllers)
        live += fx->getInstanceCount();
    const double frames = double(state.iterations()) * kEffectsFramesPerIteration;
    const double perActor = frames * kEffectsActors;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ns_per_actor"] = totals.ours * 1e9 / perActor;
    state.counters["plain_ns_per_actor"] = totals.baseline * 1e9 / perActor;
    state.counters["allocs_per_frame"] = double(totals.allocations) / frames;
    state.counters["live_instances"] = live;
}
BENCHMARK(BM_EffectControllerFrameVsPlainArrays);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
