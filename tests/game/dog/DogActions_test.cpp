// The dog's movement actions and the obstacle probe every action runs: the
// turn rule, walls, steps and drops ahead, the walk's speeds and gaits, the
// jump, the turn, the standing poses and fidgets, and switches that never
// allocate. The action layer runs alone (no current state) over an animation
// component whose played animation and end the tests decide.

#include "AllocationCount.h"
#include "DogFixture.h"

#include "core/memory/Memory.h"
#include "core/random/Seeder.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/SubAnimSet.h"

#include <cfloat>
#include <functional>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

// Plays each request at the next processAnim; the test says when the played
// animation ends and whether it loops.
class ScriptedAnim : public AnimatedComponent
{
public:
    void processAnim() override
    {
        if (!m_animToSet.isValid())
            return;
        if (m_animToSet != playing || m_restartNode)
        {
            ++starts;
            finished = false;
        }
        playing = m_animToSet;
        m_animToSet.invalidate();
    }
    u32 getNumAnimsPlaying() const override { return playing.isValid() ? 1u : 0u; }
    StringID getAnimsPlayingName(u32) const override { return playing; }
    bool isInTransition() const override { return false; }
    bool isAnimToPlayFinished() const override { return finished; }
    SubAnim* getCurSubAnim(u32) const override
    {
        if (!playing.isValid())
            return nullptr;
        m_subTemplate.m_loop = looping;
        m_sub.setTemplate(&m_subTemplate);
        return &m_sub;
    }

    StringID playing;
    bool finished = false;
    bool looping = true;
    u32 starts = 0;

private:
    mutable SubAnim_Template m_subTemplate;
    mutable SubAnim m_sub;
};

constexpr f32 Dt = 1.0f / 60.0f;
constexpr f32 Radius = 0.5f;

class DogActionsTest : public DogWorld
{
protected:
    DogActionsTest()
    {
        m_physTemplate.m_radius = Radius;
        makeMaster(Vec3d(-20.0f, Radius, 0.0f));
        DogTest::DogParts parts;
        parts.animation = false;
        makeDog(Vec3d(5.0f, Radius, 0.0f), parts);
        m_anim = new (MemoryId::mId_Component) ScriptedAnim();
        m_anim->setActor(m_dogActor);
        m_dogActor->addComponent(m_anim);
        m_dog->init(m_dogActor);
        // The action layer alone, with the dog placed and its master bound.
        m_dog->m_currentState = nullptr;
        m_dog->m_master = refOf(m_master);
        m_dog->m_activity = DOG_Activity_Roaming;
        m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
        m_dogActor->setPos(Vec3d(5.0f, Radius, 0.0f));
    }
    ~DogActionsTest() override
    {
        for (std::unique_ptr<PolyLine>& line : m_ground)
            m_phys->removeEnvironmentPolyLine(line.get());
        m_ground.clear();
    }

    void ground(const std::vector<Vec2d>& points)
    {
        m_ground.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_ground.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        m_phys->insertEnvironmentPolyLine(line, 2, 0.0f);
    }
    void clearGround()
    {
        for (std::unique_ptr<PolyLine>& line : m_ground)
            m_phys->removeEnvironmentPolyLine(line.get());
        m_ground.clear();
    }

    void place(f32 x, bool facingLeft, f32 y = Radius)
    {
        m_dogActor->setPos(Vec3d(x, y, 0.0f));
        m_dogActor->setIsFlipped(facingLeft);
    }
    // Starts the action whatever the current one says (a turn or jump left
    // running by an earlier case would keep it pending); its animation
    // request is played at once.
    void start(State& action)
    {
        m_dog->StateActionController::changeAction(&action);
        m_anim->processAnim();
    }
    // One frame of the action layer, then of the animation.
    void step(f32 dt = Dt)
    {
        m_dog->StateActionController::update(dt);
        m_anim->processAnim();
    }
    void run(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds; t += Dt)
            step();
    }
    const State* current() const { return m_dog->m_currentAction; }

    ScriptedAnim* m_anim = nullptr;
    std::vector<std::unique_ptr<PolyLine>> m_ground;
};

