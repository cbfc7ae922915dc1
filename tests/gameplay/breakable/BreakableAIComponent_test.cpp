// The staged breakable object: damage turned into stages, the hit cone and
// side tests, front and back damage, the break and rebuild events and the
// state query, on an actor with an animation, a phantom and polylines.

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableAIComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Faction 1 (the breakable) takes damage from faction 2.
struct BreakableFactions : public FactionManager_Template
{
    u32 interactionsOf(u32 a, u32 b) const override { return a == 1 && b == 2 ? 0x2u | 0x4u | 0x10u : 0u; }
};

struct BreakableProbe : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDead::GetClassCRCStatic()))
            ++dead;
        else if (event->IsClassCRC(EventDisableDRCInteraction::GetClassCRCStatic()))
            ++touchOff;
        else if (event->IsClassCRC(EventHitSuccessful::GetClassCRCStatic()))
            brokeFlags.push_back(static_cast<EventHitSuccessful*>(event)->getHitFlagA());
    }
    u32 dead = 0;
    u32 touchOff = 0;
    std::vector<bool> brokeFlags;
};

class BreakableAITest : public ::testing::Test
{
protected:
    BreakableAITest() : m_events("testEvents") {}
    void SetUp() override
    {
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_previousFactions = FactionManager::s_template;
        FactionManager::s_template = &m_factions;
        m_actor = std::make_unique<Actor>();
        m_attacker = std::make_unique<Actor>();
        m_tpl.m_faction = 1;
        m_tpl.m_checkHitSide = false;
        m_animTpl.m_defaultAnim = StringID("idle");
    }
    void TearDown() override
    {
        m_actor.reset();
        m_attacker.reset();
        m_polylines.clear();
        FactionManager::s_template = m_previousFactions;
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    // Stages named s0.., each with its hit, break and immediate animation.
    void stages(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
        {
            BreakableAIComponent_Template::DestructionStage stage;
            const std::string n = "s" + std::to_string(i);
            stage.m_hitAnim = StringID((n + "hit").c_str());
            stage.m_breakAnim = StringID((n + "break").c_str());
            stage.m_immediateAnim = StringID((n + "now").c_str());
            m_tpl.m_destructionStages.push_back(stage);
        }
    }

    template <class Component, class Template>
    Component* addWith(const Template& tpl)
    {
        auto* component = new Component();
        component->setTemplate(&tpl);
        add(component);
        return component;
    }

    BreakableAIComponent* build()
    {
        m_anim = addWith<AnimLightComponent>(m_animTpl);
        m_phantom = addWith<PhantomComponent>(m_phantomTpl);
        m_polyline = addWith<PolylineComponent>(m_polylineTpl);
        m_breakable = addWith<BreakableAIComponent>(m_tpl);
        m_breakable->onActorLoaded(Pickable::HotReloadType_None);
        m_actor->registerEvent(EventDead::GetClassCRCStatic(), &m_probe);
        m_actor->registerEvent(EventDisableDRCInteraction::GetClassCRCStatic(), &m_probe);
        m_attacker->registerEvent(EventHitSuccessful::GetClassCRCStatic(), &m_probe);
        return m_breakable;
    }
    void add(ActorComponent* component)
    {
        m_actor->addComponent(component);
        component->setActor(m_actor.get());
    }

    void hit(const Vec2d& dir, u32 level = 0)
    {
        HitStim stim;
        stim.setSender(m_attacker->getRef());
        stim.setFaction(2);
        stim.setHitLevel(level);
        stim.setDirection(dir);
        m_actor->onEvent(&stim);
    }
    void sendBreak(bool doBreak, bool immediate)
    {
        EventBreakableBreak event;
        event.setDoBreak(doBreak);
        event.setImmediate(immediate);
        m_actor->onEvent(&event);
    }
    struct Answer
    {
        bool broken, breakable, ready;
    };
    Answer query()
    {
        EventBreakableQuery q;
        m_actor->onEvent(&q);
        return {q.getIsBroken(), q.getIsBreakable(), q.getCanBreak()};
    }
    bool collisionOn() const { return !m_phantom->isCollisionDisabled() && !m_polyline->isDisabled(); }
    std::string lastAnim() const
    {
        const StringID anim = m_anim->getLastAnimSet();
        for (const char* name :
             {"idle", "s0hit", "s1hit", "s0break", "s1break", "s2break", "s0now", "s1now", "rebuild", "broken"})
        {
            if (anim == StringID(name))
                return name;
        }
        return anim.isValid() ? "?" : "";
    }
    PolyLine* polyline(const Vec2d& a, const Vec2d& b)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        line->addPoint(a);
        line->addPoint(b);
        line->executeRecomputeData();
        return line;
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_idServer;
    BreakableFactions m_factions;
    FactionManager_Template* m_previousFactions = nullptr;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<Actor> m_attacker;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    BreakableAIComponent_Template m_tpl;
    AnimLightComponent_Template m_animTpl;
    PhantomComponent_Template m_phantomTpl;
    PolylineComponent_Template m_polylineTpl;
    AnimLightComponent* m_anim = nullptr;
    PhantomComponent* m_phantom = nullptr;
    PolylineComponent* m_polyline = nullptr;
    BreakableAIComponent* m_breakable = nullptr;
    BreakableProbe m_probe;
};
} // namespace

