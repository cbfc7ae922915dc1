// A breakable stack element without a manager runs its own block: hits cost
// hit points and jolt it, the hit that takes the last breaks it into boxes
// that fly off (seeded) and fade, and after the flight the block is dead and
// the actor stops updating. Also the grid data read no further than the
// block's size, and the checkpoint record.

#include "../../engine/components/ComponentTestSupport.h"
#include "LogLineCapture.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/events/EventFactory.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackElementAIComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Element = BreakableStackElementAIComponent;

// A cell whose intact frame is atlas 1 and damaged frame atlas 2.
InfoElement stackElementCell(bool present, u32 fragments)
{
    InfoElement cell;
    cell.m_present = present;
    AnimationAtlas::Key intact;
    intact.m_atlasIndex = 1;
    intact.m_frameCount = 2;
    cell.m_intactAtlas.m_keys.push_back(intact);
    AnimationAtlas::Key damaged;
    damaged.m_atlasIndex = 2;
    damaged.m_frameCount = 2;
    cell.m_damagedAtlas.m_keys.push_back(damaged);
    for (u32 k = 0; k < fragments; ++k)
        cell.m_fragments.m_list.push_back(10 + k);
    return cell;
}

class BreakableStackElementTest : public ::testing::Test
{
protected:
    BreakableStackElementTest() : m_events("testEvents") {}
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_idServer = std::make_unique<IdServer>();
        m_tpl.m_width = 2;
        m_tpl.m_height = 1;
        m_tpl.m_hitPoints = 2;
        InfoElementList row;
        row.m_list.push_back(stackElementCell(true, 6));
        row.m_list.push_back(stackElementCell(true, 2));
        m_tpl.m_gridElements.push_back(row);
    }
    void TearDown() override
    {
        m_actors.clear();
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    Element* build(const Vec2d& pos = Vec2d(10.0f, 5.0f))
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        actor->setPos(Vec3d(pos.x, pos.y, 0.0f));
        actor->setBoundWorldInitialPos(Vec3d(pos.x, pos.y, 0.0f), true);
        auto* element = new Element();
        element->setTemplate(&m_tpl);
        actor->addComponent(element);
        element->setActor(actor);
        element->onActorLoaded(Pickable::HotReloadType_None);
        element->onBecomeActive();
        return element;
    }
    void hit(Element* element, const Vec2d& dir, u32 level)
    {
        HitStim stim;
        stim.setDirection(dir);
        stim.setHitLevel(level);
        element->GetActor()->onEvent(&stim);
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_idServer;
    BreakableStackElementAIComponent_Template m_tpl;
    std::vector<std::unique_ptr<Actor>> m_actors;
};
} // namespace

