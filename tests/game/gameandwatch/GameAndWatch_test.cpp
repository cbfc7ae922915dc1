// The game-and-watch component: its cooked fields (against bytes written
// without the project's writer), hits, the crash and the texture banks, pad
// and touch steering, the sound listener, the tempo's scroll speed and the
// linked textures' scrolling, beat bookkeeping and patterns, the element
// list's ceiling and start order, element events and the perspective's
// guards.

#include "../../support/NullAudioMiddleware.h"
#include "../../support/TestData.h"
#include "../gamemanager/GameManagerTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/Letter.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
std::string cook(GameAndWatchComponent& component, u32 flags = ESerialize_Data_Load)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    component.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool read(GameAndWatchComponent& component, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    component.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

std::string fixture(const char* name)
{
    std::ifstream in(Test::testDataFolder() + "/gameandwatch/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LKF_EventHit hitOf(HitType type)
{
    LKF_EventHit hit;
    hit.setHitType(type);
    return hit;
}

class GameAndWatchWorld : public ::testing::Test
{
protected:
    GameAndWatchWorld()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_ids = std::make_unique<IdServer>();
        m_previousMetronomes = Singletons::m_this->m_metronomeManager;
        Singletons::m_this->m_metronomeManager = &m_metronomes;
    }
    ~GameAndWatchWorld() override
    {
        Singletons::m_this->m_metronomeManager = m_previousMetronomes;
        m_actors.clear();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* makeActor(const Vec3d& pos)
    {
        m_actors.push_back(std::make_unique<Actor>());
        m_actors.back()->setPos(pos);
        return m_actors.back().get();
    }

    // The component on an actor at pos, in the given move mode.
    GameAndWatchComponent& player(i32 moveMode, const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        Actor* actor = makeActor(pos);
        m_component.setActor(actor);
        m_component.m_moveMode = moveMode;
        m_component.onFinalizeLoad();
        return m_component;
    }

    // An animation on the player element whose set knows the default bank
    // and the two banks of the hits.
    AnimLightComponent* addAnimation()
    {
        for (u32 bank : {0x08F0D275u, 0x0B92D60Bu, 0x48283267u})
        {
            BankIdChange change;
            change.m_name = StringID(bank);
            m_banks.m_bankIdChanges.push_back(change);
        }
        m_banks.postSerialize(nullptr);
        auto* anim = new (MemoryId::mId_Component) AnimLightComponent();
        anim->setActor(m_component.getActor());
        m_component.getActor()->addComponent(anim);
        anim->getSubAnimSet().setTemplate(&m_banks);
        return anim;
    }
    // The bank change the animation draws with (invalid when none is).
    StringID appliedBank(const AnimLightComponent& anim) const
    {
        const SubAnimSet& set = anim.getSubAnimSet();
        return set.m_appliedBankChanges.size() == 1 ? m_banks.m_bankIdChanges[set.m_appliedBankChanges[0]].m_name
                                                    : StringID();
    }

    // An element entry whose actor sits at pos.
    GameAndWatchComponent::GAWSpawnedData& addEntry(const Vec3d& pos, bool started)
    {
        GameAndWatchComponent::GAWSpawnedData entry;
        entry.m_actor = makeActor(pos)->getRef();
        entry.m_type = GameAndWatchComponent::Spawn_Decor;
        entry.m_startPos = pos;
        entry.m_started = started;
        m_component.m_spawnedElements.push_back(entry);
        return m_component.m_spawnedElements.back();
    }

    std::unique_ptr<IdServer> m_ids;
    SubAnimSet_Template m_banks;
    MetronomeManager m_metronomes;
    MetronomeManager* m_previousMetronomes = nullptr;
    std::vector<std::unique_ptr<Actor>> m_actors;
    GameAndWatchComponent m_component;
};

TEST(GameAndWatchCooked, ReadsIndependentBytesAndWritesThemBack)
{
    const std::string bytes = fixture("component.bin");
    ASSERT_FALSE(bytes.empty());
    GameAndWatchComponent component;
    ASSERT_TRUE(read(component, bytes));
    EXPECT_EQ(component.m_moveMode, GameAndWatchComponent::Move_Steer);
    EXPECT_FLOAT_EQ(component.m_padSteerFactor, 0.6f);
    EXPECT_EQ(component.m_maxHits, 3u);
    ASSERT_EQ(component.m_gameplayElements.size(), 1u);
    EXPECT_EQ(component.m_gameplayElements[0].m_flipType, GAWSpawnElement::Flip_RightOfVanish);
    EXPECT_STREQ(component.m_gameplayElements[0].m_path.getExtension().cStr(), "act");
    ASSERT_EQ(component.m_decorElements.size(), 2u);
    EXPECT_STREQ(component.m_decorElements[1].m_path.getExtension().cStr(), "isc");
    ASSERT_EQ(component.m_patterns.size(), 1u);
    EXPECT_EQ(component.m_patterns[0].m_kind, GAWPattern::Kind_Random);
    ASSERT_EQ(component.m_patterns[0].m_values.size(), 3u);
    EXPECT_EQ(component.m_patterns[0].m_values[1], 1u);
    EXPECT_FALSE(component.m_patterns[0].m_sameOnBothSides);
    EXPECT_FLOAT_EQ(component.m_otherUVScale.y, 4.0f);
    EXPECT_EQ(component.m_fireElement, 0u);
    EXPECT_FLOAT_EQ(component.m_fireOffset.y, 1.0f);
    EXPECT_EQ(component.m_weaponFireAnim, StringID("Fire"));
    EXPECT_FLOAT_EQ(component.m_swipeMaxStep, 5.0f);
    EXPECT_EQ(cook(component), bytes);
}

TEST(GameAndWatchCooked, ConditionalFieldsAndPersistentHits)
{
    // Without a fire element and a weapon their settings are not stored.
    GameAndWatchComponent plain;
    GameAndWatchComponent withFire;
    withFire.m_fireElement = 2;
    EXPECT_EQ(cook(withFire).size(), cook(plain).size() + 16u);

    GameAndWatchComponent hits;
    hits.m_hitsTaken = 7;
    GameAndWatchComponent again;
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    hits.SerializePersistent(&writer, ESerialize_Checkpoint_Save);
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    again.SerializePersistent(&reader, ESerialize_Checkpoint_Load);
    EXPECT_EQ(again.m_hitsTaken, 7u);

    // A truncated copy fails cleanly.
    const std::string bytes = fixture("component.bin");
    GameAndWatchComponent truncated;
    EXPECT_FALSE(read(truncated, bytes.substr(0, 57)));
}

TEST_F(GameAndWatchWorld, HitsCountOnlyAfterTheCooldownAndCrashAtTheLimit)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    const AnimLightComponent* anim = addAnimation();
    LKF_EventHit impact = hitOf(HitType::impact);

    // At the start m_sinceHit is 0: not above the cool-down.
    gaw.onEvent(&impact);
    EXPECT_EQ(gaw.m_hitCount, 0u);

    gaw.m_sinceHit = 0.5f; // equal to the cool-down: not counted
    gaw.onEvent(&impact);
    EXPECT_EQ(gaw.m_hitCount, 0u);

    gaw.m_sinceHit = 0.51f;
    gaw.onEvent(&impact);
    EXPECT_EQ(gaw.m_hitCount, 1u);
    EXPECT_EQ(appliedBank(*anim), StringID(0x0B92D60Bu));
    EXPECT_EQ(gaw.m_sinceHit, 0.0f);
    gaw.onEvent(&impact); // inside the cool-down
    EXPECT_EQ(gaw.m_hitCount, 1u);

    gaw.m_sinceHit = 1.0f;
    gaw.onEvent(&impact);
    EXPECT_EQ(appliedBank(*anim), StringID(0x48283267u));
    EXPECT_FALSE(gaw.m_dead);

    gaw.m_sinceHit = 1.0f;
    gaw.onEvent(&impact);
    EXPECT_EQ(gaw.m_hitCount, 3u);
    EXPECT_TRUE(gaw.m_dead);
    EXPECT_EQ(gaw.m_hitsTaken, 3u);
    EXPECT_EQ(appliedBank(*anim), StringID(0x48283267u)); // the crash keeps the bank

    // After the crash nothing counts.
    gaw.m_sinceHit = 1.0f;
    gaw.onEvent(&impact);
    EXPECT_EQ(gaw.m_hitsTaken, 3u);
}

TEST_F(GameAndWatchWorld, ActivationDrawsTheDefaultBankAndInvalidBanksChangeNothing)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    AnimLightComponent* anim = addAnimation();
    AIUtils::setTexturePack(anim, StringID(0x48283267u));
    gaw.onBecomeActive();
    EXPECT_EQ(appliedBank(*anim), StringID(0x08F0D275u));
    gaw.onBecomeInactive();

    EXPECT_FALSE(AIUtils::setTexturePack(anim, StringID()));
    EXPECT_FALSE(AIUtils::setTexturePack(nullptr, StringID(0x0B92D60Bu)));
    EXPECT_EQ(appliedBank(*anim), StringID(0x08F0D275u));
    // A bank the set does not know: nothing is applied any more.
    EXPECT_TRUE(AIUtils::setTexturePack(anim, StringID("Unknown")));
    EXPECT_TRUE(anim->getSubAnimSet().m_appliedBankChanges.empty());
    // Once drawn (no change waiting), an unknown bank queues nothing and
    // says so; a known one waits to be drawn.
    anim->getSubAnimSet().m_bankChangesDirty = false;
    EXPECT_FALSE(AIUtils::setTexturePack(anim, StringID("Unknown")));
    EXPECT_FALSE(anim->getSubAnimSet().m_bankChangesDirty);
    EXPECT_TRUE(AIUtils::setTexturePack(anim, StringID(0x0B92D60Bu)));
    EXPECT_EQ(appliedBank(*anim), StringID(0x0B92D60Bu));
}

TEST_F(GameAndWatchWorld, TheDiariesOpenWhileLockedOnlyWhileASteeringRunIsActive)
{
    GameManagerTest::TestGameManager manager;
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    gaw.onBecomeActive();
    EXPECT_TRUE(manager.getDiariesOpenWhileLocked());
    gaw.onBecomeInactive();
    EXPECT_FALSE(manager.getDiariesOpenWhileLocked());
}

TEST_F(GameAndWatchWorld, VehicleHitsCrashAtOnceAndHarmlessOnesAreIgnored)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    gaw.m_sinceHit = 1.0f;
    LKF_EventHit harmless = hitOf(HitType::harmless);
    gaw.onEvent(&harmless);
    EXPECT_EQ(gaw.m_hitsTaken, 0u);
    EXPECT_EQ(gaw.m_sinceHit, 1.0f);

    LKF_EventHit vehicle = hitOf(HitType::vehicle);
    gaw.onEvent(&vehicle);
    EXPECT_EQ(gaw.m_hitCount, gaw.m_maxHits);
    EXPECT_TRUE(gaw.m_dead);
    EXPECT_EQ(gaw.m_hitsTaken, 1u);
}