// Health 100 over four stages: 25 per stage, whole stages only; the last
// stage takes collision off, reports the death and tells the hitter.
TEST_F(BreakableAITest, DamageReachesWholeStagesAndTheLastBreaksTheObject)
{
    stages(4);
    m_tpl.m_damageLevels.clear();
    for (u32 damage : {30u, 20u, 50u})
        m_tpl.m_damageLevels.push_back(damage);
    BreakableAIComponent* b = build();
    EXPECT_TRUE(collisionOn());
    const struct
    {
        u32 level;
        i32 health;
        u32 stages;
    } steps[] = {{0, 70, 1}, {1, 50, 2}, {2, 0, 4}};
    for (const auto& step : steps)
    {
        hit(Vec2d(-1.0f, 0.0f), step.level);
        EXPECT_EQ(b->getHealth(), step.health);
        EXPECT_EQ(b->getStagesReached(), step.stages);
    }
    EXPECT_TRUE(b->isBroken());
    EXPECT_FALSE(collisionOn());
    EXPECT_EQ(m_probe.dead, 1u);
    EXPECT_EQ(m_probe.brokeFlags, (std::vector<bool>{false, false, true}));
    EventQueryCanStickOrCollide canCollide;
    m_actor->onEvent(&canCollide);
    EXPECT_FALSE(canCollide.getCanCollide());
}

// Health 64 over seven stages: the quotient at no health left falls just
// short of 7 in floats, yet no health left reaches the last stage; before
// that the stages follow the whole part of damage / (64 / 7).
TEST_F(BreakableAITest, NoHealthLeftReachesTheLastStage)
{
    stages(7);
    m_tpl.m_health = 64;
    m_tpl.m_damageLevels.clear();
    for (u32 damage : {18u, 46u})
        m_tpl.m_damageLevels.push_back(damage);
    BreakableAIComponent* b = build();
    hit(Vec2d(-1.0f, 0.0f), 0);
    EXPECT_EQ(b->getHealth(), 46);
    EXPECT_EQ(b->getStagesReached(), 1u) << "18 / 9.14 is 1.97";
    hit(Vec2d(-1.0f, 0.0f), 1);
    EXPECT_EQ(b->getHealth(), 0);
    EXPECT_EQ(b->getStagesReached(), 7u);
    EXPECT_TRUE(b->isBroken());
    EXPECT_EQ(m_probe.dead, 1u);
}

