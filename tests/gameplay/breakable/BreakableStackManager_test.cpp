// The breakable stack manager on a cooked actor with a 4 x 4 grid: blocks
// printed from element data (placement, overlap, slots, data shorter than
// the block's size), the support search with shaking, falling and landing,
// the outline of a 2 x 2 block, hits with their cost and cooldown, a delayed
// explosion whose blast sets off an explosive neighbour, fragments and the
// flight of broken boxes, and touches on blocks with an eye.

#include "../../engine/components/ComponentTestSupport.h"

#include "LogLineCapture.h"

#include "core/random/Seeder.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackElementAIComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackManagerAIComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
using Manager = BreakableStackManagerAIComponent;

// The joins followed from `start` until the walk comes back to it; 0 when it
// breaks off or has not come back within 20 joins.
u32 outlineLength(const PolyLine& start)
{
    const PolyLine* at = &start;
    u32 steps = 0;
    do
    {
        at = at->getConnection().m_next;
        ++steps;
    } while (at != nullptr && at != &start && steps < 20);
    return at == &start ? steps : 0;
}

// An element as the manager sees it, recording what the manager tells it.
class StackTestElement : public IBreakableStackElement
{
public:
    StackTestElement(u32 width, u32 height, i32 hitPoints = 2)
    {
        m_data.m_width = width;
        m_data.m_height = height;
        m_data.m_hitPoints = static_cast<u32>(hitPoints);
        for (u32 i = 0; i < height; ++i)
        {
            InfoElementList row;
            for (u32 j = 0; j < width; ++j)
            {
                InfoElement cell;
                AnimationAtlas::Key key;
                key.m_atlasIndex = 0;
                key.m_frameCount = 1;
                cell.m_intactAtlas.m_keys.push_back(key);
                key.m_atlasIndex = 1;
                cell.m_damagedAtlas.m_keys.push_back(key);
                for (u32 f = 0; f < 5; ++f)
                    cell.m_fragments.m_list.push_back(f);
                row.m_list.push_back(cell);
            }
            m_data.m_gridElements.push_back(row);
        }
    }

    InfoHeadElement getInfoElement() const override { return m_data.getInfoElement(); }
    const FxData& getFxData() const override { return m_data.m_fxData; }
    const vector<InfoElementList>& getGridElement() const override { return m_data.m_gridElements; }
    bool hasEye() const override { return m_data.hasEye(); }
    void saveCheckpointPos(u32 row, u32 col) override { m_landings.push_back({row, col}); }
    void flagDestroy() override { ++m_destroyed; }
    void updateEye(Vec3d* pos) override
    {
        if (pos == nullptr)
            ++m_eyeRemovals;
        else
            m_eyePositions.push_back(*pos);
    }

    BreakableStackElementData m_data;
    std::vector<std::pair<u32, u32>> m_landings;
    u32 m_destroyed = 0;
    u32 m_eyeRemovals = 0;
    std::vector<Vec3d> m_eyePositions;
};

// The same as a component of an element actor.
class StackTestElementComponent : public ActorComponent, public StackTestElement
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StackTestElementComponent, ActorComponent)

public:
    StackTestElementComponent() : StackTestElement(1, 1) {}
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class BreakableStackTest : public ComponentWorld
{
protected:
    // The physics world's pooled phantoms take their references from the
    // id server, so the world comes after it and goes after the actors.
    BreakableStackTest() : m_world(std::make_unique<PhysWorld>())
    {
        registerBreakableComponents(m_components, m_componentTemplates);
        registerGameplayEventClasses(m_events);
        Seeder::getSharedSeeder().setSeed(1234);
        m_other = new TestActor();
        m_actors.push_back(m_other);
    }

    ~BreakableStackTest() override
    {
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        m_world.reset();
    }

    Manager* loadStack(f32 explosionShake = 0.3f)
    {
        auto* tpl = new BreakableStackManagerAIComponent_Template();
        tpl->m_shakeDuration = explosionShake;
        const std::string path = freshTemplatePath("stack");
        cookTemplate(path.c_str(), {tpl});
        Actor* actor = loadActor(path.c_str());
        m_actor = actor;
        m_stack = actor->GetComponent<Manager>();
        return m_stack;
    }

    void print(StackTestElement& element, u32 row, u32 col)
    {
        m_stack->createBlocks(element, ActorRef(), Vec3d(0.0f, 0.0f, 0.0f), row, col);
    }

    // The slot of each cell, row 0 first, '.' for an empty cell.
    std::string gridText() const
    {
        std::string text;
        for (u32 r = 0; r < m_stack->getRows(); ++r)
        {
            if (r > 0)
                text += '/';
            for (u32 c = 0; c < m_stack->getColumns(); ++c)
            {
                const u32 slot = m_stack->getGrid()[r * m_stack->getColumns() + c];
                text += slot == Manager::EmptyCell ? '.' : static_cast<char>('0' + slot);
            }
        }
        return text;
    }

    // The state of each slot: R S F B D, '-' for a free slot.
    std::string statesText() const
    {
        std::string text;
        for (const auto& block : m_stack->getBlocks())
            text += block == nullptr ? '-' : "RSFBD"[block->m_state];
        return text;
    }

    // An element actor carrying the element component.
    StackTestElementComponent* elementActor(Actor*& actor)
    {
        actor = new TestActor();
        m_actors.push_back(actor);
        auto* element = new StackTestElementComponent();
        actor->addComponent(element);
        return element;
    }

    Manager::Block& block(u32 slot) { return *m_stack->getBlocks()[slot]; }

    // A hit contact on the phantom of the block's first box.
    void hit(u32 slot, u32 level, const Vec2d& dir, ObjectRef sender)
    {
        Manager::Contacts contacts;
        SCollidableContact contact;
        contact.m_collidableRef = block(slot).box(block(slot).m_firstRow, 0)->m_phantom->getRef();
        contacts.push_back(contact);
        m_stack->receiveHit(contacts, dir, level, sender, ObjectRef());
    }

    // An actor with a stack element of width x height boxes, all present,
    // linked to the object named managerPath (none: standalone).
    BreakableStackElementAIComponent* loadElement(u32 width, u32 height, const char* managerPath, u32 maxPrints,
                                                  const Vec2d& pos, bool printAtStart = false)
    {
        auto* tpl = new BreakableStackElementAIComponent_Template();
        tpl->m_width = width;
        tpl->m_height = height;
        tpl->m_printAtStart = printAtStart;
        for (u32 i = 0; i < height; ++i)
        {
            InfoElementList row;
            row.m_list.resize(width);
            tpl->m_gridElements.push_back(row);
        }
        const std::string path = freshTemplatePath("element");
        cookTemplate(path.c_str(), {tpl});
        auto* element = new BreakableStackElementAIComponent();
        if (managerPath != nullptr)
            element->setManagerPath(ObjectPath(String8(managerPath)));
        element->setMaxPrints(maxPrints);
        TestActor* actor = new TestActor();
        m_actors.push_back(actor);
        actor->setTemplatePath(Path(path.c_str()));
        actor->addComponent(element);
        actor->setPos(Vec3d(pos.x, pos.y, 0.0f));
        actor->setBoundWorldInitialPos(Vec3d(pos.x, pos.y, 0.0f), true);
        actor->setScene(&m_scene);
        actor->onLoaded(Pickable::HotReloadType_None);
        return actor->GetComponent<BreakableStackElementAIComponent>();
    }

    std::unique_ptr<PhysWorld> m_world;
    Actor* m_actor = nullptr;
    Manager* m_stack = nullptr;
    TestActor* m_other = nullptr;
};

