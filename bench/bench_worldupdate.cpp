// World update benchmark. 20,000 3D objects spread over a level and 2,000 2D
// objects, seen by 1 to 4 views: one frame of the world update (gathering
// through the spatial tree and the views' frustums, in-range processing, the
// layer and group update) against a flat loop that does the same gathering
// the plain way and then the same update calls: every object of a flat array
// (box, object, 2D flag) is tested against each active view's loading, update
// and view frustums (a 2D object against the screen), those in update range of
// a view are listed, the visible ones among them listed for drawing, and the
// listed objects are updated. The flat loop must find the same objects in
// update range as the world update. Both run in the same program, interleaved. The allocations of the
// world update's frames are counted through the engine's memory hooks (goal:
// none per frame after warm-up).
//
// BM_SpatialTreeMovingTenth: 10,000 3D objects, all in the update range of
// one view; a frame in which a tenth of them move (each its box by 6 units
// to and fro, so the tree relocates it) against the same frame of the same
// world with none moving, interleaved, which goes first alternating.
// "ratio" (moving / still), "moving_frame_us", "still_frame_us".
#include "../tests/support/PlainGFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;
using Bench::Interleaved;
using Bench::runInterleaved;
using Bench::setFrameCounters;
using Bench::timed;

// A placed object with a little per-frame work.
class BenchPickable : public Pickable
{
public:
    void update(f32 dt) override
    {
        m_time += dt;
        if (m_moving && s_moveFrame)
        {
            // To and fro, so the object stays where it was placed.
            m_offset = m_offset == 0.0f ? 6.0f : 0.0f;
            setAABB3d(
                AABB3d(m_home.getMin() + Vec3d(m_offset, 0.0f, 0.0f), m_home.getMax() + Vec3d(m_offset, 0.0f, 0.0f)));
        }
    }
    f32 m_time = 0.0f;
    bool m_moving = false;
    f32 m_offset = 0.0f;
    AABB3d m_home;
    static inline bool s_moveFrame = false;
};

using WorldUpdateAdapter = Test::PlainGFXAdapter;

constexpr u32 k3DObjects = 20000;
constexpr u32 k2DObjects = 2000;
constexpr f32 kWorldUpdateStep = 1.0f / 60.0f;

// A box-shaped frustum: minX <= x <= maxX, minY <= y <= maxY (no near plane).
FrustumDesc worldUpdateBoxFrustum(f32 minX, f32 maxX, f32 minY, f32 maxY)
{
    FrustumDesc frustum;
    frustum.m_planes[FrustumDesc::Plane_Left] = Plane(Vec3d(-1.0f, 0.0f, 0.0f), -minX);
    frustum.m_planes[FrustumDesc::Plane_Right] = Plane(Vec3d(1.0f, 0.0f, 0.0f), maxX);
    frustum.m_planes[FrustumDesc::Plane_Top] = Plane(Vec3d(0.0f, 1.0f, 0.0f), maxY);
    frustum.m_planes[FrustumDesc::Plane_Bottom] = Plane(Vec3d(0.0f, -1.0f, 0.0f), -minY);
    return frustum;
}

