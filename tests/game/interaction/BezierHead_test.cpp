// Branch heads: the head spawns when the tree becomes active, sits at the
// grown tip (plus its offset, clamped to the branch) and turns with the
// branch; deactivation destroys it and reactivation spawns a fresh one.
// Slider heads: a swipe ahead of the head pulls the branch, the end of the
// swipe releases it and after the delay it returns to full length; another
// interaction's lock puts the slider back to idle; a slider whose tree is
// being destroyed no longer listens to the head.

#include "BezierBranchWorld.h"
#include "CombatWorld.h"

#include "QD2/gameplay_3/BezierTree/AI/QD2_HeadBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_SliderHeadBranchComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
using namespace BezierBranchWorldTest;
using Slider = QD2_SliderHeadBranchComponent;
constexpr f32 HeadEps = 1e-3f;
constexpr f32 HeadHalfPi = 1.5707964f;

class BezierHeadTest : public BezierBranchWorld<CombatWorldTest::CombatWorld>
{
protected:
    // Templates: a head from "head.act" (none when the path is empty), then
    // a slider.
    void SetUp() override
    {
        BezierBranchWorld::SetUp();
        m_head = new QD2_HeadBranchComponent_Template();
        m_head->m_headActor = Path("world/head.act");
        m_treeTemplate.m_tree.m_componentTemplates.push_back(m_head);
        m_treeTemplate.m_tree.m_componentTemplates.push_back(new QD2_SliderHeadBranchComponent_Template());
    }
    // A tree in the scene whose root runs 10 along x, loaded, finalized,
    // active and updated once.
    QD2_BezierTreeComponent* headTree()
    {
        QD2_BezierTreeComponent* tree =
            makeTree(placed("tree", Vec3d::Zero()), [](QD2_BezierBranch& root) { straightBranch(root, 10.0f); });
        tree->onFinalizeLoad();
        tree->onBecomeActive();
        tree->Update(0.1f);
        return tree;
    }
    static Actor* headOf(QD2_BezierTreeComponent* tree) { return tree->getRoot().getHead().getActor(); }
    static Slider& sliderOf(QD2_BezierTreeComponent* tree) { return *tree->getRoot().getComponent<Slider>(); }
    static void swipe(Actor* head, const Vec2d& at, u32* result = nullptr)
    {
        EventDRCSwiped event;
        event.setWorldPos(Vec3d(at.x, at.y, 0.0f));
        head->onEvent(&event);
        if (result != nullptr)
            *result = event.getResult();
    }
    static void swipeEnd(Actor* head)
    {
        EventDRCSwipeEnd event;
        head->onEvent(&event);
    }

    QD2_HeadBranchComponent_Template* m_head = nullptr;
};

TEST_F(BezierHeadTest, TheHeadSitsAtTheGrownTipPlusItsOffsetAndTurnsWithTheBranch)
{
    QD2_BezierTreeComponent* tree = headTree();
    Actor* head = headOf(tree);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getScene(), &m_scene);
    EXPECT_EQ(tree->getRoot().getComponent<QD2_HeadBranchComponent>()->getPendingHead().getValue(), 0u);
    const struct
    {
        f32 cursor;
        f32 offset;
        f32 x;
    } cases[] = {{1.0f, 0.0f, 10.0f}, {0.5f, 0.0f, 5.0f},   {0.0f, 0.0f, 0.0f},
                 {0.5f, -8.0f, 0.0f}, {0.5f, 20.0f, 10.0f}, {0.5f, 2.0f, 7.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cursor << " " << c.offset);
        m_head->m_headOffset = c.offset;
        tree->getRoot().setLengthCursor(c.cursor);
        tree->Update(0.1f);
        EXPECT_NEAR(head->getPos().x, c.x, HeadEps);
        EXPECT_NEAR(head->getPos().y, 0.0f, HeadEps);
        // Pointing right, the head's up axis runs along the branch.
        EXPECT_NEAR(head->getAngle(), -HeadHalfPi, HeadEps);
    }
    // Turned up with its actor, the branch takes its head along.
    m_head->m_headOffset = 0.0f;
    tree->getRoot().setLengthCursor(1.0f);
    tree->getActor()->setAngle(HeadHalfPi);
    tree->Update(0.1f);
    tree->Update(0.1f);
    EXPECT_NEAR(head->getPos().x, 0.0f, HeadEps);
    EXPECT_NEAR(head->getPos().y, 10.0f, HeadEps);
    EXPECT_NEAR(head->getAngle(), 0.0f, HeadEps);
}