TEST_F(BreakableStackTest, PrintsBlocksIntoTheGridAndReusesFreedSlots)
{
    loadStack();
    ASSERT_NE(m_stack, nullptr);
    EXPECT_EQ(m_stack->getGrid().size(), 16u);
    StackTestElement one(1, 1);
    StackTestElement square(2, 2);
    print(one, 0, 0);
    print(one, 1, 0);
    print(one, 2, 0);
    print(square, 0, 2);
    EXPECT_EQ(gridText(), "0.33/1.33/2.../....");
    // Overlapping and out-of-grid prints are dropped without trace.
    print(square, 1, 3);
    print(one, 2, 0);
    print(one, 4, 1);
    EXPECT_EQ(m_stack->getBlocks().size(), 4u);

    // Placement from a position: integer division by the cell size,
    // negative coordinates at 0.
    m_stack->createBlocks(one, ActorRef(), Vec3d(-3.0f, 3.7f, 0.0f), Manager::NoGridPos, Manager::NoGridPos);
    EXPECT_EQ(gridText(), "0.33/1.33/2.../4...");

    // The first dead block in slot order is freed; the next print takes its
    // slot and the other cells keep their slots.
    block(1).m_state = Manager::Dead;
    block(4).m_state = Manager::Dead;
    m_stack->removeAllDisabledBlock();
    EXPECT_EQ(statesText(), "R-RRD");
    m_stack->removeAllDisabledBlock();
    EXPECT_EQ(statesText(), "R-RR-");
    print(one, 3, 3);
    EXPECT_EQ(m_stack->getBlocks()[4] != nullptr, true);
    print(one, 3, 2);
    EXPECT_EQ(m_stack->getBlocks()[1] != nullptr, true);
    EXPECT_TRUE(m_stack->getFreeSlots().empty());
}

// Cell sizes and element positions come from level data: conversions to
// cells beyond the u32 range saturate (no undefined conversion), and a grid
// whose cell count passes the limit is refused with one log line.
TEST_F(BreakableStackTest, HostileCellSizesPositionsAndGridsHaveStatedResults)
{
    struct Row
    {
        f32 cellSize;
        Vec3d at;
        const char* grid;
    } rows[] = {
        {1e10f, Vec3d(3.0f, 3.7f, 0.0f), "0.../..../..../...."}, // every cell index 0
        {1.0f, Vec3d(5e9f, 1.0f, 0.0f), "..../..../..../...."},  // far past the last column
        {1.0f, Vec3d(1.0f, -5e9f, 0.0f), ".0../..../..../...."}, // below the origin: row 0
        {1.0f, Vec3d(-3.0f, 3.7f, 0.0f), "..../..../..../0..."}, // ordinary: row 3, column 0
    };
    for (const Row& row : rows)
    {
        auto* tpl = new BreakableStackManagerAIComponent_Template();
        tpl->m_cellSize = row.cellSize;
        const std::string path = freshTemplatePath("stack");
        cookTemplate(path.c_str(), {tpl});
        m_actor = loadActor(path.c_str());
        m_stack = m_actor->GetComponent<Manager>();
        ASSERT_NE(m_stack, nullptr);
        StackTestElement one(1, 1);
        m_stack->createBlocks(one, ActorRef(), row.at, Manager::NoGridPos, Manager::NoGridPos);
        for (int frame = 0; frame < 3; ++frame)
            m_stack->Update(1.0f / 60.0f);
        EXPECT_EQ(gridText(), row.grid) << row.cellSize << " at " << row.at.x << ", " << row.at.y;
    }

    ZOR::Test::LogLineCapture log;
    auto* tpl = new BreakableStackManagerAIComponent_Template();
    const std::string path = freshTemplatePath("stack");
    cookTemplate(path.c_str(), {tpl});
    auto* huge = new Manager();
    huge->setGridSize(70000, 70000);
    m_actor = loadActor(path.c_str(), {huge});
    m_stack = m_actor->GetComponent<Manager>();
    ASSERT_NE(m_stack, nullptr);
    m_stack->Update(1.0f / 60.0f);
    EXPECT_EQ(m_stack->getGrid().size(), 0u);
    EXPECT_NE(log.lines.find("asks columns x rows = 4900000000, above the limit of 1048576; refused"),
              std::string::npos)
        << log.lines;
    EXPECT_EQ(log.errors, 1) << log.lines;
}

