// Bosses: the phase program (a shot, grenades until a hit, five shells,
// then the next phase), the free states, and data that asks for phases the
// boss does not have.

#include "ReactiveWorld.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/NPC/BossComponent.h"
#include "LKF/NPC/LKF_BossSequenceComponent.h"
#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/random/Seeder.h"
#include "engine/actors/ActorsManager.h"
#include "gameplay/ActorSpawnPoolManager.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::ReactiveWorldTest;

namespace
{
constexpr f32 k_bossFrame = 1.0f / 30.0f;

// Pools that hand out ready actors by path (a bullet for shells, a usable
// item for grenades), each with a recorder of its signals; or nothing.
class BossPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new BossPools(); }
    ~BossPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo& info) const override
    {
        if (giveNothing)
            return nullptr;
        auto* actor = new Actor();
        actors.push_back(actor);
        const std::string path = info.path.getBasename();
        // The first actor of a path is the pool's source.
        if (sourced.insert(path).second)
            return actor;
        if (path.find("shell") != std::string::npos)
        {
            auto* bullet = new (MemoryId::mId_Component) QD2_BulletAIComponent();
            bullet->setActor(actor);
            actor->addComponent(bullet);
            bullet->onActorLoaded(Pickable::HotReloadType_None);
        }
        else if (path.find("grenade") != std::string::npos)
        {
            auto* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
            item->setActor(actor);
            actor->addComponent(item);
        }
        auto recorder = std::make_unique<Recorder>();
        actor->registerEvent(EventGeneric::GetClassCRCStatic(), recorder.get());
        actor->registerEvent(QD2_EventSetDirection::GetClassCRCStatic(), recorder.get());
        recorders[actor] = std::move(recorder);
        paths[actor] = path;
        spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    u32 count(const char* name) const
    {
        u32 n = 0;
        for (const auto& entry : paths)
            n += entry.second.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    bool giveNothing = false;
    // Every actor made (sources included), and the ones handed out.
    mutable std::vector<Actor*> actors;
    mutable std::vector<Actor*> spawned;
    mutable std::set<std::string> sourced;
    mutable std::map<Actor*, std::unique_ptr<Recorder>> recorders;
    mutable std::map<Actor*, std::string> paths;
};

class BossTest : public ReactiveWorld
{
protected:
    void SetUp() override
    {
        ReactiveWorld::SetUp();
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &BossPools::make);
        m_actorsManager = std::make_unique<ActorsManager>();
        m_previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = m_actorsManager.get();
    }
    void TearDown() override
    {
        for (BossComponent* boss : m_bosses)
            boss->onStartDestroy(false);
        // Placed actors go with the scene; the others were never placed.
        for (Actor* actor : pools().actors)
        {
            if (actor->getScene() == nullptr)
                delete actor;
            else if (!actor->hasStatus(Pickable::Status_DestructionRequested))
                m_scene.unregisterPickable(actor, true);
        }
        ReactiveWorld::TearDown();
        Singletons::get().m_actorsManager = m_previousActors;
        m_actorsManager.reset();
    }
    BossPools& pools() { return *static_cast<BossPools*>(m_actorsManager->getSpawnPools()); }

    static BossComponent::PhaseData phase()
    {
        BossComponent::PhaseData data;
        data.m_shotDirection = BossComponent::SensTir_1;
        data.m_shotDelay = 0.2f;
        data.m_grenadeXMin = -2.0f;
        data.m_grenadeXMax = 2.0f;
        data.m_grenadeIntervalMin = 0.5f;
        data.m_grenadeIntervalMax = 0.5f;
        data.m_shellDirection = BossComponent::SensTir_0;
        data.m_shellIntervalMin = 0.3f;
        data.m_shellIntervalMax = 0.3f;
        return data;
    }
    BossComponent* boss(u32 phases, u32 initialState = 0, u32 attackMode = 0)
    {
        Actor* actor = addActor("boss", Vec3d(10.0f, 20.0f, 0.0f));
        auto* boss = add<BossComponent>(actor);
        boss->m_attackMode = attackMode;
        boss->m_initialState = initialState;
        for (u32 i = 0; i < phases; ++i)
            boss->m_phases.push_back(phase());
        boss->m_grenadePath = Path("actors/grenade.act");
        boss->m_shellPath = Path("actors/shell.act");
        boss->m_shot1Path = Path("actors/shot1.act");
        boss->m_shot0Path = Path("actors/shot0.act");
        boss->onFinalizeLoad();
        boss->onBecomeActive();
        m_bosses.push_back(boss);
        return boss;
    }
    static void hit(BossComponent* boss, HitType type = HitType::impact)
    {
        LKF_EventHit event;
        event.setHitType(type);
        boss->GetActor()->onEvent(&event);
    }
    template <typename Boss, typename Done>
    static u32 runUntil(Boss* boss, Done done, u32 maxFrames = 600)
    {
        u32 frames = 0;
        while (frames < maxFrames && !done())
        {
            boss->Update(k_bossFrame);
            ++frames;
        }
        return frames;
    }

    ZOR::Test::GameplayHooksScope m_engineHooks;
    std::unique_ptr<ActorsManager> m_actorsManager;
    ActorsManager* m_previousActors = nullptr;
    std::vector<BossComponent*> m_bosses;
};