TEST_F(DogActionsTest, TheDogTurnsOnlyForAVisionTargetClearlyBehindIt)
{
    struct Case
    {
        const char* name;
        bool facingLeft;
        Vec2d vision;
        u32 activity;
        bool turns;
    };
    const Case cases[] = {
        {"0.2 behind: dead zone", false, Vec2d(4.8f, 1.0f), DOG_Activity_Roaming, false},
        {"0.4 behind", false, Vec2d(4.6f, 1.0f), DOG_Activity_Roaming, true},
        {"ahead", false, Vec2d(9.0f, 1.0f), DOG_Activity_Roaming, false},
        {"(0, 0) is no target", false, Vec2d(0.0f, 0.0f), DOG_Activity_Roaming, false},
        {"near (0, 0) is no target", false, Vec2d(0.005f, -0.005f), DOG_Activity_Roaming, false},
        {"behind a dog facing left", true, Vec2d(5.5f, 0.0f), DOG_Activity_Roaming, true},
        {"ahead of a dog facing left", true, Vec2d(2.0f, 0.0f), DOG_Activity_Roaming, false},
        {"going into depth", false, Vec2d(2.0f, 0.0f), DOG_Activity_GoDepth, false},
        {"locked", false, Vec2d(2.0f, 0.0f), DOG_Activity_Locked, false},
    };
    for (const Case& c : cases)
    {
        place(5.0f, c.facingLeft);
        m_dog->m_activity = c.activity;
        m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
        start(m_dog->m_actionWait);
        m_dog->m_visionTarget = c.vision;
        EXPECT_EQ(m_dog->m_actionWait.checkStateChange(0.0f), c.turns) << c.name;
        EXPECT_EQ(current() == &m_dog->m_actionUturn, c.turns) << c.name;
    }
}

TEST_F(DogActionsTest, TheWalkProbeStopsAtWallsAndDropsAndJumpsSteps)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2d> ground;
        f32 dogX;
        bool facingLeft;
        i32 wallProbe;
        i32 jumpKind; // 0: no jump
        f32 minX;
        f32 maxX;
        i32 dropSide;
    };
    const Case cases[] = {
        {"a wall ahead limits the right side only",
         {{0, 0}, {10, 0}, {10, 3}, {20, 3}},
         9.5f,
         false,
         6,
         0,
         -FLT_MAX,
         9.75f,
         0},
        {"a wall ahead of a dog facing left limits the left side",
         {{10, 3}, {10, 0}, {20, 0}},
         10.5f,
         true,
         6,
         0,
         10.25f,
         FLT_MAX,
         0},
        {"a step of 1.0 at 0.7 is jumped",
         {{0, 0}, {10, 0}, {10, 1}, {20, 1}},
         9.3f,
         false,
         3,
         3,
         -FLT_MAX,
         FLT_MAX,
         0},
        {"the same step at 0.9 is still too far",
         {{0, 0}, {10, 0}, {10, 1}, {20, 1}},
         9.1f,
         false,
         0,
         0,
         -FLT_MAX,
         FLT_MAX,
         0},
        {"a deep drop limits one before its edge",
         {{0, 0}, {10, 0}, {10, -5}, {20, -5}},
         9.5f,
         false,
         0,
         0,
         -FLT_MAX,
         9.0f,
         1},
        {"a deep drop on the left", {{0, -5}, {10, -5}, {10, 0}, {20, 0}}, 10.5f, true, 0, 0, 11.0f, FLT_MAX, -1},
        {"a floor 0.9 below is walked down",
         {{0, 0}, {10, 0}, {10, -0.9f}, {20, -0.9f}},
         9.5f,
         false,
         0,
         0,
         -FLT_MAX,
         FLT_MAX,
         0},
        {"a step of 1.15 down is jumped",
         {{0, 0}, {10, 0}, {10, -1.15f}, {20, -1.15f}},
         9.6f,
         false,
         0,
         4,
         -FLT_MAX,
         FLT_MAX,
         0},
        {"flat ground", {{0, 0}, {20, 0}}, 9.5f, false, 0, 0, -FLT_MAX, FLT_MAX, 0},
    };
    for (const Case& c : cases)
    {
        clearGround();
        ground(c.ground);
        place(c.dogX, c.facingLeft);
        m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
        m_dog->m_jumpKind = 0;
        m_dog->m_dropSide = 7;
        m_dog->SetRoamingLimit(-FLT_MAX, FLT_MAX);
        start(m_dog->m_actionGoto);
        EXPECT_FALSE(m_dog->m_actionGoto.checkStateChange(0.0f)) << c.name;
        EXPECT_EQ(m_dog->m_lastWallProbe, c.wallProbe) << c.name;
        EXPECT_EQ(m_dog->m_jumpKind, c.jumpKind) << c.name;
        EXPECT_EQ(current(), c.jumpKind != 0 ? static_cast<State*>(&m_dog->m_actionJump) : &m_dog->m_actionGoto)
            << c.name;
        EXPECT_FLOAT_EQ(m_dog->m_roamMinX, c.minX) << c.name;
        EXPECT_FLOAT_EQ(m_dog->m_roamMaxX, c.maxX) << c.name;
        EXPECT_EQ(m_dog->m_dropSide, c.dropSide) << c.name;
    }

    // Only the walk probes the ground: standing still, nothing is tested.
    clearGround();
    ground({{0, 0}, {10, 0}, {10, 3}, {20, 3}});
    place(9.5f, false);
    m_dog->m_dropSide = 7;
    start(m_dog->m_actionWait);
    EXPECT_FALSE(m_dog->m_actionWait.checkStateChange(0.0f));
    EXPECT_EQ(m_dog->m_lastWallProbe, 0);
    EXPECT_EQ(m_dog->m_dropSide, 7);
}

