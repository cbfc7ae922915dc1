#include "FrustumSlab.h"
#include "LogLineCapture.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/SubSceneActor.h"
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

#include <algorithm>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class GatherPickable : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GatherPickable, Pickable)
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

using Test::slab;

// A view whose three frustums are nested slabs centred on x = centre: view
// +-10, update +-20, loading +-40 (y +-10, +-20, +-40).
View* makeView(const char* name, i32 mask, u32 priority, f32 centre)
{
    View* view = View::createView(name, mask, false, priority, nullptr);
    view->createCamera();
    view->setActive(true);
    Camera* camera = view->getCamera();
    camera->setViewFrustum(slab(centre - 10, centre + 10, -10, 10));
    camera->setUpdateFrustum(slab(centre - 20, centre + 20, -20, 20));
    camera->setLoadingFrustum(slab(centre - 40, centre + 40, -40, 40));
    return view;
}

class GatherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_worldUpdate = std::make_unique<WorldUpdate>();
        m_frameBefore = Singletons::get().m_frameNumber;
    }
    void TearDown() override
    {
        for (auto& p : m_pickables)
        {
            if (p->getWorldUpdateElement())
                m_worldUpdate->releaseElement(p.get());
        }
        m_pickables.clear();
        m_worldUpdate.reset();
        View::deleteAll();
        Singletons::get().m_frameNumber = m_frameBefore;
    }

    // A registered object whose box is centred on (x, y) with half size 1.
    GatherPickable* add(f32 x, f32 y, u32 layer = 0, bool is2D = false, bool alwaysActive = false)
    {
        return addBox(AABB3d(Vec3d(x - 1, y - 1, 0), Vec3d(x + 1, y + 1, 0)), layer, is2D, alwaysActive);
    }
    GatherPickable* addBox(const AABB3d& box, u32 layer = 0, bool is2D = false, bool alwaysActive = false)
    {
        m_pickables.push_back(std::make_unique<GatherPickable>());
        GatherPickable* p = m_pickables.back().get();
        p->setAABB3d(box);
        m_worldUpdate->requestElement(p);
        WorldUpdateElement* e = p->getWorldUpdateElement();
        e->setUpdateLayer(layer);
        e->setFlag(WorldUpdateElement::Flag_2D, is2D);
        if (alwaysActive)
            m_worldUpdate->setAlwaysActive(p, true);
        m_worldUpdate->registerElement(p, false);
        return p;
    }

    // One gathering as the frame step runs it.
    void gather()
    {
        ++Singletons::get().m_frameNumber;
        for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
            m_worldUpdate->getLayer(layer).clearInRange();
        m_worldUpdate->gatherInRangeAlwaysActiveElements();
        m_worldUpdate->gatherInRangeElements3d_Multithread();
        m_worldUpdate->gatherInRangeElements2d();
    }

    std::vector<Pickable*> inRange(u32 layer) const
    {
        std::vector<Pickable*> out;
        for (const WorldUpdateElement* e : m_worldUpdate->getLayer(layer).getInRange())
            out.push_back(e->m_pickable);
        return out;
    }

    static std::vector<View*> views(const Pickable* p)
    {
        const WorldUpdateElement* e = p->getWorldUpdateElement();
        return std::vector<View*>(e->m_visibleViews.begin(), e->m_visibleViews.end());
    }

    static RangeState target(const Pickable* p) { return p->getWorldUpdateElement()->getTargetRangeState(); }

    static void setReady(Pickable* p, bool ready) { p->setStatusBits(Pickable::Status_PhysicalReady, ready); }

    std::unique_ptr<WorldUpdate> m_worldUpdate;
    std::vector<std::unique_ptr<GatherPickable>> m_pickables;
    u32 m_frameBefore = 0;
};