// The world: objects registered in a world update, and views whose frustums
// each cover about a quarter of the level (view), a third (update) and half
// (loading).
struct BenchWorld
{
    // spread: the objects over the level (20,000 3D, 2,000 2D); otherwise
    // 10,000 3D objects inside the first view's update range.
    explicit BenchWorld(u32 viewCount, bool spread = true)
    {
        m_adapter.setResolution(1280, 720, true);
        Singletons::get().m_gfxAdapter = &m_adapter;
        static const char* names[] = {"main", "second", "third", "fourth"};
        const f32 centers[4][2] = {{0.0f, 0.0f}, {-1500.0f, 800.0f}, {1200.0f, -900.0f}, {-2000.0f, -1200.0f}};
        for (u32 i = 0; i < viewCount; ++i)
        {
            View* view = View::createView(names[i], View::MASK_MAIN, i == 0, i, nullptr);
            view->createCamera();
            view->setActive(true);
            Camera* camera = view->getCamera();
            const f32 cx = centers[i][0];
            const f32 cy = centers[i][1];
            camera->setViewFrustum(worldUpdateBoxFrustum(cx - 700.0f, cx + 700.0f, cy - 450.0f, cy + 450.0f));
            camera->setUpdateFrustum(worldUpdateBoxFrustum(cx - 1000.0f, cx + 1000.0f, cy - 650.0f, cy + 650.0f));
            camera->setLoadingFrustum(worldUpdateBoxFrustum(cx - 1500.0f, cx + 1500.0f, cy - 900.0f, cy + 900.0f));
        }
        if (!spread)
        {
            // 100 x 100 objects of 10 x 10 inside (-950..941, -625..613).
            for (u32 i = 0; i < 10000; ++i)
            {
                const f32 x = -950.0f + 19.0f * static_cast<f32>(i % 100);
                const f32 y = -625.0f + 12.5f * static_cast<f32>(i / 100);
                BenchPickable* p = add(AABB3d(Vec3d(x, y, -5.0f), Vec3d(x + 10.0f, y + 10.0f, 5.0f)), i);
                p->m_home = p->getAABB3d();
            }
            return;
        }
        // 3D objects on a grid over the level's extent, spread over layers
        // and groups.
        const u32 columns = 200;
        for (u32 i = 0; i < k3DObjects; ++i)
        {
            const f32 x = -3400.0f + 29.5f * static_cast<f32>(i % columns);
            const f32 y = -1900.0f + 35.0f * static_cast<f32>(i / columns);
            BenchPickable* p = add(AABB3d(Vec3d(x, y, -5.0f), Vec3d(x + 20.0f, y + 20.0f, 5.0f)), i);
            (void)p;
        }
        // 2D objects, a third of them off screen.
        for (u32 i = 0; i < k2DObjects; ++i)
        {
            const f32 x = -640.0f + 1.5f * static_cast<f32>(i);
            const f32 y = static_cast<f32>(i % 720);
            add(AABB3d(Vec3d(x, y, 0.0f), Vec3d(x + 32.0f, y + 32.0f, 0.0f)), i, true);
        }
    }

    ~BenchWorld()
    {
        for (std::unique_ptr<BenchPickable>& p : m_pickables)
        {
            m_worldUpdate.unregisterElement(p.get());
            m_worldUpdate.releaseElement(p.get());
        }
        Singletons::get().m_gfxAdapter = nullptr;
        View::deleteAll();
    }

    BenchPickable* add(const AABB3d& box, u32 index, bool is2D = false)
    {
        m_pickables.push_back(std::make_unique<BenchPickable>());
        BenchPickable* p = m_pickables.back().get();
        p->setAABB3d(box);
        m_worldUpdate.requestElement(p);
        if (WorldUpdateElement* element = p->getWorldUpdateElement())
            element->setFlag(WorldUpdateElement::Flag_AllowUpdate, true);
        p->setUpdateLayer(index % WorldUpdateLayer_Count);
        p->setUpdateGroup(index % 2);
        p->setIs2D(is2D);
        m_worldUpdate.registerElement(p, false);
        return p;
    }

    void frame()
    {
        Singletons::get().advanceFrameCounters();
        m_worldUpdate.update(kWorldUpdateStep);
        m_worldUpdate.endFrame();
    }

    WorldUpdateAdapter m_adapter;
    WorldUpdate m_worldUpdate;
    std::vector<std::unique_ptr<BenchPickable>> m_pickables;
};

// An object as the flat loop keeps it.
struct FlatObject
{
    AABB3d box;
    Pickable* pickable = nullptr;
    bool is2D = false;
};

// The gathering and update of a frame done the plain way: each object against
// each view, then the updates. Returns the number of objects in update range.
__attribute__((noinline)) size_t gatherAndUpdateFlat(const std::vector<FlatObject>& objects,
                                                     std::vector<Pickable*>& updated, std::vector<Pickable*>& drawn,
                                                     u32& resourceOnly, f32 dt)
{
    updated.clear();
    drawn.clear();
    resourceOnly = 0;
    AABB screen;
    if (const GFXAdapter* adapter = GFXAdapter::getptr())
        screen = adapter->getScreenAABB();
    const vector<View*>& views = View::m_views;
    for (const FlatObject& object : objects)
    {
        const AABB3d& box = object.box;
        bool inLoading = false;
        bool inUpdate = false;
        bool visible = false;
        for (const View* view : views)
        {
            const Camera* camera = view->getCamera();
            if (!view->isActive() || camera == nullptr)
                continue;
            if (object.is2D)
            {
                inUpdate = true;
                visible = visible || (box.m_min.x <= screen.m_max.x && box.m_min.y <= screen.m_max.y &&
                                      screen.m_min.x <= box.m_max.x && screen.m_min.y <= box.m_max.y);
                continue;
            }
            if (!camera->getLoadingFrustum().isBoxInside(box.m_min, box.m_max))
                continue;
            inLoading = true;
            if (!camera->getUpdateFrustum().isBoxInside(box.m_min, box.m_max))
                continue;
            inUpdate = true;
            visible = visible || camera->getViewFrustum().isBoxInside(box.m_min, box.m_max);
        }
        if (inUpdate)
        {
            updated.push_back(object.pickable);
            if (visible)
                drawn.push_back(object.pickable);
        }
        else if (inLoading)
            ++resourceOnly;
    }
    for (Pickable* pickable : updated)
        pickable->update(dt);
    return updated.size();
}