TEST_F(GameAndWatchWorld, OnlySteerModeRunsTheHitClock)
{
    for (i32 mode : {GameAndWatchComponent::Move_Free, GameAndWatchComponent::Move_Still})
    {
        GameAndWatchComponent& gaw = player(mode);
        gaw.m_sinceHit = 0.0f;
        for (int i = 0; i < 60; ++i)
            gaw.UpdateMove(1.0f / 30.0f);
        EXPECT_EQ(gaw.m_sinceHit, 0.0f) << mode;
        LKF_EventHit impact = hitOf(HitType::impact);
        gaw.onEvent(&impact);
        EXPECT_EQ(gaw.m_hitCount, 0u) << mode;
    }
    GameAndWatchComponent& steer = player(GameAndWatchComponent::Move_Steer);
    steer.UpdateMove(0.25f);
    EXPECT_FLOAT_EQ(steer.m_sinceHit, 0.25f);
}

TEST_F(GameAndWatchWorld, PadSteeringWaitsForTheCooldownButTheAxisStillMoves)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    gaw.m_target = Vec2d(0.0f, 0.0f);
    gaw.Receive(0, 0.8f, StringID(0x39850699u));
    EXPECT_TRUE(gaw.m_moving);
    EXPECT_EQ(gaw.m_target.x, 0.0f);

    gaw.m_sinceHit = 1.0f;
    gaw.Receive(0, 1.0f, StringID(0xD577FB11u));
    EXPECT_FLOAT_EQ(gaw.m_target.x, 0.7f);
    for (int i = 0; i < 20; ++i)
        gaw.Receive(0, 1.0f, StringID(0xD577FB11u));
    EXPECT_LE(gaw.m_target.x, 4.5f); // within m_vanishX +- m_maxSideOffset
}