TEST_F(BossTest, APhaseFiresOneShotThrowsGrenadesUntilHitFiresFiveShellsThenTheNextPhaseStarts)
{
    BossComponent* b = boss(2);
    ASSERT_EQ(b->getState(), 4u);
    ASSERT_TRUE(b->m_phases[0].m_active);

    runUntil(b, [&] { return pools().count("grenade") >= 3; });
    ASSERT_EQ(pools().count("grenade"), 3u);
    ASSERT_EQ(pools().count("shot1"), 1u) << "one shot, at the player's height (no player: the boss's)";
    Actor* shot = pools().spawned.front();
    EXPECT_EQ(shot->getPos(), Vec3d(9.0f, 20.0f, 0.0f));
    const Recorder& shotSignals = *pools().recorders[shot];
    EXPECT_EQ(shotSignals.countId(BossComponent::ShotPlacedSignal), 1u);
    EXPECT_GE(shotSignals.countId(BossComponent::ShotFireSignal), 1u);
    EXPECT_EQ(pools().count("shell"), 0u);
    for (const BossComponent::SpawnedData& item : b->getSpawnedItems())
    {
        if (item.m_type == BossComponent::Spawn_Grenade)
        {
            EXPECT_GE(item.m_pos.x, 8.0f);
            EXPECT_LT(item.m_pos.x, 12.0f);
            EXPECT_EQ(item.m_pos.y, 20.0f);
        }
    }

    hit(b);
    b->Update(k_bossFrame);
    const u32 grenades = pools().count("grenade");
    runUntil(b, [&] { return b->getState() == 5u; });
    ASSERT_EQ(b->getState(), 5u);
    EXPECT_EQ(pools().count("grenade"), grenades) << "no grenade once hit";
    std::vector<f32> shellX;
    for (const BossComponent::SpawnedData& item : b->getSpawnedItems())
    {
        if (item.m_type != BossComponent::Spawn_Shell)
            continue;
        shellX.push_back(item.m_pos.x);
        EXPECT_EQ(item.m_pos.y, 25.0f);
        const QD2_BulletAIComponent* bullet = item.m_actor.getActor()->GetComponent<QD2_BulletAIComponent>();
        EXPECT_EQ(bullet->getFlightSpeed(), 6.0f);
        EXPECT_EQ(bullet->getDirection(), Vec2d(0.0f, -1.0f));
        // Fired once, the boss its activator and its sender (the launcher).
        const Recorder& fired = *pools().recorders[item.m_actor.getActor()];
        const ObjectRef self = b->GetActor()->getRef();
        ASSERT_EQ(fired.count(QD2_EventSetDirection::GetClassCRCStatic()), 1u);
        for (size_t i = 0; i < fired.classes.size(); ++i)
        {
            if (fired.classes[i] != QD2_EventSetDirection::GetClassCRCStatic())
                continue;
            EXPECT_EQ(fired.activators[i].getValue(), self.getValue());
            EXPECT_EQ(fired.senders[i].getValue(), self.getValue());
        }
    }
    ASSERT_EQ(shellX.size(), 5u);
    for (u32 n = 0; n < 5; ++n)
        EXPECT_NEAR(shellX[n], 9.0f + 0.4f * f32(n), 1e-4f) << n;
    EXPECT_FALSE(b->m_phases[0].m_active);
    EXPECT_TRUE(b->m_phases[1].m_active);
    EXPECT_EQ(pools().count("shot1"), 2u) << "the second phase opens with its shot";
}