// Without initial health there is no damage per stage: hits reach no stage
// (and nothing is divided by zero).
TEST_F(BreakableAITest, NoInitialHealthReachesNoStage)
{
    stages(4);
    m_tpl.m_health = 0;
    BreakableAIComponent* b = build();
    hit(Vec2d(-1.0f, 0.0f), 1);
    EXPECT_EQ(b->getStagesReached(), 0u);
    EXPECT_FALSE(b->isBroken());
    EXPECT_EQ(m_probe.dead, 0u);
    EXPECT_TRUE(collisionOn());
}

// A health below zero still divides into stages: -10 over two stages is
// -5 a stage, and the first hit (health down to 0) reaches both.
TEST_F(BreakableAITest, ANegativeInitialHealthBreaksAtTheFirstHit)
{
    stages(2);
    m_tpl.m_health = -10;
    m_tpl.m_damageLevels.clear();
    m_tpl.m_damageLevels.push_back(5u);
    BreakableAIComponent* b = build();
    hit(Vec2d(-1.0f, 0.0f), 0);
    EXPECT_EQ(b->getHealth(), 0);
    EXPECT_EQ(b->getStagesReached(), 2u);
    EXPECT_TRUE(b->isBroken());
    EXPECT_EQ(m_probe.dead, 1u);
    EXPECT_FALSE(collisionOn());
}

// The health comes back from a save or a checkpoint: the actor's persistent
// record ends with it (big-endian). A restored health far beyond the
// template's gives a quotient beyond the u32 range either way; the next hit
// (5 health) reaches at most the stage count and at least none.
TEST_F(BreakableAITest, ARestoredHealthBeyondTheTemplateReachesAtMostTheStageCount)
{
    const struct
    {
        i32 initial;
        u32 stages;
        i32 restored;
        u32 reached;
    } cases[] = {
        // -1 over 2 stages is -0.5 a stage: (-1 - 2147483642) / -0.5 is
        // 4.29e9 stages.
        {-1, 2, 2147483647, 2},
        // 100 over 4 stages: (100 - 2147483642) / 25 is -8.6e7 stages.
        {100, 4, 2147483647, 0},
        // Ordinary: 100 - 55 is 45 damage, one stage of 25.
        {100, 4, 60, 1},
        {-10, 2, -3, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.initial << " over " << c.stages << ", restored " << c.restored);
        m_actor = std::make_unique<Actor>();
        m_tpl.m_destructionStages.clear();
        stages(c.stages);
        m_tpl.m_health = c.initial;
        m_tpl.m_damageLevels.clear();
        m_tpl.m_damageLevels.push_back(5u);
        BreakableAIComponent* b = build();
        ArchiveMemory archive;
        {
            CSerializerObjectBinary writer(&archive, false);
            m_actor->SerializePersistent(&writer, ESerialize_Persistent | ESerialize_Data_Save);
        }
        std::string record(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getSize()));
        ASSERT_GE(record.size(), 4u);
        const u32 initialBits = static_cast<u32>(c.initial);
        const u32 restoredBits = static_cast<u32>(c.restored);
        for (u32 k = 0; k < 4; ++k)
        {
            char& byte = record[record.size() - 4 + k];
            ASSERT_EQ(static_cast<u8>(byte), static_cast<u8>(initialBits >> (24 - 8 * k))) << "the health's byte " << k;
            byte = static_cast<char>(restoredBits >> (24 - 8 * k));
        }
        ArchiveMemory restored(reinterpret_cast<const u8*>(record.data()), static_cast<i32>(record.size()));
        {
            CSerializerObjectBinary reader(&restored, false);
            m_actor->SerializePersistent(&reader, ESerialize_Persistent | ESerialize_Data_Load);
            ASSERT_FALSE(reader.hasFailed());
        }
        ASSERT_EQ(b->getHealth(), c.restored);
        hit(Vec2d(-1.0f, 0.0f), 0);
        EXPECT_EQ(b->getStagesReached(), c.reached);
        EXPECT_EQ(b->isBroken(), c.reached == c.stages);
        EXPECT_EQ(collisionOn(), c.reached != c.stages);
    }
}