TEST_F(BreakableStackTest, ElementDataShorterThanTheBlockIsReadNoFurther)
{
    loadStack();
    StackTestElement element(2, 2);
    // One row of one cell for a 2 x 2 block; a later row longer than the
    // block.
    element.m_data.m_gridElements.resize(1);
    element.m_data.m_gridElements[0].m_list.resize(1);
    print(element, 0, 0);
    EXPECT_EQ(gridText(), "0.../..../..../....");
    StackTestElement wide(1, 2);
    wide.m_data.m_gridElements.push_back(wide.m_data.m_gridElements[0]);
    wide.m_data.m_gridElements[0].m_list.push_back(wide.m_data.m_gridElements[0].m_list[0]);
    print(wide, 0, 3);
    EXPECT_EQ(gridText(), "0..1/...1/..../....");
    // Bottom rows that are holes are dropped: the block stands on its
    // lowest box.
    StackTestElement holed(1, 3);
    holed.m_data.m_gridElements[0].m_list[0].m_present = false;
    print(holed, 0, 1);
    EXPECT_EQ(block(2).m_row, 1u);
    EXPECT_EQ(block(2).m_firstRow, 1u);
    EXPECT_EQ(gridText(), "0..1/.2.1/.2../....");
}

TEST_F(BreakableStackTest, TowerFallsOneBlockAtATimeAfterItsBaseBreaks)
{
    loadStack();
    StackTestElement bottom(1, 1);
    StackTestElement middle(1, 1);
    StackTestElement top(1, 1);
    print(bottom, 0, 0);
    print(middle, 1, 0);
    print(top, 2, 0);
    m_stack->Update(0.125f);
    EXPECT_EQ(statesText(), "RRR");
    hit(0, 2, Vec2d(1.0f, 0.0f), m_other->getRef());
    EXPECT_EQ(statesText(), "BRR");
    EXPECT_TRUE(block(0).hasFlag(Manager::SpinClockwise));
    EXPECT_EQ(gridText(), "..../1.../2.../....");

    // Nothing holds the two blocks above: both shake, both fall after
    // 0.3 s, each claiming the row below at once.
    std::vector<std::string> trace;
    for (u32 i = 0; i < 14; ++i)
    {
        m_stack->Update(0.125f);
        trace.push_back(statesText() + " " + gridText());
    }
    EXPECT_EQ(trace[0], "BSS ..../1.../2.../....");
    EXPECT_EQ(trace[1], "BSS ..../1.../2.../....");
    EXPECT_EQ(trace[2], "BFF 1.../2.../..../....");
    // A cell of fall steps (0.1 each, per update) later both land and jolt,
    // the top one held by the landed one.
    EXPECT_EQ(trace[11], "BFF 1.../2.../..../....");
    EXPECT_EQ(trace[12], "BRR 1.../2.../..../....");
    EXPECT_FLOAT_EQ(block(1).m_y, 0.0f);
    EXPECT_FLOAT_EQ(block(2).m_y, 1.0f);
    // The bottom block's boxes fly clear of the grid meanwhile.
    EXPECT_EQ(block(0).m_state, Manager::Broken);
    EXPECT_LT(block(0).m_alpha, 1.0f);

    for (u32 i = 0; i < 40; ++i)
        m_stack->Update(0.125f);
    EXPECT_EQ(gridText(), "1.../2.../..../....");
    EXPECT_EQ(statesText(), "-RR");
}

TEST_F(BreakableStackTest, TwoByTwoOutlineIsOneLoopOfItsOuterSides)
{
    loadStack();
    StackTestElement square(2, 2);
    print(square, 0, 1);
    m_stack->Update(0.125f);
    Manager::Block& b = block(0);
    // Outer sides on, inner sides off: (box row, box column, side).
    const struct
    {
        u32 i, j, k;
        bool on;
    } sides[] = {
        {0, 0, 0, true},  {0, 0, 3, true},  {0, 0, 1, false}, {0, 0, 2, false}, {0, 1, 2, true},  {0, 1, 3, true},
        {0, 1, 0, false}, {0, 1, 1, false}, {1, 0, 0, true},  {1, 0, 1, true},  {1, 0, 2, false}, {1, 0, 3, false},
        {1, 1, 1, true},  {1, 1, 2, true},  {1, 1, 0, false}, {1, 1, 3, false},
    };
    for (const auto& side : sides)
        EXPECT_EQ(b.box(side.i, side.j)->isSideActive(side.k), side.on) << side.i << side.j << side.k;

    // Walking the outline clockwise from the lower-left box's left side
    // meets the eight outer sides once and comes back.
    EXPECT_EQ(outlineLength(b.box(0, 0)->m_sides[0].m_polyline.getPolyline()), 8u);
    EXPECT_EQ(b.box(0, 0)->m_sides[0].m_polyline.getPolyline().getConnection().m_next,
              &b.box(1, 0)->m_sides[0].m_polyline.getPolyline());
}