// Each 3D object against two overlapping views, A centred on x = 0 and B on
// x = 25: the range it gets and the views that see it.
TEST_F(GatherTest, RangesAndVisibleViewsOfTwoViews)
{
    View* a = makeView("a", View::MASK_ALL, 0, 0.0f);
    View* b = makeView("b", View::MASK_ALL, 1, 25.0f);

    struct Case
    {
        f32 xMin, xMax;
        bool gathered;
        RangeState target;
        std::vector<View*> seenBy;
    };
    const std::vector<Case> cases = {
        {-1, 1, true, RangeState_Update, {a}},     // in A's view frustum
        {9, 16, true, RangeState_Update, {a, b}},  // in both view frustums
        {29, 31, true, RangeState_Update, {b}},    // A only loads it; B updates and sees it
        {43, 45, true, RangeState_Update, {}},     // in B's update frustum, seen by nobody
        {61, 63, true, RangeState_Resource, {}},   // only in B's loading frustum
        {-36, -34, true, RangeState_Resource, {}}, // only in A's loading frustum
        {200, 202, false, RangeState_Out, {}},     // out of every range
    };
    std::vector<Pickable*> objects;
    for (const Case& c : cases)
        objects.push_back(addBox(AABB3d(Vec3d(c.xMin, -1, 0), Vec3d(c.xMax, 1, 0))));

    gather();
    const std::vector<Pickable*> gathered = inRange(0);
    for (u32 i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        const auto count = std::count(gathered.begin(), gathered.end(), objects[i]);
        EXPECT_EQ(count, c.gathered ? 1 : 0) << "case " << i;
        if (!c.gathered)
            continue;
        EXPECT_EQ(target(objects[i]), c.target) << "case " << i;
        EXPECT_EQ(views(objects[i]), c.seenBy) << "case " << i;
    }
}

TEST_F(GatherTest, ViewMasksAndViewsWithoutCamera)
{
    View* main = makeView("main", 2, 0, 0.0f);
    Pickable* mainOnly = add(0, 0);
    Pickable* otherOnly = add(1, 0);
    mainOnly->getWorldUpdateElement()->m_viewMask = 2;
    otherOnly->getWorldUpdateElement()->m_viewMask = 4;

    // A prefetch view: no camera, only a target frustum far to the right.
    View* prefetch = View::createView("prefetch", View::MASK_ALL, false, 0xFFFFFFFFu, nullptr);
    prefetch->setActive(true);
    Pickable* far = add(800, 0);
    // Seen by the main view first, then by the prefetch view: stays in update range.
    Pickable* both = add(5, 0);
    prefetch->setTargetFrustum(slab(-10, 810, -10, 10));

    // The main view's objects first, then those only the prefetch view took
    // (the four share one bucket of the tree, in insertion order).
    gather();
    EXPECT_EQ(inRange(0), (std::vector<Pickable*>{mainOnly, both, otherOnly, far}));
    EXPECT_EQ(target(mainOnly), RangeState_Update);
    EXPECT_EQ(views(mainOnly), std::vector<View*>{main});
    // The main view ignores it; the prefetch view only loads it.
    EXPECT_EQ(target(otherOnly), RangeState_Resource);
    EXPECT_TRUE(views(otherOnly).empty());
    EXPECT_EQ(target(far), RangeState_Resource);
    EXPECT_EQ(target(both), RangeState_Update);
    EXPECT_EQ(views(both), std::vector<View*>{main});

    // An inactive view gathers nothing.
    main->setActive(false);
    prefetch->setActive(false);
    gather();
    EXPECT_TRUE(inRange(0).empty());
}

