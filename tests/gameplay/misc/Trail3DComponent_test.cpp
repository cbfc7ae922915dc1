// The 3D trail component on a loaded actor: the trail switch's states
// (start, fade, stop at once, restart while fading), single-trail selection,
// recolouring, the attach point, the end of fades and the drawing depth.

#include "../../engine/components/ComponentTestSupport.h"
#include "PlainGFXAdapter.h"

#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"
#include "gameplay/Components/Misc/Trail3DComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ZOR::componentstest
{
namespace
{
enum class TrailState
{
    Idle,
    Emitting,
    Fading
};

struct TrailSwitch
{
    bool show;
    bool hideAtOnce;
};

class Trail3DTest : public ComponentWorld
{
protected:
    Trail3DTest()
    {
        m_components.RegisterObject<Trail3DComponent>(Trail3DComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<Trail3DComponent_Template>(Trail3DComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventTrail>(EventTrail::GetClassCRCStatic());
    }

    // An actor at (1, 2, 3) with a trail component of n trails (fade 0.5 s),
    // cooked and read back.
    Trail3DComponent* load(u32 n, bool startEmitting = true, bool freezeDepth = true, Vec2d offset = Vec2d(0, 0))
    {
        auto* tpl = new Trail3DComponent_Template();
        for (u32 i = 0; i < n; ++i)
        {
            Trail_Template trail;
            trail.m_nbFrames = 16;
            trail.m_fadeLength = 0.5f;
            trail.m_color = Color(0.5f, 0.5f, 0.5f, 1.0f);
            tpl->m_trails.push_back(trail);
        }
        tpl->m_startEmitting = startEmitting;
        tpl->m_freezeDepth = freezeDepth;
        tpl->m_offset = offset;
        const std::string path = freshTemplatePath("trail");
        cookTemplate(path.c_str(), {tpl});
        m_actor = loadActor(path.c_str());
        m_actor->setPos(Vec3d(1.0f, 2.0f, 3.0f));
        Trail3DComponent* trail = m_actor->GetComponent<Trail3DComponent>();
        EXPECT_NE(trail, nullptr);
        return trail;
    }

    void send(bool show, bool hideAtOnce, i32 index = -1)
    {
        EventTrail event(show, hideAtOnce);
        event.setTrailIndex(index);
        m_actor->onEvent(&event);
    }

    static TrailState stateOf(const Trail3DComponent& trail)
    {
        if (trail.isFading())
            return TrailState::Fading;
        return trail.isEmitting() ? TrailState::Emitting : TrailState::Idle;
    }

    // Brings a fresh component into the state.
    void enter(Trail3DComponent& trail, TrailState state)
    {
        if (state == TrailState::Idle)
            send(false, true);
        else
            send(true, false);
        if (state == TrailState::Fading)
            send(false, false);
        ASSERT_EQ(stateOf(trail), state);
    }

    TestActor* m_actor = nullptr;
};

TEST_F(Trail3DTest, TheTrailSwitchMovesBetweenIdleEmittingAndFading)
{
    struct Case
    {
        TrailState from;
        TrailSwitch event;
        TrailState to;
        bool cleared;
    };
    const Case cases[] = {
        {TrailState::Idle, {true, false}, TrailState::Emitting, false},
        {TrailState::Emitting, {true, false}, TrailState::Emitting, false},
        {TrailState::Fading, {true, false}, TrailState::Emitting, false},
        {TrailState::Idle, {false, false}, TrailState::Idle, false},
        {TrailState::Emitting, {false, false}, TrailState::Fading, false},
        {TrailState::Fading, {false, false}, TrailState::Fading, false},
        {TrailState::Emitting, {false, true}, TrailState::Idle, true},
        {TrailState::Fading, {false, true}, TrailState::Idle, true},
        {TrailState::Idle, {false, true}, TrailState::Idle, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.from) << " show " << c.event.show << " now " << c.event.hideAtOnce);
        Trail3DComponent* trail = load(2);
        enter(*trail, c.from);
        trail->Update(0.1f); // records a point while emitting or fading
        const u32 before = trail->getTrails()[0].getCount();
        send(c.event.show, c.event.hideAtOnce);
        EXPECT_EQ(stateOf(*trail), c.to);
        EXPECT_EQ(trail->getTrails()[0].getCount() == 0 && before != 0, c.cleared);
        if (c.from == TrailState::Fading && c.to == TrailState::Emitting)
        {
            EXPECT_FLOAT_EQ(trail->getTrails()[0].getCurrentColor().m_a, 1.0f); // full colour again
        }
    }
}

TEST_F(Trail3DTest, FadesEndInIdleAndPointsAreAddedWhileFading)
{
    Trail3DComponent* trail = load(1);
    trail->Update(0.1f);
    send(false, false);
    m_actor->setPos(Vec3d(4.0f, 2.0f, 3.0f));
    trail->Update(0.2f);
    EXPECT_EQ(stateOf(*trail), TrailState::Fading);
    EXPECT_EQ(trail->getTrails()[0].getCount(), 2u);
    EXPECT_LT(trail->getTrails()[0].getCurrentColor().m_a, 1.0f);
    trail->Update(0.4f);
    EXPECT_EQ(stateOf(*trail), TrailState::Idle);

    // Without trails a fade ends at the next update.
    Trail3DComponent* bare = load(0);
    send(false, false);
    EXPECT_EQ(stateOf(*bare), TrailState::Fading);
    bare->Update(0.01f);
    EXPECT_EQ(stateOf(*bare), TrailState::Idle);
}

TEST_F(Trail3DTest, AnIndexedSwitchKeepsOneTrailForGoodAndColoursApplyToAll)
{
    Trail3DComponent* trail = load(3);
    send(true, false, 1);
    EXPECT_FALSE(trail->getTrails()[0].isEnabled());
    EXPECT_TRUE(trail->getTrails()[1].isEnabled());
    EXPECT_FALSE(trail->getTrails()[2].isEnabled());
    send(true, false, -1);
    EXPECT_FALSE(trail->getTrails()[0].isEnabled());
    EXPECT_FALSE(trail->getTrails()[2].isEnabled());
    trail->Update(0.1f);
    EXPECT_EQ(trail->getTrails()[0].getCount(), 0u);
    EXPECT_EQ(trail->getTrails()[1].getCount(), 1u);

    EventTrail recolour(true, false);
    recolour.setApplyColor(true);
    recolour.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    m_actor->onEvent(&recolour);
    for (const Trail& t : trail->getTrails())
        EXPECT_FLOAT_EQ(t.getCurrentColor().m_g, 0.0f);
}

TEST_F(Trail3DTest, PointsGoToTheTurnedOffsetOfTheActor)
{
    Trail3DComponent* trail = load(1, false, true, Vec2d(1.0f, 0.0f));
    trail->Update(0.1f);
    EXPECT_EQ(trail->getTrails()[0].getCount(), 0u); // not emitting at load
    m_actor->setAngle(1.5707964f);
    send(true, false);
    trail->Update(0.1f);
    ASSERT_EQ(trail->getTrails()[0].getCount(), 1u);
    const Vec3d head = trail->getTrails()[0].getPoint(0).m_pos;
    EXPECT_NEAR(head.x, 1.0f, 1e-5f);
    EXPECT_NEAR(head.y, 3.0f, 1e-5f);
    EXPECT_NEAR(head.z, 3.0f, 1e-5f);
}

TEST_F(Trail3DTest, TheDrawingDepthIsFrozenAfterEachStartUnlessAskedNotTo)
{
    const vector<View*> views;
    for (const bool freeze : {true, false})
    {
        SCOPED_TRACE(freeze);
        Trail3DComponent* trail = load(1, true, freeze);
        trail->batchPrimitives(views);
        EXPECT_FLOAT_EQ(trail->getCapturedDepth(), 3.0f);
        m_actor->setDepth(5.0f);
        trail->batchPrimitives(views);
        EXPECT_FLOAT_EQ(trail->getCapturedDepth(), freeze ? 3.0f : 5.0f);
        // A restart takes the depth again.
        send(false, true);
        send(true, false);
        trail->batchPrimitives(views);
        EXPECT_FLOAT_EQ(trail->getCapturedDepth(), 5.0f);
    }
}
// Each trail is queued a step in front of the one before it, counting the
// trails switched off; 2D trails all go to depth 0.
TEST_F(Trail3DTest, TrailsAreQueuedAtTheirOwnDepthSteps)
{
    ZOR::Test::PlainGFXAdapter adapter;
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->setZListViewID(adapter.getZlistManager().getUnusedZListView());
    vector<View*> views;
    views.push_back(view);
    ZListViewNode& node = *adapter.getZlistManager().getNode(*view);

    Trail3DComponent* trail = load(3);
    trail->setInstanceDepthOffset(0.5f);
    send(true, false, 2); // trails 0 and 1 off
    trail->batchPrimitives(views);
    ASSERT_EQ(node.m_mainList.getCount(), 1u);
    EXPECT_EQ(node.m_mainList[0].m_element, &trail->getTrails()[2]);
    EXPECT_EQ(node.m_mainList[0].m_depth, 3.5f + 0.00001f * 2.0f);
    node.reset();

    Trail3DComponent* flat = load(2);
    const_cast<Trail3DComponent_Template*>(static_cast<const Trail3DComponent_Template*>(flat->getTemplate()))
        ->m_draw2D = true;
    flat->batchPrimitives2D(views);
    u32 queued = 0;
    for (const GFX_Zlist<GFXPrimitive>& bucket : node.m_2DLists)
        queued += bucket.getCount();
    EXPECT_EQ(queued, 2u);
    EXPECT_EQ(node.m_2DLists[0].getCount(), 2u);
    EXPECT_EQ(node.m_mainList.getCount(), 0u);
    node.reset();
    View::deleteAll();
}
} // namespace
} // namespace ZOR::componentstest