// Which hits count, and whether from the front (against the look axis) or
// from behind: front hits cost 50, back hits 10.
TEST_F(BreakableAITest, ConeAndSideTestsPickTheHitsAndTheirSide)
{
    enum Contact
    {
        NoContact,
        ContactNoPolyline,
        ContactOnEdge
    };
    const struct
    {
        const char* name;
        f32 cone;
        bool checkSide;
        Vec2d dir;
        Contact contact;
        f32 attackerX;
        i32 health;
    } cases[] = {
        {"front, no cone", 0.0f, false, Vec2d(-1, 0), NoContact, 0.0f, 50},
        {"behind, no cone", 0.0f, false, Vec2d(1, 0), NoContact, 0.0f, 90},
        {"cone: along the axis", 0.7853982f, false, Vec2d(1, 0), NoContact, 0.0f, 90},
        {"cone: against the axis", 0.7853982f, false, Vec2d(-1, 0), NoContact, 0.0f, 50},
        {"cone: across the axis", 0.7853982f, false, Vec2d(0, -1), NoContact, 0.0f, 100},
        {"side: no contact", 0.0f, true, Vec2d(-1, 0), NoContact, 5.0f, 100},
        {"side: hitter in front", 0.0f, true, Vec2d(-1, 0), ContactNoPolyline, 5.0f, 50},
        {"side: hitter behind", 0.0f, true, Vec2d(-1, 0), ContactNoPolyline, -5.0f, 100},
        // Edge along +x: e.x * d.y - e.y * d.x.
        {"side: edge, hit downwards", 0.0f, true, Vec2d(0, -1), ContactOnEdge, -5.0f, 90},
        {"side: edge, hit upwards", 0.0f, true, Vec2d(0, 1), ContactOnEdge, 5.0f, 100},
    };
    // One stage: no hit here reaches it, so none starts a breaking animation.
    stages(1);
    m_tpl.m_frontDamage = 50;
    m_tpl.m_backDamage = 10;
    PolyLine* edgeLine = polyline(Vec2d(-1, 0), Vec2d(1, 0));
    BreakableAIComponent* b = build();
    for (const auto& c : cases)
    {
        m_tpl.m_hitConeAngle = Angle(c.cone);
        m_tpl.m_checkHitSide = c.checkSide;
        b->setHealth(100);
        m_attacker->setPos(Vec3d(c.attackerX, 0.0f, 0.0f));
        HitStim stim;
        stim.setSender(m_attacker->getRef());
        stim.setFaction(2);
        stim.setDirection(c.dir);
        if (c.contact != NoContact)
        {
            SCollidableContact contact;
            if (c.contact == ContactOnEdge)
            {
                contact.m_ownerRef = edgeLine->getRef();
                contact.m_edgeIndex = 0;
            }
            stim.getContacts().push_back(contact);
        }
        m_actor->onEvent(&stim);
        EXPECT_EQ(b->getHealth(), c.health) << c.name;
        b->Update(0.016f); // settles the hit side (hit animation)
    }
}

// A hit from the own actor, or of a faction that does no damage, is ignored.
TEST_F(BreakableAITest, OwnAndHarmlessHitsAreIgnored)
{
    stages(2);
    BreakableAIComponent* b = build();
    HitStim own;
    own.setSender(m_actor->getRef());
    own.setFaction(2);
    own.setDirection(Vec2d(-1, 0));
    m_actor->onEvent(&own);
    HitStim harmless;
    harmless.setSender(m_attacker->getRef());
    harmless.setFaction(3);
    harmless.setDirection(Vec2d(-1, 0));
    m_actor->onEvent(&harmless);
    EXPECT_EQ(b->getHealth(), 100);
    EXPECT_TRUE(m_probe.brokeFlags.empty());
}