TEST_F(DogActionsTest, TheWalkSpeedFollowsItsRules)
{
    struct Case
    {
        const char* name;
        std::function<void(DOGController&)> setup;
        f32 targetDx;
        f32 masterSpeed;
        f32 seconds;
        f32 speed;
    };
    const Case cases[] = {
        {"level order at full speed from the first frame",
         [](DOGController& d)
         {
             d.m_activity = DOG_Activity_Obey_LD;
             d.m_ldOrderOption = 2;
         },
         10.0f, 0.0f, Dt, 5.5f},
        {"level order at walking speed",
         [](DOGController& d)
         {
             d.m_activity = DOG_Activity_Obey_LD;
             d.m_ldOrderOption = 1;
         },
         10.0f, 0.0f, Dt, 2.2f},
        {"a far target is run to", [](DOGController&) {}, 10.0f, 0.0f, 3.0f, 5.5f},
        {"in water", [](DOGController& d) { d.m_inWater = true; }, 10.0f, 0.0f, 3.0f, 2.0f},
        {"crawling", [](DOGController& d) { d.m_crawl = true; }, 10.0f, 0.0f, 3.0f, 2.0f},
        {"keeping pace with a fast master", [](DOGController& d) { d.m_keepMasterPace = true; }, 10.0f, 2.0f, 3.0f,
         5.5f},
        {"keeping pace near a fast master", [](DOGController& d) { d.m_keepMasterPace = true; }, 0.5f, 2.0f, 3.0f,
         3.0f},
        {"keeping pace near a slow master", [](DOGController& d) { d.m_keepMasterPace = true; }, 0.5f, 1.0f, 3.0f,
         2.2f},
        {"keeping pace without a master",
         [](DOGController& d)
         {
             d.m_keepMasterPace = true;
             d.m_master = ActorRef();
         },
         10.0f, 0.0f, 3.0f, 0.0f},
        {"capped to the master's speed", [](DOGController& d) { d.m_capToMasterSpeed = true; }, 10.0f, 1.0f, 3.0f,
         1.0f},
    };
    for (const Case& c : cases)
    {
        m_dog->m_activity = DOG_Activity_Roaming;
        m_dog->m_ldOrderOption = 0;
        m_dog->m_inWater = m_dog->m_crawl = m_dog->m_keepMasterPace = m_dog->m_capToMasterSpeed = false;
        m_dog->m_master = refOf(m_master);
        m_physics->setSpeed(Vec2d(c.masterSpeed, 0.0f));
        place(5.0f, false);
        m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
        m_dog->m_actionGoto.m_speed = 0.0f;
        c.setup(*m_dog);
        start(m_dog->m_actionGoto);
        for (f32 t = 0.0f; t < c.seconds; t += Dt)
        {
            // The target keeps its distance ahead.
            m_dog->m_targetPos = Vec2d(m_dogActor->get2DPos().x + c.targetDx, Radius);
            step();
        }
        EXPECT_NEAR(m_dog->m_actionGoto.m_speed, c.speed, 0.02f) << c.name;
    }
}

