// Throwing and aiming: the flight estimate, the strength smoothing and its
// limits, the dots that stop at the first wall, the room test before a throw
// and the throw that always leaves in the facing direction.

#include "TavishFixture.h"

#include "LKF/GPE/ThrowableObject.h"
#include "engine/display/TextureGraphicComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

// An item physics whose gravity, forces and speed a test sets.
class ItemPhys : public StickToPolylinePhysComponent
{
public:
    void set(const Vec2d& gravity, const Vec2d& gravityDir, const Vec2d& force, const Vec2d& impulse,
             const Vec2d& speed)
    {
        m_currentGravity = gravity;
        m_currentGravityDir = gravityDir;
        m_force = force;
        m_impulse = impulse;
        m_speed = speed;
    }
};

class TavishAimTest : public TavishWorld
{
protected:
    TavishAimTest()
    {
        m_phys = std::make_unique<PhysWorld>();
        tavishTemplate().m_aimMinStrength = 1.0f;
        tavishTemplate().m_aimMaxStrength = 4.0f;
        tavishTemplate().m_aimScale = 2.0f;
        makeCharacter(Vec3d(0.0f, 0.0f, 0.0f));
        m_tavish->m_stateMachine.changeState(STATE_IDLE);
    }

    // A collision polyline of the environment (at depth 0).
    void polyline(std::vector<Vec2d> points)
    {
        m_lines.push_back(std::make_unique<PolyLine>());
        for (const Vec2d& p : points)
            m_lines.back()->addPoint(p);
        m_lines.back()->executeRecomputeData();
        m_phys->insertEnvironmentPolyLine(m_lines.back().get(), 2, 0.0f);
    }

    // A throwable item with physics, carried in the hand.
    Actor* carryItem()
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_ThrowableObject();
        interactive->setItemType(2);
        m_itemPhys = new (MemoryId::mId_Component) ItemPhys();
        m_itemPhys->setTemplate(&m_physTemplate);
        Actor* item = placeActor(Vec3d(0.0f, 1.0f, 0.0f), {interactive, m_itemPhys});
        m_tavish->m_carriedItem = item->getRef();
        m_tavish->m_carriedInHand = true;
        m_tavish->m_thrownItem = item->getRef();
        return item;
    }

    std::vector<TextureGraphicComponent*> placeDots()
    {
        std::vector<TextureGraphicComponent*> textures;
        m_tavish->m_aimDots.clear();
        for (u32 i = 0; i < LKF_Tavish::k_aimDotCount; ++i)
        {
            textures.push_back(new (MemoryId::mId_Component) TextureGraphicComponent());
            m_tavish->m_aimDots.push_back(placeActor(Vec3d(0.0f, 0.0f, 0.0f), {textures.back()})->getRef());
        }
        return textures;
    }

    std::vector<std::unique_ptr<PolyLine>> m_lines;
    ItemPhys* m_itemPhys = nullptr;
};

