// Soft platforms: the body chain with its polyline (building, cutting,
// splitting, the forces of users, hangers, hits and impulses, collision
// switches) and the swinging rope platform (anchor and end, hanger order,
// stiff mode and the swing push).

#include "../trigger/TriggerTestSupport.h"

#include "LogLineCapture.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/events/AnimationEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/ProceduralSoftPlatformComponent.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SoftPlatformComponent.h"
#include "gameplay/Components/Environment/SwingSoftPlatform.h"
#include "gameplay/Components/GameplayComponentRegistration.h"

#include <cmath>
#include <memory>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// Counts the detach orders it receives.
class SoftPlatformUser : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDetach::GetClassCRCStatic()))
            ++m_detached;
        Recorder::onEvent(event);
    }
    u32 m_detached = 0;
};

// The physics world outlives the fixture's actors (a base made first); it is
// made once the id server is there, so that its pooled objects have
// references.
struct SoftPlatformWorldHolder
{
    std::unique_ptr<PhysWorld> m_world;
};

class SoftPlatformTest : public SoftPlatformWorldHolder, public TriggerWorld
{
protected:
    SoftPlatformTest()
    {
        m_world = std::make_unique<PhysWorld>();
        registerMissing<EventStickOnPolylineChangeEdge>();
        registerMissing<EventHangUpdate>();
        registerMissing<EventRopeSwingImpulse>();
        registerMissing<EventBouncedOnPolyline>();
        registerMissing<EventGetPolylineConstrainedPosition>();
        registerMissing<EventDetach>();
        m_owner = actor("owner");
        m_owner->setPos(Vec3d(0.0f, 10.0f, 0.0f));
    }

    template <typename E>
    void registerMissing()
    {
        if (m_events.getClassInfo(E::GetClassCRCStatic()) == nullptr)
            m_events.RegisterObject<E>(E::GetClassCRCStatic());
    }

    SoftPlatformUser* user(const char* name, const Vec2d& pos)
    {
        auto* a = loadActor<SoftPlatformUser>("world/plain.tpl", {}, false);
        m_scene.registerPickable(a);
        name_(a, name);
        a->setPos(Vec3d(pos.x, pos.y, 0.0f));
        return a;
    }

    // A chain of count bodies one unit apart going down from (0, 10), body
    // 0 static unless told otherwise, constraint i from body i to i + 1.
    static SoftPlatform::SoftPlatformInitData chain(u32 count, bool staticFirst = true, f32 spacing = 1.0f)
    {
        SoftPlatform::SoftPlatformInitData data;
        for (u32 i = 0; i < count; ++i)
        {
            SoftPlatform::BodyInitData body;
            body.m_pos = Vec2d(0.0f, 10.0f - spacing * static_cast<f32>(i));
            body.m_isStatic = staticFirst && i == 0;
            data.m_bodies.push_back(body);
        }
        for (u32 i = 0; i + 1 < count; ++i)
        {
            SoftPlatform::ConstraintInitData constraint;
            constraint.m_bodyA = i;
            constraint.m_bodyB = i + 1;
            data.m_constraints.push_back(constraint);
        }
        return data;
    }

    template <typename P = SoftPlatform>
    std::unique_ptr<P> platform(const SoftPlatform::SoftPlatformInitData& data)
    {
        auto p = std::make_unique<P>();
        p->setOwner(m_owner);
        p->init(data);
        return p;
    }

    static void clearForces(const SoftPlatform& p)
    {
        for (const SoftPlatform::BodyData& data : p.getBodyData())
            data.m_body->m_force = Vec2d(0.0f, 0.0f);
    }

    EventHanging hang(const Actor* sender, const SoftPlatform& p, u32 edge, f32 ratio, bool on = true, u32 size = 1)
    {
        EventHanging event;
        event.setSender(sender->getRef());
        event.setPolyline(p.getPolyline()->getRef());
        event.setEdgeIndex(edge);
        event.setEdgeRatio(ratio);
        event.setWeight(1.0f);
        event.setCharacterSize(size);
        event.setIsHanging(on);
        return event;
    }

    Recorder* m_owner = nullptr;
};