TEST(GameAndWatchTempo, ScrollSpeedFollowsTheTempo)
{
    struct Case
    {
        f32 beatDuration;
        f32 expected;
    };
    // 120 bpm: e = 0.4; 80 bpm or slower: the minimum; 180 or faster: the
    // maximum; no beat duration: no tempo, the minimum.
    for (const Case& c : {Case{0.5f, 0.7f}, Case{0.75f, 0.5f}, Case{2.0f, 0.5f}, Case{60.0f / 180.0f, 1.0f},
                          Case{0.1f, 1.0f}, Case{0.0f, 0.5f}, Case{-1.0f, 0.5f}})
        EXPECT_NEAR(GameAndWatchComponent::targetScrollSpeed(c.beatDuration, 0.5f, 1.0f), c.expected, 1e-5f)
            << c.beatDuration;

    EXPECT_EQ(GameAndWatchComponent::beatAt(3.2f, 0.5f), 6u);
    EXPECT_EQ(GameAndWatchComponent::beatAt(3.2f, 0.0f), 0u);
    EXPECT_EQ(GameAndWatchComponent::beatAt(1.0e9f, 1.0e-9f), 0xFFFFFFFFu);
}

TEST_F(GameAndWatchWorld, ScrollSpeedSettlesAtTheTempoTarget)
{
    m_metronomes.setTimeSignature(120, 4, 4, MetronomeType_Default);
    m_component.m_decorElements.clear();
    m_component.m_patterns.clear();
    m_component.m_patterns.push_back(GAWPattern());
    m_component.m_scrollSpeed = 1.0f;
    for (int i = 0; i < 1000; ++i)
        m_component.UpdateMetronome();
    EXPECT_NEAR(m_component.m_scrollSpeed, 0.7f, 1e-3f);

    // A metronome without a beat duration neither counts beats nor moves the
    // speed off the minimum.
    m_metronomes.reset(MetronomeType_Default);
    m_component.m_scrollSpeed = 0.0f;
    m_component.UpdateMetronome();
    EXPECT_EQ(m_component.m_beat, 0u);
    EXPECT_FLOAT_EQ(m_component.m_scrollSpeed, 0.5f);
}