TEST_F(TavishAimTest, AerialTrajectoryEstimate)
{
    struct Case
    {
        const char* name;
        Vec2d gravity, gravityDir, force, impulse, speed;
        f32 airFriction, airMultiplier;
        Vec2d velocity;
        f32 t;
        Vec2d expected;
    };
    const f32 w = std::sqrt(45.0f) - 0.5f; // |(6, 3)| less the drag for 0.5 s
    const Case cases[] = {
        {"gravity only", {0, -10}, {0, -1}, {0, 0}, {0, 0}, {0, 0}, 0, 0, {2, 3}, 0.5f, {1.0f, 0.25f}},
        // The air friction takes 1 off the gravity; without a force there is
        // no drag.
        {"friction", {0, -10}, {0, -1}, {0, 0}, {0, 0}, {0, 0}, 2, 0.5f, {2, 3}, 0.5f, {1.0f, 0.375f}},
        {"force and drag",
         {0, 0},
         {0, 0},
         {1, 0},
         {3, 0},
         {0, 0},
         2,
         0.5f,
         {2, 3},
         0.5f,
         Vec2d(6.0f, 3.0f) * (w * 0.5f / std::sqrt(45.0f))},
        {"own speed", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, -3}, 0, 0, {2, 3}, 1.0f, {3.0f, 0.0f}},
        // Zero lengths: no gravity direction, nothing moving.
        {"no gravity direction", {0, -10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0, {2, 0}, 1.0f, {2.0f, 0.0f}},
        {"nothing moving", {0, -10}, {0, -1}, {0, 0}, {0, 0}, {0, 0}, 0, 0, {0, 0}, 1.0f, {0.0f, -5.0f}},
        {"zero force with friction", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 2, 1, {0, 0}, 1.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ItemPhys phys;
        phys.set(c.gravity, c.gravityDir, c.force, c.impulse, c.speed);
        phys.m_airFrictionCoef = c.airFriction;
        phys.m_airFrictionMultiplier = c.airMultiplier;
        const Vec2d p = LKF_Tavish::getAerialTrajectoryPositionEstimation(c.t, Vec2d(0, 0), c.velocity, &phys);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
    }
    const Vec2d straight = LKF_Tavish::getAerialTrajectoryPositionEstimation(0.5f, Vec2d(1, 1), Vec2d(2, 4), nullptr);
    EXPECT_EQ(straight, Vec2d(2.0f, 3.0f));
}

TEST_F(TavishAimTest, TouchStrengthGrowsWithTheDragUpToTheMaximumAndThrowsOpposite)
{
    // k = 15 dt: with dt = 1/15 the strength reaches its target at once.
    const f32 dt = 1.0f / 15.0f;
    for (const auto& [drag, strength] :
         {std::pair{Vec2d(1.5f, 0.0f), 2.5f}, std::pair{Vec2d(0.0f, -6.0f), 4.0f}, std::pair{Vec2d(0.0f, 0.0f), 1.0f}})
    {
        m_tavish->m_aimStrength = 1.0f;
        m_tavish->m_aimDirection = Vec2d(-1.0f, 0.0f);
        m_tavish->m_launchVector = drag;
        m_tavish->updateAimStrength(dt, false);
        EXPECT_FLOAT_EQ(m_tavish->m_aimStrength, strength) << drag.x << "," << drag.y;
        // Opposite to the drag, times the launch scale 2; a zero drag keeps
        // the last direction.
        const Vec2d dir = drag.sqrnorm() > 0.0f ? drag.normalized() : Vec2d(-1.0f, 0.0f);
        EXPECT_NEAR(m_tavish->m_launchVector.x, -2.0f * strength * dir.x, 1e-5f);
        EXPECT_NEAR(m_tavish->m_launchVector.y, -2.0f * strength * dir.y, 1e-5f);
    }
    // Half a step: half-way to the target.
    m_tavish->m_aimStrength = 1.0f;
    m_tavish->m_launchVector = Vec2d(2.0f, 0.0f);
    m_tavish->updateAimStrength(dt * 0.5f, false);
    EXPECT_FLOAT_EQ(m_tavish->m_aimStrength, 2.0f);
}

TEST_F(TavishAimTest, PadStrengthAndZeroVectors)
{
    const f32 dt = 1.0f / 15.0f;
    m_tavish->m_aimStrength = 1.0f;
    m_tavish->m_launchVector = Vec2d(6.0f, 0.0f);
    m_tavish->m_padAimVector = Vec2d(0.0f, 10.0f);
    m_tavish->updateAimStrength(dt, true);
    // The pad aim vector is cut to the maximum and the throw follows it.
    EXPECT_NEAR(m_tavish->m_padAimVector.y, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_tavish->m_aimStrength, 4.0f);
    EXPECT_NEAR(m_tavish->m_launchVector.y, 8.0f, 1e-5f);

    // A zero pad vector keeps the last direction.
    m_tavish->m_padAimVector = Vec2d(0.0f, 0.0f);
    m_tavish->updateAimStrength(dt, true);
    EXPECT_TRUE(std::isfinite(m_tavish->m_launchVector.x) && std::isfinite(m_tavish->m_launchVector.y));
    EXPECT_GT(m_tavish->m_launchVector.y, 0.0f);
}

TEST_F(TavishAimTest, ZeroLaunchScaleKeepsThePadStrength)
{
    tavishTemplate().m_aimScale = 0.0f;
    makeCharacter();
    m_tavish->m_aimStrength = 2.0f;
    m_tavish->m_launchVector = Vec2d(0.0f, 0.0f);
    m_tavish->m_padAimVector = Vec2d(2.0f, 0.0f);
    m_tavish->updateAimStrength(1.0f / 30.0f, true);
    EXPECT_FLOAT_EQ(m_tavish->m_aimStrength, 2.0f);
    EXPECT_EQ(m_tavish->m_launchVector, Vec2d(0.0f, 0.0f));
}

TEST_F(TavishAimTest, DotsStopAtTheFirstWall)
{
    carryItem();
    std::vector<TextureGraphicComponent*> dots = placeDots();
    // A wall at x = 2.5; the flight is a straight line at y = 1, one unit
    // per dot.
    polyline({Vec2d(2.5f, 0.0f), Vec2d(2.5f, 3.0f)});
    m_tavish->m_aimOrigin = Vec2d(0.0f, 1.0f);
    m_tavish->m_launchVector = Vec2d(10.0f, 0.0f);
    m_tavish->m_dotCount = 6;
    m_tavish->updateAimDots();
    EXPECT_NEAR(dots[0]->getActor()->get2DPos().x, 1.0f, 1e-4f);
    EXPECT_NEAR(dots[1]->getActor()->get2DPos().x, 2.0f, 1e-4f);
    EXPECT_NEAR(dots[2]->getActor()->get2DPos().x, 2.5f, 1e-3f);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(dots[i]->getAlpha(), i < 3 ? 1.0f : 0.0f) << "dot " << i;

    // Fewer dots asked: the rest are hidden.
    m_tavish->m_dotCount = 1;
    m_tavish->updateAimDots();
    EXPECT_FLOAT_EQ(dots[0]->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(dots[1]->getAlpha(), 0.0f);
}

TEST_F(TavishAimTest, NoRoomBehindPushesTheCharacterForward)
{
    // A wall 1.0 behind at throw height (facing right).
    polyline({Vec2d(-1.0f, 3.0f), Vec2d(-1.0f, 0.0f)});
    EXPECT_FALSE(m_tavish->checkThrowFreeSpace());
    EXPECT_NEAR(m_physics->getSpeed().x, 2.0f, 1e-3f);
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID("WALK"));

    m_phys = std::make_unique<PhysWorld>();
    m_lines.clear();
    EXPECT_TRUE(m_tavish->checkThrowFreeSpace());

    // A wall 0.8 ahead: the character steps back and faces away from the
    // touch (touch on the right: face left).
    polyline({Vec2d(0.8f, 0.0f), Vec2d(0.8f, 3.0f)});
    m_tavish->m_touchWorldPos = Vec3d(3.0f, 1.0f, 0.0f);
    EXPECT_FALSE(m_tavish->checkThrowFreeSpace());
    EXPECT_NEAR(m_physics->getSpeed().x, -1.6f, 1e-3f);
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID("WALK_STEP_BACK"));
    EXPECT_TRUE(m_character->isFlipped());
}