TEST_F(SoftPlatformTest, AChainBuildsOneConstraintPerLinkAndACutDropsTheTail)
{
    auto p = platform(chain(5));
    ASSERT_EQ(p->getBodyCount(), 5u);
    ASSERT_EQ(p->getConstraintCount(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(p->getBodyData()[i].m_constraintIndex, i);
    EXPECT_EQ(p->getBodyData()[4].m_constraintIndex, SoftPlatform::NoIndex);
    EXPECT_NEAR(p->getConstraint(2)->m_length, 1.0f, 1e-6f) << "rest length from the bodies' distance";
    EXPECT_EQ(p->getPolyline()->getPosCount(), 5u);
    EXPECT_TRUE(p->getBody(0)->m_isStatic);
    EXPECT_EQ(p->getPhantom(), nullptr) << "no phantom without usePhantom or a moving multiplier";

    p->registerPhysics(true);
    EXPECT_TRUE(p->getBody(3)->isInWorld());
    EXPECT_TRUE(p->getConstraint(3)->isInSolver());

    p->cut(2);
    EXPECT_EQ(p->getBodyCount(), 3u);
    EXPECT_EQ(p->getConstraintCount(), 2u);
    EXPECT_EQ(p->getPolyline()->getPosCount(), 3u);
    EXPECT_EQ(p->getBodyData()[2].m_constraintIndex, SoftPlatform::NoIndex);
    // Past the last body nothing happens.
    p->cut(3);
    p->cut(SoftPlatform::NoIndex);
    EXPECT_EQ(p->getBodyCount(), 3u);

    // Hanging from its static first body, the chain settles below it.
    for (int i = 0; i < 120; ++i)
    {
        p->update(1.0f / 60.0f);
        m_world->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(p->getBody(2)->m_pos.y, 8.0f, 0.05f);
    EXPECT_NEAR(p->getPolyline()->getPosAt(2).y, p->getBody(2)->m_pos.y, 0.05f);

    // A constraint naming a body out of range gets no physics constraint.
    SoftPlatform::SoftPlatformInitData data = chain(3);
    data.m_constraints[1].m_bodyB = 7;
    p->init(data);
    EXPECT_EQ(p->getConstraint(1), nullptr);
    EXPECT_EQ(p->getBodyData()[1].m_constraintIndex, SoftPlatform::NoIndex);
    EXPECT_TRUE(p->getBody(0)->isInWorld()) << "a registered platform inserts what init builds";
}

TEST_F(SoftPlatformTest, UsersHangersHitsAndImpulsesPushTheirEdgesBodies)
{
    auto p = platform(chain(4, false));
    p->registerPhysics(true);
    p->update(0.0f);
    const Vec2d g = p->getGravity();
    ASSERT_NEAR(g.y, -40.0f, 1e-5f);

    // A user standing beside body 0's edge: body 0 takes the weight, body 1
    // the lever term of the projected point (on the line: none).
    SoftPlatformUser* walker = user("walker", Vec2d(3.0f, 9.5f));
    EventStickOnPolyline land;
    land.setSender(walker->getRef());
    land.setPolyline(p->getPolyline()->getRef());
    land.setEdgeIndex(0);
    land.setWeight(2.0f);
    land.setIsSticked(true);
    m_owner->onEvent(&land);
    ASSERT_EQ(p->getUsers().size(), 1u);
    clearForces(*p);
    p->update(0.0f);
    EXPECT_NEAR(p->getBody(0)->m_force.y, -80.0f, 1e-4f);
    EXPECT_NEAR(p->getBody(1)->m_force.norm(), 0.0f, 1e-4f);
    // On the last body (no constraint) a user adds no weight.
    EventStickOnPolylineChangeEdge move;
    move.setSender(walker->getRef());
    move.setPolyline(p->getPolyline()->getRef());
    move.setEdgeIndex(3);
    m_owner->onEvent(&move);
    clearForces(*p);
    p->update(0.0f);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(p->getBody(i)->m_force, Vec2d(0.0f, 0.0f)) << i;

    // applyForce off the edge's line: the lever term pulls the next body.
    clearForces(*p);
    p->applyForce(0, Vec2d(0.0f, -10.0f), Vec2d(1.0f, 10.0f));
    EXPECT_NEAR(p->getBody(0)->m_force.y, -10.0f, 1e-5f);
    EXPECT_NEAR(p->getBody(1)->m_force.x, -10.0f, 1e-5f) << "offset (1, 0) times (1 - 0) times |force|";

    // A hanger at ratio 0.5 weighs on the middle of its edge.
    SoftPlatformUser* hanger = user("hanger", Vec2d(0.0f, 8.5f));
    EventHanging grab = hang(hanger, *p, 1, 0.5f);
    m_owner->onEvent(&grab);
    ASSERT_EQ(p->getHangingActors().size(), 1u);
    m_owner->onEvent(&land); // a second landing record of the walker, on edge 0
    EventStickOnPolyline leave = land;
    leave.setIsSticked(false);
    m_owner->onEvent(&leave);
    m_owner->onEvent(&leave);
    EXPECT_TRUE(p->getUsers().empty());
    clearForces(*p);
    p->update(0.0f);
    EXPECT_NEAR(p->getBody(1)->m_force.y, -40.0f, 1e-4f);
    EXPECT_NEAR(p->getBody(2)->m_force.norm(), 0.0f, 1e-4f);

    // A swing impulse at ratio 0.25: three quarters to the edge's body.
    clearForces(*p);
    EventRopeSwingImpulse impulse;
    impulse.setSender(hanger->getRef());
    impulse.setPolyline(p->getPolyline()->getRef());
    impulse.setEdgeIndex(1);
    impulse.setEdgeRatio(0.25f);
    impulse.setMass(2.0f);
    impulse.setImpulse(Vec2d(8.0f, 0.0f));
    m_owner->onEvent(&impulse);
    EXPECT_NEAR(p->getBody(1)->m_force.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p->getBody(2)->m_force.x, 1.0f, 1e-5f);

    // A hit on edge 2 pushes along its direction by level + 1.
    clearForces(*p);
    HitStim hit;
    hit.setDirection(Vec2d(1.0f, 0.0f));
    hit.setHitLevel(2);
    hit.setPos(Vec2d(0.0f, 7.5f));
    SCollidableContact contact;
    contact.m_ownerRef = p->getPolyline()->getRef(); // the polyline owns the body that was hit
    contact.m_edgeIndex = 2;
    hit.getContacts().push_back(contact);
    m_owner->onEvent(&hit);
    EXPECT_NEAR(p->getBody(2)->m_force.x, 3.0f, 1e-5f);

    // A bounce takes its vector away from the body.
    clearForces(*p);
    EventBouncedOnPolyline bounce;
    bounce.setPolyline(p->getPolyline()->getRef());
    bounce.setEdgeIndex(1);
    bounce.setBounce(Vec2d(0.0f, 5.0f));
    m_owner->onEvent(&bounce);
    EXPECT_NEAR(p->getBody(1)->m_force.y, -5.0f, 1e-5f);

    // Events naming another polyline are ignored.
    clearForces(*p);
    bounce.setPolyline(m_owner->getRef());
    m_owner->onEvent(&bounce);
    EXPECT_EQ(p->getBody(1)->m_force, Vec2d(0.0f, 0.0f));
}

TEST_F(SoftPlatformTest, EdgeIndicesOutOfRangeAndZeroDivisorsAreRefused)
{
    auto p = platform(chain(4, false));
    p->registerPhysics(true);
    SoftPlatformUser* actor = user("actor", Vec2d(0.0f, 9.0f));
    const ObjectRef line = p->getPolyline()->getRef();
    const u32 huge = 0xFFFFFFF0u;
    clearForces(*p);

    EventStickOnPolyline land;
    land.setSender(actor->getRef());
    land.setPolyline(line);
    land.setEdgeIndex(huge);
    land.setWeight(1.0f);
    land.setSpeed(Vec2d(0.0f, -5.0f));
    land.setIsSticked(true);
    m_owner->onEvent(&land);
    EventHanging grab = hang(actor, *p, 4, 0.5f);
    m_owner->onEvent(&grab);
    EXPECT_TRUE(p->getUsers().empty());
    EXPECT_TRUE(p->getHangingActors().empty());

    HitStim hit;
    hit.setDirection(Vec2d(1.0f, 0.0f));
    SCollidableContact contact;
    contact.m_collidableRef = line;
    contact.m_edgeIndex = huge;
    hit.getContacts().push_back(contact);
    m_owner->onEvent(&hit);

    EventBouncedOnPolyline bounce;
    bounce.setPolyline(line);
    bounce.setEdgeIndex(4);
    bounce.setBounce(Vec2d(0.0f, 5.0f));
    m_owner->onEvent(&bounce);

    EventRopeSwingImpulse impulse;
    impulse.setPolyline(line);
    impulse.setEdgeIndex(1);
    impulse.setImpulse(Vec2d(8.0f, 0.0f));
    impulse.setMass(0.0f);
    m_owner->onEvent(&impulse);
    impulse.setMass(1.0f);
    impulse.setEdgeIndex(huge);
    m_owner->onEvent(&impulse);
    p->applyForce(9, Vec2d(1.0f, 1.0f), Vec2d());
    p->applyImpulse(9, Vec2d(1.0f, 1.0f), 0.5f);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(p->getBody(i)->m_force, Vec2d(0.0f, 0.0f)) << i;
        EXPECT_TRUE(std::isfinite(p->getBody(i)->m_pos.y)) << i;
    }

    // Records kept across a cut name edges the chain no longer has: they
    // are skipped, never read past the shortened arrays.
    EventHanging low = hang(actor, *p, 2, 0.5f);
    m_owner->onEvent(&low);
    EventHangUpdate update;
    update.setSender(actor->getRef());
    update.setEdgeIndex(2);
    update.setEdgeRatio(0.5f);
    update.setWeight(1.0f);
    m_owner->onEvent(&update);
    p->cut(1);
    ASSERT_EQ(p->getHangingActors().size(), 1u);
    clearForces(*p);
    p->update(1.0f / 60.0f);
    EXPECT_EQ(p->getBody(1)->m_force, Vec2d(0.0f, 0.0f));
}

TEST_F(SoftPlatformTest, SwitchingCollisionOffDetachesEveryActorOnce)
{
    SoftPlatform::SoftPlatformInitData data = chain(3, false);
    data.m_usePhantom = true;
    auto p = platform(data);
    ASSERT_NE(p->getPhantom(), nullptr);
    p->registerPhysics(true);
    EXPECT_TRUE(p->getPhantom()->isInWorld());
    SoftPlatformUser* a = user("a", Vec2d(0.0f, 9.0f));
    SoftPlatformUser* b = user("b", Vec2d(0.0f, 9.0f));
    EventHanging grab = hang(a, *p, 0, 0.5f);
    m_owner->onEvent(&grab);
    EventStickOnPolyline land;
    land.setSender(b->getRef());
    land.setPolyline(p->getPolyline()->getRef());
    land.setEdgeIndex(1);
    land.setIsSticked(true);
    m_owner->onEvent(&land);

    EventDisableCollision off;
    off.setDisable(true);
    m_owner->onEvent(&off);
    EXPECT_FALSE(p->isCollisionEnabled());
    EXPECT_FALSE(p->getPhantom()->isInWorld());
    EXPECT_EQ(a->m_detached, 1u);
    EXPECT_EQ(b->m_detached, 1u);
    EXPECT_TRUE(p->getUsers().empty());
    m_owner->onEvent(&off);
    EXPECT_EQ(a->m_detached, 1u) << "the same state twice does nothing";
    off.setDisable(false);
    m_owner->onEvent(&off);
    EXPECT_TRUE(p->getPhantom()->isInWorld());

    // Unregistering tells the actors but keeps them listed.
    m_owner->onEvent(&grab);
    p->registerPhysics(false);
    EXPECT_EQ(a->m_detached, 2u);
    EXPECT_EQ(p->getHangingActors().size(), 1u);
    EXPECT_FALSE(p->getPhantom()->isInWorld());
    EXPECT_FALSE(p->getBody(0)->isInWorld());
}

TEST_F(SoftPlatformTest, AReversedSplitMirrorsBodiesAndConstraints)
{
    SoftPlatform::SoftPlatformInitData data = chain(6);
    data.m_usePhantom = true;
    data.m_weightMultiplier = 3.0f;
    auto source = platform(data);
    source->getBody(5)->m_speed = Vec2d(2.0f, 0.0f);
    SoftPlatform piece;
    piece.setOwner(m_owner);
    piece.init(source.get(), 2, StringID("material"), true);
    ASSERT_EQ(piece.getBodyCount(), 4u);
    ASSERT_EQ(piece.getConstraintCount(), 3u);
    // Body 0 of the piece is the source's last body, with its state.
    EXPECT_NEAR(piece.getBody(0)->m_pos.y, 5.0f, 1e-6f);
    EXPECT_EQ(piece.getBody(0)->m_speed, Vec2d(2.0f, 0.0f));
    EXPECT_NEAR(piece.getBody(3)->m_pos.y, 8.0f, 1e-6f);
    for (u32 j = 0; j < 3; ++j)
    {
        EXPECT_EQ(piece.getConstraintData()[j].m_bodyA, j) << j;
        EXPECT_EQ(piece.getConstraintData()[j].m_bodyB, j + 1) << j;
        EXPECT_EQ(piece.getBodyData()[j].m_constraintIndex, j) << j;
    }
    ASSERT_NE(piece.getPolyline(), nullptr);
    EXPECT_EQ(piece.getPolyline()->getPosCount(), 4u);
    EXPECT_NE(piece.getPhantom(), nullptr);
    EXPECT_EQ(piece.getWeightMultiplier(), 3.0f);

    SoftPlatform straight;
    straight.init(source.get(), 4, StringID(), false);
    EXPECT_EQ(straight.getBodyCount(), 2u);
    EXPECT_EQ(straight.getConstraintCount(), 1u);
    EXPECT_NEAR(straight.getBody(0)->m_pos.y, 6.0f, 1e-6f);
    // Splitting past the last body builds nothing.
    straight.init(source.get(), 6, StringID(), false);
    EXPECT_EQ(straight.getBodyCount(), 0u);
}

TEST_F(SoftPlatformTest, ASwingingRopeFindsItsEndsAndOrdersItsHangers)
{
    auto rope = platform<SwingSoftPlatform>(chain(10));
    EXPECT_TRUE(rope->IsClassCRC(SoftPlatform::GetClassCRCStatic()));
    EXPECT_EQ(rope->getAnchorBodyIndex(), 0u);
    EXPECT_EQ(rope->getEndBodyIndex(), 9u);

    SoftPlatformUser* a = user("a", Vec2d(0.0f, 3.0f));
    SoftPlatformUser* b = user("b", Vec2d(0.0f, 3.0f));
    SoftPlatformUser* c = user("c", Vec2d(0.0f, 7.0f));
    for (auto [who, edge, ratio] : {std::tuple{a, 7u, 0.2f}, std::tuple{b, 7u, 0.8f}, std::tuple{c, 3u, 0.5f}})
    {
        EventHanging grab = hang(who, *rope, edge, ratio, true, 2);
        m_owner->onEvent(&grab);
    }
    rope->update(0.0f);
    const auto& ordered = rope->getOrderedHangers();
    ASSERT_EQ(ordered.size(), 3u);
    const struct
    {
        Actor* actor;
        u32 edge;
        f32 ratio;
    } expected[] = {{b, 7, 1.0f}, {a, 7, 0.0f}, {c, 6, 0.0f}};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ordered[i].m_actor, expected[i].actor->getRef()) << i;
        EXPECT_EQ(ordered[i].m_orderedEdge, expected[i].edge) << i;
        EXPECT_EQ(ordered[i].m_edgeRatio, expected[i].ratio) << i;
    }
    // Each hanger asks where it is held.
    EventGetPolylineConstrainedPosition where;
    where.setSender(a->getRef());
    where.setPolyline(rope->getPolyline()->getRef());
    m_owner->onEvent(&where);
    EXPECT_EQ(where.getEdgeIndex(), 7u);
    EXPECT_EQ(where.getEdgeRatio(), 0.0f);

    // Without stacking they hang half a unit apart, carried to the edge
    // above when the ratio runs out.
    rope->setFlag(SwingSoftPlatform::Flag_StackHangers, false);
    rope->update(0.0f);
    EXPECT_EQ(ordered[1].m_orderedEdge, 7u);
    EXPECT_NEAR(ordered[1].m_edgeRatio, 0.5f, 1e-5f);
    EXPECT_EQ(ordered[2].m_orderedEdge, 7u);
    EXPECT_NEAR(ordered[2].m_edgeRatio, 0.0f, 1e-5f);

    rope->cut(5);
    EXPECT_EQ(rope->getEndBodyIndex(), 5u);
}