// Seven candidates are cut into parts of 2, 2 and 3; each layer's list
// keeps the candidates' order.
TEST_F(GatherTest, CandidatePartsKeepTheCandidateOrder)
{
    makeView("main", View::MASK_ALL, 0, 0.0f);
    std::vector<Pickable*> objects;
    for (u32 i = 0; i < 7; ++i)
        objects.push_back(add(-6.0f + 2.0f * static_cast<f32>(i), 0.0f, i % 3 == 0 ? 1 : 0));

    vector<WorldUpdateElement*, MemoryId::mId_Vector> candidates;
    m_worldUpdate->getTree().fetchObjectsFromFrustum(View::m_views[0]->getCamera()->getLoadingFrustum(), candidates);
    ASSERT_EQ(candidates.size(), 7u);
    std::vector<Pickable*> expected[2];
    for (const WorldUpdateElement* e : candidates)
        expected[e->getUpdateLayer()].push_back(e->m_pickable);

    gather();
    EXPECT_EQ(inRange(0), expected[0]);
    EXPECT_EQ(inRange(1), expected[1]);
    EXPECT_EQ(inRange(0).size() + inRange(1).size(), 7u);

    // The same again with one view more: nothing is gathered twice.
    makeView("second", View::MASK_ALL, 1, 0.0f);
    gather();
    EXPECT_EQ(inRange(0), expected[0]);
    EXPECT_EQ(inRange(1), expected[1]);
}

TEST_F(GatherTest, AllVisibleReadyFlagOfAView)
{
    View* view = makeView("main", View::MASK_ALL, 0, 0.0f);
    Pickable* seen = add(0, 0);
    Pickable* loadedOnly = add(30, 0); // outside the update frustum: does not count
    setReady(seen, true);
    setReady(loadedOnly, false);
    gather();
    EXPECT_TRUE(view->isAllVisibleReady());
    setReady(seen, false);
    gather();
    EXPECT_FALSE(view->isAllVisibleReady());
}

TEST_F(GatherTest, TwoDimensionalObjectsAgainstTheScreen)
{
    ScreenAdapter adapter;
    adapter.setResolution(640, 480, true);
    View* view = makeView("main", View::MASK_ALL, 0, 0.0f);
    Pickable* onScreen = add(320, 240, 0, true);
    Pickable* offScreen = add(900, 240, 0, true);
    Pickable* edge = add(641, 481, 0, true); // touches the corner (640, 480)

    gather();
    EXPECT_EQ(inRange(0), (std::vector<Pickable*>{onScreen, offScreen, edge}));
    for (const Pickable* p : {onScreen, offScreen, edge})
        EXPECT_EQ(target(p), RangeState_Update);
    EXPECT_EQ(views(onScreen), std::vector<View*>{view});
    EXPECT_TRUE(views(offScreen).empty());
    EXPECT_EQ(views(edge), std::vector<View*>{view});

    // A view whose mask the object does not meet does not gather it.
    offScreen->getWorldUpdateElement()->m_viewMask = 0;
    gather();
    EXPECT_EQ(inRange(0), (std::vector<Pickable*>{onScreen, edge}));
}

TEST_F(GatherTest, AlwaysActiveObjectsAndTheReadinessQuery)
{
    View* view = makeView("main", 2, 0, 0.0f);
    Pickable* near = add(0, 0);
    Pickable* far = add(5000, 0, 2, false, true);
    EXPECT_EQ(m_worldUpdate->getAlwaysActiveCount(), 1u);

    gather();
    EXPECT_EQ(inRange(2), std::vector<Pickable*>{far});
    EXPECT_EQ(target(far), RangeState_Update);
    EXPECT_TRUE(views(far).empty());
    far->setAABB3d(AABB3d(Vec3d(-1, -1, 0), Vec3d(1, 1, 0)));
    m_worldUpdate->checkRelocate(far);
    gather();
    EXPECT_EQ(views(far), std::vector<View*>{view});

    const FrustumDesc nearFrustum = slab(-5, 5, -5, 5);
    setReady(near, true);
    setReady(far, false);
    // The always-active object counts wherever it is, for the masks it meets.
    EXPECT_FALSE(m_worldUpdate->isFrustrumPhysicallyReady(nearFrustum, 2));
    far->getWorldUpdateElement()->m_viewMask = 4;
    EXPECT_TRUE(m_worldUpdate->isFrustrumPhysicallyReady(nearFrustum, 2));
    EXPECT_FALSE(m_worldUpdate->isFrustrumPhysicallyReady(nearFrustum, 6));
    setReady(far, true);
    setReady(near, false);
    EXPECT_FALSE(m_worldUpdate->isFrustrumPhysicallyReady(nearFrustum, 2));
    EXPECT_TRUE(m_worldUpdate->isFrustrumPhysicallyReady(slab(100, 200, -5, 5), 2));
}

