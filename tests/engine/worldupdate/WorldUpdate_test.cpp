#include "EngineObjects.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/N3dTree.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A placed object that writes what the world update does to it into a
// shared log ("name:update", "name:active", ...).
class TracePickable : public Pickable
{
public:
    TracePickable(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void update(f32 dt) override
    {
        m_log.push_back(m_name + ":update");
        m_lastDt = dt;
        ++m_updates;
        if (m_onUpdate)
            m_onUpdate();
    }
    void onBecomeActive() override
    {
        Pickable::onBecomeActive();
        m_log.push_back(m_name + ":active");
    }
    void onBecomeInactive() override
    {
        Pickable::onBecomeInactive();
        m_log.push_back(m_name + ":inactive");
    }
    void onResourceUnloaded() override { ++m_resourceUnloads; }
    void batchPrimitives(const vector<View*>& views) override { m_drawnViews += views.size(); }
    void batchPrimitives2D(const vector<View*>& views) override { m_drawnViews += views.size(); }

    WorldUpdateElement* element() const { return getWorldUpdateElement(); }
    bool resourcesRequested() const { return hasStatus(Status_ResourcesRequested); }
    bool active() const { return hasStatus(Status_Active); }

    std::string m_name;
    std::vector<std::string>& m_log;
    std::function<void()> m_onUpdate;
    f32 m_lastDt = -1.0f;
    u32 m_updates = 0;
    u32 m_drawnViews = 0;
    u32 m_resourceUnloads = 0;
};

class ScreenAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "screen"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
};

// A frustum that keeps the slab minX <= x <= maxX (the other planes accept
// everything).
FrustumDesc slab(f32 minX, f32 maxX)
{
    FrustumDesc frustum;
    frustum.m_planes[0] = Plane(Vec3d(-1.0f, 0.0f, 0.0f), -minX);
    frustum.m_planes[1] = Plane(Vec3d(1.0f, 0.0f, 0.0f), maxX);
    return frustum;
}

AABB3d boxAt(f32 x)
{
    return AABB3d(Vec3d(x - 1.0f, -1.0f, -1.0f), Vec3d(x + 1.0f, 1.0f, 1.0f));
}

constexpr f32 Dt = 0.5f;

// One view whose camera sees |x| <= 100, updates |x| <= 200 and loads
// |x| <= 300.
class WorldUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        ASSERT_NE(m_view, nullptr);
        m_view->createCamera();
        m_view->setActive(true);
        Camera* camera = m_view->getCamera();
        camera->setViewFrustum(slab(-100.0f, 100.0f));
        camera->setUpdateFrustum(slab(-200.0f, 200.0f));
        camera->setLoadingFrustum(slab(-300.0f, 300.0f));
        m_adapter.setResolution(1280, 720, true);
        Singletons::get().m_gfxAdapter = &m_adapter;
    }

    void TearDown() override
    {
        for (auto& pickable : m_pickables)
        {
            if (pickable->element() != nullptr)
            {
                m_worldUpdate.unregisterElement(pickable.get());
                m_worldUpdate.releaseElement(pickable.get());
            }
        }
        Singletons::get().m_gfxAdapter = nullptr;
        View::deleteAll();
    }

    TracePickable* add(const char* name, f32 x, u32 layer = 0, u32 group = 1, bool register_ = true)
    {
        m_pickables.push_back(std::make_unique<TracePickable>(name, m_log));
        TracePickable* pickable = m_pickables.back().get();
        pickable->setAABB3d(boxAt(x));
        m_worldUpdate.requestElement(pickable);
        WorldUpdateElement* element = pickable->element();
        EXPECT_NE(element, nullptr);
        element->setFlag(WorldUpdateElement::Flag_AllowUpdate, true);
        pickable->setUpdateLayer(layer);
        pickable->setUpdateGroup(group);
        if (register_)
            m_worldUpdate.registerElement(pickable, false);
        return pickable;
    }

    void moveTo(TracePickable* pickable, f32 x)
    {
        pickable->setAABB3d(boxAt(x));
        m_worldUpdate.checkRelocate(pickable);
    }

    void frame(f32 dt = Dt)
    {
        Singletons::get().advanceFrameCounters();
        m_worldUpdate.update(dt);
        m_worldUpdate.draw();
        m_worldUpdate.endFrame();
    }

    std::vector<std::string> updatesOnly() const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_log)
        {
            if (line.size() > 7 && line.compare(line.size() - 7, 7, ":update") == 0)
                out.push_back(line.substr(0, line.size() - 7));
        }
        return out;
    }

    ScreenAdapter m_adapter;
    WorldUpdate m_worldUpdate;
    View* m_view = nullptr;
    std::vector<std::string> m_log;
    std::vector<std::unique_ptr<TracePickable>> m_pickables;
};

