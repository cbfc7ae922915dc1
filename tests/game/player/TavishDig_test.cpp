// The dig queries over diggable regions, and the dig state: directions,
// speeds, air frames and the switch of direction.

#include "TavishFixture.h"

#include "LKF/Player/Tavish/SubStates/DigState.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

class TavishDigTest : public TavishWorld
{
protected:
    TavishDigTest()
    {
        if (QD2_DigRegionManager::getptr() == nullptr)
            m_digManager = std::make_unique<QD2_DigRegionManager>();
    }

    // A 10 x 10 grid of cells of 0.5 from (-2.5, -4) to (2.5, 1) around
    // pos: earth inside an empty frame one cell wide.
    QD2_DigRegionComponent* region(const Vec3d& pos)
    {
        auto* component = new (MemoryId::mId_Component) QD2_DigRegionComponent();
        component->m_width = 5.0f;
        component->m_height = 5.0f;
        component->m_cellSize = 0.5f;
        placeActor(pos + Vec3d(-2.5f, -4.0f, 0.0f), {component});
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onBecomeActive();
        return component;
    }

    LKF_Tavish* digger(const Vec3d& pos)
    {
        m_shape = new (MemoryId::mId_Component) QD2_DigShapeComponent();
        TavishTest::CharacterParts parts;
        parts.extra.push_back(m_shape);
        return makeCharacter(pos, parts);
    }

    std::unique_ptr<QD2_DigRegionManager> m_digManager;
    QD2_DigShapeComponent* m_shape = nullptr;
};

TEST_F(TavishDigTest, TheOverlappingEnabledRegionNearestInDepthBelowTheLimitIsChosen)
{
    digger(Vec3d(0.0f, 0.0f, 0.0f));
    QD2_DigRegionComponent* far = region(Vec3d(0.0f, 0.0f, 0.4f));
    QD2_DigRegionComponent* near = region(Vec3d(0.0f, 0.0f, 0.2f));
    EXPECT_EQ(m_tavish->isInDigArea(0.5f), near);
    near->setEnabled(false);
    EXPECT_EQ(m_tavish->isInDigArea(0.5f), far);
    far->getActor()->setPos(Vec3d(-2.5f, -4.0f, 0.6f));
    EXPECT_EQ(m_tavish->isInDigArea(0.5f), nullptr);
    EXPECT_EQ(m_tavish->isInDigArea(1.0f), far);
    // A region the character's box does not reach.
    far->getActor()->setPos(Vec3d(17.5f, -4.0f, 0.0f));
    EXPECT_EQ(m_tavish->isInDigArea(1.0f), nullptr);
}

TEST_F(TavishDigTest, DiggableRectanglesFollowTheEmptinessOfTheirCells)
{
    digger(Vec3d(0.0f, 0.0f, 0.0f));
    QD2_DigRegionComponent* ground = region(Vec3d(0.0f, 0.0f, 0.0f));
    struct Case
    {
        u32 direction;
        bool diggable;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{4, true}, Case{7, true}, Case{8, true}, Case{9, true},
                          Case{10, true}, Case{0, false}, Case{3, false}, Case{5, false}, Case{6, false}})
        EXPECT_EQ(m_tavish->isDiggable(ground, c.direction), c.diggable) << c.direction;
    EXPECT_FALSE(m_tavish->isDiggable(nullptr, 1));
    EXPECT_TRUE(m_tavish->isDiggableAround(ground));

    // The right-hand rectangle (0.75 .. 1.25, -0.25 .. 1.25) covers the
    // cells x 6-7, y 7-10 (row 9 is the empty frame, row 10 lies outside
    // and counts as empty): dug out, it is no longer diggable; one cell of
    // earth left makes it diggable again.
    for (u32 x = 6; x <= 7; ++x)
        for (u32 y = 7; y <= 9; ++y)
            ground->setCellSolid(x, y, false);
    EXPECT_FALSE(m_tavish->isDiggable(ground, 1));
    EXPECT_TRUE(m_tavish->isDiggable(ground, 2));
    ground->setCellSolid(7, 8, true);
    EXPECT_TRUE(m_tavish->isDiggable(ground, 1));

    // Fully dug around the character.
    for (u32 x = 0; x < 10; ++x)
        for (u32 y = 0; y < 10; ++y)
            ground->setCellSolid(x, y, false);
    EXPECT_FALSE(m_tavish->isDiggableAround(ground));

    // Rectangles beyond the grid are all empty cells.
    m_character->setPos(Vec3d(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_tavish->isDiggable(ground, 1));
    EXPECT_FALSE(m_tavish->isDiggableAround(ground));
}