TEST_F(BreakableStackTest, HitsCostByLevelOnceWithinTheCooldown)
{
    loadStack();
    StackTestElement one(1, 1);
    const struct
    {
        u32 level;
        i32 hitPointsLeft;
        i32 state;
    } cases[] = {{0, 1, Manager::Resting}, {1, 0, Manager::Broken}, {2, -2, Manager::Broken}};
    u32 col = 0;
    for (const auto& c : cases)
    {
        print(one, 0, col);
        const u32 slot = static_cast<u32>(m_stack->getBlocks().size() - 1);
        hit(slot, c.level, Vec2d(0.0f, 1.0f), m_other->getRef());
        EXPECT_EQ(block(slot).m_hitPoints, c.hitPointsLeft) << c.level;
        EXPECT_EQ(block(slot).m_state, c.state) << c.level;
        ++col;
    }
    // The surviving block shows its damaged frames, jolts, and threw its
    // first four fragments at a third of the size, upwards within 30
    // degrees, none spinning positive.
    Manager::Box* b = block(0).box(0, 0);
    EXPECT_EQ(b->m_atlasPlayer.getCurAtlas(), 1u);
    EXPECT_TRUE(block(0).hasFlag(Manager::Jolting));
    ASSERT_EQ(b->m_particles.getParticles().size(), 4u);
    for (const auto& p : b->m_particles.getParticles())
    {
        EXPECT_FLOAT_EQ(p.m_scale, 0.3f);
        EXPECT_FALSE(p.m_spinPositive);
        EXPECT_GE(p.m_velocity.y, 0.0f);
        EXPECT_LE(std::abs(p.m_velocity.x), p.m_velocity.y * 0.5774f + 1e-4f);
    }
    // A second hit within the cooldown counts nothing.
    hit(0, 0, Vec2d(0.0f, 1.0f), m_other->getRef());
    EXPECT_EQ(block(0).m_hitPoints, 1);
    m_stack->Update(0.6f);
    hit(0, 0, Vec2d(-1.0f, 0.0f), m_other->getRef());
    EXPECT_EQ(block(0).m_state, Manager::Broken);
    EXPECT_FALSE(block(0).hasFlag(Manager::SpinClockwise));
}

TEST_F(BreakableStackTest, ExplosionSetsOffItsExplosiveNeighbourHalfASecondLater)
{
    loadStack();
    StackTestElement first(1, 1);
    first.m_data.m_explosive = true;
    first.m_data.m_explosionDelay = 0.25f;
    StackTestElement second(1, 1);
    second.m_data.m_explosive = true;
    second.m_data.m_explosionDelay = 5.0f;
    StackTestElement square(2, 2, 4);
    print(first, 0, 0);
    print(second, 0, 1);
    print(square, 0, 2);
    m_stack->Update(0.125f);

    hit(0, 2, Vec2d(1.0f, 0.0f), m_other->getRef());
    // The hit only starts the countdown: no hit points lost.
    EXPECT_TRUE(block(0).hasFlag(Manager::Detonating));
    EXPECT_EQ(block(0).m_hitPoints, 2);
    EXPECT_EQ(statesText(), "RRR");
    // A second hit changes nothing.
    hit(0, 2, Vec2d(1.0f, 0.0f), m_other->getRef());
    EXPECT_FLOAT_EQ(block(0).m_detonationTimer, 0.25f);

    std::vector<std::string> trace;
    for (u32 i = 0; i < 8; ++i)
    {
        m_stack->Update(0.125f);
        trace.push_back(statesText() + " " + gridText());
    }
    // 0.25 s: the first explodes; its blast reaches the second (chained,
    // 0.5 s) but not the square.
    EXPECT_EQ(trace[1], "BRR .122/..22/..../....");
    EXPECT_TRUE(block(1).hasFlag(Manager::Detonating));
    // 0.5 s later the second explodes and its blast hits the square once
    // (level 1: 2 of its 4 hit points), which jolts and loses its anchor.
    EXPECT_EQ(trace[5], "BBR ..22/..22/..../....");
    EXPECT_EQ(block(2).m_hitPoints, 2);
    EXPECT_EQ(trace[7].substr(0, 3), "BBR");
}