TEST_F(WorldUpdateTest, RangesFollowTheNestedFrustums)
{
    struct Case
    {
        const char* name;
        f32 x;
        RangeState range;
        bool updated;
        bool drawn;
        bool requested;
    };
    const Case cases[] = {
        {"seen", 0.0f, RangeState_Update, true, true, true},
        {"updated", 150.0f, RangeState_Update, true, false, true},
        {"loaded", 250.0f, RangeState_Resource, false, false, true},
        {"out", 400.0f, RangeState_Out, false, false, false},
    };
    std::vector<TracePickable*> pickables;
    for (const Case& c : cases)
        pickables.push_back(add(c.name, c.x));
    frame();
    for (u32 i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        TracePickable* p = pickables[i];
        EXPECT_EQ(p->element()->getRangeState(), cases[i].range);
        EXPECT_EQ(p->m_updates, cases[i].updated ? 1u : 0u);
        EXPECT_EQ(p->active(), cases[i].updated);
        EXPECT_EQ(p->m_drawnViews, cases[i].drawn ? 1u : 0u);
        EXPECT_EQ(p->resourcesRequested(), cases[i].requested);
        if (cases[i].updated)
        {
            EXPECT_EQ(p->m_lastDt, Dt);
        }
    }

    // Leaving every range deactivates and unloads; coming back reloads.
    moveTo(pickables[0], 1000.0f);
    moveTo(pickables[3], 0.0f);
    frame();
    EXPECT_EQ(pickables[0]->element()->getRangeState(), RangeState_Out);
    EXPECT_FALSE(pickables[0]->active());
    EXPECT_FALSE(pickables[0]->resourcesRequested());
    EXPECT_EQ(pickables[0]->m_updates, 1u);
    EXPECT_EQ(pickables[3]->element()->getRangeState(), RangeState_Update);
    EXPECT_EQ(pickables[3]->m_updates, 1u);
    EXPECT_EQ(pickables[3]->m_drawnViews, 1u);

    // From update range back to resource range: deactivated, kept loaded.
    moveTo(pickables[1], 250.0f);
    frame();
    EXPECT_EQ(pickables[1]->element()->getRangeState(), RangeState_Resource);
    EXPECT_FALSE(pickables[1]->active());
    EXPECT_TRUE(pickables[1]->resourcesRequested());
    EXPECT_EQ(pickables[1]->m_updates, 2u);
}