TEST_F(DogActionsTest, TheWalkKeepsAGaitAtLeastASecondAndLeavesACrawlAtOnce)
{
    place(5.0f, false);
    m_dog->m_targetPos = Vec2d(30.0f, Radius);
    start(m_dog->m_actionGoto);
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::WalkTong));
    step();
    // The walk speed is given to the physics while the walk plays.
    EXPECT_FLOAT_EQ(m_dogPhysics->getSpeed().x, m_dog->m_actionGoto.m_speed);
    EXPECT_EQ(m_dog->m_moveVelocity, m_dogPhysics->getSpeed());
    while (m_anim->playing != StringID(DogAnim::Trot) && m_dog->m_actionGoto.m_timeInPhase < 3.0f)
        step();
    ASSERT_EQ(m_anim->playing, StringID(DogAnim::Trot));

    // A slow master brings the dog back to its walk.
    m_physics->setSpeed(Vec2d(1.0f, 0.0f));
    m_dog->m_capToMasterSpeed = true;
    while (m_anim->playing == StringID(DogAnim::Trot) && m_dog->m_actionGoto.m_timeInPhase < 10.0f)
        step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::WalkTong));
    EXPECT_LE(m_dog->m_actionGoto.m_speed, 2.2f);

    // Free again, the dog walks on for a second before it trots.
    m_dog->m_capToMasterSpeed = false;
    const f32 walkStart = m_dog->m_actionGoto.m_timeInPhase;
    while (m_anim->playing == StringID(DogAnim::WalkTong) && m_dog->m_actionGoto.m_timeInPhase < walkStart + 5.0f)
        step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::Trot));
    EXPECT_GT(m_dog->m_actionGoto.m_timeInPhase - walkStart, 0.95f);

    // After a crawl, a high wanted speed trots at once.
    m_dog->m_targetPos = Vec2d(30.0f, Radius);
    m_dog->m_crawl = true;
    run(3.0f);
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::Crawl));
    m_dog->m_crawl = false;
    step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::Trot));
}

TEST_F(DogActionsTest, AJumpUpLandsAndGivesBackTheWalk)
{
    ground({{0, 0}, {10, 0}, {10, 1}, {20, 1}});
    place(9.3f, false);
    m_dog->m_targetPos = Vec2d(15.0f, 1.0f + Radius);
    m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
    start(m_dog->m_actionGoto);
    step();
    ASSERT_EQ(current(), &m_dog->m_actionJump);
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::JumpUpGpe));
    EXPECT_TRUE(m_dogPhysics->getDisabled());
    EXPECT_TRUE(m_dog->m_jumping);

    // The jump cannot be interrupted before it ends.
    EXPECT_FALSE(m_dog->m_actionJump.canInterruptAction());

    run(0.5f);
    EXPECT_EQ(current(), &m_dog->m_actionJump);
    AnimGameplayEvent onGround;
    onGround.m_name = StringID(DogAnim::MarkerOnGround);
    m_dog->StateActionController::onEvent(&onGround);
    EXPECT_TRUE(m_dog->m_actionJump.m_landed);
    step();
    EXPECT_FALSE(m_dogPhysics->getDisabled()) << "physics back on landing";

    m_anim->finished = true;
    step();
    EXPECT_TRUE(m_dog->m_actionJump.m_finished);
    EXPECT_EQ(current(), &m_dog->m_actionGoto);
    EXPECT_FALSE(m_dog->m_jumping);
    EXPECT_EQ(m_dog->m_visionTarget, m_dog->m_targetPos);
}