TEST_F(GameAndWatchWorld, SpawnRateDecidesWhichBeatsCountAsSpawned)
{
    struct Case
    {
        f32 rate;
        std::vector<u32> lastSpawnAfterBeats; // after beats 1, 2, 3, 4
    };
    for (const Case& c : {Case{0.5f, {0, 2, 2, 4}}, Case{1.0f, {1, 2, 3, 4}}, Case{0.0f, {0, 0, 0, 0}}})
    {
        GameAndWatchComponent gaw;
        gaw.m_spawnRate = c.rate;
        gaw.m_patterns.push_back(GAWPattern());
        gaw.m_patterns[0].m_values.clear(); // spawns nothing, still counts
        for (u32 beat = 1; beat <= 4; ++beat)
        {
            gaw.m_beat = beat;
            gaw.MetronomeSpawn();
            EXPECT_EQ(gaw.m_lastSpawnBeat, c.lastSpawnAfterBeats[beat - 1]) << c.rate << " beat " << beat;
        }
    }
}

TEST(GameAndWatchPatterns, RandomElementsSkipTheAccentAndUseTheSharedGenerator)
{
    GAWPattern pattern;
    pattern.m_values = {};
    for (u16 v : {7, 8, 9})
        pattern.m_values.push_back(v);
    Seeder::getSharedSeeder().setSeed(5);
    const u32 draw = Seeder::nextState(5);
    EXPECT_EQ(pattern.getRandomElement(true), pattern.m_values[1 + draw % 2]);
    EXPECT_EQ(pattern.getRandomElement(false), pattern.m_values[Seeder::nextState(draw) % 3]);

    GAWPattern two;
    two.m_values.clear();
    two.m_values.push_back(3);
    two.m_values.push_back(4);
    const u32 state = Seeder::getSharedSeeder().getState();
    EXPECT_EQ(two.getRandomElement(true), 4u);
    EXPECT_EQ(Seeder::getSharedSeeder().getState(), state); // no draw
}

TEST_F(GameAndWatchWorld, TheListStopsAt128AndRefusesUnknownElements)
{
    m_component.m_decorElements.push_back(GAWSpawnElement());
    m_component.onFinalizeLoad();
    // An element without a path, an index beyond the list and an unknown
    // type add nothing.
    EXPECT_FALSE(m_component.spawn(Vec3d(0, 0, 0), GameAndWatchComponent::Spawn_Decor, 0, String8(), 1, 0, -1));
    EXPECT_FALSE(m_component.spawn(Vec3d(0, 0, 0), GameAndWatchComponent::Spawn_Decor, 5, String8(), 1, 0, -1));
    EXPECT_FALSE(
        m_component.spawn(Vec3d(0, 0, 0), static_cast<GameAndWatchComponent::SpawnType>(2), 0, String8(), 1, 0, -1));
    EXPECT_TRUE(m_component.m_spawnedElements.empty());

    for (u32 i = 0; i < GameAndWatchComponent::MaxSpawnedElements; ++i)
        m_component.m_spawnedElements.push_back(GameAndWatchComponent::GAWSpawnedData());
    EXPECT_TRUE(m_component.spawn(Vec3d(0, 0, 0), GameAndWatchComponent::Spawn_Decor, 5, String8(), 1, 0, -1));
    EXPECT_EQ(m_component.m_spawnedElements.size(), GameAndWatchComponent::MaxSpawnedElements);
}

TEST_F(GameAndWatchWorld, OneElementStartsPerUpdateAndVanishedOnesAreDropped)
{
    m_component.m_scrollMode = 1;
    GameAndWatchComponent::GAWSpawnedData gone;
    gone.m_actor = ActorRef(0x12345u); // resolves to nothing
    m_component.m_spawnedElements.push_back(gone);
    addEntry(Vec3d(10.0f, 1.0f, 0.0f), true);
    addEntry(Vec3d(20.0f, 2.0f, 0.0f), false);
    addEntry(Vec3d(30.0f, 3.0f, 0.0f), false);

    m_component.UpdateScroll(0.1f);
    ASSERT_EQ(m_component.m_spawnedElements.size(), 3u);
    const auto& list = m_component.m_spawnedElements;
    // The entry after the dropped one still moved, one element started, the
    // last waits.
    EXPECT_FLOAT_EQ(AIUtils::getActor(list[0].m_actor)->getPos().x, 9.5f);
    EXPECT_TRUE(list[1].m_started);
    EXPECT_FALSE(list[2].m_started);

    m_component.UpdateScroll(0.1f);
    EXPECT_TRUE(list[2].m_started);
}
TEST_F(GameAndWatchWorld, ReversingAnElementKeepsItsPlace)
{
    m_component.m_scrollSpeed = 0.5f; // progress rate 5 per second at speed 1
    GameAndWatchComponent::GAWSpawnedData& entry = addEntry(Vec3d(4.0f, 0.0f, 0.0f), true);
    entry.m_nameId = StringID("car");
    entry.m_time = 0.06f; // progress 0.3

    LKF_EventGameAndWatchEventToSpawn reverse;
    reverse.setElementName(StringID("car"));
    reverse.setSpeed(-2.0f);
    m_component.onEvent(&reverse);
    EXPECT_NEAR(entry.m_time * m_component.progressRate(entry.m_direction), 0.7f, 1e-5f);
    EXPECT_EQ(entry.m_direction, -2.0f);

    // A hold requested now holds at the present progress; a release frees a
    // hold until release.
    LKF_EventGameAndWatchEventToSpawn hold;
    hold.setElementName(StringID("car"));
    hold.setSetWait(true);
    hold.setWaitTime(-1.0f);
    m_component.onEvent(&hold);
    EXPECT_NEAR(entry.m_holdAt, 0.7f, 1e-5f);
    hold.setSetWait(false);
    m_component.onEvent(&hold);
    EXPECT_EQ(entry.m_holdTime, 0.0f);

    // Without a progress rate (no scroll speed yet) the time is kept rather
    // than divided by 0.
    m_component.m_scrollSpeed = 0.0f;
    const f32 time = entry.m_time;
    reverse.setSpeed(1.0f);
    m_component.onEvent(&reverse);
    EXPECT_EQ(entry.m_time, time);
    EXPECT_EQ(entry.m_direction, 1.0f);

    // A negative rate is a rate: reversed at progress 0.07 x -5 = -0.35
    // (taken as 0), the element's time is 1 / (-0.5 x 10 x 2) = -0.1.
    m_component.m_scrollSpeed = -0.5f;
    reverse.setSpeed(-2.0f);
    m_component.onEvent(&reverse);
    EXPECT_NEAR(entry.m_time, -0.1f, 1e-6f);
    EXPECT_EQ(entry.m_direction, -2.0f);
}