// Every object in resource range has its readiness examined each frame, a
// ready one too: a container emptied behind its back makes it wait again.
TEST_F(WorldUpdateTest, ObjectsInResourceRangeAreExaminedEveryFrame)
{
    TracePickable* ready = add("ready", 250.0f);
    TracePickable* waiting = add("waiting", 260.0f);
    frame();
    ASSERT_EQ(ready->element()->getRangeState(), RangeState_Resource);
    ASSERT_TRUE(ready->isPhysicalReady());
    ASSERT_TRUE(waiting->isPhysicalReady());
    // The waiting one loses its readiness through its own call; the ready
    // one's container is emptied of its load behind its back.
    waiting->unloadResources();
    ready->getResourceContainer().unloadResources();
    waiting->getResourceContainer().loadResources();
    for (u32 i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(ready->isPhysicalReady());
    EXPECT_EQ(ready->m_resourceUnloads, 1u);
    EXPECT_TRUE(waiting->isPhysicalReady());
    // Loaded again, the next frame sees it ready.
    ready->getResourceContainer().loadResources();
    frame();
    EXPECT_TRUE(ready->isPhysicalReady());
    // Balanced again for the tear-down's unload.
    waiting->getResourceContainer().unloadResources();
}

TEST_F(WorldUpdateTest, InactiveLayerGetsZeroStepButEnteringObjectsGetTheLogicStep)
{
    TracePickable* frozen = add("frozen", 0.0f, 0);
    TracePickable* running = add("running", 0.0f, 2);
    m_worldUpdate.activateLayersUpTo(1, false);
    EXPECT_FALSE(m_worldUpdate.getLayer(0).isActive());
    EXPECT_FALSE(m_worldUpdate.getLayer(1).isActive());
    EXPECT_TRUE(m_worldUpdate.getLayer(2).isActive());

    // Entering update range while frozen: one update with the logic step.
    frame();
    EXPECT_EQ(frozen->m_updates, 1u);
    EXPECT_EQ(frozen->m_lastDt, Singletons::get().m_logicDT);
    EXPECT_EQ(running->m_lastDt, Dt);

    // Already in range and frozen: not updated, still drawn and kept active.
    frame();
    EXPECT_EQ(frozen->m_updates, 1u);
    EXPECT_TRUE(frozen->active());
    EXPECT_EQ(frozen->m_drawnViews, 2u);
    EXPECT_EQ(running->m_updates, 2u);

    // A frozen layer still loads and unloads.
    TracePickable* late = add("late", 250.0f, 0);
    moveTo(frozen, 1000.0f);
    frame();
    EXPECT_TRUE(late->resourcesRequested());
    EXPECT_FALSE(frozen->resourcesRequested());
    EXPECT_FALSE(frozen->active());

    m_worldUpdate.activateAllLayers(true);
    moveTo(frozen, 0.0f);
    frame();
    frame();
    EXPECT_EQ(frozen->m_updates, 3u);
    EXPECT_EQ(frozen->m_lastDt, Dt);
}

TEST_F(WorldUpdateTest, LayersThenGroupsThenBoundChildrenRightAfterTheirParent)
{
    add("layer1", 0.0f, 1, 1);
    TracePickable* child = add("child", 0.0f, 0, 1);
    add("other", 0.0f, 0, 1);
    TracePickable* parent = add("parent", 0.0f, 0, 1);
    add("first", 0.0f, 0, 0);
    m_worldUpdate.bindElement(parent->element(), child->element());
    frame();
    EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"first", "other", "parent", "child", "layer1"}));
    m_log.clear();
    frame();
    EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"first", "other", "parent", "child", "layer1"}));
}

TEST_F(WorldUpdateTest, BindsRefuseCyclesLayerCrossingsAndRepeats)
{
    TracePickable* a = add("a", 0.0f);
    TracePickable* b = add("b", 0.0f);
    TracePickable* c = add("c", 0.0f);
    TracePickable* elsewhere = add("elsewhere", 0.0f, 3);
    m_worldUpdate.bindElement(a->element(), b->element());
    m_worldUpdate.bindElement(b->element(), c->element());
    m_worldUpdate.bindElement(c->element(), a->element()); // cycle
    m_worldUpdate.bindElement(a->element(), a->element());
    m_worldUpdate.bindElement(a->element(), elsewhere->element());
    m_worldUpdate.bindElement(a->element(), b->element()); // repeat
    EXPECT_EQ(a->element()->m_parent, nullptr);
    EXPECT_EQ(elsewhere->element()->m_parent, nullptr);
    EXPECT_EQ(a->element()->getChildCount(), 1u);
    EXPECT_TRUE(a->element()->isDescendant(c->element()));

    // Rebinding moves the child; unbinding the children empties the list.
    m_worldUpdate.bindElement(a->element(), c->element());
    EXPECT_EQ(c->element()->m_parent, a->element());
    EXPECT_EQ(b->element()->getChildCount(), 0u);
    m_worldUpdate.unbindElementFromChildren(a->element());
    EXPECT_EQ(a->element()->getChildCount(), 0u);
    EXPECT_EQ(b->element()->m_parent, nullptr);
    EXPECT_EQ(c->element()->m_parent, nullptr);
}