// The grenades fall where the shared generator says: each takes one draw for
// its place in [-2, 2) about the boss and one for the next interval. Seeded
// with 7, the draws are 0.2388, 0.9135, 0.6125, 0.9270, 0.0493, ...
TEST_F(BossTest, GrenadesArePlacedByTheSeededGenerator)
{
    Seeder& shared = Seeder::getSharedSeeder();
    const u32 previousState = shared.getState();
    const u32 previousSeed = shared.getSeed();
    shared.setSeed(7);
    BossComponent* b = boss(1);
    runUntil(b, [&] { return pools().count("grenade") >= 3; });
    std::vector<f32> xs;
    for (const BossComponent::SpawnedData& item : b->getSpawnedItems())
        if (item.m_type == BossComponent::Spawn_Grenade)
            xs.push_back(item.m_pos.x);
    ASSERT_EQ(xs.size(), 3u);
    const f32 expected[] = {8.955123f, 10.449966f, 8.197364f};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;
    shared.setSeed(previousSeed);
    shared.setState(previousState);
}

TEST_F(BossTest, PhaseStatesBeyondThePhaseListAreSkippedAndFreeStatesFollowHits)
{
    // Data asking for the third phase of one, and a state advance past it.
    BossComponent* late = boss(1, 6);
    EXPECT_EQ(late->getState(), 6u);
    EXPECT_EQ(late->getPhaseForState(), nullptr);
    runUntil(
        late, [] { return false; }, 30);
    EXPECT_EQ(late->getState(), 6u);
    BossComponent* advanced = boss(1);
    EventGeneric next;
    next.setId(StringID(BossComponent::AdvanceStateSignal));
    advanced->GetActor()->onEvent(&next);
    EXPECT_EQ(advanced->getState(), 5u);
    runUntil(
        advanced, [] { return false; }, 30);
    EXPECT_EQ(advanced->getPhaseForState(), nullptr);

    // No phase and no initial state: nothing to do.
    BossComponent* idle = boss(0);
    EXPECT_FALSE(idle->GetActor()->isEnabled());

    // State 1: harmless hits and hits during the cooldown do not count.
    BossComponent* free = boss(0, 1);
    free->Update(k_bossFrame);
    hit(free, HitType::harmless);
    EXPECT_EQ(free->getHitCount(), 0u);
    hit(free);
    hit(free);
    EXPECT_EQ(free->getHitCount(), 2u) << "vulnerable until the next update";
    free->Update(k_bossFrame);
    EXPECT_EQ(free->getState(), 2u);
    EXPECT_EQ(free->getCurrentTarget(), free->getBasePos() + Vec3d(0.0f, 2.0f, 0.0f));
    free->onEvent(&next);
    EXPECT_EQ(free->getState(), 3u);
    EXPECT_EQ(free->getCurrentTarget(), free->getBasePos() + Vec3d(0.0f, 2.0f, 0.0f)) << "targets unchanged";
}