TEST_F(GameAndWatchWorld, PerspectiveStaysFiniteWithoutDistances)
{
    // The decor point on the vanishing line: no sideways swing divisor.
    m_component.m_scrollSpeed = 0.5f;
    m_component.m_progressFactor = 1.0f;
    m_component.m_decorPointA = Vec3d(0.0f, 0.0f, 0.0f);
    GameAndWatchComponent::GAWSpawnedData& entry = addEntry(Vec3d(3.0f, 1.0f, 0.0f), true);
    m_component.UpdateScroll(0.2f);
    const Vec3d pos = AIUtils::getActor(entry.m_actor)->getPos();
    EXPECT_TRUE(std::isfinite(pos.x));
    EXPECT_NEAR(pos.x, 0.9f * 3.0f, 1e-4f); // progress 0.1, linear blend toward the origin
    EXPECT_NEAR(AIUtils::getActor(entry.m_actor)->getScale().x, 1.0f + 0.1f * (0.1f - 1.0f), 1e-4f);

    // The player standing on the vanishing point: no depth line to follow.
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
    gaw.m_inputEnabled = true;
    gaw.m_sinceHit = gaw.m_hitCooldown; // no hit being shown
    gaw.m_depthDistance = 2.0f;
    gaw.UpdateMove(0.1f);
    EXPECT_FLOAT_EQ(gaw.getActor()->getScale().x, 1.0f) << "the reference scale";
    EXPECT_TRUE(std::isfinite(gaw.getActor()->getScale().x));
    EXPECT_TRUE(std::isfinite(gaw.getActor()->getPos().y));
}
// A rate times the step above 1 takes the player element to its perspective
// place at once, not past it (which would swing ever wider round it).
TEST_F(GameAndWatchWorld, AFastPerspectiveRateStopsAtThePlace)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer, Vec3d(0.0f, -4.0f, 0.0f));
    gaw.m_depthDistance = 2.0f; // half way to the vanishing point at the origin
    gaw.m_depthRateOverride = 30.0f;
    gaw.m_inputEnabled = true;
    gaw.m_sinceHit = gaw.m_hitCooldown; // no hit being shown
    for (int frame = 0; frame < 3; ++frame)
    {
        gaw.UpdateMove(0.1f);
        EXPECT_NEAR(gaw.getActor()->getScale().x, 1.0f + (0.1f - 1.0f) * 0.5f, 1e-5f) << frame;
    }
}

