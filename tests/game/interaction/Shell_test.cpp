// The artillery shell: its shadow on the ground (points, vertices, colour,
// wrapping onto the next edge or stopping at a steep corner), the player it
// darkens, and the explosion actor that is loaded with the shell's
// resources and spawned only once loaded; a dropped shell stepped through
// the physics world until it lands.

#include "CombatWorld.h"

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/events/EventManager.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
// A phantom detector with a shape the test gives.
struct ShapedDetector : public PhantomDetectorComponent
{
    ~ShapedDetector() override { m_currentShape = nullptr; }
    void useShape(PhysShape* shape) { m_currentShape = shape; }
};

// A phantom with a shape the test gives, standing where the test puts it.
struct ShapedPhantom : public PhantomComponent
{
    ~ShapedPhantom() override { m_currentShape = nullptr; }
    void useShape(PhysShape* shape, const Vec2d& at)
    {
        m_currentShape = shape;
        m_basePos = at;
    }
};

class ShellTest : public CombatWorld
{
protected:
    LKF_Obus* shell(const Vec3d& pos)
    {
        Actor* actor = placed("shell", pos);
        auto* component = add<LKF_Obus>(actor, &m_template);
        component->onFinalizeLoad();
        m_destroyOnExit.push_back(component);
        return component;
    }
    static void expectVertex(const VertexPCT& v, f32 x, f32 y, f32 u, f32 vv, const char* what)
    {
        EXPECT_NEAR(v.m_pos.x, x, 1e-4f) << what;
        EXPECT_NEAR(v.m_pos.y, y, 1e-4f) << what;
        EXPECT_NEAR(v.m_uv.x, u, 1e-4f) << what;
        EXPECT_NEAR(v.m_uv.y, vv, 1e-4f) << what;
    }

    // The actor's movement, a body of radius 0.25 under the physics world's
    // gravity.
    StickToPolylinePhysComponent* movement(Actor* actor)
    {
        m_movementTemplate.m_radius = 0.25f;
        auto* phys = add<StickToPolylinePhysComponent>(actor, &m_movementTemplate);
        phys->onActorLoaded(Pickable::HotReloadType());
        phys->updateCurrentGravity();
        return phys;
    }

    LKF_Obus_Template m_template;
    StickToPolylinePhysComponent_Template m_movementTemplate;
};

// The dig switches an actor receives: (enable, radius) pairs.
struct DigRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* dig =
                IRTTIObject::SafeDynamicCast<QD2_EventDigEnable>(event, QD2_EventDigEnable::GetClassCRCStatic()))
            digs.emplace_back(dig->getEnable(), dig->getRadius());
    }
    std::vector<std::pair<bool, f32>> digs;
};

