// Texture graphic components: one frame of 1,000 textured quads, each
// component's update (fade, colour, placement, angles, UV scroll, box) and
// its queueing into a view's main list, against a plain loop that fills the
// same 1,000 quads (position from the actor and the anchor, scaled size,
// packed colour, angle) and appends them to a reserved array, in the same
// run, interleaved with it.
// Counters: "ratio" (ours / plain loop), "allocs_per_frame" (engine
// allocations of the measured frames: none once the lists have grown),
// "components".

#include "BenchActor.h"
#include "BenchSupport.h"

#include "../tests/support/PlainGFXAdapter.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 ComponentCount = 1000;
constexpr f32 Step = 1.0f / 30.0f;

// The adapter half the components reach: the z-lists only.
class ListsAdapter : public Test::PlainGFXAdapter
{
public:
    ~ListsAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }
};

class LoadedGraphicTexture : public Texture
{
public:
    LoadedGraphicTexture() : Texture(Path("bench_quad")) { m_physicallyLoaded = true; }
};

class BenchActor : public Bench::TemplateActor
{
public:
    explicit BenchActor(const Actor_Template* actorTemplate) : TemplateActor(actorTemplate, "bench/quad.tpl") {}
};

// The plain loop's quad: what the component computes for its quad.
struct PlainQuad
{
    Vec3d pos;
    Vec2d size;
    f32 angle = 0.0f;
    u32 colour = 0;
};

u32 channel(f32 value)
{
    const f32 scaled = value * 256.0f;
    return scaled > 255.0f ? 255u : (scaled > 0.0f ? static_cast<u32>(scaled) : 0u);
}

void BM_TextureGraphicFrame(benchmark::State& state)
{
    String8::createThreadsData();
    {
        ObjectFactory events("benchTextureEvents");
        registerEngineEventClasses(events);
        registerEngineHeldGameplayEventClasses(events);
        ObjectFactory* previousEvents = getEventFactory();
        setEventFactory(&events);
        ListsAdapter adapter;
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        vector<View*> views;
        views.push_back(view);
        GFX_ZlistManager& lists = adapter.getZlistManager();
        view->setZListViewID(lists.getUnusedZListView());

        LoadedGraphicTexture texture;
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        material.getUVAnim(0).m_speedU = 0.25f;
        Actor_Template actorTemplate;
        TextureGraphicComponent_Template* quadTemplate = new TextureGraphicComponent_Template();
        quadTemplate->m_size = Vec2d(2.0f, 1.0f);
        quadTemplate->m_spinZ = 0.5f;
        actorTemplate.m_componentTemplates.push_back(quadTemplate);
        actorTemplate.onTemplateLoaded(false);
        {
            std::vector<std::unique_ptr<BenchActor>> actors;
            std::vector<TextureGraphicComponent*> components;
            for (u32 i = 0; i < ComponentCount; ++i)
            {
                actors.push_back(std::make_unique<BenchActor>(&actorTemplate));
                BenchActor& actor = *actors.back();
                actor.onLoaded(Pickable::HotReloadType_None);
                actor.setPos(Vec3d(static_cast<f32>(i % 40), static_cast<f32>(i / 40), 0.0f));
                TextureGraphicComponent* component = actor.GetComponent<TextureGraphicComponent>();
                component->setMaterial(material);
                components.push_back(component);
            }

            const auto frame = [&]
            {
                for (TextureGraphicComponent* component : components)
                    component->Update(Step);
                for (TextureGraphicComponent* component : components)
                    component->batchPrimitives(views);
                benchmark::DoNotOptimize(lists.getNode(*view)->m_mainList.getCount());
                lists.reset(view->getZListViewID());
                view->setZListViewID(lists.getUnusedZListView());
            };

            std::vector<PlainQuad> quads(ComponentCount);
            std::vector<Vec3d> positions;
            for (const std::unique_ptr<BenchActor>& actor : actors)
                positions.push_back(actor->getPos());
            std::vector<const PlainQuad*> queued;
            queued.reserve(ComponentCount);
            f32 spin = 0.0f;
            const auto baseline = [&]
            {
                spin += 0.5f * Step;
                for (u32 i = 0; i < ComponentCount; ++i)
                {
                    PlainQuad& quad = quads[i];
                    quad.pos = positions[i];
                    quad.size = Vec2d(2.0f, 1.0f);
                    quad.angle = spin;
                    quad.colour = channel(1.0f) | (channel(1.0f) << 8) | (channel(1.0f) << 16) | (channel(1.0f) << 24);
                }
                queued.clear();
                for (const PlainQuad& quad : quads)
                    queued.push_back(&quad);
                benchmark::DoNotOptimize(queued.data());
                benchmark::ClobberMemory();
            };
            // Warm-up: the lists grow to their size.
            frame();
            frame();
            const Bench::Interleaved totals = Bench::runInterleaved(state, frame, baseline);
            const double frames = static_cast<double>(state.iterations());
            state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
            state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
            state.counters["components"] = static_cast<double>(ComponentCount);

            for (std::unique_ptr<BenchActor>& actor : actors)
            {
                actor->onStartDestroy(false);
                actor->onDestroy(false);
            }
            actors.clear();
        }
        actorTemplate.onTemplateDelete(false);
        View::deleteAll();
        material.getTextureSet().clean();
        setEventFactory(previousEvents);
    }
    String8::deleteThreadsData();
}
} // namespace

BENCHMARK(BM_TextureGraphicFrame)->Unit(benchmark::kMicrosecond);

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