// Half a unit apart along the rope itself: what is left of the spacing at
// an edge's start goes on along the edge above, measured on that edge's
// own length. Edges of 1, 1, 0.1, 1 and 1 below the anchor at (0, 10).
TEST_F(SoftPlatformTest, UnstackedHangersKeepHalfAUnitAcrossAShortEdge)
{
    SoftPlatform::SoftPlatformInitData data = chain(6);
    const f32 heights[] = {10.0f, 9.0f, 8.0f, 7.9f, 6.9f, 5.9f};
    for (u32 i = 0; i < 6; ++i)
        data.m_bodies[i].m_pos = Vec2d(0.0f, heights[i]);
    auto rope = platform<SwingSoftPlatform>(data);
    rope->setFlag(SwingSoftPlatform::Flag_StackHangers, false);
    ASSERT_EQ(rope->getEndBodyIndex(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EventHanging grab = hang(user("hanger", Vec2d(0.0f, 7.0f)), *rope, 3, 0.5f, true, 2);
        m_owner->onEvent(&grab);
    }
    rope->update(0.0f);
    const auto& ordered = rope->getOrderedHangers();
    ASSERT_EQ(ordered.size(), 5u);
    // From the end of edge 3 up: 0.5 and 0 on edge 3; then 0.1 of edge 2 and
    // 0.4 of edge 1 (ratio 0.6); then 0.1 on edge 1.
    const struct
    {
        u32 edge;
        f32 ratio;
    } expected[] = {{3, 1.0f}, {3, 0.5f}, {3, 0.0f}, {1, 0.6f}, {1, 0.1f}};
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(ordered[i].m_orderedEdge, expected[i].edge) << i;
        EXPECT_NEAR(ordered[i].m_edgeRatio, expected[i].ratio, 1e-4f) << i;
    }
}