TEST_F(WorldUpdateTest, UpdateOnRequestRunsOncePerRequestAndZeroStepKeepsTheRequest)
{
    TracePickable* frieze = add("frieze", 0.0f);
    WorldUpdateElement* e = frieze->element();
    e->setFlag(WorldUpdateElement::Flag_UpdateOnRequest, true);
    frame();
    EXPECT_EQ(frieze->m_updates, 0u);
    EXPECT_TRUE(frieze->active());
    EXPECT_EQ(frieze->m_drawnViews, 1u);

    e->setFlag(WorldUpdateElement::Flag_UpdateRequested, true);
    m_worldUpdate.activateAllLayers(false);
    frame();
    EXPECT_EQ(frieze->m_updates, 0u);
    EXPECT_TRUE(e->hasFlag(WorldUpdateElement::Flag_UpdateRequested));

    m_worldUpdate.activateAllLayers(true);
    frame();
    EXPECT_EQ(frieze->m_updates, 1u);
    EXPECT_FALSE(e->hasFlag(WorldUpdateElement::Flag_UpdateRequested));
    frame();
    EXPECT_EQ(frieze->m_updates, 1u);
}

TEST_F(WorldUpdateTest, PausedOrRefusedObjectsAreHeldInResourceRange)
{
    TracePickable* paused = add("paused", 0.0f);
    TracePickable* notAllowed = add("notAllowed", 0.0f);
    TracePickable* invisible = add("invisible", 150.0f);
    TracePickable* notReady = add("notReady", 0.0f);
    frame();
    EXPECT_EQ(paused->m_updates, 1u);

    paused->setIsRunning(false);
    notAllowed->element()->setFlag(WorldUpdateElement::Flag_AllowUpdate, false);
    invisible->element()->setFlag(WorldUpdateElement::Flag_UpdateOnlyWhenVisible, true);
    // Resources asked for but never arrived: not physically ready.
    notReady->unloadResources();
    notReady->setStatusBits(Pickable::Status_ResourcesRequested, true);
    frame();
    for (TracePickable* p : {paused, notAllowed, invisible, notReady})
    {
        SCOPED_TRACE(p->m_name);
        EXPECT_EQ(p->element()->getRangeState(), RangeState_Resource);
        EXPECT_FALSE(p->active());
        EXPECT_TRUE(p->resourcesRequested());
        EXPECT_EQ(p->m_updates, 1u);
    }
    EXPECT_EQ(paused->m_drawnViews, 1u); // neither updated nor drawn while paused

    paused->setIsRunning(true);
    frame();
    EXPECT_TRUE(paused->active());
    EXPECT_EQ(paused->m_updates, 2u);
    EXPECT_EQ(paused->m_drawnViews, 2u);
    notReady->setStatusBits(Pickable::Status_ResourcesRequested, false);
}

TEST_F(WorldUpdateTest, DependentWaitsUntilItsDependencyIsInUpdateRange)
{
    TracePickable* rope = add("rope", 0.0f);
    TracePickable* end = add("end", 250.0f);
    m_worldUpdate.addChildDependency(end, rope);
    m_worldUpdate.addChildDependency(end, rope); // no duplicate
    EXPECT_EQ(rope->element()->getDependencyCount(), 1u);
    frame();
    EXPECT_EQ(rope->element()->getRangeState(), RangeState_Resource);
    EXPECT_EQ(rope->m_updates, 0u);

    moveTo(end, 0.0f);
    frame(); // the dependency reaches update range during this frame
    frame();
    EXPECT_EQ(rope->element()->getRangeState(), RangeState_Update);
    EXPECT_EQ(rope->m_updates, 1u);

    moveTo(end, 1000.0f);
    m_worldUpdate.removeChildDependency(end, rope);
    frame();
    EXPECT_EQ(rope->element()->getRangeState(), RangeState_Update);
    EXPECT_EQ(end->element()->m_dependents.size(), 0u);
}