// Resting -> Broken -> Dead: a level 0 hit leaves one hit point, shows the
// damaged frames, throws the first four fragments at a third scale and jolts;
// a hit within the cooldown is ignored; the next breaks the block, whose
// boxes fly off with seeded velocities and fade, and 3 s later it is dead.
TEST_F(BreakableStackElementTest, StandaloneBlockRestsBreaksAndIsDeadAfterItsFlight)
{
    Element* element = build();
    const Element::Block& block = element->getBlock();
    ASSERT_EQ(block.m_boxes.size(), 2u);
    EXPECT_EQ(block.m_state, Element::Resting);
    EXPECT_EQ(block.box(0, 0)->m_atlasPlayer.getCurAtlas(), 1u);
    // Box centres from the block's lower-left corner.
    EXPECT_FLOAT_EQ(block.box(0, 1)->m_pos.x, 1.5f);
    EXPECT_FLOAT_EQ(block.box(0, 1)->m_pos.y, 0.5f);

    hit(element, Vec2d(1.0f, 0.0f), 0);
    EXPECT_EQ(block.m_hitPoints, 1);
    EXPECT_TRUE(block.hasFlag(Element::Jolting));
    EXPECT_EQ(block.box(0, 0)->m_atlasPlayer.getCurAtlas(), 2u);
    const auto& thrown = block.box(0, 0)->m_particles.getParticles();
    ASSERT_EQ(thrown.size(), 4u);
    const f32 startX[] = {11.0f, 10.5f, 10.0f, 10.5f};
    const f32 startY[] = {5.5f, 6.0f, 5.5f, 5.0f};
    for (u32 k = 0; k < 4; ++k)
    {
        EXPECT_EQ(thrown[k].m_atlasIndex, 10u + k);
        EXPECT_FLOAT_EQ(thrown[k].m_scale, 0.3f);
        EXPECT_NEAR(thrown[k].m_startPos.x, startX[k], 1e-5f) << k;
        EXPECT_NEAR(thrown[k].m_startPos.y, startY[k], 1e-5f) << k;
    }
    EXPECT_EQ(block.box(0, 1)->m_particles.getParticles().size(), 2u);

    element->Update(0.25f);
    EXPECT_FALSE(block.hasFlag(Element::Jolting));
    // A resting block's fragments fly on with every update.
    ASSERT_EQ(block.box(0, 0)->m_particles.getParticles().size(), 4u);
    EXPECT_FLOAT_EQ(block.box(0, 0)->m_particles.getParticles()[0].m_age, 0.25f);
    hit(element, Vec2d(1.0f, 0.0f), 0);
    EXPECT_EQ(block.m_hitPoints, 1) << "within the cooldown";

    element->Update(0.25f);
    Seeder::getSharedSeeder().setSeed(1234);
    Seeder expected(1234);
    hit(element, Vec2d(1.0f, 0.0f), 0);
    EXPECT_EQ(block.m_state, Element::Broken);
    EXPECT_EQ(element->getSavedState(), 3u);
    EXPECT_TRUE(block.hasFlag(Element::SpinClockwise));
    EXPECT_FLOAT_EQ(block.box(0, 0)->m_particles.getParticles().back().m_scale, 1.0f);
    // The fatal hit's six fragments drew two values each before the flight.
    for (u32 k = 0; k < 12; ++k)
        expected.getFloat();
    for (u32 j = 0; j < 2; ++j)
    {
        const Element::Box& box = *block.box(0, j);
        const f32 r1 = expected.getFloat();
        const f32 r2 = expected.getFloat();
        const f32 r3 = expected.getFloat();
        const Vec2d v = Vec2d(1.0f, 0.0f).Rotate(r2 * 3.14159265f / 3.0f - 3.14159265f / 6.0f) * (9.0f * r3);
        EXPECT_NEAR(box.m_zTravel, 4.0f + 2.0f * r1, 1e-5f);
        EXPECT_NEAR(box.m_velocity.x, v.x, 1e-4f);
        EXPECT_NEAR(box.m_velocity.y, v.y, 1e-4f);
        // The flight starts from the actor's initial place.
        EXPECT_NEAR(box.m_startPos.x, 9.5f + static_cast<f32>(j), 1e-5f);
        EXPECT_NEAR(box.m_startPos.y, 5.0f, 1e-5f);
    }

    for (u32 i = 0; i < 5; ++i)
        element->Update(0.5f);
    EXPECT_EQ(block.m_state, Element::Broken);
    EXPECT_NEAR(block.m_alpha, 1.0f - 2.5f / 3.0f, 1e-5f);
    const Element::Box& flying = *block.box(0, 1);
    EXPECT_NEAR(flying.m_pos.x, flying.m_startPos.x + flying.m_velocity.x * 2.5f, 1e-4f);
    EXPECT_NEAR(flying.m_pos.y, flying.m_startPos.y + flying.m_velocity.y * 2.5f - 15.0f * 2.5f * 2.5f / 2.0f, 1e-3f);
    EXPECT_NEAR(flying.m_angle, -5.0f * Element::FlySpin, 1e-5f);
    EXPECT_NEAR(flying.m_z, (2.5f / 3.0f) * flying.m_zTravel, 1e-5f);

    element->Update(0.5f);
    EXPECT_EQ(block.m_state, Element::Dead);
    EXPECT_EQ(element->getSavedState(), 4u);
    EXPECT_TRUE(element->GetActor()->isRunning());
    element->Update(0.5f);
    EXPECT_FALSE(element->GetActor()->isRunning());
}

// Hit levels cost 1, 2 or 4 hit points; a block of 2 breaks at level 1 or 2.
// A break pointing left or up spins the boxes the other way.
TEST_F(BreakableStackElementTest, HitLevelsAndSpin)
{
    const struct
    {
        u32 level;
        Vec2d dir;
        i32 state;
        bool clockwise;
    } cases[] = {
        {0, Vec2d(1, 0), Element::Resting, false},
        {1, Vec2d(1, 0), Element::Broken, true},
        {2, Vec2d(-1, 0), Element::Broken, false},
        {1, Vec2d(0, 1), Element::Broken, false},
    };
    for (const auto& c : cases)
    {
        Element* element = build();
        hit(element, c.dir, c.level);
        EXPECT_EQ(element->getBlock().m_state, c.state) << c.level;
        EXPECT_EQ(element->getBlock().hasFlag(Element::SpinClockwise), c.clockwise) << c.level;
    }
}