// A hit that reaches no new stage plays the next stage's hit animation; one
// that reaches a stage plays its breaking animation, and while it plays
// further hits are ignored.
TEST_F(BreakableAITest, HitsPlayTheHitOrTheBreakingAnimation)
{
    stages(2);
    m_tpl.m_damageLevels.clear();
    m_tpl.m_damageLevels.push_back(20);
    m_tpl.m_damageLevels.push_back(40);
    BreakableAIComponent* b = build();
    hit(Vec2d(-1, 0), 0);
    b->Update(0.016f);
    EXPECT_EQ(lastAnim(), "s0hit");
    EXPECT_FALSE(b->isPlayingStage());
    hit(Vec2d(-1, 0), 1);
    b->Update(0.016f);
    EXPECT_EQ(lastAnim(), "s0break");
    EXPECT_TRUE(b->isPlayingStage());
    EXPECT_EQ(b->getHitSide(), 0);
    hit(Vec2d(-1, 0), 1);
    EXPECT_EQ(b->getHealth(), 40);
    EXPECT_FALSE(query().ready);
}

// Events: an immediate break advances exactly one stage and leaves
// collision on; an animated break shows the stages without killing; a
// rebuild is announced as not broken, and is not ready while it plays.
TEST_F(BreakableAITest, BreakAndRebuildEvents)
{
    stages(3);
    BreakableAIComponent* b = build();
    sendBreak(true, true);
    EXPECT_EQ(b->getStageIndex(), 1u);
    EXPECT_EQ(b->getStagesReached(), 1u);
    EXPECT_EQ(lastAnim(), "s0now");
    sendBreak(true, true);
    EXPECT_EQ(b->getStageIndex(), 2u);
    EXPECT_EQ(lastAnim(), "s1now");
    EXPECT_TRUE(collisionOn());
    EXPECT_FALSE(query().broken);

    sendBreak(false, true);
    EXPECT_EQ(b->getStageIndex(), 0u);
    EXPECT_EQ(lastAnim(), "idle");

    sendBreak(true, false);
    EXPECT_TRUE(b->isBreakPending());
    b->Update(0.016f);
    EXPECT_EQ(b->getStagesReached(), 3u);
    EXPECT_EQ(lastAnim(), "s0break");
    EXPECT_TRUE(collisionOn());
    EXPECT_EQ(m_probe.dead, 0u);
    const Answer broken = query();
    EXPECT_TRUE(broken.broken);
    EXPECT_TRUE(broken.breakable);
    EXPECT_FALSE(broken.ready);

    m_tpl.m_rebuildAnim = StringID("rebuild");
    sendBreak(false, false);
    EXPECT_FALSE(query().broken);
    b->Update(0.016f);
    EXPECT_TRUE(b->isRebuilding());
    EXPECT_EQ(lastAnim(), "rebuild");
    EXPECT_EQ(b->getStagesReached(), 0u);
    EXPECT_FALSE(query().ready);
}

// Stages without a breaking animation are passed over; when they run out
// the broken animation is set and touches end.
TEST_F(BreakableAITest, StagesWithoutAnimationAreSkippedToTheBrokenLook)
{
    stages(2);
    m_tpl.m_destructionStages[0].m_breakAnim = StringID();
    m_tpl.m_destructionStages[1].m_breakAnim = StringID();
    m_tpl.m_brokenAnim = StringID("broken");
    BreakableAIComponent* b = build();
    sendBreak(true, false);
    b->Update(0.016f);
    EXPECT_EQ(lastAnim(), "broken");
    EXPECT_EQ(b->getStageIndex(), 2u);
    EXPECT_EQ(m_probe.touchOff, 1u);
}

// A checkpoint that finds the object broken takes collision off; one with
// the reset flag only clears the counters.
TEST_F(BreakableAITest, CheckpointLoad)
{
    stages(1);
    m_tpl.m_brokenAnim = StringID("broken");
    BreakableAIComponent* b = build();
    sendBreak(true, true);
    ASSERT_TRUE(b->isBroken());
    b->onCheckpointLoaded();
    EXPECT_FALSE(collisionOn());
    EXPECT_EQ(lastAnim(), "broken");
    m_tpl.m_resetOnCheckpoint = true;
    b->onCheckpointLoaded();
    EXPECT_EQ(b->getStagesReached(), 0u);
    EXPECT_EQ(lastAnim(), "broken");
}