TEST_F(WorldUpdateTest, UnregisterDuringUpdateWaitsForEndFrameAndRegisteringAgainCancelsIt)
{
    TracePickable* actor = add("actor", 0.0f);
    TracePickable* leaving = add("leaving", 0.0f);
    TracePickable* staying = add("staying", 0.0f);
    frame();

    actor->m_onUpdate = [&]
    {
        m_worldUpdate.unregisterElement(leaving);
        m_worldUpdate.unregisterElement(leaving);
        m_worldUpdate.unregisterElement(staying);
        EXPECT_TRUE(leaving->element()->isRegistered());
        m_worldUpdate.registerElement(staying, false);
        actor->m_onUpdate = nullptr;
    };
    Singletons::get().advanceFrameCounters();
    m_worldUpdate.update(Dt);
    EXPECT_TRUE(m_worldUpdate.isUnregisterQueued(leaving));
    EXPECT_FALSE(m_worldUpdate.isUnregisterQueued(staying));
    EXPECT_TRUE(leaving->active());
    m_worldUpdate.draw();
    m_worldUpdate.endFrame();

    EXPECT_FALSE(leaving->element()->isRegistered());
    EXPECT_EQ(leaving->element()->m_treeNode, nullptr);
    EXPECT_FALSE(leaving->active());
    EXPECT_FALSE(leaving->resourcesRequested());
    for (const Pickable* drawn : m_worldUpdate.getDrawList3D())
        EXPECT_NE(drawn, leaving);

    EXPECT_TRUE(staying->element()->isRegistered());
    frame();
    EXPECT_EQ(staying->m_updates, 3u);
    EXPECT_EQ(leaving->m_updates, 2u);
}

TEST_F(WorldUpdateTest, LeavingBetweenUpdateAndDrawIsNotDrawn)
{
    // Deleted after the update: unregistered first, or released while still
    // registered. The draw must not reach it either way.
    for (const bool unregisterFirst : {true, false})
    {
        SCOPED_TRACE(unregisterFirst);
        TracePickable* doomed = add("doomed", 0.0f);
        Singletons::get().advanceFrameCounters();
        m_worldUpdate.update(Dt);
        ASSERT_EQ(m_worldUpdate.getDrawList3D().size(), 1u);
        if (unregisterFirst)
            m_worldUpdate.unregisterElement(doomed);
        m_worldUpdate.releaseElement(doomed);
        EXPECT_EQ(m_worldUpdate.getDrawList3D().size(), 0u);
        EXPECT_EQ(m_worldUpdate.getLayer(0).getVisibleHead(1), nullptr);
        m_worldUpdate.draw();
        m_worldUpdate.endFrame();
        EXPECT_EQ(doomed->m_drawnViews, 0u);
    }
}

TEST_F(WorldUpdateTest, ReleasingTheNextElementDuringTheUpdateKeepsTheWalkGoing)
{
    TracePickable* killer = add("killer", 0.0f);
    TracePickable* victim = add("victim", 0.0f);
    add("after", 0.0f);
    frame();
    m_log.clear();
    killer->m_onUpdate = [&]
    {
        m_worldUpdate.releaseElement(victim);
        killer->m_onUpdate = nullptr;
    };
    frame();
    EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"killer", "after"}));
    EXPECT_EQ(victim->element(), nullptr);
    EXPECT_FALSE(victim->active());
}

TEST_F(WorldUpdateTest, AlwaysActiveElementsLeaveTheTreeAndUpdateAnywhere)
{
    TracePickable* far = add("far", 5000.0f);
    EXPECT_NE(far->element()->m_treeNode, nullptr);
    m_worldUpdate.setAlwaysActive(far, true);
    EXPECT_EQ(far->element()->m_treeNode, nullptr);
    EXPECT_EQ(m_worldUpdate.getAlwaysActiveCount(), 1u);
    frame();
    EXPECT_EQ(far->m_updates, 1u);
    EXPECT_EQ(far->m_drawnViews, 0u);

    m_worldUpdate.setAlwaysActive(far, false);
    EXPECT_NE(far->element()->m_treeNode, nullptr);
    EXPECT_EQ(m_worldUpdate.getAlwaysActiveCount(), 0u);
    frame();
    EXPECT_EQ(far->element()->getRangeState(), RangeState_Out);

    // Set before registration: honoured at registration.
    TracePickable* early = add("early", 5000.0f, 0, 1, false);
    m_worldUpdate.setAlwaysActive(early, true);
    EXPECT_EQ(m_worldUpdate.getAlwaysActiveCount(), 0u);
    m_worldUpdate.registerElement(early, false);
    EXPECT_EQ(m_worldUpdate.getAlwaysActiveCount(), 1u);
    EXPECT_EQ(early->element()->m_treeNode, nullptr);
}