// Grid data of another size than width x height: missing cells are holes,
// cells beyond the block are not read.
TEST_F(BreakableStackElementTest, GridDataIsReadNoFurtherThanTheBlock)
{
    const struct
    {
        const char* name;
        std::vector<u32> rowLengths;
        const char* present; // row by row, bottom first
    } cases[] = {
        {"exact", {2, 2}, "1111"},     {"short rows", {1, 0}, "1000"},
        {"one row only", {2}, "1100"}, {"longer rows and more rows", {4, 3, 5}, "1111"},
        {"no data", {}, "0000"},
    };
    for (const auto& c : cases)
    {
        m_tpl.m_width = 2;
        m_tpl.m_height = 2;
        m_tpl.m_gridElements.clear();
        for (u32 length : c.rowLengths)
        {
            InfoElementList row;
            for (u32 k = 0; k < length; ++k)
                row.m_list.push_back(stackElementCell(true, 1));
            m_tpl.m_gridElements.push_back(row);
        }
        Element* element = build();
        std::string present;
        for (u32 i = 0; i < 2; ++i)
            for (u32 j = 0; j < 2; ++j)
                present += element->getBlock().box(i, j)->m_present ? '1' : '0';
        EXPECT_EQ(present, c.present) << c.name;
        EXPECT_EQ(m_tpl.findGridElement(2, 0), nullptr) << c.name;
        EXPECT_EQ(m_tpl.findGridElement(0, 2), nullptr) << c.name;
        hit(element, Vec2d(1, 0), 2);
        EXPECT_EQ(element->getBlock().m_state, Element::Broken) << c.name;
    }
}

// A block size past the bound (corrupt data) keeps the rows that fit: the
// boxes its data gives are there, the rows past the bound are not. A block
// with no column has no row: its height is not walked at load nor in a frame.
TEST_F(BreakableStackElementTest, AnAbsurdBlockSizeKeepsTheRowsThatFit)
{
    const struct
    {
        u32 width, height;
        const char* logged;
        u32 keptHeight;
    } cases[] = {
        {0x10000, 0x10001, "asks height = 65537, above the limit of 1; 1 used", 1},
        {0, 0xFFFFFFFFu, "asks height = 4294967295, above the limit of 0; 0 used", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        m_tpl.m_width = c.width;
        m_tpl.m_height = c.height;
        ZOR::Test::LogLineCapture log;
        Element* element = build();
        EXPECT_NE(log.lines.find(c.logged), std::string::npos) << log.lines;
        EXPECT_EQ(element->getBlock().m_width, c.width);
        EXPECT_EQ(element->getBlock().m_height, c.keptHeight);
        if (c.width != 0)
        {
            EXPECT_TRUE(element->getBlock().box(0, 0)->m_present);
        }
        hit(element, Vec2d(1, 0), 2);
        element->Update(0.5f);
        element->Update(0.5f);
    }
}

// The checkpoint record travels with checkpoints: an element saved dead is
// dead again after the load and stops updating.
TEST_F(BreakableStackElementTest, CheckpointRecordRestoresADeadBlock)
{
    Element* saved = build();
    hit(saved, Vec2d(1, 0), 2);
    for (u32 i = 0; i < 7; ++i)
        saved->Update(0.5f);
    ASSERT_EQ(saved->getSavedState(), 4u);
    saved->saveCheckpointPos(3, 1);
    const std::string bytes = componentstest::writeFields(*saved, ESerialize_Checkpoint_Save);

    Element* loaded = build();
    ASSERT_TRUE(componentstest::readFields(*loaded, bytes, ESerialize_Checkpoint_Load));
    EXPECT_EQ(loaded->getSavedState(), 4u);
    EXPECT_EQ(loaded->getPrintRow(), 3u);
    EXPECT_EQ(loaded->getPrintCol(), 1u);
    loaded->onCheckpointLoaded();
    EXPECT_EQ(loaded->getBlock().m_state, Element::Dead);
    loaded->Update(0.016f);
    EXPECT_FALSE(loaded->GetActor()->isRunning());
}

// The template's cooked form reads back whole: cells, sizes, effect ids and
// the settings after the materials.
TEST_F(BreakableStackElementTest, TemplateReadsBackItsCookedForm)
{
    m_tpl.m_fxData.m_hitSound = StringID("hit");
    m_tpl.m_flyDuration = 2.0f;
    m_tpl.m_explosionDelay = 0.75f;
    m_tpl.m_eyePath = Path("world/eye.act");
    const std::string bytes = componentstest::writeFields(m_tpl, ESerialize_Data_Save);
    BreakableStackElementAIComponent_Template copy;
    ASSERT_TRUE(componentstest::readFields(copy, bytes, ESerialize_Data_Load));
    EXPECT_EQ(copy.m_width, 2u);
    EXPECT_EQ(copy.m_height, 1u);
    ASSERT_EQ(copy.m_gridElements.size(), 1u);
    ASSERT_EQ(copy.m_gridElements[0].m_list.size(), 2u);
    EXPECT_EQ(copy.m_gridElements[0].m_list[0].m_fragments.m_list.size(), 6u);
    EXPECT_EQ(copy.m_gridElements[0].m_list[1].m_damagedAtlas.m_keys[0].m_atlasIndex, 2u);
    EXPECT_EQ(copy.m_fxData.m_hitSound, StringID("hit"));
    EXPECT_FLOAT_EQ(copy.m_flyDuration, 2.0f);
    EXPECT_FLOAT_EQ(copy.m_explosionDelay, 0.75f);
    EXPECT_EQ(copy.m_eyePath, Path("world/eye.act"));
}

// Fading quads: the opacity times 256 in the top byte over white, opaque
// white from above 255 (not a wrapped byte), never below transparent.
TEST(BreakableStackElementColour, FadeColourPacksTheOpacity)
{
    const struct
    {
        f32 alpha;
        u32 colour;
    } cases[] = {{1.0f, 0xFFFFFFFFu}, {0.999f, 0xFFFFFFFFu}, {0.99f, 0xFDFFFFFFu},
                 {0.5f, 0x80FFFFFFu}, {0.0f, 0x00FFFFFFu},   {-0.25f, 0x00FFFFFFu}};
    for (const auto& c : cases)
        EXPECT_EQ(BreakableStackElementAIComponent::fadeColour(c.alpha), c.colour) << c.alpha;
}

// A tap reaches only an element with an eye, as a level 1 hit (2 hit
// points: the block breaks); no spawn pools run here, so no eye shows.
TEST_F(BreakableStackElementTest, ATapIsALevelOneHitOnlyWithAnEye)
{
    for (const bool withEye : {false, true})
    {
        m_tpl.m_eyePath = withEye ? Path("world/eye.act") : Path();
        Element* element = build();
        element->onFinalizeLoad();
        EXPECT_EQ(element->hasEye(), withEye);
        EventDRCTapped tap;
        element->GetActor()->onEvent(&tap);
        EXPECT_EQ(element->getBlock().m_state, withEye ? Element::Broken : Element::Resting) << withEye;
        element->Update(0.016f);
        EXPECT_FALSE(element->getEye().isValid());
        element->onStartDestroy(false);
    }
}

namespace
{
// Spawns bare actors (still loading, as a fresh spawn is) and keeps them:
// nothing here runs a world that would delete them.
class StackEyePools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new StackEyePools(); }
    ~StackEyePools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        m_spawned.push_back(std::make_unique<Actor>());
        m_spawned.back()->setStatusBits(Pickable::Status_Loading, true);
        return m_spawned.back().get();
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<std::unique_ptr<Actor>> m_spawned;
};
} // namespace