// Defaults: sizes 0.5 to 2, a warning of 2 s, no curves. The strip is
// size x 1.8 x factor long and factor x 0.6 wide, white with an alpha of
// factor x shadowFactor x 256 (at most 255).
TEST_F(ShellTest, TheShadowOnFlatGroundGrowsAndDarkensOverTheWarning)
{
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
    LKF_Obus* s = shell(Vec3d(0.0f, 5.0f, 0.0f));

    s->setElapsed(2.0f);
    ASSERT_TRUE(s->updateShadow());
    ASSERT_NE(s->getShadow(), nullptr);
    const LKF_Obus::Shadow& shadow = *s->getShadow();
    EXPECT_TRUE(shadow.visible);
    EXPECT_EQ(shadow.first, 1u);
    EXPECT_EQ(shadow.last, 3u);
    EXPECT_NEAR(shadow.mesh.m_points[2].x, 0.0f, 1e-4f);
    EXPECT_NEAR(shadow.mesh.m_points[2].y, 0.0f, 1e-4f);
    const VertexPCT* v = shadow.mesh.m_vertices;
    expectVertex(v[0], -1.8f, -0.3f, 0.0f, 0.0f, "left, below");
    expectVertex(v[1], -1.8f, 0.3f, 0.0f, 1.0f, "left, above");
    expectVertex(v[2], 0.0f, -0.3f, 0.5f, 0.0f, "middle, below");
    expectVertex(v[3], 0.0f, 0.3f, 0.5f, 1.0f, "middle, above");
    expectVertex(v[4], 1.8f, -0.3f, 1.0f, 0.0f, "right, below");
    expectVertex(v[5], 1.8f, 0.3f, 1.0f, 1.0f, "right, above");
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(v[i].m_color.getAsU32(), 0xFFFFFFFFu) << i;

    s->setElapsed(1.0f);
    ASSERT_TRUE(s->updateShadow());
    EXPECT_FLOAT_EQ(shadow.size, 1.25f);
    EXPECT_FLOAT_EQ(s->getShadowFactor(), 0.5f);
    expectVertex(v[0], -0.5625f, -0.15f, 0.0f, 0.0f, "half way, left");
    expectVertex(v[5], 0.5625f, 0.15f, 1.0f, 1.0f, "half way, right");
    EXPECT_EQ(v[0].m_color.getAsU32(), 0x40FFFFFFu) << "alpha 0.5 x 0.5 x 256";
}

TEST_F(ShellTest, TheShadowWrapsOntoAGentleNextEdgeAndStopsAtASteepOne)
{
    const struct
    {
        Vec2d corner;
        Vec2d next;
        u32 last;
        Vec2d right;
    } cases[] = {
        {Vec2d(1.0f, 0.0f), Vec2d(5.0f, 3.0f), 4u, Vec2d(1.0f, 0.0f)},
        {Vec2d(1.0f, 0.0f), Vec2d(1.0f, 5.0f), 3u, Vec2d(1.2f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        ground({Vec2d(-10.0f, 0.0f), c.corner, c.next});
        LKF_Obus* s = shell(Vec3d(0.0f, 5.0f, 0.0f));
        s->setElapsed(2.0f);
        ASSERT_TRUE(s->updateShadow());
        ASSERT_NE(s->getShadow(), nullptr);
        const LKF_Obus::Shadow& shadow = *s->getShadow();
        EXPECT_EQ(shadow.last, c.last) << c.next.y;
        EXPECT_NEAR(shadow.mesh.m_points[3].x, c.right.x, 1e-4f) << c.next.y;
        EXPECT_NEAR(shadow.mesh.m_points[3].y, c.right.y, 1e-4f) << c.next.y;
        if (c.last == 4u)
        {
            // 0.8 of the half-length is left, laid along the next edge.
            const Vec2d along = (c.next - c.corner) * (0.8f / (c.next - c.corner).norm());
            EXPECT_NEAR(shadow.mesh.m_points[4].x, c.corner.x + along.x, 1e-4f);
            EXPECT_NEAR(shadow.mesh.m_points[4].y, c.corner.y + along.y, 1e-4f);
        }
        for (auto& line : m_lines)
            m_physics->removeEnvironmentPolyLine(line.get());
        m_lines.clear();
    }
}

TEST_F(ShellTest, NoGroundWithinReachMeansNoShadow)
{
    ground({Vec2d(-10.0f, -30.0f), Vec2d(10.0f, -30.0f)});
    LKF_Obus* s = shell(Vec3d(0.0f, 5.0f, 0.0f));
    s->setElapsed(2.0f);
    EXPECT_FALSE(s->updateShadow());
    EXPECT_FALSE(s->getShadow()->visible);
}

TEST_F(ShellTest, AVisibleShadowOverTheMainPlayerAddsTheShellToHisList)
{
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = placed("player", Vec3d(0.0f, 0.0f, 0.0f));
    auto* character = add<LKF_Tavish>(player);
    // The body is a circle of radius 0.5 around (0, 1); the drawn bounds
    // stand apart from it, over x = 4, and must not count.
    PhysShapeCircle body;
    body.setRadius(0.5f);
    add<ShapedPhantom>(player)->useShape(&body, Vec2d(0.0f, 1.0f));
    player->setAABB(AABB(Vec2d(3.5f, 0.0f), Vec2d(4.5f, 2.0f)));
    game.setMainActivePlayer(ActorRef(player->getRef()));
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});

    PhysShapeCircle blast;
    blast.setRadius(1.0f);
    const struct
    {
        f32 x;
        f32 depth;
        bool shadowed;
    } cases[] = {{0.5f, 0.0f, true}, {4.0f, 0.0f, false}, {0.5f, 0.6f, false}};
    for (const auto& c : cases)
    {
        LKF_Obus* s = shell(Vec3d(c.x, 5.0f, c.depth));
        auto* detector = add<ShapedDetector>(s->getActor());
        detector->useShape(&blast);
        s->setElapsed(2.0f);
        s->updateShadow();
        character->m_shellShadows.clear();
        s->checkForShadowOnPlayer();
        EXPECT_EQ(character->m_shellShadows.size(), c.shadowed ? 1u : 0u) << c.x << " " << c.depth;
    }
    character->m_shellShadows.clear();
    GameManager::s_instance = nullptr;
}