TEST_F(DogActionsTest, ATurnFlipsTheDogAndTurnsAgainWhileTheTargetStaysBehind)
{
    place(5.0f, false);
    m_anim->looping = true;
    start(m_dog->m_actionWait);
    m_dog->m_visionTarget = Vec2d(2.0f, 1.0f);
    step();
    ASSERT_EQ(current(), &m_dog->m_actionUturn);
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::Uturn));
    EXPECT_TRUE(m_dog->m_jumping);
    run(0.3f);
    EXPECT_EQ(current(), &m_dog->m_actionUturn) << "the turn plays to its end";
    EXPECT_FALSE(m_dogActor->isFlipped());

    // The target moves behind the turned dog: the turn plays again.
    m_dog->m_visionTarget = Vec2d(8.0f, 1.0f);
    const u32 starts = m_anim->starts;
    m_anim->finished = true;
    step();
    EXPECT_TRUE(m_dogActor->isFlipped());
    EXPECT_EQ(current(), &m_dog->m_actionUturn);
    EXPECT_EQ(m_anim->starts, starts + 1) << "the turn restarts";

    m_anim->finished = true;
    step();
    EXPECT_FALSE(m_dogActor->isFlipped());
    EXPECT_TRUE(m_dog->m_actionUturn.m_finished);
    EXPECT_EQ(current(), &m_dog->m_actionWait);
    EXPECT_FALSE(m_dog->m_jumping);

    // Turning from a sitting pose uses the sitting turn.
    m_dog->m_moveStyle = 1;
    start(m_dog->m_actionWait);
    ASSERT_EQ(m_anim->playing, StringID(DogAnim::SitIdle));
    m_dog->m_visionTarget = Vec2d(2.0f, 1.0f);
    step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::SitUturn));
}

TEST_F(DogActionsTest, StandingPosesFollowTheMoveStyle)
{
    struct Case
    {
        const char* name;
        State* action;
        i32 style;
        bool crawl;
        bool item;
        u32 anim;
    };
    DOGController& d = *m_dog;
    const Case cases[] = {
        {"wait, normal", &d.m_actionWait, 0, false, false, DogAnim::Idle},
        {"wait, crawling", &d.m_actionWait, 0, true, false, DogAnim::Tired},
        {"wait, sitting", &d.m_actionWait, 1, false, false, DogAnim::SitIdle},
        {"wait, item in mouth", &d.m_actionWait, 0, false, true, DogAnim::SitIdle},
        {"wait, item in mouth crawling", &d.m_actionWait, 3, true, true, DogAnim::Tired},
        {"wait, confronting", &d.m_actionWait, 3, false, false, DogAnim::Idle},
        {"wait, hurt", &d.m_actionWait, 5, false, false, DogAnim::BarkAngry},
        {"wait, other style", &d.m_actionWait, 4, false, false, DogAnim::BarkExited},
        {"order, squeak", &d.m_actionWaitOrder, 4, false, false, DogAnim::SitSqueak},
        {"order, normal", &d.m_actionWaitOrder, 2, false, false, DogAnim::EarWhitle},
        {"order, crawling", &d.m_actionWaitOrder, 0, true, false, DogAnim::Tired},
        {"order, angry", &d.m_actionWaitOrder, 5, false, false, DogAnim::BarkAngry},
        {"walk, normal", &d.m_actionGoto, 1, false, false, DogAnim::WalkTong},
        {"walk, tired", &d.m_actionGoto, 2, false, false, DogAnim::Walk},
        {"walk, hurt", &d.m_actionGoto, 5, false, false, DogAnim::TrotWounded},
    };
    for (const Case& c : cases)
    {
        d.m_moveStyle = c.style;
        d.m_crawl = c.crawl;
        d.m_hasItemInMouth = c.item;
        start(*c.action);
        EXPECT_EQ(m_anim->playing, StringID(c.anim)) << c.name;
    }

    // The order pose is followed by the looping wait for the order.
    d.m_moveStyle = 0;
    d.m_crawl = d.m_hasItemInMouth = false;
    start(d.m_actionWaitOrder);
    step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::EarWhitle));
    m_anim->finished = true;
    step();
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::WaitOrder));

    // The idle action keeps what the dog plays.
    m_anim->playing = StringID(DogAnim::Smell);
    start(d.m_actionIdle);
    run(1.0f);
    EXPECT_EQ(m_anim->playing, StringID(DogAnim::Smell));
}