// A single-piece sub-scene actor and two pieces of its scene, all registered
// with the world update; answers the actor's element.
WorldUpdateElement* registerSinglePiece(WorldUpdate* worldUpdate, SubSceneActor& owner, GatherPickable (&pieces)[2])
{
    owner.setSinglePiece(true);
    Scene* sub = new Scene; // owned by the sub-scene actor
    owner.setLoadedSubScene(sub);
    owner.setAABB3d(AABB3d(Vec3d(-1, -1, 0), Vec3d(1, 1, 0)));
    worldUpdate->requestElement(&owner);
    worldUpdate->registerElement(&owner, false);
    for (GatherPickable& piece : pieces)
    {
        piece.setAABB3d(AABB3d(Vec3d(-1, -1, 0), Vec3d(1, 1, 0)));
        sub->registerPickable(&piece);
        worldUpdate->requestElement(&piece);
        worldUpdate->registerElement(&piece, true);
    }
    return owner.getWorldUpdateElement();
}

// A single-piece sub-scene: its content follows its actor's range only once
// every piece is physically ready, all in the same frame.
TEST_F(GatherTest, SinglePieceContentSwitchesTogether)
{
    makeView("main", View::MASK_ALL, 0, 0.0f);
    SubSceneActor owner;
    GatherPickable pieces[2];
    WorldUpdateElement* ownerElement = registerSinglePiece(m_worldUpdate.get(), owner, pieces);
    ownerElement->setRangeState(RangeState_Update);
    ownerElement->setTargetRangeState(RangeState_Update);
    for (GatherPickable& piece : pieces)
    {
        // Both were in resource range before.
        piece.getWorldUpdateElement()->m_processedFrame = 1;
        piece.getWorldUpdateElement()->setRangeState(RangeState_Resource);
    }
    setReady(&pieces[0], true);
    setReady(&pieces[1], false);

    gather();
    m_worldUpdate->processSinglePieceInRange(ownerElement);
    const u32 frame = Singletons::get().m_frameNumber;
    for (const GatherPickable& piece : pieces)
    {
        EXPECT_EQ(target(&piece), RangeState_Resource);
        EXPECT_EQ(piece.getWorldUpdateElement()->m_processedFrame, frame);
    }

    setReady(&pieces[1], true);
    gather();
    m_worldUpdate->processSinglePieceInRange(ownerElement);
    for (const GatherPickable& piece : pieces)
        EXPECT_EQ(target(&piece), RangeState_Update);

    // The readiness query looks into the single-piece content.
    setReady(&owner, true);
    EXPECT_TRUE(m_worldUpdate->isFrustrumPhysicallyReady(slab(-5, 5, -5, 5), 0xFFFFFFFFu));
    setReady(&pieces[0], false);
    EXPECT_FALSE(m_worldUpdate->isFrustrumPhysicallyReady(slab(-5, 5, -5, 5), 0xFFFFFFFFu));

    // A paused piece holds the whole content in resource range.
    setReady(&pieces[0], true);
    pieces[1].setIsRunning(false);
    gather();
    m_worldUpdate->processSinglePieceInRange(ownerElement);
    for (const GatherPickable& piece : pieces)
        EXPECT_EQ(target(&piece), piece.isRunning() ? RangeState_Update : RangeState_Resource);

    for (GatherPickable& piece : pieces)
        m_worldUpdate->releaseElement(&piece);
    m_worldUpdate->releaseElement(&owner);
}