TEST_F(GameAndWatchWorld, ShadowEventsBlendTheTintInAndOut)
{
    GameAndWatchComponent_Template tpl; // shadow colour (0.5, 0.5, 0.5, 1)
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None);
    gaw.setTemplate(&tpl);
    LKF_EventGeneric shadow;
    shadow.setId(StringID("Shadow"));
    shadow.setValue(true);
    gaw.onEvent(&shadow);
    gaw.onEvent(&shadow);
    shadow.setValue(false);
    gaw.onEvent(&shadow);
    EXPECT_EQ(gaw.m_shadowCount, 1);

    gaw.Update(0.1f); // 8 per second toward the shadow
    EXPECT_NEAR(gaw.m_tint.m_r, 0.6f, 1e-5f);
    EXPECT_NEAR(gaw.m_tint.m_a, 1.0f, 1e-5f);
    gaw.onEvent(&shadow);
    gaw.Update(0.1f); // 4 per second back to white
    EXPECT_NEAR(gaw.m_tint.m_g, 0.76f, 1e-5f);
    gaw.Update(0.001f); // a share of 0.02 or less changes nothing
    EXPECT_NEAR(gaw.m_tint.m_g, 0.76f, 1e-5f);
}
// Linked scenery scrolls with the tempo: the mesh tagged ROAD takes the road
// pair, the others the other pair, and a frieze's scrolling layers (its
// overlay sprites too) keep their direction at the scroll speed; the drawn
// primitives' materials carry it.
TEST_F(GameAndWatchWorld, LinkedFriezesAndMeshesScrollAtTheScrollSpeed)
{
    Scene scene;
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None);
    gaw.m_roadUVScale = Vec2d(1.0f, 4.0f);
    gaw.m_otherUVScale = Vec2d(2.0f, 0.0f); // a pair without a second value
    auto* links = new (MemoryId::mId_Component) LinkComponent();
    links->setActor(gaw.getActor());
    gaw.getActor()->addComponent(links);
    scene.registerPickable(gaw.getActor());

    Mesh3DComponent* meshes[2] = {};
    const char* names[2] = {"road", "trees"};
    for (u32 i = 0; i < 2; ++i)
    {
        Actor* actor = makeActor(Vec3d(0.0f, 0.0f, 0.0f));
        actor->setUserFriendly(String8(names[i]));
        meshes[i] = new (MemoryId::mId_Component) Mesh3DComponent();
        meshes[i]->setActor(actor);
        actor->addComponent(meshes[i]);
        meshes[i]->m_mainPrim.m_mesh.m_materials.push_back(GFX_MATERIAL());
        scene.registerPickable(actor);
        LinkComponent::ChildEntry& child = links->addChild(ObjectPath(String8(names[i])));
        if (i == 0)
        {
            LinkComponent::TagValue road;
            road.m_tag = StringID(0x53657D2Bu);
            child.addTag(road);
        }
    }
    Frise frieze;
    frieze.setUserFriendly(String8("hill"));
    frieze.m_meshStaticData = new Frise::MeshStaticData();
    frieze.m_meshStaticData->m_mesh.m_materials.resize(2);
    GFX_UVANIM& scrolling = frieze.m_meshStaticData->m_mesh.m_materials[0].getUVAnim(0);
    scrolling.m_flags |= GFX_UVANIM::UVANIM_F_TRANS;
    scrolling.m_speedU = 3.0f;
    scrolling.m_speedV = -4.0f;
    // Its overlay sprites scroll upwards.
    frieze.m_meshOverlayData = new Frise::MeshOverlayData();
    frieze.m_meshOverlayData->m_mesh.m_materials.resize(1);
    GFX_UVANIM& overlay = frieze.m_meshOverlayData->m_mesh.m_materials[0].getUVAnim(0);
    overlay.m_flags |= GFX_UVANIM::UVANIM_F_TRANS;
    overlay.m_speedV = 2.0f;
    scene.registerPickable(&frieze);
    links->addChild(ObjectPath(String8("hill")));

    gaw.onBecomeActive();
    gaw.UpdateTextureScroll(0.1f); // no scroll speed yet: nothing scrolls
    EXPECT_EQ(meshes[0]->m_mainPrim.m_mesh.m_materials[0].getUVAnim(0).m_flags & GFX_UVANIM::UVANIM_F_TRANS, 0u);
    EXPECT_FLOAT_EQ(scrolling.m_speedU, 3.0f);

    gaw.m_scrollSpeed = 0.7f;
    gaw.UpdateTextureScroll(0.1f);
    const GFX_UVANIM& road = meshes[0]->m_mainPrim.m_mesh.m_materials[0].getUVAnim(0);
    EXPECT_NE(road.m_flags & GFX_UVANIM::UVANIM_F_TRANS, 0u);
    EXPECT_FLOAT_EQ(road.m_tilingV, 4.0f);
    EXPECT_FLOAT_EQ(road.m_speedV, 0.7f / 4.0f);
    const GFX_UVANIM& trees = meshes[1]->m_mainPrim.m_mesh.m_materials[0].getUVAnim(0);
    EXPECT_FLOAT_EQ(trees.m_tilingU, 2.0f);
    EXPECT_EQ(trees.m_speedV, 0.0f);
    EXPECT_NEAR(scrolling.m_speedU, 0.42f, 1e-6f);
    EXPECT_NEAR(scrolling.m_speedV, -0.56f, 1e-6f);
    // Later updates keep the direction, whatever the sign of the speed.
    gaw.m_scrollSpeed = -0.7f;
    gaw.UpdateTextureScroll(0.1f);
    gaw.UpdateTextureScroll(0.1f);
    EXPECT_NEAR(scrolling.m_speedU, 0.42f, 1e-6f);
    EXPECT_NEAR(scrolling.m_speedV, -0.56f, 1e-6f);
    const GFX_UVANIM& still = frieze.m_meshStaticData->m_mesh.m_materials[1].getUVAnim(0);
    EXPECT_EQ(still.m_speedU, 0.0f);
    EXPECT_EQ(still.m_speedV, 0.0f);

    // The overlay's texture offset, as the drawing evaluates it frame by
    // frame, moves by the scroll speed: half a second moves it by half the
    // speed, whatever the speed.
    Singletons& singletons = Singletons::get();
    const u32 savedFrame = singletons.m_frameNumber;
    const f32 savedDt = singletons.m_logicDT;
    singletons.m_logicDT = 1.0f / 60.0f;
    {
        GFXAdapter_OpenGLES2 drawing; // evaluates UV animations only; no device
        UVTransform uv;
        overlay.m_lastFrame = singletons.m_frameNumber;
        for (const f32 speed : {0.7f, 1.4f, -0.35f})
        {
            SCOPED_TRACE(speed);
            gaw.m_scrollSpeed = speed;
            gaw.UpdateTextureScroll(0.1f);
            const f32 before = overlay.m_scrollV;
            for (u32 frame = 0; frame < 30; ++frame)
            {
                ++singletons.m_frameNumber;
                drawing.computeUVAnim(overlay, uv);
            }
            EXPECT_NEAR(overlay.m_scrollV - before, std::fabs(speed) * 0.5f, 1e-4f);
            EXPECT_EQ(overlay.m_scrollU, 0.0f);
        }
    }
    singletons.m_frameNumber = savedFrame;
    singletons.m_logicDT = savedDt;

    gaw.onBecomeInactive();
    scene.unregisterPickable(&frieze, false);
    for (const auto& actor : m_actors)
        scene.unregisterPickable(actor.get(), false);
    scene.processUnregisterPending(false);
}