TEST_F(TavishDigTest, EachDirectionSteersTheShapeTheFacingAndTheSpeed)
{
    tavishTemplate().m_digSideSpeed = 3.0f;
    tavishTemplate().m_digDownSpeed = 2.0f;
    digger(Vec3d(0.0f, 10.0f, 0.0f));
    struct Case
    {
        u32 direction;
        bool startFlipped;
        Vec2d offset;
        bool flipped;
        Vec2d speed;
    };
    const f32 d = 0.70710677f * 2.0f;
    for (const Case& c : {Case{1, true, Vec2d(0.4f, 0.05f), false, Vec2d(3.0f, 0.0f)},
                          Case{2, false, Vec2d(0.4f, 0.05f), true, Vec2d(-3.0f, 0.0f)},
                          Case{4, true, Vec2d(0.0f, -0.2f), true, Vec2d(0.0f, -2.0f)},
                          Case{7, false, Vec2d(0.15f, -0.15f), true, Vec2d(-d, -d)},
                          Case{8, true, Vec2d(0.15f, -0.15f), false, Vec2d(d, -d)},
                          Case{9, false, Vec2d(0.4f, 0.35f), true, Vec2d(-3.0f, 0.0f)},
                          Case{10, true, Vec2d(0.4f, 0.35f), false, Vec2d(3.0f, 0.0f)}})
    {
        m_character->setIsFlipped(c.startFlipped);
        m_physics->setSpeed(Vec2d(9.0f, 9.0f));
        m_tavish->m_digDirection = c.direction;
        m_tavish->m_digMove = true;
        m_tavish->m_digState->onUpdateDig(0.1f);
        EXPECT_EQ(m_shape->getRawOffset(), c.offset) << c.direction;
        EXPECT_EQ(m_character->isFlipped(), c.flipped) << c.direction;
        EXPECT_NEAR(m_physics->getSpeed().x, c.speed.x, 1e-5f) << c.direction;
        EXPECT_NEAR(m_physics->getSpeed().y, c.speed.y, 1e-5f) << c.direction;
        // The shape mirrors its offset for a flipped actor.
        EXPECT_FLOAT_EQ(m_shape->getOffset().x, c.flipped ? -c.offset.x : c.offset.x);
    }

    // Without the dig-move flag the speed is left alone; a direction that
    // digs nothing changes nothing.
    m_physics->setSpeed(Vec2d(9.0f, 9.0f));
    m_tavish->m_digMove = false;
    m_tavish->m_digDirection = 3;
    m_tavish->m_digState->onUpdateDig(0.1f);
    EXPECT_EQ(m_physics->getSpeed(), Vec2d(9.0f, 9.0f));
    EXPECT_EQ(m_shape->getRawOffset(), Vec2d(0.4f, 0.35f));
}

TEST_F(TavishDigTest, ASwipeSwitchesTheDirectionOnlyWhenTheActionLockIsClear)
{
    digger(Vec3d(0.0f, 10.0f, 0.0f));
    m_tavish->m_digDirection = 1;
    m_tavish->m_wantedDirection = 4;
    m_tavish->m_actionLock = true;
    m_tavish->m_digState->onUpdateDig(0.1f);
    EXPECT_EQ(m_tavish->m_digDirection, 1u);
    m_tavish->m_actionLock = false;
    m_tavish->m_digState->onUpdateDig(0.1f);
    EXPECT_EQ(m_tavish->m_digDirection, 4u);
}

TEST_F(TavishDigTest, EnteringADigTakesTheWantedDirectionAndLocksTheActions)
{
    digger(Vec3d(0.0f, 0.0f, 0.0f));
    region(Vec3d(0.0f, 0.0f, 0.0f));
    m_tavish->m_stateMachine.changeState(STATE_DIG);
    m_tavish->m_wantedDirection = 4;
    m_tavish->m_digSwipe = true;
    m_tavish->m_tapFlag = true;
    m_tavish->m_walkTarget = Vec2d(3.0f, 0.0f);
    m_physics->m_collisionFilter = 2;
    m_anim->setMatchingFilter(0);
    m_tavish->m_digState->onEnterDig();
    EXPECT_EQ(m_tavish->m_digDirection, 4u);
    EXPECT_EQ(m_tavish->m_wantedDirection, 0u);
    EXPECT_FALSE(m_tavish->m_digSwipe);
    EXPECT_FALSE(m_tavish->m_tapFlag);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(m_tavish->m_actionLock);
    EXPECT_EQ(m_physics->m_collisionFilter, LKF_Tavish::k_collisionFilter);
    EXPECT_EQ(m_anim->getMatchingFilter(), LKF_Tavish::k_collisionFilter);
    EXPECT_EQ(m_physics->getGravityMultiplier(), 0.0f) << "no gravity while digging";
    EXPECT_FALSE(m_tavish->m_digState->hasExited());

    // With the action lock already set the entry changes nothing.
    m_tavish->m_wantedDirection = 1;
    m_tavish->m_digState->onEnterDig();
    EXPECT_EQ(m_tavish->m_digDirection, 4u);
}

TEST_F(TavishDigTest, ElevenUpdatesInTheAirEndTheDigOnce)
{
    digger(Vec3d(0.0f, 10.0f, 0.0f));
    m_tavish->m_stateMachine.changeState(STATE_DIG);
    DigState& dig = *m_tavish->m_digState;
    for (int i = 0; i < 10; ++i)
        dig.onUpdateDig(0.1f);
    EXPECT_EQ(dig.getAirFrames(), 10u);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_DIG);
    EXPECT_FALSE(dig.hasExited());
    m_shape->setEnabled(true);
    m_tavish->m_actionLock = true;
    dig.onUpdateDig(0.1f);
    EXPECT_TRUE(dig.hasExited());
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_IDLE);
    EXPECT_FALSE(m_shape->isEnabled());
    EXPECT_EQ(m_shape->getRawOffset(), Vec2d(0.0f, 0.0f));
    EXPECT_FALSE(m_tavish->m_actionLock);
    EXPECT_EQ(m_tavish->m_moveMode, 3u);
    EXPECT_EQ(m_physics->getGravityMultiplier(), 1.0f) << "the template's multiplier is back";

    // A second exit in the same dig does nothing.
    m_tavish->m_actionLock = true;
    m_tavish->m_stateMachine.changeState(STATE_DIG);
    dig.onExit();
    EXPECT_TRUE(m_tavish->m_actionLock);
    EXPECT_EQ(m_tavish->getCurrentStateId(), STATE_DIG);
}
} // namespace
} // namespace ZOR