// A dropped shell (no launch speed): the shadow shows through the warning,
// every listener is told to fear it once when the warning ends, then it
// falls straight down at its fall speed, facing its way.
TEST_F(ShellTest, TheWarningEndsWithOneFearThenTheShellFalls)
{
    EventManager broadcasts;
    EventManager* previous = Singletons::get().m_eventManager;
    Singletons::get().m_eventManager = &broadcasts;
    Recorder fears;
    broadcasts.registerEvent(LKF_EventFear::GetClassCRCStatic(), &fears);
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
    LKF_Obus* s = shell(Vec3d(0.0f, 5.0f, 0.0f));
    auto* movement = add<StickToPolylinePhysComponent>(s->getActor());
    s->onBecomeActive();
    EXPECT_TRUE(s->isMoving()) << "active at start";
    EXPECT_TRUE(movement->getDisabled()) << "held during the warning";

    for (int frame = 0; frame < 4; ++frame)
        s->Update(0.5f);
    EXPECT_TRUE(s->getShadow()->visible);
    EXPECT_TRUE(fears.classes.empty());
    EXPECT_TRUE(movement->getDisabled());
    s->Update(0.5f);
    s->Update(0.5f);
    ASSERT_EQ(fears.classes.size(), 1u);
    EXPECT_EQ(fears.senders[0], s->getActor()->getRef());
    EXPECT_FALSE(movement->getDisabled());
    EXPECT_EQ(movement->getSpeed(), Vec2d(0.0f, -5.0f));
    EXPECT_NEAR(s->getActor()->getAngle(), -1.5707963f, 1e-5f);
    broadcasts.unregisterEvent(LKF_EventFear::GetClassCRCStatic(), &fears);
    Singletons::get().m_eventManager = previous;
}

// The "Shadow" signals the objects under a shell receive, in order: which
// object, and on or off.
struct ShadowLog
{
    struct Listener : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic());
            if (generic != nullptr && generic->getId() == StringID("Shadow"))
                log->entries.emplace_back(name, generic->getValue());
        }
        ShadowLog* log = nullptr;
        char name = 0;
    };
    std::vector<std::pair<char, bool>> entries;
};