// Fragments live 2 s, fade over their last quarter and fall at 7.5 units
// per second squared; expired ones leave without the others missing a step.
TEST_F(BreakableStackTest, FragmentsFallFadeAndExpire)
{
    Manager::ParticlesGenerator fragments;
    fragments.addParticles(3, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 2.0f), 1.0f);
    fragments.addParticles(4, Vec2d(1.0f, 0.0f), Vec2d(0.0f, 0.0f), 1.0f);
    fragments.update(1.5f);
    fragments.addParticles(5, Vec2d(0.0f, 0.0f), Vec2d(1.0f, 2.0f), 0.3f);
    ASSERT_EQ(fragments.getParticles().size(), 3u);
    const auto& still = fragments.getParticles()[0];
    EXPECT_FLOAT_EQ(still.m_velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(still.m_pos.y, 2.0f - 7.5f * 1.5f * 1.5f);
    EXPECT_FLOAT_EQ(still.m_alpha, 1.0f);
    EXPECT_TRUE(fragments.getParticles()[1].m_spinPositive);
    EXPECT_GT(fragments.getParticles()[1].m_angle, 0.0f);

    fragments.update(0.25f);
    EXPECT_FLOAT_EQ(fragments.getParticles()[0].m_alpha, 0.5f);
    fragments.update(0.35f);
    ASSERT_EQ(fragments.getParticles().size(), 1u);
    EXPECT_EQ(fragments.getParticles()[0].m_atlasIndex, 5u);
    EXPECT_FLOAT_EQ(fragments.getParticles()[0].m_age, 0.6f);
}

TEST_F(BreakableStackTest, AnchoredBlockStaysInTheAirUntilItsFirstHit)
{
    loadStack();
    StackTestElement anchored(1, 1, 4);
    anchored.m_data.m_anchored = true;
    print(anchored, 2, 3);
    for (u32 i = 0; i < 4; ++i)
        m_stack->Update(0.125f);
    EXPECT_EQ(statesText(), "R");
    hit(0, 0, Vec2d(0.0f, 1.0f), m_other->getRef());
    EXPECT_FALSE(block(0).hasFlag(Manager::Anchored));
    m_stack->Update(0.125f);
    EXPECT_EQ(statesText(), "S");
}

// Scrolling down: once the offset reaches a cell, the boxes of row 0 leave,
// every block moves down a row and the offset starts over.
TEST_F(BreakableStackTest, ScrollStepDropsTheBottomRowAndMovesBlocksDown)
{
    loadStack();
    m_stack->m_scrollMode = true;
    StackTestElement one(1, 1);
    StackTestElement tall(1, 2);
    print(one, 0, 0);
    print(tall, 0, 1);
    print(one, 1, 0);
    EXPECT_EQ(gridText(), "01../21../..../....");
    for (u32 i = 0; i < 15; ++i)
        m_stack->Update(0.125f);
    EXPECT_FLOAT_EQ(m_stack->getOffset().y, -0.9375f);
    EXPECT_EQ(gridText(), "01../21../..../....");
    m_stack->Update(0.125f);
    EXPECT_FLOAT_EQ(m_stack->getOffset().y, 0.0f);
    EXPECT_EQ(gridText(), "21../..../..../....");
    EXPECT_EQ(statesText(), "-RR");
    EXPECT_EQ(block(1).m_firstRow, 1u);
    EXPECT_FLOAT_EQ(block(1).m_y, 0.0f);
    EXPECT_FLOAT_EQ(block(1).box(1, 0)->m_pos.y, 0.5f);
}

// The element that printed a block hears where it landed and that it broke;
// a block with an eye places the eye at its centre every update.
TEST_F(BreakableStackTest, PrintingElementsHearOfLandingsBreaksAndTheirEye)
{
    loadStack();
    Actor* bottomActor = nullptr;
    Actor* topActor = nullptr;
    StackTestElementComponent* bottom = elementActor(bottomActor);
    StackTestElementComponent* top = elementActor(topActor);
    top->m_data.m_eyePath = Path("world/eye.act");
    m_stack->createBlocks(bottomActor, 0, 1);
    m_stack->createBlocks(topActor, 1, 1);
    m_stack->createBlocks(nullptr, 2, 2);
    ASSERT_EQ(m_stack->getBlocks().size(), 2u);
    EXPECT_TRUE(block(1).hasFlag(Manager::HasEye));
    m_stack->Update(0.125f);
    ASSERT_EQ(top->m_eyePositions.size(), 1u);
    EXPECT_FLOAT_EQ(top->m_eyePositions[0].x, 1.5f);
    EXPECT_FLOAT_EQ(top->m_eyePositions[0].y, 1.5f);

    hit(0, 2, Vec2d(1.0f, 0.0f), m_other->getRef());
    EXPECT_EQ(bottom->m_destroyed, 1u);
    EXPECT_EQ(bottom->m_eyeRemovals, 1u);
    for (u32 i = 0; i < 16; ++i)
        m_stack->Update(0.125f);
    ASSERT_EQ(top->m_landings.size(), 1u);
    EXPECT_EQ(top->m_landings[0], std::make_pair(0u, 1u));
    EXPECT_FLOAT_EQ(top->m_eyePositions.back().y, 0.5f);
    EXPECT_TRUE(bottom->m_landings.empty());
}