TEST_F(WorldUpdateTest, TwoDimensionalObjectsUpdateEverywhereAndDrawOnScreen)
{
    TracePickable* onScreen = add("onScreen", 0.0f, 0, 1, false);
    onScreen->setIs2D(true);
    onScreen->setAABB3d(AABB3d(Vec3d(10.0f, 10.0f, 0.0f), Vec3d(20.0f, 20.0f, 0.0f)));
    m_worldUpdate.registerElement(onScreen, false);
    TracePickable* offScreen = add("offScreen", 0.0f, 0, 1, false);
    offScreen->setIs2D(true);
    offScreen->setAABB3d(AABB3d(Vec3d(2000.0f, 10.0f, 0.0f), Vec3d(2100.0f, 20.0f, 0.0f)));
    m_worldUpdate.registerElement(offScreen, false);
    EXPECT_EQ(m_worldUpdate.get2DListHead(), onScreen->element());
    EXPECT_EQ(onScreen->element()->m_treeNode, nullptr);

    frame();
    EXPECT_EQ(onScreen->m_updates, 1u);
    EXPECT_EQ(offScreen->m_updates, 1u);
    EXPECT_EQ(onScreen->m_drawnViews, 1u);
    EXPECT_EQ(offScreen->m_drawnViews, 0u);
    EXPECT_EQ(m_worldUpdate.getDrawList2D().size(), 1u);

    m_worldUpdate.unregisterElement(onScreen);
    EXPECT_EQ(m_worldUpdate.get2DListHead(), offScreen->element());
}

TEST_F(WorldUpdateTest, RelocationMovesTheElementInTheTree)
{
    TracePickable* p = add("p", 0.0f);
    const N3dTree* before = p->element()->m_treeNode;
    ASSERT_NE(before, nullptr);
    moveTo(p, -600.0f); // across the root's split plane at x = -500
    EXPECT_EQ(p->element()->m_aabb, p->getAABB3d());
    EXPECT_NE(p->element()->m_treeNode, before);
    frame();
    EXPECT_EQ(p->element()->getRangeState(), RangeState_Out);
    moveTo(p, 0.0f);
    frame();
    EXPECT_EQ(p->m_updates, 1u);
}

// Pools: 512 elements at once, a new pool when all are used, released
// elements reused after every element freed before them.
TEST(WorldUpdatePools, ElementsComeFromPoolsOf512AndAreReusedInReleaseOrder)
{
    std::vector<std::string> log;
    WorldUpdate worldUpdate;
    EXPECT_EQ(WorldUpdate::getptr(), &worldUpdate);
    std::vector<std::unique_ptr<TracePickable>> pickables;
    for (u32 i = 0; i <= WorldUpdate::ElementPoolSize; ++i)
    {
        pickables.push_back(std::make_unique<TracePickable>("p", log));
        worldUpdate.requestElement(pickables.back().get());
    }
    EXPECT_EQ(worldUpdate.getPoolCount(), 2u);
    WorldUpdateElement* first = pickables[0]->element();
    EXPECT_EQ(first->getUpdateGroup(), 1u);
    EXPECT_EQ(first->getUpdateLayer(), 0u);
    EXPECT_EQ(first->m_viewMask, WorldUpdateElement::AllViews);
    EXPECT_EQ(first->m_treeKey, first);
    EXPECT_FALSE(first->isAllowUpdate()); // no world
    EXPECT_EQ(pickables.back()->element()->m_poolIndex, 1u);

    WorldUpdateElement* a = pickables[7]->element();
    WorldUpdateElement* b = pickables[3]->element();
    worldUpdate.releaseElement(pickables[7].get());
    worldUpdate.releaseElement(pickables[3].get());
    EXPECT_EQ(pickables[7]->element(), nullptr);
    EXPECT_EQ(a->getUpdateGroup(), u32(WorldUpdate::UpdateGroup_None));
    TracePickable again("again", log);
    TracePickable again2("again2", log);
    worldUpdate.requestElement(&again);
    worldUpdate.requestElement(&again2);
    EXPECT_EQ(again.element(), a);
    EXPECT_EQ(again2.element(), b);
    EXPECT_EQ(a->m_pickable, &again);

    worldUpdate.releaseElement(&again);
    worldUpdate.releaseElement(&again2);
    for (auto& pickable : pickables)
        worldUpdate.releaseElement(pickable.get());
}