TEST_F(BossTest, WithoutAttackModeZeroOrWithoutPoolActorsNothingIsFollowed)
{
    BossComponent* mover = boss(1, 0, 1);
    runUntil(
        mover, [] { return false; }, 60);
    EXPECT_TRUE(pools().spawned.empty()) << "attack mode 1 only moves";

    pools().giveNothing = true;
    BossComponent* b = boss(1);
    EXPECT_EQ(b->spawn(Vec3d(0.0f, 0.0f, 0.0f), BossComponent::Spawn_Grenade, BossComponent::SensTir_Random, 0.0f),
              u32(BossComponent::Spawn_Grenade));
    EXPECT_TRUE(b->getSpawnedItems().empty());
    EXPECT_EQ(b->spawn(Vec3d(0.0f, 0.0f, 0.0f), BossComponent::Spawn_None, BossComponent::SensTir_Random, 0.0f), 0u);
    runUntil(
        b, [] { return false; }, 30);
    EXPECT_TRUE(b->getSpawnedItems().empty());
}

TEST_F(BossTest, ABossSequenceTellsItsSequencesAdvancesOnHitsAndArmsTheWind)
{
    Actor* actor = addActor("sequenceBoss", Vec3d(0.0f, 0.0f, 0.0f));
    auto* fight = add<LKF_BossSequenceComponent>(actor);
    m_destroyOnExit.push_back(fight);
    Recorder first;
    Recorder second;
    Recorder other;
    Actor* c1 = addActor("seq1", Vec3d(1.0f, 0.0f, 0.0f));
    Actor* c2 = addActor("seq2", Vec3d(2.0f, 0.0f, 0.0f));
    Actor* c3 = addActor("plain", Vec3d(3.0f, 0.0f, 0.0f));
    link(actor, c1, {{"SEQUENCE1", "1"}});
    link(actor, c2, {{"SEQUENCE2", "1"}});
    link(actor, c3);
    c1->registerEvent(EventTrigger::GetClassCRCStatic(), &first);
    c2->registerEvent(EventTrigger::GetClassCRCStatic(), &second);
    c3->registerEvent(EventTrigger::GetClassCRCStatic(), &other);
    fight->onFinalizeLoad();
    fight->onBecomeActive();
    EXPECT_FALSE(actor->isEnabled()) << "not enabled at start";

    fight->Update(k_bossFrame);
    EXPECT_EQ(fight->getSequence(), 1u);
    EXPECT_EQ(first.activations, (std::vector<bool>{false, true}));
    EXPECT_EQ(second.activations, (std::vector<bool>{false}));
    EXPECT_EQ(other.activations, (std::vector<bool>{false}));

    // One hit per state: each hit moves the fight on.
    LKF_EventHit hit;
    hit.setHitType(HitType::impact);
    actor->onEvent(&hit);
    EXPECT_EQ(fight->getState(), 1u);
    hit.setHitType(HitType::harmless);
    actor->onEvent(&hit);
    EXPECT_EQ(fight->getState(), 1u) << "harmless hits do not count";
    runUntil(
        fight, [&] { return fight->getSequence() == 2; }, 60);
    EXPECT_EQ(second.activations, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(first.activations, (std::vector<bool>{false, true, false}));
    runUntil(
        fight, [&] { return fight->getState() == 4u; }, 200);
    EXPECT_EQ(fight->getState(), 4u) << "1, then 3 after its delays, then 4 after 2 s";

    // Both wind signals arm the wind from their sender for the cooldown.
    for (const char* wind : {"ON", "OFF"})
    {
        Actor* source = addActor((std::string("wind") + wind).c_str(), Vec3d(0.0f, 0.0f, 0.0f));
        EventGeneric signal;
        signal.setId(StringID(wind));
        signal.setSender(source->getRef());
        actor->onEvent(&signal);
        EXPECT_EQ(fight->getWindSource(), source->getRef()) << wind;
        EXPECT_EQ(fight->getWindCooldown(), 2.0f);
    }

    // A checkpoint starts the fight again; the variant in state 11.
    fight->onCheckpointLoaded();
    EXPECT_EQ(fight->getState(), 0u);
    fight->m_variant = true;
    fight->onCheckpointLoaded();
    EXPECT_EQ(fight->getState(), 11u);
}
} // namespace