// The queries of other objects and a reload of the instance fields.
TEST_F(BreakableStackTest, AnswersQueriesAndStartsOverOnReload)
{
    loadStack();
    StackTestElement one(1, 1);
    print(one, 0, 0);
    m_stack->Update(0.125f);
    Manager::Box* box = block(0).box(0, 0);

    SCollidableContact contact;
    contact.m_collidableRef = box->m_phantom->getRef();
    PhysContactsContainer contacts;
    contacts.push_back(contact);
    const struct
    {
        u32 level;
        i32 hitPoints;
        bool blocks;
    } cases[] = {{1, 2, true}, {2, 2, false}, {2, 0, true}};
    for (const auto& c : cases)
    {
        block(0).m_hitPoints = c.hitPoints;
        EventQueryBlocksHits query;
        query.setHitLevel(c.level);
        query.setContacts(&contacts);
        m_actor->onEvent(&query);
        EXPECT_EQ(query.getBlocksHits(), c.blocks) << c.level << " " << c.hitPoints;
    }

    EventBreakableQuery onSide;
    onSide.setObject(box->m_sides[1].m_polyline.getPolyline().getRef());
    m_actor->onEvent(&onSide);
    EXPECT_TRUE(onSide.getIsBreakable());
    EventBreakableQuery elsewhere;
    elsewhere.setObject(m_other->getRef());
    m_actor->onEvent(&elsewhere);
    EXPECT_FALSE(elsewhere.getIsBreakable());

    // A checkpoint load reads the same fields and keeps the stack.
    const std::string saved = writeFields(*m_stack, ESerialize_Checkpoint_Save);
    ASSERT_TRUE(readFields(*m_stack, saved, ESerialize_Checkpoint_Load));
    ASSERT_EQ(m_stack->getBlocks().size(), 1u);
    EXPECT_EQ(gridText(), "0.../..../..../....");

    // A property edit (flag 1) of the size starts over at the new size.
    const u32 propertyEdit = 1u;
    m_stack->m_columns = 2;
    m_stack->m_rows = 3;
    const std::string fields = writeFields(*m_stack, propertyEdit);
    m_stack->m_columns = 4;
    ASSERT_TRUE(readFields(*m_stack, fields, propertyEdit));
    EXPECT_TRUE(m_stack->getBlocks().empty());
    EXPECT_EQ(gridText(), "../../..");
}

// Hands out host memory for every vertex buffer lock.
class StackMappingAdapter : public GFXAdapter
{
public:
    ~StackMappingAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }

    using GFXAdapter::createVertexBuffer;

    bool init() override { return true; }
    const char* getRenderName() override { return "stack mapping test"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    bool isDeviceLost() override { return false; }
    void createVertexBuffer(ZOR_VertexBuffer* buffer) override { buffer->m_deviceHandle = ++m_nextHandle; }
    void releaseVertexBuffer(ZOR_VertexBuffer*) override {}
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32, u32 size, u32) override
    {
        std::vector<u8>& memory = m_memory[buffer];
        memory.resize(size);
        *out = memory.data();
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer*) override {}

    std::map<const ZOR_VertexBuffer*, std::vector<u8>> m_memory;
    u32 m_nextHandle = 0;
};

class StackTestTexture : public Texture
{
public:
    explicit StackTestTexture(const UVAtlas* atlas) : Texture(Path("stack.tga"))
    {
        m_physicallyLoaded = true;
        m_width = 64;
        m_height = 64;
        m_uvAtlas = atlas;
    }
};

// Standing boxes drawn row by row, right to left, then the flying ones,
// never more than the batch holds: a full grid printed again while four
// broken blocks still fly is cut at the grid's cell count.
TEST_F(BreakableStackTest, BoxQuadsStayWithinTheBatch)
{
    auto* adapter = new StackMappingAdapter();
    UVAtlas atlas;
    for (i32 entry = 0; entry < 2; ++entry)
    {
        const f32 u = 0.5f * static_cast<f32>(entry);
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u, 0.0f));
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u + 0.5f, 1.0f));
    }
    StackTestTexture texture(&atlas);
    loadStack();
    auto* tpl = const_cast<BreakableStackManagerAIComponent_Template*>(m_stack->getStackTemplate());
    tpl->m_blockMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    m_stack->gridInit();
    ASSERT_EQ(m_stack->getBlockBatch().getMaxQuadCount(), 16u);

    StackTestElement one(1, 1);
    StackTestElement unseen(1, 1);
    // An atlas index past the texture's entries: not drawn.
    unseen.m_data.m_gridElements[0].m_list[0].m_intactAtlas.m_keys[0].m_atlasIndex = 2;
    print(unseen, 3, 3);
    for (u32 cell = 0; cell < 15; ++cell)
        print(one, cell / 4, cell % 4);
    vector<View*> views;
    m_stack->drawAtlas(views);
    EXPECT_EQ(m_stack->getLastBoxQuadCount(), 15u);

    const auto& memory = adapter->m_memory[m_stack->getBlockBatch().getCurrentVertexBuffer()];
    ASSERT_GE(memory.size(), 4 * sizeof(VertexPCT));
    const auto* v = reinterpret_cast<const VertexPCT*>(memory.data());
    // First quad: the box of row 0, column 3; corners left-top,
    // left-bottom, right-bottom, right-top, a sixth of a cell outside.
    const f32 e = 0.5f + 1.0f / 6.0f;
    const Vec2d corners[4] = {{3.5f - e, 0.5f + e}, {3.5f - e, 0.5f - e}, {3.5f + e, 0.5f - e}, {3.5f + e, 0.5f + e}};
    Vec2d uvs[4];
    atlas.get4UVAt(0, uvs);
    for (u32 k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(v[k].m_pos.x, corners[k].x, 1e-5f) << k;
        EXPECT_NEAR(v[k].m_pos.y, corners[k].y, 1e-5f) << k;
        EXPECT_FLOAT_EQ(v[k].m_uv.x, uvs[k].x) << k;
        EXPECT_FLOAT_EQ(v[k].m_uv.y, uvs[k].y) << k;
        EXPECT_EQ(v[k].m_color.m_rgba, 0xFFFFFFFFu) << k;
    }

    // Four blocks of row 0 break and fly; four new ones take their cells.
    for (u32 slot = 1; slot <= 4; ++slot)
        hit(slot, 2, Vec2d(0.0f, 1.0f), m_other->getRef());
    for (u32 col = 0; col < 4; ++col)
        print(one, 0, col);
    EXPECT_EQ(m_stack->getBlocks().size(), 20u);
    m_stack->drawAtlas(views);
    EXPECT_EQ(m_stack->getLastBoxQuadCount(), 16u);

    tpl->m_blockMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, nullptr);
    m_stack->onStartDestroy(false);
    adapter->removeSpriteIndexBuffer();
    for (u32 frame = 0; frame < 4; ++frame)
        adapter->getVertexBufferManager().cleanEndOfFrame();
    delete adapter;
}