// Content never gathered before starts loading in the single-piece step of
// an actor fully in update range; a piece whose layer changed after it was
// placed leaves the visible list of its old layer.
TEST_F(GatherTest, SinglePieceContentLoadsOnceItsActorIsInUpdateRange)
{
    makeView("main", View::MASK_ALL, 0, 0.0f);
    SubSceneActor owner;
    GatherPickable pieces[2];
    WorldUpdateElement* ownerElement = registerSinglePiece(m_worldUpdate.get(), owner, pieces);
    ownerElement->setTargetRangeState(RangeState_Update);

    // The actor in update range: each piece, never gathered, enters resource
    // range here and, ready at once, follows the actor.
    ownerElement->setRangeState(RangeState_Update);
    gather();
    m_worldUpdate->processSinglePieceInRange(ownerElement);
    for (const GatherPickable& piece : pieces)
    {
        EXPECT_TRUE(piece.hasStatus(Pickable::Status_ResourcesRequested));
        EXPECT_EQ(piece.getWorldUpdateElement()->getRangeState(), RangeState_Resource);
        EXPECT_EQ(target(&piece), RangeState_Update);
    }
    const WorldUpdate::UpdateLayerElementList& layer0 = m_worldUpdate->getLayer(0);
    const WorldUpdate::UpdateLayerElementList& layer2 = m_worldUpdate->getLayer(2);
    EXPECT_EQ(layer0.getVisibleHead(1), pieces[0].getWorldUpdateElement());
    EXPECT_EQ(layer0.getVisibleTail(1), pieces[1].getWorldUpdateElement());

    pieces[0].setUpdateLayer(2);
    gather();
    m_worldUpdate->processSinglePieceInRange(ownerElement);
    EXPECT_EQ(layer0.getVisibleHead(1), pieces[1].getWorldUpdateElement());
    EXPECT_EQ(layer0.getVisibleTail(1), pieces[1].getWorldUpdateElement());
    EXPECT_EQ(layer2.getVisibleHead(1), pieces[0].getWorldUpdateElement());
    EXPECT_EQ(pieces[0].getWorldUpdateElement()->m_next, nullptr);
    EXPECT_EQ(pieces[1].getWorldUpdateElement()->m_previous, nullptr);

    for (GatherPickable& piece : pieces)
        m_worldUpdate->releaseElement(&piece);
    m_worldUpdate->releaseElement(&owner);
}

// Level data where two single-piece sub-scenes hold each other: the gathering
// and the readiness query end, and the query reports the loop.
TEST_F(GatherTest, SubScenesHoldingEachOtherDoNotLoop)
{
    makeView("main", View::MASK_ALL, 0, 0.0f);
    SubSceneActor first;
    SubSceneActor& second = *new SubSceneActor; // owned by the first sub-scene
    Scene* firstScene = new Scene;              // owned by its sub-scene actor
    Scene* secondScene = new Scene;
    first.setSinglePiece(true);
    second.setSinglePiece(true);
    first.setLoadedSubScene(firstScene);
    second.setLoadedSubScene(secondScene);
    firstScene->registerPickable(&second);
    secondScene->registerPickable(&first);
    for (SubSceneActor* actor : {&first, &second})
    {
        actor->setAABB3d(AABB3d(Vec3d(-1, -1, 0), Vec3d(1, 1, 0)));
        m_worldUpdate->requestElement(actor);
        setReady(actor, true);
    }
    m_worldUpdate->registerElement(&first, false);
    m_worldUpdate->registerElement(&second, true);

    gather();
    m_worldUpdate->processSinglePieceInRange(first.getWorldUpdateElement());
    EXPECT_EQ(second.getWorldUpdateElement()->m_processedFrame, Singletons::get().m_frameNumber);

    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(m_worldUpdate->isFrustrumPhysicallyReady(slab(-5, 5, -5, 5), 0xFFFFFFFFu));
        EXPECT_EQ(log.errors, 1);
    }

    m_worldUpdate->releaseElement(&second);
    m_worldUpdate->releaseElement(&first);
    // Break the loop so that each actor is deleted once.
    secondScene->unregisterPickable(&first, false);
    secondScene->flushPending(false, false);
}
} // namespace
} // namespace ZOR
