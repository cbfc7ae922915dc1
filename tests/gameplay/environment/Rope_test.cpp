// Ropes: building a chain along its rest line, the fixed 1/60 s stepping,
// settling under gravity, swipe cuts and splits with the hanging actors that
// move to the new piece, pieces let go, release and fade, the curve laid on
// the bodies, teleports, and the data that would divide by zero.

#include "../trigger/TriggerTestSupport.h"

#include "LogLineCapture.h"

#include "core/math/Transform3d.h"
#include "core/random/Seeder.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SwingSoftPlatform.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/Rope/Rope.h"
#include "gameplay/Components/Misc/Rope/RopeComponent.h"
#include "gameplay/GameMaterial_Template.h"

#include <cmath>
#include <memory>
#include <string>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// Logs what a rope tells it: detach orders, climbing changes, cuts and pulls.
class RopeTestActor : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDetach::GetClassCRCStatic()))
            ++m_detached;
        if (event->IsClassCRC(EventChangeClimbingPolyine::GetClassCRCStatic()))
        {
            const auto* change = static_cast<const EventChangeClimbingPolyine*>(event);
            m_climbPolyline = change->getPolyline();
            m_climbEdge = change->getEdgeIndex();
            m_climbRatio = change->getEdgeRatio();
        }
        if (event->IsClassCRC(EventCutRope::GetClassCRCStatic()))
            ++m_cuts;
        if (event->IsClassCRC(EventBindRope::GetClassCRCStatic()))
            m_boundLength = static_cast<const EventBindRope*>(event)->getRopeLength();
        if (event->IsClassCRC(EventAddForceBone::GetClassCRCStatic()))
            m_pull = static_cast<const EventAddForceBone*>(event)->getForce();
        Recorder::onEvent(event);
    }
    u32 m_detached = 0;
    u32 m_cuts = 0;
    ObjectRef m_climbPolyline;
    u32 m_climbEdge = 0xFFFFFFFFu;
    f32 m_climbRatio = -1.0f;
    f32 m_boundLength = -1.0f;
    Vec2d m_pull = Vec2d(0.0f, 0.0f);
};

// Remembers the cuts the rope reports.
class RopeCutLog : public IRopeListener
{
public:
    void onRopeCut(Rope*, Rope::RopeSection&, const Vec2d& point, const Vec2d& direction, ObjectRef,
                   u32 sectionIndex) override
    {
        ++m_count;
        m_point = point;
        m_direction = direction;
        m_index = sectionIndex;
    }
    u32 m_count = 0;
    Vec2d m_point;
    Vec2d m_direction;
    u32 m_index = 0;
};

struct RopeWorldHolder
{
    PhysWorld m_world;
};

class RopeTest : public RopeWorldHolder, public TriggerWorld
{
protected:
    RopeTest()
    {
        registerMissing<EventStickOnPolylineChangeEdge>();
        registerMissing<EventHangUpdate>();
        registerMissing<EventRopeSwingImpulse>();
        registerMissing<EventBouncedOnPolyline>();
        registerMissing<EventGetPolylineConstrainedPosition>();
        registerMissing<EventDetach>();
        m_owner = person("owner", Vec2d(0.0f, 10.0f));
    }

    template <typename E>
    void registerMissing()
    {
        if (m_events.getClassInfo(E::GetClassCRCStatic()) == nullptr)
            m_events.RegisterObject<E>(E::GetClassCRCStatic());
    }

    RopeTestActor* person(const char* name, const Vec2d& pos)
    {
        auto* a = loadActor<RopeTestActor>("world/plain.tpl", {}, false);
        a->setUserFriendly(String8(name));
        m_scene.registerPickable(a);
        name_(a, name);
        a->setPos(Vec3d(pos.x, pos.y, 0.0f));
        return a;
    }

    // A rope hanging from the owner (static start) straight down over
    // length, one body per unit.
    Rope::RopeInitData hanging(f32 length, bool swing = false)
    {
        Rope::RopeInitData data;
        data.m_owner = m_owner;
        data.m_direction = Vec2d(0.0f, -1.0f);
        data.m_defaultLength = length;
        data.m_segmentLength = 1.0f;
        data.m_fadeDuration = 0.5f;
        data.m_startBind.init(ActorRef(m_owner->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), true,
                              Rope::NoIndex);
        if (swing)
            data.m_initFlags |= Rope::InitFlag_SwingPlatform;
        return data;
    }

    // Steps the rope and the world together for the given time.
    void run(Rope& rope, f32 seconds, f32 frame = 1.0f / 30.0f)
    {
        for (f32 t = 0.0f; t < seconds; t += frame)
        {
            rope.update(frame);
            m_world.update(frame);
        }
    }

    EventHanging hang(const Actor* who, const SoftPlatform& p, u32 edge, f32 ratio)
    {
        EventHanging event;
        event.setSender(who->getRef());
        event.setPolyline(p.getPolyline()->getRef());
        event.setEdgeIndex(edge);
        event.setEdgeRatio(ratio);
        event.setWeight(1.0f);
        event.setCharacterSize(2);
        event.setIsHanging(true);
        return event;
    }

    static EventDRCInteract swipe(const Vec2d& from, const Vec2d& to, u32 state = TouchData::State_Moved)
    {
        EventDRCInteract event;
        TouchData touch;
        touch.state = state;
        touch.screenPrevPos = from;
        touch.screenPos = to;
        event.setTouch(touch);
        return event;
    }

    RopeTestActor* m_owner = nullptr;
};