// Projects stack space to the screen at 100 pixels a unit, y downwards.
class StackTouchAdapter : public StackMappingAdapter
{
public:
    void compute3DTo2D(const Vec3d& in, Vec3d& out) override
    {
        out = Vec3d(in.x * 100.0f, 1000.0f - in.y * 100.0f, 0.0f);
    }
};

class StackTouchGame : public GameManager
{
public:
    StackTouchGame() { s_instance = this; }
    ~StackTouchGame() override { s_instance = nullptr; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

// A touch that begins on the screen rectangle of a block with an eye is a
// level 1 hit pointing right; a block without eye, a touch outside or one
// that does not begin there is left alone.
TEST_F(BreakableStackTest, TouchBreaksTheBlockWithAnEyeUnderIt)
{
    loadStack();
    Actor* plainActor = nullptr;
    Actor* eyedActor = nullptr;
    elementActor(plainActor);
    StackTestElementComponent* eyed = elementActor(eyedActor);
    eyed->m_data.m_eyePath = Path("world/eye.act");
    m_stack->createBlocks(plainActor, 0, 0);
    m_stack->createBlocks(eyedActor, 0, 1);
    ASSERT_EQ(m_stack->getBlocks().size(), 2u);
    m_stack->Update(0.125f);

    StackTouchGame game;
    game.m_config.maxLocalPlayers = 1;
    game.m_config.maxPlayers = 1;
    game.loadTemplate();
    game.init();
    game.connectPlayer(0, 0, false, false);
    game.getPlayer(0)->makeTouchScreenPlayer();
    auto* adapter = new StackTouchAdapter();
    auto touch = [&](f32 x, f32 y, u32 state)
    {
        EventDRCInteract event;
        TouchData data;
        data.state = state;
        data.screenPos = Vec2d(x, y);
        event.setTouch(data);
        m_actor->onEvent(&event);
    };
    // The plain block covers (0, 1000)-(100, 900) on the screen, the eyed
    // one (100, 1000)-(200, 900).
    touch(50.0f, 950.0f, TouchData::State_Began);
    touch(150.0f, 950.0f, TouchData::State_Moved);
    touch(250.0f, 950.0f, TouchData::State_Began);
    EXPECT_EQ(statesText(), "RR");
    EXPECT_EQ(block(1).m_hitPoints, 2);
    touch(150.0f, 950.0f, TouchData::State_Began);
    EXPECT_EQ(statesText(), "RB");
    EXPECT_EQ(block(1).m_hitPoints, 0);
    EXPECT_TRUE(block(1).hasFlag(Manager::SpinClockwise));
    delete adapter;
}
} // namespace

// A linked element prints into the stack its path names: first at its own
// place, then where its block last landed; a print onto taken cells still
// counts, and the print limit holds. It takes the stack's box as its own.
TEST_F(BreakableStackTest, LinkedElementPrintsIntoItsStack)
{
    loadStack();
    m_actor->setUserFriendly(String8("stack"));
    m_scene.registerPickable(m_actor);
    BreakableStackElementAIComponent* element = loadElement(1, 1, "stack", 3, Vec2d(2.2f, 1.5f));
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->getManagerComponent(), m_stack);
    element->onSceneActive();
    const AABB stackBox = m_stack->getMinMaxBox();
    EXPECT_EQ(element->GetActor()->getAABB().getMin().x, stackBox.getMin().x);
    EXPECT_EQ(element->GetActor()->getAABB().getMax().y, stackBox.getMax().y);

    const struct
    {
        u32 prints;
        const char* grid;
    } cases[] = {
        {1, "..0./..../..../...."},
        {2, "..0./..../..../...."}, // where it landed, taken: dropped, yet counted
        {3, "..0./..../..../...."},
        {3, "..0./..../..../...."}, // past the limit
    };
    for (const auto& c : cases)
    {
        EventTrigger trigger;
        element->onEvent(&trigger);
        for (u32 i = 0; i < 16; ++i)
            m_stack->Update(0.125f);
        EXPECT_EQ(element->getPrintCount(), c.prints);
        EXPECT_EQ(gridText(), c.grid);
        // Printed one row up, the block fell and landed on the bottom row.
        EXPECT_EQ(element->getPrintRow(), 0u);
        EXPECT_EQ(element->getPrintCol(), 2u);
    }
    EXPECT_EQ(m_stack->getBlocks().size(), 1u);
}