TEST_F(TavishAimTest, TheLaunchHoldTimeHoldsBackATouchPlayerNotAnotherDevice)
{
    GameManagerTest::PadInput input;
    InputAdapter::Controller pad;
    pad.padType = 1;
    ASSERT_EQ(input.addController(&pad), 0u);
    ASSERT_EQ(input.addController(&input.getTouchScreenController()), 1u);
    m_tavishTemplates.back()->m_launchDelay = 0.5f;
    // Ground under the feet: a throw starts only from there.
    polyline({Vec2d(-5.0f, -0.3f), Vec2d(5.0f, -0.3f)});
    struct Case
    {
        const char* name;
        u32 mainController;
        f32 held;
        bool launch;
    } cases[] = {{"touch screen, short hold", 1, 0.2f, false},
                 {"touch screen, long hold", 1, 0.6f, true},
                 {"pad type 1, short hold", 0, 0.2f, true},
                 {"no controller yet, short hold", 5, 0.2f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        carryItem();
        manager().setMainIndexPlayer(0, c.mainController);
        m_tavish->m_touchOnCharacter = true;
        m_tavish->m_touchHeld = true;
        m_tavish->m_aimCancel = false;
        m_tavish->m_touchHoldTime = c.held;
        EXPECT_EQ(m_tavish->inputLaunch(), c.launch);
    }
}

TEST_F(TavishAimTest, TheAimMarksTheItemAndItsInteractionRecord)
{
    struct Case
    {
        u32 itemType;
        u32 flags;
        u32 expected;
    } cases[] = {{2, 0x1, 0x11}, {28, 0x8, 0x18}, {1, 0x9, 0x8}, {7, 0x1, 0x1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.itemType);
        Actor* item = carryItem();
        auto* interactive = item->GetComponent<LKF_ThrowableObject>();
        interactive->setItemType(c.itemType);
        interactive->setFlags(c.flags);
        interactive->getInteraction().m_options = 0xFF00u;
        m_tavish->enterAim();
        EXPECT_EQ(interactive->getFlags(), c.expected);
        EXPECT_EQ(interactive->getInteraction().m_options, c.expected);
    }
}

TEST_F(TavishAimTest, TheThrowLeavesInTheFacingDirection)
{
    for (const auto& [facingLeft, launch, expectedX] :
         {std::tuple{false, Vec2d(-3.0f, 2.0f), 3.0f}, std::tuple{true, Vec2d(3.0f, 2.0f), -3.0f},
          std::tuple{true, Vec2d(-3.0f, 2.0f), -3.0f}})
    {
        Actor* item = carryItem();
        m_character->setIsFlipped(facingLeft);
        m_tavish->m_launchVector = launch;
        m_tavish->m_aimOrigin = Vec2d(0.5f, 1.5f);
        m_tavish->enterThrow();
        EXPECT_FALSE(m_tavish->m_carriedItem.isValid());
        EXPECT_FLOAT_EQ(m_tavish->m_launchVector.x, expectedX);

        // Nothing leaves before the release marker.
        m_tavish->updateThrow();
        EXPECT_EQ(m_itemPhys->getImpulse(), Vec2d(0.0f, 0.0f));
        manager().setCameraZoom(1.1f);
        manager().setCameraZoomTarget(1.1f);
        m_tavish->m_throwReleaseMarker = true;
        m_tavish->updateThrow();
        EXPECT_EQ(manager().getCameraZoom(), 1.0f);
        EXPECT_EQ(manager().getCameraZoomTarget(), 1.0f);
        EXPECT_EQ(m_itemPhys->getImpulse(), Vec2d(expectedX, 2.0f));
        EXPECT_EQ(item->get2DPos(), Vec2d(0.5f, 1.5f));
        const auto* throwable = item->GetComponent<LKF_ThrowableObject>();
        EXPECT_TRUE(throwable->isThrown());
        EXPECT_EQ(throwable->getThrower(), ActorRef(m_character->getRef()));
        EXPECT_TRUE(throwable->isFree());
        EXPECT_EQ(m_tavish->m_launchVector, Vec2d(0.0f, 0.0f));
    }
}
} // namespace
} // namespace ZOR