void BM_WorldUpdateVsFlatLoop(benchmark::State& state)
{
    BenchWorld world(static_cast<u32>(state.range(0)));
    // Warm-up: objects load, activate, and every list reaches its size.
    for (u32 i = 0; i < 4; ++i)
        world.frame();
    size_t inUpdateRange = 0;
    std::vector<FlatObject> objects;
    objects.reserve(world.m_pickables.size());
    for (std::unique_ptr<BenchPickable>& p : world.m_pickables)
    {
        inUpdateRange += p->getWorldUpdateElement()->getRangeState() == RangeState_Update;
        objects.push_back({p->getAABB3d(), p.get(), p->getIs2D()});
    }
    if (inUpdateRange == 0)
    {
        state.SkipWithError("no object reached update range");
        return;
    }
    std::vector<Pickable*> updated;
    std::vector<Pickable*> drawn;
    updated.reserve(objects.size());
    drawn.reserve(objects.size());
    u32 resourceOnly = 0;
    // The plain gathering must find what the world update found.
    if (gatherAndUpdateFlat(objects, updated, drawn, resourceOnly, kWorldUpdateStep) != inUpdateRange ||
        drawn.size() != world.m_worldUpdate.getDrawList3D().size() + world.m_worldUpdate.getDrawList2D().size())
    {
        state.SkipWithError("the flat gathering found other objects to update or draw than the world update");
        return;
    }

    auto flatFrame = [&] { gatherAndUpdateFlat(objects, updated, drawn, resourceOnly, kWorldUpdateStep); };
    const Interleaved totals = runInterleaved(
        state, [&] { world.frame(); }, flatFrame);
    setFrameCounters(state, totals, static_cast<double>(state.iterations()), "world_frame_us");
    state.counters["updated_objects"] = static_cast<double>(inUpdateRange);
    state.counters["drawn_objects"] = static_cast<double>(drawn.size());
}
BENCHMARK(BM_WorldUpdateVsFlatLoop)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_SpatialTreeMovingTenth(benchmark::State& state)
{
    BenchWorld world(1, false);
    for (size_t i = 0; i < world.m_pickables.size(); i += 10)
        world.m_pickables[i]->m_moving = true;
    BenchPickable::s_moveFrame = false;
    for (u32 i = 0; i < 4; ++i)
        world.frame();
    u32 inRange = 0;
    for (std::unique_ptr<BenchPickable>& p : world.m_pickables)
        inRange += p->getWorldUpdateElement()->getRangeState() == RangeState_Update;
    if (inRange != world.m_pickables.size())
    {
        state.SkipWithError("not every object reached update range");
        return;
    }
    // Warm-up of the moving frames: the tree's cells reach their sizes.
    BenchPickable::s_moveFrame = true;
    for (u32 i = 0; i < 4; ++i)
        world.frame();
    double moving = 0;
    double still = 0;
    bool movingFirst = true;
    const auto runMoving = [&]
    {
        BenchPickable::s_moveFrame = true;
        moving += timed([&] { world.frame(); });
        BenchPickable::s_moveFrame = false;
    };
    for (auto _ : state)
    {
        if (movingFirst)
            runMoving();
        still += timed([&] { world.frame(); });
        if (!movingFirst)
            runMoving();
        movingFirst = !movingFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = still > 0 ? moving / still : 0;
    state.counters["moving_frame_us"] = moving * 1e6 / frames;
    state.counters["still_frame_us"] = still * 1e6 / frames;
    state.counters["moving_objects"] = static_cast<double>(world.m_pickables.size() / 10);
}
BENCHMARK(BM_SpatialTreeMovingTenth)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