TEST_F(BezierHeadTest, DeactivationDestroysTheHeadAndReactivationSpawnsAFreshOne)
{
    QD2_BezierTreeComponent* tree = headTree();
    Actor* first = headOf(tree);
    ASSERT_NE(first, nullptr);
    tree->onBecomeInactive();
    EXPECT_TRUE(first->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(tree->getRoot().getHead().getValue(), 0u);
    tree->Update(0.1f);
    tree->onBecomeActive();
    tree->Update(0.1f);
    Actor* second = headOf(tree);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_NEAR(second->getPos().x, 10.0f, HeadEps);

    // Without an actor file there is no head, and nothing breaks.
    m_head->m_headActor = Path();
    QD2_BezierTreeComponent* bare = headTree();
    EXPECT_EQ(headOf(bare), nullptr);
    EXPECT_FALSE(bare->getRoot().getComponent<QD2_HeadBranchComponent>()->getSpawner().isRegistered());
}

TEST_F(BezierHeadTest, ASwipeAheadOfTheHeadPullsTheBranchUntilReleasedThenItReturns)
{
    QD2_BezierTreeComponent* tree = headTree();
    QD2_BezierBranch& root = tree->getRoot();
    root.setLengthCursor(0.5f);
    tree->Update(0.1f);
    Actor* head = headOf(tree);
    ASSERT_NEAR(head->getPos().x, 5.0f, HeadEps);
    // Five ahead of the head: the target is 0.5 above the cursor.
    u32 result = 0;
    swipe(head, Vec2d(10.0f, 0.0f), &result);
    EXPECT_EQ(result, Slider::SwipeResult);
    Slider& slider = sliderOf(tree);
    EXPECT_EQ(slider.getState(), Slider::Sliding);
    EXPECT_TRUE(root.isHeadLocked());
    tree->Update(0.1f);
    EXPECT_NEAR(slider.getTarget(), 1.0f, 1e-5f);
    EXPECT_NEAR(slider.getSmoothedTarget(), 0.55f, 1e-5f);
    EXPECT_NEAR(root.getLengthCursor(), 0.505f, 1e-5f);
    // A touch on the head itself asks for no motion.
    const f32 before = root.getLengthCursor();
    swipe(head, Vec2d(root.getGrownLength(), 0.0f));
    tree->Update(0.1f);
    EXPECT_NEAR(slider.getTarget(), before, 1e-5f);

    // Released: the branch stays two seconds, then slides back slowly.
    swipeEnd(head);
    EXPECT_EQ(slider.getState(), Slider::Released);
    EXPECT_FALSE(root.isHeadLocked());
    const f32 released = root.getLengthCursor();
    for (u32 i = 0; i < 20; ++i)
        tree->Update(0.1f);
    EXPECT_EQ(root.getLengthCursor(), released);
    tree->Update(0.1f);
    EXPECT_EQ(slider.getState(), Slider::Returning);
    u32 updates = 0;
    while (slider.getState() == Slider::Returning && updates < 5000)
    {
        tree->Update(0.1f);
        ++updates;
    }
    EXPECT_EQ(slider.getState(), Slider::Idle);
    EXPECT_GT(updates, 100u);
    EXPECT_LT(1.0f - root.getLengthCursor(), Slider::ReturnedGap);
}

TEST_F(BezierHeadTest, AnotherInteractionsLockPutsTheSliderToIdleAndKeepsItsSwipesOut)
{
    QD2_BezierTreeComponent* tree = headTree();
    QD2_BezierBranch& root = tree->getRoot();
    Actor* head = headOf(tree);
    Slider& slider = sliderOf(tree);
    swipe(head, Vec2d(12.0f, 0.0f));
    ASSERT_EQ(slider.getState(), Slider::Sliding);
    // Its own lock message leaves it sliding.
    root.lockHeadForInteraction(StringID(Slider::GetClassCRCStatic()));
    EXPECT_EQ(slider.getState(), Slider::Sliding);
    // Another class's lock stops it where it is.
    const f32 cursor = root.getLengthCursor();
    root.lockHeadForInteraction(StringID("QD2_OtherHeadBranchComponent"));
    EXPECT_EQ(slider.getState(), Slider::Idle);
    tree->Update(0.1f);
    EXPECT_EQ(root.getLengthCursor(), cursor);
    // While the other holds the head, swipes are ignored.
    u32 result = 0;
    swipe(head, Vec2d(2.0f, 0.0f), &result);
    EXPECT_EQ(slider.getState(), Slider::Idle);
    EXPECT_EQ(result, 0u);
}

TEST_F(BezierHeadTest, WithoutAHeadASlidingSliderKeepsTheBranchAndAGoneSliderStopsListening)
{
    m_head->m_headActor = Path();
    QD2_BezierTreeComponent* bare = headTree();
    Slider& slider = sliderOf(bare);
    EventDRCSwiped event;
    event.setWorldPos(Vec3d(20.0f, 0.0f, 0.0f));
    slider.onEvent(&event);
    ASSERT_EQ(slider.getState(), Slider::Sliding);
    bare->getRoot().setLengthCursor(0.5f);
    bare->Update(0.25f);
    EXPECT_EQ(bare->getRoot().getLengthCursor(), 0.5f);
    EXPECT_NEAR(slider.getStateTime(), 0.25f, 1e-6f);

    // The tree starts its destruction while its head is still in the scene:
    // a swipe on the head reaches no slider.
    m_head->m_headActor = Path("world/head.act");
    QD2_BezierTreeComponent* tree = headTree();
    const ActorRef headRef(headOf(tree)->getRef());
    tree->onStartDestroy(false);
    Actor* head = headRef.getActor();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->hasStatus(Pickable::Status_DestructionRequested));
    u32 result = 0;
    swipe(head, Vec2d(3.0f, 0.0f), &result);
    EXPECT_EQ(result, 0u);
}
} // namespace
} // namespace ZOR