TEST_F(DogActionsTest, FidgetsAreChosenAndTimedByTheSharedGenerator)
{
    const u32 fidgets[4] = {DogAnim::Smell, DogAnim::BarkNoLoop, DogAnim::EarWhitle, DogAnim::WantToPlay2};
    // Linear congruential steps and the unit value of a state's top 23 bits.
    const auto next = [](u32 s) { return s * 1664525u + 1013904223u; };
    const auto unit = [](u32 s) { return static_cast<f32>(s >> 9) / 8388608.0f; };

    m_dog->m_moveStyle = 2;
    m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
    place(5.0f, false);
    Seeder& seeder = Seeder::getSharedSeeder();
    for (u32 seed : {1u, 2u, 3u, 12345u, 0xDEADBEEFu})
    {
        seeder.setState(seed);
        const u32 first = next(seed);
        const u32 second = next(first);

        start(m_dog->m_actionWait);
        EXPECT_EQ(m_anim->playing, StringID(DogAnim::SitIdle)) << seed;
        const f32 delay = m_dog->m_actionWait.m_fidgetDelay;
        // Phase 0 (3 s sitting), then phase 1 (tired) for the fidget delay.
        run(2.9f);
        EXPECT_EQ(m_dog->m_actionWait.m_phase, 0u) << seed;
        run(0.2f);
        EXPECT_EQ(m_dog->m_actionWait.m_phase, 1u) << seed;
        EXPECT_EQ(m_anim->playing, StringID(DogAnim::Tired)) << seed;
        run(delay - 0.2f);
        EXPECT_EQ(m_dog->m_actionWait.m_phase, 1u) << seed;
        run(0.3f);
        ASSERT_EQ(m_dog->m_actionWait.m_phase, 2u) << seed;
        EXPECT_EQ(m_anim->playing, StringID(fidgets[first % 4u])) << seed;
        EXPECT_FLOAT_EQ(m_dog->m_actionWait.m_fidgetDelay, 8.0f + 12.0f * unit(second)) << seed;
        EXPECT_EQ(seeder.getState(), second) << "two draws";

        // The fidget ends: back to sitting.
        run(0.5f);
        EXPECT_EQ(m_dog->m_actionWait.m_phase, 2u) << seed;
        m_anim->finished = true;
        step();
        EXPECT_EQ(m_dog->m_actionWait.m_phase, 0u) << seed;
    }
}

TEST_F(DogActionsTest, SwitchingActionsAllocatesNothing)
{
    ground({{0, 0}, {10, 0}, {10, 3}, {20, 3}});
    place(5.0f, false);
    m_dog->m_targetPos = Vec2d(9.0f, Radius);
    DOGController& d = *m_dog;
    State* const actions[] = {&d.m_actionWait, &d.m_actionGoto, &d.m_actionWaitOrder,
                              &d.m_actionIdle, &d.m_actionJump, &d.m_actionUturn};
    // A first round settles every lazily made buffer.
    for (State* action : actions)
    {
        start(*action);
        step();
    }
    ZOR::Test::AllocationCount counting;
    for (u32 round = 0; round < 3; ++round)
    {
        for (State* action : actions)
        {
            m_dog->m_currentAction = nullptr;
            start(*action);
            step();
            step();
        }
        m_dog->m_visionTarget = Vec2d(1.0f, 0.0f);
        step();
        m_dog->m_visionTarget = Vec2d(0.0f, 0.0f);
    }
    EXPECT_EQ(ZOR::Test::AllocationCount::s_count, 0u);
}
} // namespace
} // namespace ZOR