TEST_F(GameAndWatchWorld, ThrowablesStartThrownWithTheirPhysicsOff)
{
    Actor* element = makeActor(Vec3d(2.0f, 0.0f, 0.0f));
    auto* throwable = new (MemoryId::mId_Component) LKF_ThrowableObject();
    auto* phys = new (MemoryId::mId_Component) PhysComponent();
    for (ActorComponent* component : std::initializer_list<ActorComponent*>{throwable, phys})
    {
        component->setActor(element);
        element->addComponent(component);
    }
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None);
    GameAndWatchComponent::GAWSpawnedData entry;
    entry.m_actor = element->getRef();
    entry.m_startPos = Vec3d(2.0f, 0.0f, 0.0f);
    gaw.m_spawnedElements.push_back(entry);
    gaw.UpdateScroll(0.1f);
    ASSERT_TRUE(gaw.m_spawnedElements[0].m_started);
    EXPECT_TRUE(throwable->isThrown());
    EXPECT_TRUE(phys->getDisabled());
    EXPECT_EQ(phys->getSpeed(), Vec2d(0.0f, 1.0f));
}

TEST_F(GameAndWatchWorld, ElementsHoldWhereAskedAndLeaveAtThePathEnd)
{
    m_component.m_scrollSpeed = 0.5f; // progress 5 per second
    GameAndWatchComponent::GAWSpawnedData& held = addEntry(Vec3d(3.0f, 0.0f, 0.0f), true);
    held.m_holdAt = 0.5f;
    held.m_holdTime = -1.0f;
    held.m_time = 0.09f; // progress 0.45: within 0.1 of the hold point
    addEntry(Vec3d(-3.0f, 0.0f, 0.0f), true).m_time = 0.19f;
    Actor* leaving = AIUtils::getActor(m_component.m_spawnedElements[1].m_actor);

    m_component.UpdateScroll(0.05f);
    ASSERT_EQ(m_component.m_spawnedElements.size(), 1u);
    EXPECT_TRUE(leaving->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FLOAT_EQ(m_component.m_spawnedElements[0].m_time, 0.09f);
}

TouchData touchOf(u32 state, const Vec2d& pos, const Vec2d& delta = Vec2d(0.0f, 0.0f))
{
    TouchData touch;
    touch.touchId = 4;
    touch.state = state;
    touch.screenPos = pos;
    touch.screenDelta = delta;
    return touch;
}

TEST_F(GameAndWatchWorld, TouchesSteerAfterSettlingAndUpwardSwipesFire)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None);
    TouchDataList touches;
    touches.push_back(touchOf(TouchData::State_Began, Vec2d(2.0f, 0.0f)));
    gaw.Receive(touches);
    gaw.Update(0.03f); // 0.05 s or less: nothing moves
    EXPECT_EQ(gaw.m_target.x, 0.0f);
    gaw.Update(0.03f);
    EXPECT_FLOAT_EQ(gaw.m_target.x, 2.0f);
    EXPECT_TRUE(gaw.m_moving);

    struct Case
    {
        Vec2d swipe;
        bool fires;
    };
    for (const Case& c : {Case{Vec2d(0.0f, -60.0f), true}, Case{Vec2d(0.0f, 60.0f), false},
                          Case{Vec2d(70.0f, -40.0f), false}, Case{Vec2d(0.0f, -40.0f), false}})
    {
        touches.clear();
        touches.push_back(touchOf(TouchData::State_Began, Vec2d(0.0f, 0.0f)));
        touches.push_back(touchOf(TouchData::State_Moved, Vec2d(0.0f, 0.0f), c.swipe));
        touches.push_back(touchOf(TouchData::State_Ended, Vec2d(0.0f, 0.0f)));
        gaw.Receive(touches);
        EXPECT_EQ(gaw.m_fireRequested, c.fires) << c.swipe.x << ", " << c.swipe.y;
    }
    // Without a weapon the request waits.
    gaw.m_fireRequested = true;
    gaw.Update(0.1f);
    EXPECT_TRUE(gaw.m_fireRequested);
}