// A standalone block with an eye: the eye goes when the block breaks and no
// new one is taken once the flight has ended, nor after a checkpoint that
// finds the block dead.
TEST_F(BreakableStackElementTest, TheEyeOfABrokenBlockDoesNotComeBack)
{
    const ZOR::Test::GameplayHooksScope hooks;
    ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &StackEyePools::make);
    auto actors = std::make_unique<ActorsManager>();
    ActorsManager* previousActors = Singletons::get().m_actorsManager;
    Singletons::get().m_actorsManager = actors.get();
    m_tpl.m_eyePath = Path("world/eye.act");
    Element* element = build();
    element->onFinalizeLoad();
    element->Update(0.016f);
    EXPECT_TRUE(element->getEye().isValid()) << "an eye from the pool";
    hit(element, Vec2d(1, 0), 2);
    element->Update(0.5f);
    EXPECT_FALSE(element->getEye().isValid()) << "gone with the break";
    for (u32 i = 0; i < 8; ++i)
        element->Update(0.5f);
    ASSERT_EQ(element->getSavedState(), 4u);
    EXPECT_FALSE(element->getEye().isValid()) << "no new eye after the flight";

    Element* loaded = build();
    loaded->onFinalizeLoad();
    const std::string bytes = componentstest::writeFields(*element, ESerialize_Checkpoint_Save);
    ASSERT_TRUE(componentstest::readFields(*loaded, bytes, ESerialize_Checkpoint_Load));
    loaded->onCheckpointLoaded();
    loaded->Update(0.016f);
    EXPECT_FALSE(loaded->getEye().isValid()) << "none for a block loaded dead";

    element->onStartDestroy(false);
    loaded->onStartDestroy(false);
    m_actors.clear();
    Singletons::get().m_actorsManager = previousActors;
    actors.reset();
}