TEST_F(SoftPlatformTest, AHangerEdgeNeverUnderflowsAboveAShortOrMissingEnd)
{
    struct Case
    {
        const char* name;
        SoftPlatform::SoftPlatformInitData data;
        bool stack;
    };
    // The end right below the anchor; no end at all (a ring of constraints);
    // edges of zero length (every body at one place).
    SoftPlatform::SoftPlatformInitData shortEnd = chain(3);
    shortEnd.m_bodies[2].m_isStatic = true;
    shortEnd.m_constraints.resize(1);
    SoftPlatform::SoftPlatformInitData ring = chain(3, false);
    SoftPlatform::ConstraintInitData closing;
    closing.m_bodyA = 2;
    closing.m_bodyB = 0;
    ring.m_constraints.push_back(closing);
    const Case cases[] = {
        {"short end", shortEnd, true},
        {"no end", ring, true},
        {"zero-length edges", chain(4, true, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        auto rope = platform<SwingSoftPlatform>(c.data);
        rope->setFlag(SwingSoftPlatform::Flag_StackHangers, c.stack);
        for (int i = 0; i < 3; ++i)
        {
            SoftPlatformUser* who = user("hanger", Vec2d(0.0f, 9.0f));
            EventHanging grab = hang(who, *rope, 0, 0.5f, true, 2);
            m_owner->onEvent(&grab);
        }
        rope->update(1.0f / 60.0f);
        ASSERT_EQ(rope->getOrderedHangers().size(), 3u) << c.name;
        for (const auto& info : rope->getOrderedHangers())
        {
            EXPECT_LT(info.m_orderedEdge, rope->getBodyCount()) << c.name;
            EXPECT_TRUE(std::isfinite(info.m_edgeRatio)) << c.name;
            EXPECT_GE(info.m_edgeRatio, 0.0f) << c.name;
        }
    }
}

TEST_F(SoftPlatformTest, AGrabStiffensTheRopeAndImpulsesSwingIt)
{
    SoftPlatform::SoftPlatformInitData data = chain(5);
    data.m_bodies[3].m_gravityMultiplier = 0.5f;
    data.m_bodies[3].m_windMultiplier = 0.25f;
    auto rope = platform<SwingSoftPlatform>(data);
    SoftPlatformUser* a = user("a", Vec2d(0.0f, 7.0f));
    SoftPlatformUser* b = user("b", Vec2d(0.0f, 7.0f));

    // A grab without sideways speed starts no drag; size 2 does not stiffen.
    EventHanging big = hang(a, *rope, 2, 0.5f, true, 2);
    m_owner->onEvent(&big);
    EXPECT_FALSE(rope->isStiff());
    EXPECT_EQ(rope->getDragTimer(), 0.0f);
    EventHanging grab = hang(b, *rope, 2, 0.5f);
    grab.setSpeed(Vec2d(3.0f, 0.0f));
    m_owner->onEvent(&grab);
    EXPECT_TRUE(rope->isStiff());
    EXPECT_EQ(rope->getDragTimer(), rope->m_dragDuration);
    EXPECT_NEAR(rope->getDragForce(), 10.0f * 3.0f, 1e-4f) << "speed across the hanging rope (0, -1)";
    EXPECT_EQ(rope->getBody(3)->m_gravityMultiplier, 0.0f);
    EXPECT_EQ(rope->getBody(3)->m_windMultiplier, 0.0f);

    // One impulse is used as it is; two are averaged and scaled by 1.2.
    struct Case
    {
        std::vector<Vec2d> impulses;
        f32 sideways;
    };
    const Case cases[] = {{{Vec2d(1.0f, 0.0f)}, 1.0f * 2.5f}, {{Vec2d(1.0f, 0.0f), Vec2d(3.0f, 0.0f)}, 2.4f * 2.5f}};
    for (const Case& c : cases)
    {
        for (const Vec2d& v : c.impulses)
        {
            EventRopeSwingImpulse impulse;
            impulse.setPolyline(rope->getPolyline()->getRef());
            impulse.setEdgeIndex(0);
            impulse.setImpulse(v);
            impulse.setMass(1.0f);
            m_owner->onEvent(&impulse);
        }
        clearForces(*rope);
        rope->update(1.0f / 60.0f);
        // Pulled along the rope (gravity 40 times the pull of 5), pushed
        // across it by the swing.
        EXPECT_NEAR(rope->getBody(4)->m_force.x, c.sideways, 1e-3f);
        EXPECT_NEAR(rope->getBody(4)->m_force.y, -200.0f, 1e-3f);
        EXPECT_EQ(rope->getImpulseCount(), 0u);
    }

    // The last hanger letting go restores each body's own multipliers.
    for (Actor* who : {static_cast<Actor*>(a), static_cast<Actor*>(b)})
    {
        EventHanging release = hang(who, *rope, 2, 0.5f, false);
        m_owner->onEvent(&release);
    }
    EXPECT_FALSE(rope->isStiff());
    EXPECT_EQ(rope->getBody(3)->m_gravityMultiplier, 0.5f);
    EXPECT_EQ(rope->getBody(3)->m_windMultiplier, 0.25f);
    EXPECT_EQ(rope->getBody(2)->m_gravityMultiplier, 1.0f);
}

// ---- the procedural soft platform component

class ProceduralSoftPlatformTest : public SoftPlatformTest
{
protected:
    ProceduralSoftPlatformTest()
    {
        registerPlatformComponents(m_components, m_componentTemplates);
        registerMissing<EventTrigger>();
    }

    // A placed actor at (2, 10) of the component, finalized (chain built).
    ProceduralSoftPlatformComponent* rope(const Vec3d& endPos, f32 lengthFactor,
                                          ProceduralSoftPlatformComponent_Template* tpl = nullptr)
    {
        if (tpl == nullptr)
            tpl = new ProceduralSoftPlatformComponent_Template();
        tpl->m_lengthFactor = lengthFactor;
        auto* component = new ProceduralSoftPlatformComponent();
        component->m_endPos = endPos;
        m_ropeActor = owner("rope", {tpl}, {component});
        m_ropeActor->setPos(Vec3d(2.0f, 10.0f, 0.0f));
        m_ropeActor->setLocalInitialPos(Vec3d(2.0f, 10.0f, 0.0f));
        m_ropeActor->onFinalizeLoad(false);
        return m_ropeActor->GetComponent<ProceduralSoftPlatformComponent>();
    }

    Recorder* m_ropeActor = nullptr;
};

TEST_F(ProceduralSoftPlatformTest, TheChainHasOneBodyPerSpacingAlongTheEnd)
{
    struct Case
    {
        Vec3d endPos;
        f32 lengthFactor;
        u32 bodies;
    };
    const Case cases[] = {
        {Vec3d(0.0f, -5.0f, 0.0f), 1.0f, 6},
        {Vec3d(0.0f, -5.0f, 0.0f), 1.5f, 8},
        {Vec3d(0.0f, 0.0f, 0.0f), 1.0f, 1},
    };
    for (const Case& c : cases)
    {
        ProceduralSoftPlatformComponent* component = rope(c.endPos, c.lengthFactor);
        const SoftPlatform* p = component->getSoftPlatform();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->getBodyCount(), c.bodies) << c.lengthFactor;
        EXPECT_EQ(p->getConstraintCount(), c.bodies - 1);
        EXPECT_TRUE(p->getBody(0)->m_isStatic);
        EXPECT_TRUE(p->getBody(c.bodies - 1)->m_isStatic);
        EXPECT_NE(p->getPhantom(), nullptr) << "the template's usePhantom defaults to true";
    }
    // Bodies 0 to 5 units below the actor, the last pinned at the end.
    const SoftPlatform* straight = rope(Vec3d(0.0f, -5.0f, 0.0f), 1.0f)->getSoftPlatform();
    for (u32 i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(straight->getBody(i)->m_pos.x, 2.0f, 1e-5f) << i;
        EXPECT_NEAR(straight->getBody(i)->m_pos.y, 10.0f - static_cast<f32>(i), 1e-5f) << i;
    }

    // Counts from data are bounded: a spacing that is not above 0 or a
    // length past the cap never asks for more than the cap.
    struct CountCase
    {
        f32 length;
        f32 spacing;
        u32 bodies;
    };
    const CountCase counts[] = {
        {5.0f, 1.0f, 6},
        {5.0f, 0.0f, 1},
        {5.0f, -1.0f, 1},
        {1e9f, 1.0f, ProceduralSoftPlatformComponent::MaxBodies},
        {5.0f, 1e-30f, ProceduralSoftPlatformComponent::MaxBodies},
        {std::nanf(""), 1.0f, 1},
    };
    for (const CountCase& c : counts)
        EXPECT_EQ(ProceduralSoftPlatformComponent::computeBodyCount(c.length, c.spacing), c.bodies)
            << c.length << " / " << c.spacing;
    // A swinging chain takes the template's swing tuning; its two pinned
    // ends are the anchor and the end.
    auto* swinging = new ProceduralSoftPlatformComponent_Template();
    swinging->m_useSwingPlatform = true;
    swinging->m_maxSwingAngle = Angle(1.0f);
    swinging->m_stiffDamping = 0.5f;
    swinging->m_freeDamping = 0.75f;
    SoftPlatform* built = rope(Vec3d(0.0f, -4.0f, 0.0f), 1.0f, swinging)->getSoftPlatform();
    ASSERT_TRUE(built->IsClassCRC(SwingSoftPlatform::GetClassCRCStatic()));
    const auto* swing = static_cast<const SwingSoftPlatform*>(built);
    EXPECT_EQ(swing->m_maxSwingAngle, 1.0f);
    EXPECT_EQ(swing->m_stiffDamping, 0.5f);
    EXPECT_EQ(swing->m_freeDamping, 0.75f);
    EXPECT_EQ(swing->getAnchorBodyIndex(), 0u);
    EXPECT_EQ(swing->getEndBodyIndex(), 4u);

    auto* zeroSpacing = new ProceduralSoftPlatformComponent_Template();
    zeroSpacing->m_bodySpacing = 0.0f;
    EXPECT_EQ(rope(Vec3d(0.0f, -5.0f, 0.0f), 1.0f, zeroSpacing)->getSoftPlatform()->getBodyCount(), 1u);
}

// The curve tessellation is read from the cooked template: a hostile one
// is bounded when the chain is built (one log line naming the actor, the
// field and the value); an ordinary one is kept.
TEST_F(ProceduralSoftPlatformTest, AHostileCurveTessellationIsBoundedAndAnOrdinaryOneKept)
{
    struct Row
    {
        u32 tessellation;
        u32 samples;
        const char* logged; // empty: no log line
    } rows[] = {
        {1048576u, ProceduralSoftPlatformComponent::MaxCurveTessellation,
         "\"rope\" asks curveTessellation = 1048576, above the limit of 1024"},
        {0xFFFFFFFFu, ProceduralSoftPlatformComponent::MaxCurveTessellation,
         "\"rope\" asks curveTessellation = 4294967295"},
        {3u, 3u, ""},
    };
    for (const Row& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        auto* tpl = new ProceduralSoftPlatformComponent_Template();
        tpl->m_curveTessellation = row.tessellation;
        ProceduralSoftPlatformComponent* component = rope(Vec3d(0.0f, -10.0f, 0.0f), 1.0f, tpl);
        for (int frame = 0; frame < 3; ++frame)
            component->Update(1.0f / 60.0f);
        ASSERT_FALSE(component->getCurve().m_edges.empty());
        EXPECT_EQ(component->getCurve().m_edges[0].m_sampleCount, row.samples) << row.tessellation;
        if (row.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
    }
}

TEST_F(ProceduralSoftPlatformTest, ALongerChainSagsAndItsRibbonFollowsTheBodies)
{
    ProceduralSoftPlatformComponent* component = rope(Vec3d(5.0f, 0.0f, 0.0f), 1.5f);
    SoftPlatform* p = component->getSoftPlatform();
    ASSERT_EQ(p->getBodyCount(), 8u);
    // Built along the end direction, the last body is pinned 5 units away.
    EXPECT_NEAR(p->getBody(7)->m_pos.x, 7.0f, 1e-5f);
    p->registerPhysics(true);
    for (int i = 0; i < 90; ++i)
    {
        component->Update(1.0f / 60.0f);
        m_world->update(1.0f / 60.0f);
    }
    EXPECT_LT(p->getBody(4)->m_pos.y, 10.0f - 0.5f) << "the middle sags under gravity";
    EXPECT_NEAR(p->getBody(0)->m_pos.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p->getBody(7)->m_pos.x, 7.0f, 1e-4f);
    // Render points are the bodies in the actor's frame.
    component->Update(0.0f);
    const auto& points = component->getRenderPoints();
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(points[4].m_pos.y, p->getBody(4)->m_pos.y - 10.0f, 1e-4f);
    EXPECT_EQ(component->getCurve().getNumEdges(), 7u);
    component->batchPrimitives({});
    EXPECT_GT(component->getCurveRenderer().getPatches().getPatchCount(), 0u) << "the ribbon is drawn";
}

TEST_F(ProceduralSoftPlatformTest, ATriggerFreesTheEndOnceAndAReversedCurveMirrorsItsPoints)
{
    auto* reversed = new ProceduralSoftPlatformComponent_Template();
    reversed->m_reverseCurve = true;
    ProceduralSoftPlatformComponent* component = rope(Vec3d(0.0f, -3.0f, 0.0f), 1.0f, reversed);
    component->m_releaseOnTrigger = true;
    SoftPlatform* p = component->getSoftPlatform();
    ASSERT_EQ(p->getBodyCount(), 4u);
    p->registerPhysics(true);
    component->Update(1.0f / 60.0f);
    // Render point 0 (body 0, at the actor) sits in the last slot with its
    // control points swapped: a tangent going down makes "in" the lower one.
    const auto& points = component->getRenderPoints();
    EXPECT_NEAR(points[3].m_pos.y, 0.0f, 1e-4f);
    EXPECT_LT(points[3].m_in.y, points[3].m_out.y);
    EXPECT_NEAR(points[0].m_pos.y, -3.0f, 1e-4f);

    EventTrigger off;
    off.setActivated(false);
    m_ropeActor->onEvent(&off);
    EXPECT_FALSE(component->isFreeEnd());
    EventTrigger on;
    on.setActivated(true);
    m_ropeActor->onEvent(&on);
    EXPECT_TRUE(component->isFreeEnd());
    EXPECT_FALSE(p->getBody(3)->m_isStatic);
    EXPECT_TRUE(p->getBody(3)->isInWorld());
    m_ropeActor->onEvent(&on);
    for (int i = 0; i < 30; ++i)
    {
        component->Update(1.0f / 60.0f);
        m_world->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(p->getBody(3)->m_pos.y, 7.0f, 0.1f) << "the freed end hangs below the anchor";
}

// ---- the skeleton-driven soft platform

class SoftPlatformComponentTest : public ProceduralSoftPlatformTest
{
protected:
    SoftPlatformComponentTest()
    {
        registerMissing<EventAnimUpdated>();
        registerMissing<EventTeleport>();
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        if (m_components.getClassInfo(RenderSimpleAnimComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<RenderSimpleAnimComponent>(RenderSimpleAnimComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(RenderSimpleAnimComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<RenderSimpleAnimComponent_Template>(
                RenderSimpleAnimComponent_Template::GetClassCRCStatic());
        // root, b1, b2, b3: each bone 1 long, lying straight to the right.
        m_rig = std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root", "b1", "b2", "b3"});
        test::RigTrackDesc pose;
        pose.name = "pose";
        pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, 0, 0}}, {{0, 1, 0, 0}}};
        pose.lastFrame = 10;
        m_rig->addTrack(pose);
    }

    static SoftPlatformComponent_Template::BodyData body(const char* bone, bool isStatic)
    {
        SoftPlatformComponent_Template::BodyData b;
        b.m_boneName = String8(bone);
        b.m_isStatic = isStatic;
        return b;
    }

    static SoftPlatformComponent_Template::ConstraintData link(const char* a, const char* b)
    {
        SoftPlatformComponent_Template::ConstraintData c;
        c.m_bodyAName = String8(a);
        c.m_bodyBName = String8(b);
        return c;
    }

    // The chain's actor at (10, 20): bodies on the root (static), b1, b2, b3
    // and b3's end, linked in that order, plus a link naming b3's end
    // without its star.
    SoftPlatformComponent* skinned(bool withRenderer = false)
    {
        auto* tpl = new SoftPlatformComponent_Template();
        for (auto b : {body("root", true), body("b1", false), body("b2", false), body("b3", false), body("b3*", false)})
            tpl->m_bodies.push_back(b);
        for (auto c : {link("root", "b1"), link("b1", "b2"), link("b2", "b3"), link("b3", "b3*"), link("b3", "b4")})
            tpl->m_constraints.push_back(c);
        auto* component = new SoftPlatformComponent();
        if (withRenderer)
            m_skinned =
                owner("skinned", {new AnimLightComponent_Template(), tpl, new RenderSimpleAnimComponent_Template()},
                      {new AnimLightComponent(), component, new RenderSimpleAnimComponent()});
        else
            m_skinned =
                owner("skinned", {new AnimLightComponent_Template(), tpl}, {new AnimLightComponent(), component});
        m_skinned->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_anim = m_skinned->GetComponent<AnimLightComponent>();
        m_rig->attach(*m_anim);
        m_skinned->onBecomeActive();
        m_anim->Update(0.0f);
        component->onResourceReady();
        return component;
    }

    AnimBoneDyn& poseBone(u32 index)
    {
        AnimMeshScene* scene = m_anim->getMeshScene();
        return scene->m_info.m_frames[scene->m_info.m_current].m_bones[index];
    }

    std::unique_ptr<test::SkeletalRig> m_rig;
    Recorder* m_skinned = nullptr;
    AnimLightComponent* m_anim = nullptr;
};

TEST_F(SoftPlatformComponentTest, BodiesSitOnTheirBonesAndDriveThemBack)
{
    SoftPlatformComponent* component = skinned();
    ASSERT_TRUE(component->isModelRead());
    SoftPlatform* p = component->getSoftPlatform();
    ASSERT_EQ(p->getBodyCount(), 5u);
    // A starred name is the bone's end, found only with its star.
    EXPECT_EQ(component->findBodyIndex(String8("b3*")), 4u);
    EXPECT_EQ(component->findBodyIndex(String8("b3")), 3u);
    EXPECT_EQ(component->findBodyIndex(String8("b4")), SoftPlatformComponent::NoIndex);
    EXPECT_TRUE(component->getBodyBones()[4].m_useBoneEnd);
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(p->getBody(i)->m_pos.x, 10.0f + static_cast<f32>(i), 1e-4f) << i;
        EXPECT_NEAR(p->getBody(i)->m_pos.y, 20.0f, 1e-4f) << i;
    }
    EXPECT_EQ(p->getConstraintCount(), 5u);
    EXPECT_EQ(p->getConstraint(4), nullptr) << "a link to a body no bone holds";
    ASSERT_EQ(component->getBoneInfos().size(), 4u);
    EXPECT_EQ(component->getBoneInfos()[2].m_bodyIndex, 2u);
    EXPECT_EQ(component->getBoneInfos()[2].m_parentInfo, 1u);

    // Rest lengths follow the animation's bones.
    p->getConstraint(1)->m_length = 3.0f;
    component->Update(0.0f);
    EXPECT_NEAR(p->getConstraint(1)->m_length, 1.0f, 1e-4f);

    // The end body pulled one unit down turns b3 towards it: a quarter of a
    // half turn in the bone frames (model y down).
    p->getBody(4)->setPos(Vec2d(14.0f, 19.0f));
    component->Update(0.0f);
    EXPECT_NEAR(poseBone(3).m_angleLocal, -0.7853982f, 1e-4f);
    EXPECT_NEAR(poseBone(2).m_angleLocal, 0.0f, 1e-4f);

    // After a teleport every body is back on its bone.
    p->getBody(2)->setPos(Vec2d(0.0f, 0.0f));
    EventTeleport teleport;
    teleport.setApply(true);
    teleport.setPosition(Vec3d(30.0f, 20.0f, 0.0f));
    m_skinned->onEvent(&teleport);
    m_anim->Update(0.0f);
    component->Update(0.0f);
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(p->getBody(i)->m_pos.x, 30.0f + static_cast<f32>(i), 1e-4f) << i;
        EXPECT_NEAR(p->getBody(i)->m_pos.y, 20.0f, 1e-4f) << i;
    }
}

// With a simple-animation renderer, the soft platform has it rebuild the
// world bones from the records the bodies rewrote: the drawn b3 turns a
// quarter of a half turn down towards its pulled end body (without the
// rebuild it would stay as animated).
TEST_F(SoftPlatformComponentTest, TheRendererDrawsTheBonesWhereTheBodiesPutThem)
{
    for (bool rebuild : {true, false})
    {
        SCOPED_TRACE(rebuild ? "rebuilt" : "as animated");
        SoftPlatformComponent* component = skinned(true);
        auto* renderer = m_skinned->GetComponent<RenderSimpleAnimComponent>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->getRecomputeBones());
        renderer->setRecomputeBones(rebuild);
        component->getSoftPlatform()->getBody(4)->setPos(Vec2d(14.0f, 19.0f));
        m_anim->Update(1.0f / 60.0f);
        component->Update(0.0f);
        renderer->Update(1.0f / 60.0f);
        Vec2d start, end;
        ASSERT_TRUE(m_anim->getBonePos(3, start, false));
        ASSERT_TRUE(m_anim->getBonePos(3, end, true));
        EXPECT_NEAR(start.x, 13.0f, 1e-3f);
        EXPECT_NEAR(start.y, 20.0f, 1e-3f);
        EXPECT_NEAR(end.x, rebuild ? 13.7071068f : 14.0f, 1e-3f);
        EXPECT_NEAR(end.y, rebuild ? 19.2928932f : 20.0f, 1e-3f);
    }
}
// A body that takes its angle from the animation uses the world direction of
// its bone's parent (plus its offset and the actor's angle); on a flipped
// actor that direction points the other way. A root body takes the offset and
// the actor's angle only.
TEST_F(SoftPlatformComponentTest, BoneAnglesFollowTheParentBoneAsDrawnAlsoWhenFlipped)
{
    struct Case
    {
        bool flipped;
        f32 body2; // offset 0.25 + parent direction + actor angle 0.3
    };
    // The parent b1 lies along the actor's x axis: direction 0.3 unflipped,
    // 0.3 - pi flipped.
    const Case cases[] = {{false, 0.25f + 0.3f + 0.3f}, {true, 0.25f + (0.3f - 3.14159265f) + 0.3f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flipped ? "flipped" : "unflipped");
        auto* tpl = new SoftPlatformComponent_Template();
        for (auto b : {body("root", true), body("b1", false), body("b2", false), body("b3", false)})
            tpl->m_bodies.push_back(b);
        for (u32 i : {0u, 2u})
        {
            tpl->m_bodies[i].m_useBoneAngle = true;
            tpl->m_bodies[i].m_angleOffset = Angle(0.25f);
        }
        for (auto l : {link("root", "b1"), link("b1", "b2"), link("b2", "b3")})
            tpl->m_constraints.push_back(l);
        auto* component = new SoftPlatformComponent();
        m_skinned = owner("angled", {new AnimLightComponent_Template(), tpl}, {new AnimLightComponent(), component});
        m_skinned->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_skinned->setAngle(0.3f);
        m_skinned->setIsFlipped(c.flipped);
        m_anim = m_skinned->GetComponent<AnimLightComponent>();
        m_rig->attach(*m_anim);
        m_skinned->onBecomeActive();
        m_anim->Update(0.0f);
        component->onResourceReady();
        ASSERT_TRUE(component->isModelRead());
        EventAnimUpdated updated;
        m_skinned->onEvent(&updated);
        SoftPlatform* p = component->getSoftPlatform();
        EXPECT_NEAR(p->getBody(0)->m_angle, 0.55f, 1e-5f);
        EXPECT_NEAR(p->getBody(2)->m_angle, c.body2, 1e-5f);
    }
}
} // namespace