TEST_F(GameAndWatchWorld, TouchesWaitWhileTheInputAdapterTakesNoInput)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None);
    InputAdapter input;
    TouchDataList touches;
    touches.push_back(touchOf(TouchData::State_Began, Vec2d(2.0f, 0.0f)));
    input.setInputEnabled(false);
    gaw.Receive(touches);
    EXPECT_FALSE(gaw.m_pendingTarget);
    EXPECT_EQ(gaw.m_touchSlots[0].m_id, -1);
    input.setInputEnabled(true);
    gaw.Receive(touches);
    EXPECT_TRUE(gaw.m_pendingTarget);
    EXPECT_EQ(gaw.m_touchSlots[0].m_id, 4);
}

// Records where the sound listener is put.
class ListenerAudio : public NullAudioMiddleware
{
public:
    ListenerAudio() { _instance = this; }
    void setListenerPosition(const Vec3d& position, int listener) override { placed.push_back({position, listener}); }
    struct Placement
    {
        Vec3d position;
        int listener;
    };
    std::vector<Placement> placed;
};

TEST_F(GameAndWatchWorld, TheSoundListenerFollowsTheCameraAtThePlayersDepth)
{
    GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_None, Vec3d(1.0f, 2.0f, -3.0f));
    ListenerAudio audio;
    gaw.Update(0.1f); // no view: the listener stays
    EXPECT_TRUE(audio.placed.empty());

    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    view->getCamera()->setPosition(Vec3d(5.0f, 6.0f, 20.0f));
    View::m_currentView = view;
    gaw.Update(0.1f);
    View::deleteAll();
    ASSERT_EQ(audio.placed.size(), 1u);
    EXPECT_EQ(audio.placed[0].position, Vec3d(5.0f, 6.0f, -3.0f));
    EXPECT_EQ(audio.placed[0].listener, 0);
}

// Records the interaction queries its actor receives.
class QueryRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventInteractionQuery::GetClassCRCStatic()))
        {
            const auto* query = static_cast<const EventInteractionQuery*>(event);
            queries.push_back({query->getInteraction(), query->getInteractor()});
        }
    }
    struct Query
    {
        u32 interaction;
        Actor* interactor;
    };
    std::vector<Query> queries;
};

TEST_F(GameAndWatchWorld, ActivationListensToTriggersOnItsActorForGood)
{
    ObjectFactory events("gameAndWatchTriggerEvents");
    events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    {
        GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
        EXPECT_FALSE(gaw.getActor()->isEventRegistered(EventTrigger::GetClassCRCStatic(), &gaw));
        gaw.onBecomeActive();
        EXPECT_TRUE(gaw.getActor()->isEventRegistered(EventTrigger::GetClassCRCStatic(), &gaw));
        gaw.onBecomeInactive();
        EXPECT_TRUE(gaw.getActor()->isEventRegistered(EventTrigger::GetClassCRCStatic(), &gaw));
        gaw.getActor()->unregisterEvent(EventTrigger::GetClassCRCStatic(), &gaw);
    }
    setEventFactory(previousEvents);
}

TEST_F(GameAndWatchWorld, DetectionAsksTheTouchedLettersOnly)
{
    ObjectFactory events("gameAndWatchEvents");
    events.RegisterObject<EventInteractionQuery>(EventInteractionQuery::GetClassCRCStatic());
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    {
        GameAndWatchComponent& gaw = player(GameAndWatchComponent::Move_Steer);
        auto* detector = new (MemoryId::mId_Component) PhantomDetectorComponent();
        detector->setActor(gaw.getActor());
        gaw.getActor()->addComponent(detector);

        Actor* letterActor = makeActor(Vec3d(1.0f, 0.0f, 0.0f));
        auto* letter = new (MemoryId::mId_Component) LKF_Letter();
        letter->setActor(letterActor);
        letterActor->addComponent(letter);
        Actor* other = makeActor(Vec3d(2.0f, 0.0f, 0.0f));
        QueryRecorder letterQueries;
        QueryRecorder otherQueries;
        letterActor->registerEvent(EventInteractionQuery::GetClassCRCStatic(), &letterQueries);
        other->registerEvent(EventInteractionQuery::GetClassCRCStatic(), &otherQueries);
        detector->m_actorsInside.push_back(ActorRef(letterActor->getRef()));
        detector->m_actorsInside.push_back(ActorRef(other->getRef()));

        gaw.Detect();
        ASSERT_EQ(letterQueries.queries.size(), 1u);
        EXPECT_EQ(letterQueries.queries[0].interaction, 4u);
        EXPECT_EQ(letterQueries.queries[0].interactor, gaw.getActor());
        EXPECT_TRUE(otherQueries.queries.empty());
        letterActor->unregisterEvent(EventInteractionQuery::GetClassCRCStatic(), &letterQueries);
        other->unregisterEvent(EventInteractionQuery::GetClassCRCStatic(), &otherQueries);
    }
    setEventFactory(previousEvents);
}
} // namespace
} // namespace ZOR