TEST_F(ShellTest, PassingFromOneObjectToAnotherUnshadowsTheFirstBeforeShadowingTheSecond)
{
    ShadowLog log;
    ShadowLog::Listener listeners[2];
    Actor* items[2] = {placed("crateA", Vec3d(0.0f, 0.0f, 0.0f)), placed("crateB", Vec3d(10.0f, 0.0f, 0.0f))};
    for (int i = 0; i < 2; ++i)
    {
        listeners[i].log = &log;
        listeners[i].name = static_cast<char>('A' + i);
        items[i]->registerEvent(EventGeneric::GetClassCRCStatic(), &listeners[i]);
        const f32 x = items[i]->getPos().x;
        ground({Vec2d(x - 2.0f, 0.0f), Vec2d(x + 2.0f, 0.0f)}, items[i], 8);
    }
    ground({Vec2d(18.0f, 0.0f), Vec2d(22.0f, 0.0f)}, nullptr, 8); // ground of no object
    LKF_Obus* s = shell(Vec3d(0.0f, 5.0f, 0.0f));
    s->checkForShadowOnItem();
    s->checkForShadowOnItem();
    s->getActor()->setPos(Vec3d(10.0f, 5.0f, 0.0f));
    s->checkForShadowOnItem();
    s->getActor()->setPos(Vec3d(20.0f, 5.0f, 0.0f));
    s->checkForShadowOnItem();
    EXPECT_EQ(s->getShadowedItem(), ActorRef(items[1]->getRef())) << "ground of no object changes nothing";
    s->getActor()->setPos(Vec3d(40.0f, 5.0f, 0.0f));
    s->checkForShadowOnItem();
    const std::vector<std::pair<char, bool>> expected = {{'A', true}, {'A', false}, {'B', true}, {'B', false}};
    EXPECT_EQ(log.entries, expected);
    EXPECT_FALSE(s->getShadowedItem().isValid());
}

// Curve mode: the shell leaves along its start tangent, turns towards its
// end angle at its turn speed, and reaches the target raised by the target
// height.
TEST_F(ShellTest, ACurveShellFollowsItsCurveToTheTarget)
{
    Actor* target = placed("target", Vec3d(10.0f, 0.0f, 0.0f));
    Actor* actor = placed("shell", Vec3d(0.0f, 10.0f, 0.0f));
    auto* s = add<LKF_Obus>(actor, &m_template);
    s->m_followCurve = true;
    s->m_endAngle = 1.0f;
    s->m_targetHeight = 1.0f;
    s->onFinalizeLoad();
    m_destroyOnExit.push_back(s);
    s->onBecomeActive();
    s->launch(target);
    s->Update(0.1f);
    EXPECT_NEAR(actor->getPos().x, 0.0f, 0.1f) << "leaving along the start tangent";
    EXPECT_GT(actor->getPos().y, 10.3f);
    EXPECT_FLOAT_EQ(actor->getAngle(), 0.5f);
    s->Update(0.1f);
    s->Update(0.1f);
    EXPECT_FLOAT_EQ(actor->getAngle(), 1.0f) << "never past the end angle";
    Vec3d last = actor->getPos();
    for (int frame = 0; frame < 200; ++frame)
    {
        s->Update(0.1f);
        if (actor->getPos() == last)
            break;
        last = actor->getPos();
    }
    // The last place on the curve lies within a step (0.5) of its end, which
    // it reaches from above; physics takes over from there.
    EXPECT_NEAR(last.x, 10.0f, 0.1f);
    EXPECT_GT(last.y, 1.0f);
    EXPECT_LT(last.y, 1.5f);
}

TEST_F(ShellTest, TheExplosionActorIsLoadedWithTheShellAndSpawnedOnceReady)
{
    const struct
    {
        bool spawnOnExplode;
        bool poolsStepped;
        bool spawned;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases)
    {
        Actor* actor = placed("shell", Vec3d(2.0f, 3.0f, 0.0f));
        auto* s = add<LKF_Obus>(actor, &m_template);
        s->m_spawnOnExplode = c.spawnOnExplode;
        s->m_explosionActorPath = Path("actors/boom.act");
        s->onFinalizeLoad();
        m_destroyOnExit.push_back(s);
        if (c.poolsStepped)
            pools().update(0.1f);
        EXPECT_EQ(s->isExplosionResourceReady(), c.spawned);
        s->explode();
        EXPECT_EQ(s->getExplosionActor().isValid(), c.spawned);
        if (c.spawned)
        {
            const Actor* boom = s->getExplosionActor().getActor();
            ASSERT_NE(boom, nullptr);
            EXPECT_EQ(boom->getPos(), Vec3d(2.0f, 3.0f, 0.0f)) << "at the shell";
        }
        EXPECT_FALSE(s->getShadow()->visible);
        EXPECT_FLOAT_EQ(s->getDigTimer(), s->m_digDelay);
    }
}
} // namespace