TEST(WorldUpdateDependencies, DependencyListsAreUndoneBothWays)
{
    std::vector<std::string> log;
    WorldUpdate worldUpdate;
    TracePickable a("a", log), b("b", log), c("c", log);
    for (TracePickable* p : {&a, &b, &c})
        worldUpdate.requestElement(p);
    worldUpdate.addChildDependency(&a, &b);
    worldUpdate.addChildDependency(&a, &c);
    worldUpdate.addChildDependency(&b, &c);
    worldUpdate.unregisterChildrenDependencies(&a);
    EXPECT_EQ(a.element()->m_dependents.size(), 0u);
    EXPECT_EQ(b.element()->getDependencyCount(), 0u);
    EXPECT_EQ(c.element()->getDependencyCount(), 1u);
    worldUpdate.unregisterDependencyList(&c);
    EXPECT_EQ(b.element()->m_dependents.size(), 0u);
    // Releasing drops the links on the other side too.
    worldUpdate.addChildDependency(&a, &b);
    worldUpdate.releaseElement(&a);
    EXPECT_EQ(b.element()->getDependencyCount(), 0u);
    worldUpdate.releaseElement(&b);
    worldUpdate.releaseElement(&c);
}

// A dependency list that names the object itself links only the others: a
// link to itself would keep it waiting for its own update range for ever.
TEST(WorldUpdateDependencies, AnObjectNamingItselfGetsNoLinkToItself)
{
    EngineObjects engine(false);
    std::vector<std::string> log;
    WorldUpdate worldUpdate;
    Scene scene;
    TracePickable self("self", log), other("other", log);
    self.setUserFriendly("self");
    other.setUserFriendly("other");
    scene.registerPickable(&self);
    scene.registerPickable(&other);
    self.addDependency(ObjectPath(String8("self")));
    self.addDependency(ObjectPath(String8("other")));
    worldUpdate.requestElement(&self);
    worldUpdate.requestElement(&other);
    worldUpdate.registerDependencyList(&self);
    EXPECT_EQ(self.element()->getDependencyCount(), 1u);
    EXPECT_EQ(self.element()->m_dependents.size(), 0u);
    EXPECT_EQ(other.element()->m_dependents.size(), 1u);
    worldUpdate.releaseElement(&self);
    worldUpdate.releaseElement(&other);
    scene.unregisterPickable(&self, false);
    scene.unregisterPickable(&other, false);
    scene.processUnregisterPending(false);
}

// Steady frames allocate nothing: lists are emptied and reused.
namespace counting
{
u32 g_allocations = 0;
void* countMalloc(u64 size)
{
    ++g_allocations;
    return Memory::defaultMalloc(size);
}
void* countMallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    ++g_allocations;
    return Memory::defaultMallocCategory(size, category);
}
void* countRealloc(void* block, u64 size)
{
    ++g_allocations;
    return Memory::defaultRealloc(block, size);
}
void* countAlignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
{
    ++g_allocations;
    return Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
}
} // namespace counting

TEST_F(WorldUpdateTest, SteadyFramesAllocateNothing)
{
    for (u32 i = 0; i < 40; ++i)
        add("p", -290.0f + 15.0f * static_cast<f32>(i), i % 5, i % 2);
    TracePickable* child = m_pickables[3].get();
    m_worldUpdate.bindElement(m_pickables[13]->element(), child->element());
    for (u32 i = 0; i < 3; ++i)
        frame();
    m_log.clear();
    m_log.reserve(1000); // the test's own trace
    counting::g_allocations = 0;
    Memory::m_mallocFunction = counting::countMalloc;
    Memory::m_mallocCategoryFunction = counting::countMallocCategory;
    Memory::m_reallocFunction = counting::countRealloc;
    Memory::m_alignedMallocCategoryFunction = counting::countAlignedMallocCategory;
    for (u32 i = 0; i < 5; ++i)
        frame();
    Memory::m_mallocFunction = Memory::defaultMalloc;
    Memory::m_mallocCategoryFunction = Memory::defaultMallocCategory;
    Memory::m_reallocFunction = Memory::defaultRealloc;
    Memory::m_alignedMallocCategoryFunction = Memory::defaultAlignedMallocCategory;
    EXPECT_EQ(counting::g_allocations, 0u);
}
} // namespace
} // namespace ZOR