// An element that prints at start stops its actor once it printed, and a
// checkpoint saved then records the actor stopped. Loaded where the block is
// printed already, the checkpoint leaves it stopped and nothing more is
// printed. Loaded into a level that has just loaded (a continued game: the
// stack and the element anew, no block in the grid), it lets the element
// run again: its activation prints the block into the new stack, where it
// landed before, and stops the actor. A paused element stays paused.
TEST_F(BreakableStackTest, APrintAtStartComesBackWithACheckpointInANewLoad)
{
    loadStack();
    m_actor->setUserFriendly(String8("stack"));
    m_scene.registerPickable(m_actor);
    BreakableStackElementAIComponent* element = loadElement(1, 1, "stack", 0, Vec2d(2.2f, 1.5f), true);
    ASSERT_NE(element, nullptr);
    element->onBecomeActive();
    for (u32 i = 0; i < 16; ++i)
        m_stack->Update(0.125f);
    ASSERT_EQ(gridText(), "..0./..../..../....");
    Actor* printed = element->GetActor();
    EXPECT_FALSE(printed->isRunning());
    const std::string checkpoint = writeFields(*printed, ESerialize_Checkpoint_Save);

    ASSERT_TRUE(readFields(*printed, checkpoint, ESerialize_Checkpoint_Load));
    printed->onLoadedCheckpoint();
    EXPECT_FALSE(printed->isRunning());
    EXPECT_EQ(element->getPrintCount(), 1u);

    // The level anew: an empty stack and a fresh element, the checkpoint
    // loaded before the element became active.
    m_stack->postLoadProperties();
    ASSERT_EQ(gridText(), "..../..../..../....");
    for (const bool paused : {true, false})
    {
        SCOPED_TRACE(paused ? "paused" : "running");
        BreakableStackElementAIComponent* again = loadElement(1, 1, "stack", 0, Vec2d(2.2f, 1.5f), true);
        ASSERT_NE(again, nullptr);
        static_cast<TestActor*>(again->GetActor())->m_startPausedAnswer = paused;
        ASSERT_TRUE(readFields(*again->GetActor(), checkpoint, ESerialize_Checkpoint_Load));
        again->GetActor()->onLoadedCheckpoint();
        EXPECT_EQ(again->GetActor()->isRunning(), !paused);
        if (paused)
            continue;
        again->onBecomeActive();
        EXPECT_EQ(again->getPrintCount(), 1u);
        EXPECT_EQ(gridText(), "..0./..../..../....");
        EXPECT_FALSE(again->GetActor()->isRunning());
    }
}

// A standalone 2 x 2 element: activation switches on the outer sides only;
// its update chains them into one loop and keeps them on the actor as it
// moves.
TEST_F(BreakableStackTest, StandaloneElementOutlineFollowsItsActor)
{
    BreakableStackElementAIComponent* element = loadElement(2, 2, nullptr, 0, Vec2d(10.0f, 5.0f));
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(element->isLinked());
    element->onBecomeActive();
    const Manager::Block& b = element->getBlock();
    for (u32 i = 0; i < 2; ++i)
    {
        for (u32 j = 0; j < 2; ++j)
        {
            // Left, top, right, bottom: on where no box is across.
            const bool on[4] = {j == 0, i == 1, j == 1, i == 0};
            for (u32 k = 0; k < 4; ++k)
                EXPECT_EQ(b.box(i, j)->isSideActive(k), on[k]) << i << j << k;
            EXPECT_TRUE(b.box(i, j)->m_phantomInserted);
        }
    }
    element->GetActor()->setPos(Vec3d(20.0f, 5.0f, 0.0f));
    element->Update(0.125f);
    EXPECT_EQ(outlineLength(b.box(0, 0)->m_sides[0].m_polyline.getPolyline()), 8u);
    // The lower-left box's left side runs from (19, 4) to (19, 5).
    const PolyLine& left = b.box(0, 0)->m_sides[0].m_polyline.getPolyline();
    ASSERT_GE(left.getPosCount(), 2u);
    EXPECT_FLOAT_EQ(left.getPosAt(0).x, 19.0f);
    EXPECT_FLOAT_EQ(left.getPosAt(0).y, 4.0f);
    EXPECT_FLOAT_EQ(left.getPosAt(1).y, 5.0f);
    EXPECT_FLOAT_EQ(b.box(1, 1)->m_phantom->m_pos.x, 20.5f);
    EXPECT_EQ(element->GetActor()->getAABB().getMin().x, 19.0f);

    // Turned by a quarter turn about (20, 5): the upper-right box's centre,
    // (0.5, 0.5) from the block centre, goes to (19.5, 5.5) and its phantom
    // takes the actor's angle.
    const f32 quarter = 1.5707964f;
    element->GetActor()->setAngle(quarter);
    element->Update(0.125f);
    const PhysPhantom& turned = *b.box(1, 1)->m_phantom;
    EXPECT_NEAR(turned.m_pos.x, 19.5f, 1e-5f);
    EXPECT_NEAR(turned.m_pos.y, 5.5f, 1e-5f);
    EXPECT_FLOAT_EQ(turned.m_angle, quarter);

    // Breaking switches the collision off.
    HitStim stim;
    stim.setDirection(Vec2d(1.0f, 0.0f));
    stim.setHitLevel(2);
    element->GetActor()->onEvent(&stim);
    EXPECT_EQ(b.m_state, Manager::Broken);
    for (u32 k = 0; k < 4; ++k)
        EXPECT_FALSE(b.box(0, 0)->isSideActive(k));
    EXPECT_FALSE(b.box(0, 0)->m_phantomInserted);
}