namespace
{
// A dropped shell stepped with its movement in the physics world: it falls
// onto a flat ground line and explodes in the very update that reads its
// first contact, and only then: one trail stop, one hit on what its blast
// detector holds, the digging after the dig delay; later updates on the
// ground never explode it again.
TEST_F(ShellTest, ADroppedShellExplodesOnceOnTouchingTheGround)
{
    ground({Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)});
    LKF_Obus* s = shell(Vec3d(0.0f, 3.0f, 0.0f));
    Actor* actor = s->getActor();
    StickToPolylinePhysComponent* phys = movement(actor);
    auto* blast = add<ShapedDetector>(actor);
    Actor* victim = placed("victim", Vec3d(1.5f, 0.0f, 0.0f));
    blast->m_actorsInside.push_back(ActorRef(victim->getRef()));
    HitRecorder& hits = hitsOf(victim);
    TrailRecorder trails;
    DigRecorder digs;
    actor->registerEvent(EventTrail::GetClassCRCStatic(), &trails);
    actor->registerEvent(QD2_EventDigEnable::GetClassCRCStatic(), &digs);
    s->onBecomeActive();

    const f32 dt = 1.0f / 30.0f;
    int touched = -1;
    int exploded = -1;
    for (int frame = 0; frame < 300 && exploded < 0; ++frame)
    {
        phys->UpdateFixedDT(dt);
        if (touched < 0 && !phys->getContacts().empty())
            touched = frame;
        s->Update(dt);
        if (!s->isMoving())
            exploded = frame;
        else
            EXPECT_TRUE(hits.hits.empty()) << frame;
    }
    ASSERT_GE(touched, 0) << "the shell never reached the ground";
    ASSERT_EQ(exploded, touched) << "it explodes in the update after its first contact";
    // Two seconds of warning, then about half a second of fall at 5 units
    // per second.
    EXPECT_GT((touched + 1) * dt, 2.3f);
    EXPECT_LT((touched + 1) * dt, 2.7f);
    EXPECT_NEAR(actor->get2DPos().y, 0.25f, 0.2f) << "on the ground";
    EXPECT_TRUE(phys->getDisabled());
    ASSERT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].type, HitType::explosion);
    EXPECT_EQ(hits.hits[0].sender, actor->getRef());
    const std::vector<std::pair<bool, bool>> stopped = {{false, false}};
    EXPECT_EQ(trails.trails, stopped);
    EXPECT_FLOAT_EQ(s->getDigTimer(), s->m_digDelay);
    EXPECT_FALSE(s->getShadow()->visible);

    // Resting on the ground afterwards: no second explosion; the digging
    // starts once the dig delay has run out.
    for (int frame = 0; frame < 5; ++frame)
        s->Update(dt);
    EXPECT_TRUE(digs.digs.empty()) << "before the dig delay";
    for (int frame = 0; frame < 55; ++frame)
    {
        phys->UpdateFixedDT(dt);
        s->Update(dt);
    }
    EXPECT_FALSE(s->isMoving());
    EXPECT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(trails.trails, stopped);
    ASSERT_FALSE(digs.digs.empty());
    EXPECT_EQ(digs.digs.back(), std::make_pair(true, 2.0f));
    actor->unregisterEvent(EventTrail::GetClassCRCStatic(), &trails);
    actor->unregisterEvent(QD2_EventDigEnable::GetClassCRCStatic(), &digs);
}
} // namespace