TEST_F(RopeTest, BuildingLaysOneBodyPerSegmentAlongTheRestLineAndBoundsTheCountFromData)
{
    struct Case
    {
        const char* what;
        f32 length;
        f32 segmentLength;
        u32 bodies;
        bool logs;
    };
    const Case cases[] = {
        {"nine units of one", 9.0f, 1.0f, 10u, false},
        {"rounded to the nearest count", 9.4f, 1.0f, 10u, false},
        {"below half a segment: still one segment", 0.3f, 1.0f, 2u, false},
        {"no spacing: one segment, not a division by zero", 5.0f, 0.0f, 2u, true},
        {"negative spacing", 5.0f, -1.0f, 2u, true},
        {"more segments than the cap", 5000.0f, 1.0f, Rope::MaxSegments + 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_errors.clear();
        Rope rope;
        Rope::RopeInitData data = hanging(c.length);
        data.m_segmentLength = c.segmentLength;
        rope.init(data);
        ASSERT_EQ(rope.getSectionCount(), 1u);
        const Rope::RopeSection& section = rope.getSection(0);
        ASSERT_EQ(section.getBodyCount(), c.bodies);
        EXPECT_EQ(section.getNumPoints(), c.bodies);
        EXPECT_EQ(m_errors.empty(), !c.logs);
        EXPECT_NEAR(rope.getLength(), c.length, 1e-3f);
        EXPECT_TRUE(section.m_platform->getBody(0)->m_isStatic);
        EXPECT_FALSE(section.m_platform->getBody(c.bodies - 1)->m_isStatic);
        // The last body is placed exactly at the end point.
        EXPECT_NEAR(section.m_platform->getBody(c.bodies - 1)->m_pos.y, 10.0f - c.length, 1e-3f);
        EXPECT_FALSE(section.m_platform->isPhysicsRegistered()) << "the component registers it";
    }
}

TEST_F(RopeTest, TheRopeStepsAtAFixedRateAndFoldsATinyRemainderIntoTheLastStep)
{
    Rope rope;
    rope.init(hanging(4.0f));
    struct Step
    {
        f32 dt;
        u32 steps;
        f32 left;
    };
    const Step steps[] = {
        {0.01f, 0u, 0.01f},       // below one step: carried
        {0.01f, 1u, 0.00333334f}, // 0.02: one step, the rest carried
        {0.014f, 1u, 0.0f},       // 0.01733: 0.00067 left is folded in
        {1.0f / 30.0f, 2u, 0.0f}, // two steps and a fold
        {0.05f, 3u, 0.0f},
    };
    for (const Step& s : steps)
    {
        rope.update(s.dt);
        EXPECT_EQ(rope.getStepCount(), s.steps) << s.dt;
        EXPECT_NEAR(rope.getTimeAccumulator(), s.left, 2e-6f) << s.dt;
    }
}

TEST_F(RopeTest, ATenBodyRopeSettlesBelowItsAnchorWithItsCurveOnTheBodies)
{
    Rope rope;
    // A swinging rope: its free damping brings it to rest.
    rope.init(hanging(9.0f, true));
    rope.registerPhysics();
    // Pushed sideways, it swings and comes back under its anchor.
    for (u32 i = 1; i < 10; ++i)
        rope.getSection(0).m_platform->getBody(i)->m_speed = Vec2d(3.0f, 0.0f);
    run(rope, 8.0f);
    const Rope::RopeSection& section = rope.getSection(0);
    const PhysBody* last = section.m_platform->getBody(9);
    EXPECT_NEAR(last->m_pos.x, 0.0f, 0.3f);
    EXPECT_NEAR(last->m_pos.y, 1.0f, 0.3f);
    EXPECT_LT(last->m_speed.norm(), 1.0f);
    // The curve holds the bodies in the owner's frame (owner at (0, 10)),
    // as the rope's last step left them.
    ASSERT_EQ(section.getNumEdges(), 9u);
    EXPECT_NEAR(section.m_points[9].m_pos.y, last->m_pos.y - 10.0f, 0.02f);
    EXPECT_NEAR(section.getTotalLength(), 9.0f, 0.3f);
    EXPECT_NEAR(rope.getTension(), 0.0f, 0.05f);
    Vec3d end;
    ASSERT_TRUE(rope.getEndPos(end));
    EXPECT_NEAR(end.y, last->m_pos.y, 1e-6f);
}

TEST_F(RopeTest, ARopeWhoseEndsMeetHasNoTensionAndCutsWithoutNaN)
{
    Rope rope;
    Rope::RopeInitData data = hanging(0.0f);
    data.m_tensionForceFactor = 300.0f;
    RopeTestActor* end = person("end", Vec2d(0.0f, 10.0f));
    data.m_endBind.init(ActorRef(end->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), false, Rope::NoIndex);
    rope.setFlag(Rope::Flag_EndFixed, true);
    rope.init(data);
    ASSERT_EQ(rope.getSection(0).getBodyCount(), 2u);
    rope.update(0.02f);
    EXPECT_EQ(rope.getTension(), 0.0f);
    EXPECT_EQ(rope.calculateTension(rope.getSection(0), true), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(end->m_pull, Vec2d(0.0f, 0.0f)) << "the end actor is pulled by a finite force";
    rope.cutTheRope(rope.getSection(0), 1, ObjectRef(), Vec2d(0.0f, 10.0f));
    ASSERT_EQ(rope.getSectionCount(), 2u);
    EXPECT_FALSE(std::isnan(rope.getSection(0).m_restLength));
    EXPECT_FALSE(std::isnan(rope.getSection(1).m_restLength));
    EXPECT_FALSE(std::isnan(rope.getSection(1).m_uvOffset));
}

TEST_F(RopeTest, ATautRopePullsItsEndActorTowardsItsStart)
{
    Rope rope;
    Rope::RopeInitData data = hanging(4.0f);
    data.m_tensionForceFactor = 10.0f;
    RopeTestActor* end = person("end", Vec2d(0.0f, 6.0f));
    data.m_endBind.init(ActorRef(end->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), false, Rope::NoIndex);
    rope.setFlag(Rope::Flag_EndFixed, true);
    rope.init(data);
    EXPECT_NEAR(end->m_boundLength, 4.0f, 1e-5f);
    // The end actor walks 2 units further away: the rope is 50 % too long
    // for the distance... too short: it pulls the actor back up.
    end->setPos(Vec3d(0.0f, 4.0f, 0.0f));
    rope.update(0.02f);
    // d = (0, -6), L = 6, s = 2 / 6: force -s × d / L × 10.
    EXPECT_NEAR(end->m_pull.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end->m_pull.y, 10.0f / 3.0f, 1e-3f);
}

TEST_F(RopeTest, ASwipeAcrossTheRopeCutsEachSectionOnceAndTellsTheListener)
{
    Rope rope;
    RopeCutLog log;
    rope.init(hanging(9.0f));
    rope.setListener(&log);
    rope.registerPhysics();
    rope.update(0.02f);

    // A touch that only began cuts nothing.
    EventDRCInteract began = swipe(Vec2d(-2.0f, 5.5f), Vec2d(2.0f, 5.5f), TouchData::State_Began);
    rope.processDRCInteract(&began, 1.0f);
    EXPECT_EQ(rope.getSectionCount(), 1u);

    // Across the rope between bodies 4 (y 6) and 5 (y 5), nearer body 5... and
    // back again: one cut.
    EventDRCInteract across = swipe(Vec2d(-2.0f, 5.4f), Vec2d(2.0f, 5.2f));
    rope.processDRCInteract(&across, 1.0f);
    ASSERT_EQ(rope.getSectionCount(), 2u);
    EXPECT_EQ(log.m_count, 1u);
    EXPECT_EQ(log.m_index, 1u);
    EXPECT_TRUE(rope.hasFlag(Rope::Flag_WasCut));
    const u32 first = rope.getSection(0).getBodyCount();
    const u32 second = rope.getSection(1).getBodyCount();
    EXPECT_EQ(first + second, 11u) << "the body at the cut is in both pieces";
    EXPECT_EQ(first, 6u);
    EXPECT_NEAR(log.m_direction.y, -1.0f, 1e-4f);
    EXPECT_NEAR(rope.getSection(0).m_restLength + rope.getSection(1).m_restLength, 9.0f, 1e-3f);
    EXPECT_FALSE(rope.getSection(1).m_reversed);
    EXPECT_TRUE(rope.getSection(1).m_holdsEnd);
    EXPECT_FALSE(rope.getSection(0).m_holdsEnd);

    // A swipe that misses the rope does nothing.
    EventDRCInteract miss = swipe(Vec2d(3.0f, 5.0f), Vec2d(6.0f, 5.0f));
    rope.processDRCInteract(&miss, 1.0f);
    EXPECT_EQ(rope.getSectionCount(), 2u);
}

TEST_F(RopeTest, ASwipeNearAStaticEndMovesTheCutOutOfTheMarginOrDropsIt)
{
    struct Case
    {
        const char* what;
        f32 margin;
        f32 y;
        u32 firstPieceBodies; // 0: no cut
    };
    const Case cases[] = {
        {"no margin: cut where touched", 0.0f, 9.4f, 2u},
        {"margin 2.5: moved to the first body 2.5 from the anchor", 2.5f, 9.4f, 4u},
        {"margin longer than the rope: dropped", 20.0f, 9.4f, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rope rope;
        Rope::RopeInitData data = hanging(9.0f);
        data.m_cutMargin = c.margin;
        rope.init(data);
        rope.registerPhysics();
        rope.update(0.02f);
        EventDRCInteract across = swipe(Vec2d(-2.0f, c.y), Vec2d(2.0f, c.y));
        rope.processDRCInteract(&across, 0.0f);
        if (c.firstPieceBodies == 0)
        {
            EXPECT_EQ(rope.getSectionCount(), 1u);
            continue;
        }
        ASSERT_EQ(rope.getSectionCount(), 2u);
        EXPECT_EQ(rope.getSection(0).getBodyCount(), c.firstPieceBodies);
    }
}

TEST_F(RopeTest, AHangerBeyondTheCutOfABoundSwingRopeMovesToTheReversedPieceAtTheMirroredEdge)
{
    Rope rope;
    Rope::RopeInitData data = hanging(9.0f, true);
    RopeTestActor* end = person("end", Vec2d(0.0f, 1.0f));
    data.m_endBind.init(ActorRef(end->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), true, Rope::NoIndex);
    rope.init(data);
    rope.registerPhysics();
    rope.update(0.02f);

    RopeTestActor* low = person("low", Vec2d(0.0f, 2.0f));
    RopeTestActor* high = person("high", Vec2d(0.0f, 8.0f));
    RopeTestActor* lost = person("lost", Vec2d(0.0f, 3.0f));
    SoftPlatform& p = *rope.getSection(0).m_platform;
    EventHanging lowHang = hang(low, p, 7, 0.25f);
    EventHanging highHang = hang(high, p, 1, 0.5f);
    rope.onEvent(&lowHang);
    rope.onEvent(&highHang);
    ASSERT_EQ(p.getHangingActors().size(), 2u);
    // A record whose edge no longer names a body of the section (left over
    // from an earlier cut): its actor lets go instead of being placed.
    SoftPlatform::Hanging stale;
    stale.m_actor = lost->getRef();
    stale.m_edgeIndex = 40;
    p.getHangingActors().push_back(stale);

    rope.cutTheRope(rope.getSection(0), 5, ObjectRef(), Vec2d(0.0f, 5.0f));
    ASSERT_EQ(rope.getSectionCount(), 2u);
    const Rope::RopeSection& piece = rope.getSection(1);
    ASSERT_TRUE(piece.m_reversed);
    ASSERT_TRUE(piece.m_platform->IsClassCRC(SwingSoftPlatform::GetClassCRCStatic()));
    EXPECT_EQ(piece.getBodyCount(), 5u);
    EXPECT_EQ(piece.m_startBind.m_actor.getValue(), end->getRef().getValue()) << "the end bind moved";
    EXPECT_EQ(piece.m_startBind.m_bodyIndex, 0u);
    EXPECT_TRUE(piece.m_platform->getBody(0)->m_isStatic);
    EXPECT_EQ(end->m_cuts, 1u);

    // e = 5 + 5 - 2 - 7 = 1, ratio 1 - 0.25.
    ASSERT_EQ(piece.m_platform->getHangingActors().size(), 1u);
    EXPECT_EQ(piece.m_platform->getHangingActors()[0].m_edgeIndex, 1u);
    EXPECT_NEAR(piece.m_platform->getHangingActors()[0].m_edgeRatio, 0.75f, 1e-6f);
    EXPECT_EQ(low->m_climbPolyline.getValue(), piece.m_platform->getPolyline()->getRef().getValue());
    EXPECT_EQ(low->m_climbEdge, 1u);
    EXPECT_NEAR(low->m_climbRatio, 0.75f, 1e-6f);
    // The hanger above the cut stays, told its place again.
    EXPECT_EQ(high->m_climbEdge, 1u);
    EXPECT_EQ(high->m_climbPolyline.getValue(), rope.getSection(0).m_platform->getPolyline()->getRef().getValue());
    EXPECT_EQ(lost->m_detached, 1u);
    EXPECT_EQ(low->m_detached + high->m_detached, 0u);

    // Stepping after the cut reads no record past the shortened arrays.
    run(rope, 0.5f);
    EXPECT_EQ(rope.getSectionCount(), 2u);
}

TEST_F(RopeTest, ACutLeavingTwoBodiesLetsThatPieceGoAndDetachesItsUsers)
{
    Rope rope;
    rope.init(hanging(5.0f));
    rope.registerPhysics();
    rope.update(0.02f);
    RopeTestActor* stander = person("stander", Vec2d(0.0f, 9.5f));
    EventStickOnPolyline land;
    land.setSender(stander->getRef());
    land.setPolyline(rope.getSection(0).m_platform->getPolyline()->getRef());
    land.setEdgeIndex(0);
    land.setWeight(1.0f);
    land.setIsSticked(true);
    rope.onEvent(&land);
    ASSERT_EQ(rope.getSection(0).m_platform->getUsers().size(), 1u);

    rope.cutTheRope(rope.getSection(0), 0, ObjectRef(), Vec2d(0.0f, 9.5f));
    ASSERT_EQ(rope.getSectionCount(), 2u);
    const Rope::RopeSection& start = rope.getSection(0);
    ASSERT_EQ(start.getBodyCount(), 2u) << "a cut at body 0 is taken at body 1";
    EXPECT_FALSE(start.m_platform->getBody(0)->m_isStatic);
    EXPECT_TRUE(start.m_platform->getBody(0)->isInWorld());
    EXPECT_FALSE(start.m_startBind.m_actor.isValid());
    EXPECT_EQ(stander->m_detached, 1u);
    // Both pieces are free now: they fade and go.
    run(rope, 1.0f);
    EXPECT_EQ(rope.getSectionCount(), 0u);
}

TEST_F(RopeTest, AReleasedEndFadesEverySectionAndMayDisableTheOwner)
{
    for (const bool disableOwner : {false, true})
    {
        SCOPED_TRACE(disableOwner);
        m_owner->setEnabled(true);
        Rope rope;
        Rope::RopeInitData data = hanging(4.0f);
        RopeTestActor* end = person("end", Vec2d(0.0f, 6.0f));
        data.m_endBind.init(ActorRef(end->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), true, Rope::NoIndex);
        rope.init(data);
        rope.registerPhysics();
        run(rope, 0.2f);
        EXPECT_TRUE(rope.getSection(0).m_platform->getBody(4)->m_isStatic);
        EventReleaseRope release;
        release.setReleaseFlag(true);
        rope.processReleaseEndActor(&release, disableOwner);
        EXPECT_FALSE(rope.getSection(0).m_endBind.m_actor.isValid());
        EXPECT_FALSE(rope.getSection(0).m_platform->getBody(4)->m_isStatic);
        run(rope, 0.25f);
        ASSERT_EQ(rope.getSectionCount(), 1u);
        EXPECT_GT(rope.getSection(0).m_alpha, 0.0f);
        EXPECT_LT(rope.getSection(0).m_alpha, 1.0f);
        EXPECT_TRUE(m_owner->isEnabled());
        run(rope, 0.5f);
        EXPECT_EQ(rope.getSectionCount(), 0u);
        EXPECT_EQ(m_owner->isEnabled(), !disableOwner);
    }
}

TEST_F(RopeTest, AReversedCurveHoldsTheSamePointsInReverseWithSwappedHandles)
{
    Rope plain;
    Rope reversed;
    Rope::RopeInitData data = hanging(3.0f);
    plain.init(data);
    data.m_initFlags |= Rope::InitFlag_ReverseCurve;
    reversed.init(data);
    plain.update(0.02f);
    reversed.update(0.02f);
    const Rope::RopeSection& a = plain.getSection(0);
    const Rope::RopeSection& b = reversed.getSection(0);
    ASSERT_EQ(a.getNumPoints(), 4u);
    ASSERT_EQ(b.getNumPoints(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(b.m_points[3 - i].m_pos, a.m_points[i].m_pos);
        EXPECT_EQ(b.m_points[3 - i].m_inCtrl, a.m_points[i].m_outCtrl);
        EXPECT_EQ(b.m_points[3 - i].m_outCtrl, a.m_points[i].m_inCtrl);
    }
    // Handles: a third of the segment, at most 1, along the rope.
    EXPECT_NEAR((a.m_points[1].m_outCtrl - a.m_points[1].m_pos).norm(), 0.33f, 1e-4f);
}

// The bounding box holds the drawn curve, not only its points: where the
// rope turns, a segment bulges past the bodies.
TEST_F(RopeTest, TheBoundingBoxHoldsTheCurveWhereItBulgesPastTheBodies)
{
    Rope rope;
    rope.init(hanging(2.0f));
    SoftPlatform& p = *rope.getSection(0).m_platform;
    // Bodies (0, 10), (1, 10), (1, 9): body 1's handles lean out along the
    // diagonal, so half way the second segment reaches x = 1 + 0.375 × 0.33
    // / √2 ≈ 1.0875 and the first y ≈ 10.0875.
    p.getBody(1)->setPos(Vec2d(1.0f, 10.0f));
    p.getBody(2)->setPos(Vec2d(1.0f, 9.0f));
    rope.update(0.02f);
    const Rope::RopeSection& section = rope.getSection(0);
    ASSERT_EQ(section.getNumEdges(), 2u);
    AABB box(Vec2d(0.0f, 10.0f));
    rope.updateAABB(box, 0.0f, false);
    for (u32 e = 0; e < 2; ++e)
        for (f32 t = 0.0f; t <= 1.0f; t += 0.125f)
        {
            // Curve points are stored relative to the owner at (0, 10).
            const Vec3d at = section.getEdgeAt(e).getPos(t);
            const Vec2d world(at.x, at.y + 10.0f);
            EXPECT_GE(world.x, box.getMin().x - 1e-5f) << e << " " << t;
            EXPECT_LE(world.x, box.getMax().x + 1e-5f) << e << " " << t;
            EXPECT_GE(world.y, box.getMin().y - 1e-5f) << e << " " << t;
            EXPECT_LE(world.y, box.getMax().y + 1e-5f) << e << " " << t;
        }
    EXPECT_GT(section.getEdgeAt(1).getPos(0.5f).x, 1.08f) << "the fixture bulges";
}

TEST_F(RopeTest, ATeleportByATranslationMovesEveryBodyByItAndToTheNewDepth)
{
    Rope rope;
    rope.init(hanging(3.0f));
    rope.registerPhysics();
    const Vec2d before = rope.getSection(0).m_platform->getBody(2)->m_pos;
    Transform3d from;
    from.m_pos = Vec3d(0.0f, 10.0f, 0.0f);
    Transform3d to;
    to.m_pos = Vec3d(5.0f, 12.0f, 2.0f);
    rope.onTeleport(from, to);
    const PhysBody* body = rope.getSection(0).m_platform->getBody(2);
    EXPECT_NEAR(body->m_pos.x, before.x + 5.0f, 1e-5f);
    EXPECT_NEAR(body->m_pos.y, before.y + 2.0f, 1e-5f);
    EXPECT_EQ(rope.getSection(0).m_platform->getDepth(), 2.0f);
}

// ---------------------------------------------------------------- the component

class RopeComponentTest : public RopeTest
{
protected:
    RopeComponentTest()
    {
        registerPlatformComponents(m_components, m_componentTemplates);
        registerMissing<EventReleaseRope>();
        registerMissing<EventQueryRopeCut>();
        registerMissing<EventTeleport>();
        registerMissing<EventDRCInteract>();
        registerMissing<EventTutoSuccess>();
    }

    // A rope actor at (0, 10) with the given links; its template made
    // through tune before cooking.
    RopeComponent* rope(LinkComponent* link, std::function<void(RopeComponent_Template&)> tune = {},
                        std::function<void(RopeComponent&)> setUp = {})
    {
        auto* tpl = new RopeComponent_Template();
        tpl->m_renderer.m_divMode = BezierDiv_2x2;
        if (tune)
            tune(*tpl);
        auto* component = new RopeComponent();
        component->m_defaultLength = 6.0f;
        if (setUp)
            setUp(*component);
        Recorder* a = link != nullptr ? owner("rope", {new LinkComponent_Template(), tpl}, {link, component})
                                      : owner("rope", {tpl}, {component});
        a->setPos(Vec3d(0.0f, 10.0f, 0.0f));
        a->onFinalizeLoad(false);
        return component;
    }
};

TEST_F(RopeComponentTest, TheTagsTheRopeReadsAreTheDataVocabulary)
{
    EXPECT_EQ(StringID("RopeEnd").getId(), RopeComponent::RopeEndTag);
    EXPECT_EQ(StringID("Hang").getId(), RopeComponent::HangTag);
    EXPECT_EQ(StringID("AnimBone").getId(), RopeComponent::AnimBoneTag);
    EXPECT_EQ(StringID("ProceduralBone").getId(), RopeComponent::ProceduralBoneTag);
    EXPECT_EQ(StringID("Tension").getId(), RopeComponent::TensionInput);
    EXPECT_EQ(StringID("Cut").getId(), RopeComponent::CutFx);
}

TEST_F(RopeComponentTest, ARopeEndChildWinsOverAHangChildAndTheRopeReachesIt)
{
    RopeTestActor* hung = person("hung", Vec2d(3.0f, 2.0f));
    RopeTestActor* end = person("end", Vec2d(0.0f, 4.0f));
    RopeComponent* component = rope(links({{"hung", {"Hang"}}, {"end", {"RopeEnd"}}}));
    component->GetActor()->onBecomeActive();
    ASSERT_TRUE(component->isInitialised());
    const Rope& r = component->getRope();
    EXPECT_EQ(r.m_linkedEndActor.getValue(), end->getRef().getValue());
    EXPECT_NEAR(r.getLength(), 6.0f, 1e-4f);
    EXPECT_EQ(r.getSection(0).getBodyCount(), 7u);
    EXPECT_TRUE(r.hasFlag(Rope::Flag_StraightenTowardsEnd));
    EXPECT_FALSE(r.hasFlag(Rope::Flag_EndFixed)) << "only a Hang end is fixed";
    EXPECT_TRUE(r.getSection(0).m_platform->isPhysicsRegistered());
    EXPECT_NEAR(end->m_boundLength, 6.0f, 1e-4f);
    (void)hung;
    component->GetActor()->onBecomeInactive();
    EXPECT_FALSE(r.getSection(0).m_platform->isPhysicsRegistered());
}

TEST_F(RopeComponentTest, ACheckpointedCutRebuildsTheLeftPieceOrNothing)
{
    struct Case
    {
        const char* what;
        u32 cutMode;
        bool startPieceMaterial;
        bool built;
    };
    const Case cases[] = {
        {"cut mode 0: the piece left, free, of cutLength", RopeComponent::CutMode_Nothing, false, true},
        {"with a start-piece material", RopeComponent::CutMode_StartPiece, true, true},
        {"cut mode 1: the whole rope went", RopeComponent::CutMode_WholeRope, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        person("end", Vec2d(0.0f, 4.0f));
        RopeComponent* component = rope(links({{"end", {"RopeEnd"}}}),
                                        [&](RopeComponent_Template& tpl)
                                        {
                                            tpl.m_cutMode = c.cutMode;
                                            if (c.startPieceMaterial)
                                                tpl.m_startPieceGameMaterialPath =
                                                    Path("world/materials/startpiece.gmt");
                                        });
        // The checkpoint's block, loaded into a rope not built yet.
        component->m_cut = true;
        component->m_cutLength = 3.0f;
        component->onCheckpointLoaded();
        EXPECT_TRUE(component->isRestoringCut());
        component->GetActor()->onBecomeActive();
        if (!c.built)
        {
            EXPECT_EQ(component->getRope().getSectionCount(), 0u);
            continue;
        }
        const Rope& r = component->getRope();
        ASSERT_EQ(r.getSectionCount(), 1u);
        EXPECT_NEAR(r.getLength(), 3.0f, 1e-4f);
        EXPECT_EQ(r.getSection(0).getBodyCount(), 4u);
        EXPECT_FALSE(r.m_linkedEndActor.isValid()) << "hangs free, no end";
        const PolyLine* line = r.getSection(0).m_platform->getPolyline();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getEdgeAt(0).m_gameMaterial,
                  c.startPieceMaterial ? StringID("world/materials/startpiece.gmt") : StringID());
    }

    // A rope already built is not rebuilt by a later checkpoint load.
    person("end", Vec2d(0.0f, 4.0f));
    RopeComponent* built = rope(links({{"end", {"RopeEnd"}}}));
    built->GetActor()->onBecomeActive();
    built->m_cut = true;
    built->m_cutLength = 2.0f;
    built->onCheckpointLoaded();
    built->GetActor()->onBecomeInactive();
    built->GetActor()->onBecomeActive();
    EXPECT_NEAR(built->getRope().getLength(), 6.0f, 1e-4f);
}

// Finalising ties the resources of every game material the template loaded
// to the actor's, so they stay loaded with it: one more child than a rope
// without game materials.
TEST_F(RopeComponentTest, TheGameMaterialsResourcesFollowTheActor)
{
    GameMaterial_Template material;
    writeCooked("world/materials/ropeend.gmt", cookObject(material, ESerialize_Data_Load));
    const u32 plain = rope(nullptr)->GetActor()->getResourceContainer().getChildCount();
    RopeComponent* component = rope(nullptr, [](RopeComponent_Template& tpl)
                                    { tpl.m_endPieceGameMaterialPath = Path("world/materials/ropeend.gmt"); });
    const auto* tpl = static_cast<const RopeComponent_Template*>(component->getTemplate());
    const GameMaterial_Template* loaded = tpl->m_gameMaterials[3];
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getResourceContainer(), nullptr);
    const ResourceContainer& resources = component->GetActor()->getResourceContainer();
    EXPECT_EQ(resources.getChildCount(), plain + 1);
    EXPECT_TRUE(resources.hasChild(loaded->getResourceContainer()));
}

TEST_F(RopeComponentTest, ASwipeCutsRecordsTheCutAndWarnsOneChildPerCut)
{
    RopeTestActor* first = person("first", Vec2d(5.0f, 0.0f));
    RopeTestActor* second = person("second", Vec2d(6.0f, 0.0f));
    first->m_logTriggers = true;
    second->m_logTriggers = true;
    RopeComponent* component = rope(links({{"first", {}}, {"second", {}}}),
                                    [](RopeComponent_Template& tpl) { tpl.m_warnOneChildPerCut = true; });
    Actor* a = component->GetActor();
    a->onBecomeActive();
    component->Update(0.02f);

    EventDRCInteract across = swipe(Vec2d(-2.0f, 6.6f), Vec2d(2.0f, 6.4f));
    a->onEvent(&across);
    ASSERT_EQ(component->getRope().getSectionCount(), 2u);
    EXPECT_TRUE(component->isCut());
    EXPECT_NEAR(component->getCutLength(), component->getRope().getSection(0).getLength(), 1e-5f);
    EXPECT_EQ(take(), (Sends{"on:?"})) << "only the first child, at the first cut";

    EventDRCInteract again = swipe(Vec2d(-2.0f, 8.6f), Vec2d(2.0f, 8.4f));
    a->onEvent(&again);
    EXPECT_EQ(component->getCutCount(), 2u);
    const Sends second_ = take();
    ASSERT_EQ(second_.size(), 1u);

    EventQueryRopeCut query;
    a->onEvent(&query);
    EXPECT_TRUE(query.getIsCut());
    EXPECT_NEAR(query.getLastCutVecB().y, -1.0f, 1e-3f);
}

TEST_F(RopeComponentTest, ASwipeWhileTheMainPlayerIsAtAnotherDepthDoesNothing)
{
    Recorder* hero = player(0, "hero", Vec2d(0.0f, 0.0f));
    RopeComponent* component = rope(nullptr);
    Actor* a = component->GetActor();
    a->onBecomeActive();
    component->Update(0.02f);
    hero->setDepth(4.0f);
    EventDRCInteract across = swipe(Vec2d(-2.0f, 6.6f), Vec2d(2.0f, 6.4f));
    a->onEvent(&across);
    EXPECT_EQ(component->getRope().getSectionCount(), 1u);
    hero->setDepth(0.0f);
    a->onEvent(&across);
    EXPECT_EQ(component->getRope().getSectionCount(), 2u);
}

TEST_F(RopeComponentTest, TheRibbonIsAddedAlongTheRopeWhenItDraws)
{
    RopeComponent* component = rope(nullptr);
    Actor* a = component->GetActor();
    vector<View*> noViews;
    component->batchPrimitives(noViews);
    EXPECT_EQ(component->getRenderer().getPatches().getPatchCount(), 0u) << "nothing before the build";
    a->onBecomeActive();
    component->Update(0.02f);
    component->batchPrimitives(noViews);
    EXPECT_GT(component->getRenderer().getPatches().getPatchCount(), 0u);
    const auto& points = component->getRenderer().getPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points[points.size() - 1].m_dist, component->getRope().getSection(0).getTotalLength(), 1e-3f);
}

// A swaying rope turns its first segment once per fixed step to the actor's
// right axis turned by sin(phase) × amplitude. Seed 1 gives the phase
// 0.2364554 × 2pi - pi = -1.6558994; one step of speed 1 takes it to
// -1.6392328, wrapped to 4.6439528: the turn is sin(4.6439528) × 0.5 =
// -0.4988296.
TEST_F(RopeComponentTest, ASwayingRopeTurnsItsFirstSegmentByTheSineOfItsPhase)
{
    Seeder::getSharedSeeder().setSeed(1u);
    RopeComponent* component = rope(nullptr,
                                    [](RopeComponent_Template& tpl)
                                    {
                                        tpl.m_swayAmplitude = 0.5f;
                                        tpl.m_swaySpeed = 1.0f;
                                    });
    component->GetActor()->onBecomeActive();
    component->Update(0.02f);
    ASSERT_EQ(component->getRope().getStepCount(), 1u);
    const SoftPlatform& p = *component->getRope().getSection(0).m_platform;
    const Vec2d d = p.getBody(1)->m_pos - p.getBody(0)->m_pos;
    ASSERT_GT(d.norm(), 0.5f);
    EXPECT_NEAR(d.x / d.norm(), 0.8781431f, 1e-4f);
    EXPECT_NEAR(d.y / d.norm(), -0.4783981f, 1e-4f);
}

// A rope oriented with its actor hangs along the actor's right axis: its
// bodies take the world's gravity turned onto that axis.
TEST_F(RopeComponentTest, AnOrientedRopeTurnsItsGravityOntoTheActorsRightAxis)
{
    RopeComponent* component = rope(nullptr, [](RopeComponent_Template& tpl) { tpl.m_orientWithActor = true; });
    Actor* a = component->GetActor();
    a->setAngle(-0.78539816f);
    a->onBecomeActive();
    EXPECT_NEAR(component->getRestDirection().x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(component->getRestDirection().y, -0.7071068f, 1e-6f);
    component->Update(0.02f);
    const f32 g = m_world.getGravity(a->get2DPos(), a->getDepth()).norm();
    ASSERT_GT(g, 0.0f);
    const SoftPlatform& p = *component->getRope().getSection(0).m_platform;
    ASSERT_GE(p.getBodyCount(), 3u);
    for (u32 i = 0; i < p.getBodyCount(); ++i)
    {
        EXPECT_NEAR(p.getBody(i)->m_gravityOverride.x, 0.7071068f * g, 1e-3f) << i;
        EXPECT_NEAR(p.getBody(i)->m_gravityOverride.y, -0.7071068f * g, 1e-3f) << i;
    }
}

// A piece that falls free after a cut is pushed against gravity by
// cutImpulse on every body.
TEST_F(RopeComponentTest, AFallingPieceIsPushedAgainstGravityByTheCutImpulse)
{
    RopeComponent* component = rope(nullptr, [](RopeComponent_Template& tpl) { tpl.m_cutImpulse = 250.0f; });
    Actor* a = component->GetActor();
    a->onBecomeActive();
    component->Update(0.02f);
    Rope& r = component->getRope();
    r.cutTheRope(r.getSection(0), 3, ObjectRef(), Vec2d(0.0f, 7.0f));
    ASSERT_EQ(r.getSectionCount(), 2u);
    const Vec2d g = m_world.getGravity(a->get2DPos(), a->getDepth());
    const Vec2d push = g * (-250.0f / g.norm());
    const SoftPlatform& piece = *r.getSection(1).m_platform;
    ASSERT_GT(piece.getBodyCount(), 0u);
    for (u32 i = 0; i < piece.getBodyCount(); ++i)
    {
        EXPECT_NEAR(piece.getBody(i)->m_force.x, push.x, 1e-3f) << i;
        EXPECT_NEAR(piece.getBody(i)->m_force.y, push.y, 1e-3f) << i;
    }
    // The piece that keeps the start is not pushed.
    EXPECT_EQ(r.getSection(0).m_platform->getBody(1)->m_force, Vec2d(0.0f, 0.0f));
}

// The ribbon is queued and drawn at its actor's depth, like the two quads.
TEST_F(RopeComponentTest, TheRibbonIsDrawnAtTheActorsDepth)
{
    RopeComponent* component = rope(nullptr);
    Actor* a = component->GetActor();
    a->setDepth(2.5f);
    a->onBecomeActive();
    component->Update(0.02f);
    vector<View*> noViews;
    component->batchPrimitives(noViews);
    EXPECT_EQ(component->getRenderer().getPatches().m_depth, 2.5f);
}

// The end quads carry the component's colour one byte per channel, red in
// the low byte as the quad expects, the end one with the end's fade.
TEST_F(RopeComponentTest, TheEndQuadsPackTheColourRedInTheLowByte)
{
    RopeComponent* component = rope(nullptr);
    GFXPrimitiveParam param = component->getGFXPrimitiveParam();
    param.m_colorFactor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    component->setGFXPrimitiveParam(param);
    component->GetActor()->onBecomeActive();
    component->Update(0.02f);
    // Each channel times 256, truncated, 255 at most: 64, 128, 192, 255.
    EXPECT_EQ(component->getStartPrimitive().m_color, 0xFFC08040u);
    EXPECT_EQ(component->getRope().getEndPrimitive().m_color, 0xFFC08040u);
}

// The curve sampling comes from level data: a hostile one is bounded when
// the rope is built (one log line naming the actor, the field and the
// value), so building and stepping stay cheap; an ordinary one is kept.
TEST_F(RopeComponentTest, AHostileCurveSamplingIsBoundedAndAnOrdinaryOneKept)
{
    struct Row
    {
        u32 sampling;
        u32 samples;
        const char* logged; // empty: no log line
    } rows[] = {
        {1048576u, RopeComponent::MaxCurveSampling, "\"rope\" asks curveSampling = 1048576, above the limit of 1024"},
        {0xFFFFFFFFu, RopeComponent::MaxCurveSampling, "\"rope\" asks curveSampling = 4294967295"},
        {4u, 4u, ""},
    };
    for (const Row& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        RopeComponent* component = rope(nullptr, {}, [&](RopeComponent& c) { c.m_curveSampling = row.sampling; });
        component->GetActor()->onBecomeActive();
        for (int frame = 0; frame < 3; ++frame)
            component->Update(1.0f / 60.0f);
        ASSERT_GT(component->getRope().getSectionCount(), 0u);
        const Rope::RopeSection& section = component->getRope().getSection(0);
        ASSERT_FALSE(section.m_edges.empty());
        EXPECT_EQ(section.m_edges[0].m_sampleCount, row.samples) << row.sampling;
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

TEST_F(RopeComponentTest, TheTensionSoundInputTakesTheChangePerLogicStepAndNothingWithoutAStep)
{
    auto* sound = new SoundComponent_Template();
    WwiseInputDesc input;
    input.m_name = StringID("Tension");
    input.m_kind = AudioRtpcType_ObjectRtpc;
    sound->m_soundInputs.push_back(input);
    auto* tpl = new RopeComponent_Template();
    tpl->m_useSwingPlatform = false;
    auto* component = new RopeComponent();
    component->m_defaultLength = 4.0f;
    Recorder* a = owner("sounding", {tpl, sound}, {component, new SoundComponent()});
    a->setPos(Vec3d(0.0f, 10.0f, 0.0f));
    a->onFinalizeLoad(false);
    a->onBecomeActive();
    SoundComponent* player = a->GetComponent<SoundComponent>();
    const u32 index = player->findInputIndex(StringID("Tension"));
    ASSERT_NE(index, 0xFFFFFFFFu);
    const f32 savedStep = Singletons::m_this->m_logicDT;
    const f32 savedFrame = Singletons::m_this->m_referenceFrameTime;
    // The frame period differs from the logic step: only the step counts.
    Singletons::m_this->m_referenceFrameTime = 1.0f / 60.0f;

    // Stretched, its tension changes; with no logic step known there is no
    // rate: the input keeps its value instead of an infinite one.
    Singletons::m_this->m_logicDT = 0.0f;
    component->getRope().getSection(0).m_platform->getBody(4)->setPos(Vec2d(0.0f, 3.0f));
    component->Update(0.02f);
    EXPECT_NE(component->getRope().getTension(), component->getRope().getPreviousTension());
    EXPECT_EQ(player->getInput(index)->getValueF32(), 0.0f);

    Singletons::m_this->m_logicDT = 1.0f / 30.0f;
    component->getRope().getSection(0).m_platform->getBody(4)->setPos(Vec2d(0.0f, 2.0f));
    component->Update(0.02f);
    const f32 rate = (component->getRope().getTension() - component->getRope().getPreviousTension()) * 30.0f;
    EXPECT_NE(rate, 0.0f);
    EXPECT_NEAR(player->getInput(index)->getValueF32(), rate, std::fabs(rate) * 1e-5f);
    Singletons::m_this->m_logicDT = savedStep;
    Singletons::m_this->m_referenceFrameTime = savedFrame;
}

TEST_F(RopeComponentTest, ARopeWithLeafAnimationsGetsALeafPerSegmentAndOneAtItsEnd)
{
    for (const bool withAnimations : {true, false})
    {
        SCOPED_TRACE(withAnimations);
        auto* tpl = new RopeComponent_Template();
        if (withAnimations)
        {
            tpl->m_leafAnimations.push_back(StringID("leafA"));
            tpl->m_leafAnimations.push_back(StringID("leafB"));
            tpl->m_lastLeafAnimation = StringID("leafEnd");
        }
        auto* component = new RopeComponent();
        component->m_defaultLength = 6.0f;
        Recorder* a =
            owner("leafy", {tpl, new AnimMeshVertexComponent_Template()}, {component, new AnimMeshVertexComponent()});
        a->setPos(Vec3d(0.0f, 10.0f, 0.0f));
        a->onFinalizeLoad(false);
        a->onBecomeActive();
        ASSERT_EQ(component->getRope().getSection(0).getBodyCount(), 7u);
        if (!withAnimations)
        {
            EXPECT_TRUE(component->getLeaves().empty());
            EXPECT_FALSE(component->hasLastLeaf()) << "not even the last leaf";
            continue;
        }
        ASSERT_EQ(component->getLeaves().size(), 6u);
        for (u32 j = 0; j < 6; ++j)
        {
            const RopeComponent::LeafGraph& leaf = component->getLeaves()[j];
            EXPECT_EQ(leaf.m_bodyIndex, j);
            EXPECT_TRUE(leaf.m_animName == StringID("leafA") || leaf.m_animName == StringID("leafB"));
            EXPECT_NEAR(leaf.m_pos.y, 10.0f - static_cast<f32>(j), 1e-4f);
            EXPECT_EQ(leaf.m_runtimeIndex, RopeComponent::LeafGraph::Unset) << "shown once the mesh is loaded";
        }
        ASSERT_TRUE(component->hasLastLeaf());
        EXPECT_EQ(component->getLastLeaf().m_bodyIndex, 6u);
        EXPECT_EQ(component->getLastLeaf().m_animName, StringID("leafEnd"));
    }
}
} // namespace
