// The diggable region: its template, the grid and its queries, dig shapes,
// circle and polygon brushes, the polygon mirror and the carving of the
// starting grid from dig friezes, regrowth and safe areas, the merge of
// thin runs, contours and islets, and the collision polylines.

#include "../../engine/particles/ParticleTestSupport.h"
#include "../../support/AllocationCounter.h"
#include "EngineObjects.h"
#include "FxPlayRecorder.h"
#include "LogLineCapture.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
using Cells = std::set<std::pair<u32, u32>>;

std::vector<u8> bytesOf(IRTTIObject& object, u32 flags = ESerialize_Data_Save)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

bool readBytes(const std::vector<u8>& bytes, IRTTIObject& object, u32 flags = ESerialize_Data_Load)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

class DigFrise : public Frise
{
public:
    explicit DigFrise(const FriseConfig* config) { m_template = config; }
};

class DiggingRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event == nullptr || !event->IsClassCRC(EventDigging::GetClassCRCStatic()))
            return;
        const auto* digging = static_cast<const EventDigging*>(event);
        events.push_back({digging->getIsRefill(), digging->getDigFrom(), digging->getDigTo(), digging->getDigRadius()});
    }
    struct Seen
    {
        bool refill;
        Vec2d from;
        Vec2d to;
        f32 radius;
    };
    std::vector<Seen> events;
};

class DigRegionTest : public ::testing::Test
{
protected:
    DigRegionTest()
    {
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_events.RegisterObject<QD2_EventDigEnable>(QD2_EventDigEnable::GetClassCRCStatic());
        m_events.RegisterObject<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_digConfig.m_spareFlag1 = true;
        m_lockConfig.m_spareFlag1 = true;
        m_lockConfig.m_spareFlag2 = true;
    }
    ~DigRegionTest() override
    {
        for (Frise* frieze : m_friezes)
            m_scene.unregisterPickable(frieze, false);
        for (Actor* actor : m_actors)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Frise* frieze : m_friezes)
            delete frieze;
        for (Actor* actor : m_actors)
            delete actor;
        setEventFactory(m_previousEvents);
    }

    Actor* addActor(const Vec3d& pos)
    {
        auto* actor = new Actor();
        actor->setPos(pos);
        m_scene.registerPickable(actor);
        m_actors.push_back(actor);
        return actor;
    }

    template <typename T>
    T* add(Actor* actor, const ActorComponent_Template* tpl = nullptr)
    {
        T* component = new T();
        component->setActor(actor);
        component->setTemplate(tpl);
        actor->addComponent(component);
        return component;
    }

    // A loaded and active region of width x height world units of cellSize
    // cells, its grid's corner at pos.
    QD2_DigRegionComponent* region(f32 width, f32 height, f32 cellSize, const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        Actor* actor = addActor(pos);
        auto* component = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
        component->m_width = width;
        component->m_height = height;
        component->m_cellSize = cellSize;
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onBecomeActive();
        return component;
    }

    // A dig frieze (a closed polygon of the given world points).
    Frise* frieze(const std::vector<Vec2d>& points, const FriseConfig* config, f32 depth = 0.0f)
    {
        auto* frise = new DigFrise(config);
        frise->setPos(Vec3d(0.0f, 0.0f, depth));
        for (const Vec2d& p : points)
            frise->getPointList().addPoint(p);
        frise->getPointList().addPoint(points.front());
        frise->getPointList().forceLoop(true);
        m_scene.registerPickable(frise);
        AABB box(points.front());
        for (const Vec2d& p : points)
            box.grow(p);
        frise->setAABB(box);
        m_friezes.push_back(frise);
        return frise;
    }

    static Cells emptyInnerCells(const QD2_DigRegionComponent& region)
    {
        Cells cells;
        for (u32 r = 1; r + 1 < region.getRows(); ++r)
            for (u32 c = 1; c + 1 < region.getCols(); ++c)
                if (!region.isCellSolid(c, r))
                    cells.insert({c, r});
        return cells;
    }

    static bool frameIsEmpty(const QD2_DigRegionComponent& region)
    {
        for (u32 c = 0; c < region.getCols(); ++c)
            if (region.isCellSolid(c, 0) || region.isCellSolid(c, region.getRows() - 1))
                return false;
        for (u32 r = 0; r < region.getRows(); ++r)
            if (region.isCellSolid(0, r) || region.isCellSolid(region.getCols() - 1, r))
                return false;
        return true;
    }

    static Cells block(u32 c0, u32 c1, u32 r0, u32 r1)
    {
        Cells cells;
        for (u32 r = r0; r <= r1; ++r)
            for (u32 c = c0; c <= c1; ++c)
                cells.insert({c, r});
        return cells;
    }

    EngineObjects m_engine{false};
    PhysWorld m_physWorld;
    ObjectFactory m_events{"digRegionEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    QD2_DigRegionManager m_manager;
    Scene m_scene;
    QD2_DigRegionComponent_Template m_regionTemplate;
    FriseConfig m_digConfig;
    FriseConfig m_lockConfig;
    std::vector<Actor*> m_actors;
    std::vector<Frise*> m_friezes;
};

// ---- template

TEST_F(DigRegionTest, TheTemplateReadsEveryCookedFieldAndWritesTheSameBytes)
{
    QD2_DigRegionComponent_Template cooked;
    cooked.m_holeMaterial.setShaderPath(Path("shaders/hole.msh"));
    cooked.m_solidMaterial.setShaderPath(Path("shaders/solid.msh"));
    cooked.m_borderMaterial.setShaderPath(Path("shaders/border.msh"));
    cooked.m_gameMaterial = Path("materials/earth.gmt");
    cooked.m_digSoundFx = StringID("dig");
    cooked.m_fillSoundFx = StringID("fill");
    cooked.m_fillEndFx = StringID("fillEnd");
    cooked.m_reservedFx = StringID("reserved");
    cooked.m_digSoundDuration = 0.75f;
    cooked.m_alertSoundFx = StringID("alert");
    cooked.m_alertSoundDuration = 0.3f;
    cooked.m_emptiedParticlesFx = StringID("emptied");
    cooked.m_filledParticlesFx = StringID("filled");
    cooked.m_border.tileAspect = 3.0f;
    cooked.m_border.width = 0.5f;
    cooked.m_border.innerRatio = 0.25f;
    cooked.m_border.mainTilesPerRepeat = 2.0f;
    cooked.m_border.cornerTilesPerRepeat = 4.0f;
    cooked.m_drawLevelsOutward = false;
    cooked.m_extremityMode = true;
    cooked.m_initialCapOffset = 0.5f;
    cooked.m_cutCapOffset = 0.25f;
    cooked.m_mergeRunLength = 3;
    cooked.m_reservedVector = Vec2d(1.0f, 2.0f);
    cooked.m_reservedScaleA = 0.6f;
    cooked.m_reservedScaleB = 1.5f;
    cooked.m_reservedCount = 7;

    const std::vector<u8> bytes = bytesOf(cooked);
    QD2_DigRegionComponent_Template back;
    ASSERT_TRUE(readBytes(bytes, back));
    EXPECT_EQ(back.m_holeMaterial.getShaderPath(), Path("shaders/hole.msh"));
    EXPECT_EQ(back.m_solidMaterial.getShaderPath(), Path("shaders/solid.msh"));
    EXPECT_EQ(back.m_borderMaterial.getShaderPath(), Path("shaders/border.msh"));
    EXPECT_EQ(back.m_gameMaterial, Path("materials/earth.gmt"));
    EXPECT_EQ(back.m_digSoundFx, StringID("dig"));
    EXPECT_EQ(back.m_fillSoundFx, StringID("fill"));
    EXPECT_EQ(back.m_fillEndFx, StringID("fillEnd"));
    EXPECT_EQ(back.m_reservedFx, StringID("reserved"));
    EXPECT_EQ(back.m_digSoundDuration, 0.75f);
    EXPECT_EQ(back.m_alertSoundFx, StringID("alert"));
    EXPECT_EQ(back.m_alertSoundDuration, 0.3f);
    EXPECT_EQ(back.m_emptiedParticlesFx, StringID("emptied"));
    EXPECT_EQ(back.m_filledParticlesFx, StringID("filled"));
    EXPECT_EQ(back.m_border.tileAspect, 3.0f);
    EXPECT_EQ(back.m_border.width, 0.5f);
    EXPECT_EQ(back.m_border.innerRatio, 0.25f);
    EXPECT_EQ(back.m_border.mainTilesPerRepeat, 2.0f);
    EXPECT_EQ(back.m_border.cornerTilesPerRepeat, 4.0f);
    EXPECT_FALSE(back.m_drawLevelsOutward);
    EXPECT_TRUE(back.m_extremityMode);
    EXPECT_EQ(back.m_initialCapOffset, 0.5f);
    EXPECT_EQ(back.m_cutCapOffset, 0.25f);
    EXPECT_EQ(back.m_mergeRunLength, 3u);
    EXPECT_EQ(back.m_reservedVector, Vec2d(1.0f, 2.0f));
    EXPECT_EQ(back.m_reservedScaleA, 0.6f);
    EXPECT_EQ(back.m_reservedScaleB, 1.5f);
    EXPECT_EQ(back.m_reservedCount, 7u);
    EXPECT_EQ(bytesOf(back), bytes);

    // Defaults: effects unset, the layout's values.
    QD2_DigRegionComponent_Template fresh;
    EXPECT_FALSE(fresh.m_digSoundFx.isValid());
    EXPECT_FALSE(fresh.m_filledParticlesFx.isValid());
    EXPECT_EQ(fresh.m_mergeRunLength, 1u);

    QD2_DigRegionComponent_Template cut;
    EXPECT_FALSE(readBytes(std::vector<u8>(bytes.begin(), bytes.end() - 3), cut));
    // A game material that cannot be obtained is reported; the border is
    // still prepared.
    QD2_DigRegionComponent_Template missing;
    missing.m_gameMaterial = Path("materials/none.gmt");
    missing.m_border.tileAspect = 0.5f;
    EXPECT_FALSE(missing.loadResources());
    EXPECT_EQ(missing.m_gameMaterialTemplate, nullptr);
    EXPECT_EQ(missing.m_border.tileAspect, 1.0f);
}

TEST_F(DigRegionTest, TheBorderIsSanitisedAndItsDerivedValuesFollowTheMode)
{
    struct Case
    {
        f32 tileAspect;
        f32 innerRatio;
        bool extremity;
        f32 wantAspect;
        f32 wantInner;
        f32 wantStartFactor;
    };
    for (const Case& c : {Case{0.5f, -0.2f, false, 1.0f, 0.0f, 0.65f}, Case{4.0f, 1.7f, true, 4.0f, 1.0f, 0.5f},
                          Case{2.0f, 0.5f, false, 2.0f, 0.5f, 0.65f}})
    {
        QD2_DigRegionComponent_Template tpl;
        tpl.m_extremityMode = c.extremity;
        tpl.m_border.tileAspect = c.tileAspect;
        tpl.m_border.innerRatio = c.innerRatio;
        tpl.m_border.width = 2.0f;
        tpl.m_border.mainTilesPerRepeat = 4.0f;
        tpl.m_border.cornerTilesPerRepeat = 2.0f;
        tpl.m_initialCapOffset = 0.5f;
        tpl.m_cutCapOffset = 2.0f;
        EXPECT_TRUE(tpl.loadResources()) << "no game material named";
        const QD2_DigBorder& b = tpl.m_border;
        EXPECT_EQ(b.tileAspect, c.wantAspect);
        EXPECT_EQ(b.innerRatio, c.wantInner);
        EXPECT_FLOAT_EQ(b.widthSq, 4.0f);
        EXPECT_FLOAT_EQ(b.outerOffset, 2.0f * (1.0f - c.wantInner));
        EXPECT_FLOAT_EQ(b.repeatLength, 4.0f * c.wantAspect) << "the raised aspect is used";
        EXPECT_FLOAT_EQ(b.invRepeatLength, 1.0f / (4.0f * c.wantAspect));
        EXPECT_FLOAT_EQ(b.mainTileU, 0.25f);
        EXPECT_FLOAT_EQ(b.minStartTileU, 0.25f * c.wantStartFactor);
        EXPECT_FLOAT_EQ(b.cornerTileU, 0.5f);
        EXPECT_FLOAT_EQ(b.cornerTileLength, 2.0f * c.wantAspect);
        EXPECT_FLOAT_EQ(b.minCornerTileU, 0.3f);
        EXPECT_EQ(b.mainV0, 0.5f);
        EXPECT_EQ(b.mainV1, 0.0f);
        EXPECT_EQ(b.cornerV0, 1.0f);
        EXPECT_EQ(b.cornerV1, 0.5f);
        EXPECT_FLOAT_EQ(tpl.m_initialCapLength, c.extremity ? 0.5f * b.cornerTileLength : 0.0f);
        EXPECT_FLOAT_EQ(tpl.m_cutCapLength, c.extremity ? 2.0f * b.cornerTileLength : 0.0f);
    }
}

TEST_F(DigRegionTest, TheRegionReadsItsCookedFieldsAndCheckpointsOnlyThePlayerSwitch)
{
    QD2_DigRegionComponent cooked;
    cooked.m_width = 7.0f;
    cooked.m_cellSize = 0.5f;
    cooked.m_regenSpeed = 3.0f;
    cooked.m_solidUV.offset = Vec2d(1.0f, 2.0f);
    cooked.m_holeUV.relativeToActor = false;
    cooked.m_inverted = true;
    cooked.m_lightAngle = Angle(1.0f);
    cooked.m_playerDigEnabled = false;
    const std::vector<u8> bytes = bytesOf(cooked);
    QD2_DigRegionComponent back;
    ASSERT_TRUE(readBytes(bytes, back));
    EXPECT_EQ(back.m_width, 7.0f);
    EXPECT_EQ(back.m_cellSize, 0.5f);
    EXPECT_EQ(back.m_regenSpeed, 3.0f);
    EXPECT_EQ(back.m_solidUV.offset, Vec2d(1.0f, 2.0f));
    EXPECT_FALSE(back.m_holeUV.relativeToActor);
    EXPECT_TRUE(back.m_inverted);
    EXPECT_EQ(back.m_lightAngle.ToRadians(), 1.0f);
    EXPECT_FALSE(back.isEnabled());
    EXPECT_EQ(bytesOf(back), bytes);

    // A checkpoint holds the player's switch and no cooked field.
    const std::vector<u8> saved = bytesOf(cooked, ESerialize_Checkpoint_Save);
    QD2_DigRegionComponent restored;
    ASSERT_TRUE(readBytes(saved, restored, ESerialize_Checkpoint_Load));
    EXPECT_FALSE(restored.isEnabled());
    EXPECT_EQ(restored.m_width, 20.0f);
    EXPECT_LT(saved.size(), bytes.size());
}

// ---- grid and queries

TEST_F(DigRegionTest, TheGridIsSizedFromTheCookedFieldsWithAnEmptyFrame)
{
    struct Case
    {
        f32 width;
        f32 height;
        f32 cellSize;
        u32 cols;
        u32 rows;
        f32 cellSizeAfter;
    };
    // A width below 1 counts as 1; below three cells the grid still has
    // three columns. The counts truncate the float quotients: 20 / 0.1 is
    // exactly 200 in floats (and 199.9999997 in doubles).
    for (const Case& c : {Case{1.0f, 20.0f, 0.5f, 3, 40, 0.5f}, Case{0.5f, 1.0f, 0.25f, 4, 4, 0.25f},
                          Case{20.0f, 1.0f, 0.25f, 80, 4, 0.25f}, Case{2.0f, 2.0f, 0.05f, 20, 20, 0.1f},
                          Case{20.0f, 1.0f, 0.1f, 200, 10, 0.1f}, Case{20.0f, 1.0f, 0.2f, 100, 5, 0.2f},
                          Case{20.0f, 1.0f, 0.3f, 66, 3, 0.3f}, Case{5.0f, 5.0f, 3.0f, 5, 5, 1.0f}})
    {
        QD2_DigRegionComponent grid;
        grid.m_width = c.width;
        grid.m_height = c.height;
        grid.m_cellSize = c.cellSize;
        grid.initParams();
        EXPECT_FLOAT_EQ(grid.getCellSize(), c.cellSizeAfter);
        EXPECT_EQ(grid.getCellCount(), grid.getCols() * grid.getRows());
        EXPECT_EQ(grid.getCols(), c.cols) << c.width << " / " << c.cellSize;
        EXPECT_EQ(grid.getRows(), c.rows) << c.height << " / " << c.cellSize;
    }

    // A fresh 5 x 4 grid: earth only at columns 1 to 3 of rows 1 and 2.
    QD2_DigRegionComponent* small = region(1.25f, 1.0f, 0.25f);
    ASSERT_EQ(small->getCols(), 5u);
    ASSERT_EQ(small->getRows(), 4u);
    EXPECT_TRUE(frameIsEmpty(*small));
    EXPECT_TRUE(emptyInnerCells(*small).empty());
    EXPECT_FALSE(small->isCellSolid(5, 1)) << "outside the grid";

    // The derived values: inset kept a thousandth away from 0 and half a
    // cell, reach in cells, light direction, texture origins, emission.
    Actor* actor = addActor(Vec3d(2.0f, 3.0f, 0.0f));
    auto* derived = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
    derived->m_cellSize = 0.5f;
    derived->m_insetRatio = 0.9f;
    derived->m_reachLength = 0.1f;
    derived->m_lightAngle = Angle(0.0f);
    derived->m_solidUV.offset = Vec2d(1.0f, 1.0f);
    derived->m_holeUV.offset = Vec2d(1.0f, 1.0f);
    derived->m_holeUV.relativeToActor = false;
    derived->m_holeUV.scale = Vec2d(0.0f, 4.0f);
    derived->m_particlesPerFrame = 0;
    derived->onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_FLOAT_EQ(derived->m_insetRatio, 0.5f - 0.002f);
    EXPECT_EQ(derived->m_reachLength, 0.5f);
    EXPECT_EQ(derived->m_reachCells, 1);
    EXPECT_EQ(derived->m_lightDir, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(derived->m_solidUV.uOrigin, 1.0f);
    EXPECT_EQ(derived->m_solidUV.vOrigin, -2.0f);
    EXPECT_EQ(derived->m_holeUV.uOrigin, -1.0f);
    EXPECT_EQ(derived->m_holeUV.vOrigin, 1.0f);
    EXPECT_EQ(derived->m_holeUV.invScaleX, 0.0f) << "a zero scale gives no repeat";
    EXPECT_EQ(derived->m_holeUV.invScaleY, 0.25f);
    EXPECT_EQ(derived->m_mergeRunLength, 1);
    EXPECT_EQ(derived->getBounds().getMin(), Vec2d(1.0f, 2.0f)) << "grown by the border's width";

    // Outline writes outside the grid are dropped.
    small->setCellSolid(1, 1, false);
    small->setOutlineCell(-1, 1);
    small->setOutlineCell(5, 1);
    small->setOutlineCell(1, 4);
    small->setOutlineCell(1, 1);
    EXPECT_TRUE(small->isCellSolid(1, 1));
    EXPECT_TRUE(frameIsEmpty(*small));
}

TEST_F(DigRegionTest, AResetRefillsTheEarthAndKeepsTheProtectionBits)
{
    // A reset clears lock, earth and change and sets earth again; the
    // protection bits and the dig angle are not its to clear.
    QD2_DigRegionComponent* grid = region(1.25f, 1.0f, 0.25f);
    QD2_DigBoxDatas* inner = grid->getCell(2, 1);
    inner->flags = QD2_DigBoxDatas::Locked | QD2_DigBoxDatas::Changed | QD2_DigBoxDatas::Protected |
                   QD2_DigBoxDatas::ProtectRequested;
    inner->digAngle = 0.75f;
    grid->getCell(0, 1)->flags = QD2_DigBoxDatas::Solid | QD2_DigBoxDatas::ProtectRequested;
    grid->resetGrid();
    EXPECT_EQ(grid->getCell(2, 1)->flags,
              QD2_DigBoxDatas::Solid | QD2_DigBoxDatas::Protected | QD2_DigBoxDatas::ProtectRequested);
    EXPECT_EQ(grid->getCell(2, 1)->digAngle, 0.75f);
    EXPECT_EQ(grid->getCell(0, 1)->flags, QD2_DigBoxDatas::ProtectRequested) << "the frame is empty";
    EXPECT_EQ(grid->getCell(3, 2)->flags, QD2_DigBoxDatas::Solid);
}

TEST_F(DigRegionTest, AGridAboveTheLimitIsRefusedNotWrapped)
{
    // 70000 x 70000 cells: their product wraps 32 bits to a small number.
    for (const Vec2d& size : {Vec2d(7000.0f, 7000.0f), Vec2d(1e30f, 10.0f), Vec2d(10.0f, 1e30f),
                              Vec2d(std::numeric_limits<f32>::infinity(), 10.0f)})
    {
        ZOR::Test::LogLineCapture log;
        QD2_DigRegionComponent grid;
        grid.m_width = size.x;
        grid.m_height = size.y;
        grid.m_cellSize = 0.1f;
        grid.initParams();
        EXPECT_EQ(grid.getCellCount(), 0u) << size.x << " x " << size.y;
        EXPECT_NE(log.lines.find("cells = "), std::string::npos) << log.lines;
        EXPECT_NE(log.lines.find(", above the limit of 4194304; refused"), std::string::npos) << log.lines;
        EXPECT_EQ(log.errors, 1) << log.lines;
        EXPECT_EQ(grid.getCols(), 0u);
        Vec2d at;
        EXPECT_FALSE(grid.getGridCoordFromGlobalPos(Vec2d(0.5f, 0.5f), at));
        EXPECT_EQ(grid.getGridQuadEmptinessRatio(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 2.0f), 2), -1.0f);
        bool changed = false;
        grid.applyBrushCircle(Vec2d(1.0f, 1.0f), 3, false, changed, 0.0f);
        EXPECT_FALSE(changed);
    }
    // A width that is not a number falls back to the smallest region.
    QD2_DigRegionComponent nan;
    nan.m_width = std::numeric_limits<f32>::quiet_NaN();
    nan.initParams();
    EXPECT_EQ(nan.getCols(), 4u);
}

TEST_F(DigRegionTest, QueriesMapTheWorldToCellsAndMeasureEmptiness)
{
    QD2_DigRegionComponent* grid = region(1.25f, 1.0f, 0.25f);
    Vec2d at;
    EXPECT_TRUE(grid->getGridCoordFromGlobalPos(Vec2d(0.0f, 0.5f), at));
    EXPECT_EQ(at, Vec2d(0.0f, 2.0f));
    EXPECT_FALSE(grid->getGridCoordFromGlobalPos(Vec2d(1.25f, 0.5f), at)) << "x = cols is outside";
    EXPECT_FLOAT_EQ(at.x, 5.0f);

    i32 col = 0;
    i32 row = 0;
    EXPECT_TRUE(grid->getRowColFromGridCoord(Vec2d(-0.5f, 1.0f), col, row, 0));
    EXPECT_EQ(col, 0);
    EXPECT_FALSE(grid->getRowColFromGridCoord(Vec2d(-1.5f, 1.0f), col, row, 0));
    EXPECT_EQ(col, -1);
    EXPECT_TRUE(grid->getRowColFromGridCoord(Vec2d(-1.5f, 9.0f), col, row, 1));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 3);

    // Columns -1 to 2 of rows 1 and 2: the two cells outside and the two
    // frame cells of column 0 are empty, the four of columns 1 and 2 earth.
    EXPECT_FLOAT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(-1.5f, 1.2f), Vec2d(2.5f, 2.7f), 2), 0.5f);
    EXPECT_FLOAT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(2.5f, 2.7f), Vec2d(-1.5f, 1.2f), 2), 0.5f);
    // Unclamped, a corner outside the grid answers -1; inside, the frame
    // column counts: 2 of 6 cells.
    EXPECT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(-1.5f, 1.2f), Vec2d(2.5f, 2.7f), 0), -1.0f);
    EXPECT_FLOAT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(0.5f, 1.2f), Vec2d(2.5f, 2.7f), 0), 2.0f / 6.0f);
    // Clamped corners: columns 0 to 2.
    EXPECT_FLOAT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(-1.5f, 1.2f), Vec2d(2.5f, 2.7f), 1), 2.0f / 6.0f);
    grid->setCellSolid(1, 1, false);
    EXPECT_FLOAT_EQ(grid->getGridQuadEmptinessRatio(Vec2d(0.5f, 1.2f), Vec2d(2.5f, 2.7f), 0), 3.0f / 6.0f);

    AABB local;
    grid->getGridAABB(local, false);
    EXPECT_EQ(local.getMax(), Vec2d(1.25f, 1.0f));

    // A moved, scaled actor: cells of 0.5 in the world from (10, 5).
    QD2_DigRegionComponent* scaled = region(2.0f, 2.0f, 0.25f, Vec3d(10.0f, 5.0f, 0.0f));
    scaled->getActor()->setScale(Vec2d(2.0f, 2.0f));
    scaled->updateXf();
    EXPECT_TRUE(scaled->getGridCoordFromGlobalPos(Vec2d(11.0f, 6.25f), at));
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.y, 2.5f);
    EXPECT_EQ(scaled->transformLengthFromWorldToGridUnity(1.2f), 2u);
    AABB world;
    scaled->getGridAABB(world, true);
    EXPECT_EQ(world.getMin(), Vec2d(10.0f, 5.0f));
    EXPECT_EQ(world.getMax(), Vec2d(14.0f, 9.0f));
}

// ---- brushes

TEST_F(DigRegionTest, ACircleEmptiesTheCellsWhoseCentresLieWithinItsRadiusOfTheTruncatedCell)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    ASSERT_EQ(grid->getCols(), 20u);
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.3f, 10.7f), 2, false, changed, 0.5f);
    EXPECT_TRUE(changed);
    Cells expected = block(9, 10, 9, 10);
    for (const auto& cell : {std::pair<u32, u32>{8, 9}, {8, 10}, {11, 9}, {11, 10}, {9, 8}, {10, 8}, {9, 11}, {10, 11}})
        expected.insert(cell);
    EXPECT_EQ(emptyInnerCells(*grid), expected);
    EXPECT_EQ(expected.size(), 12u);
    const QD2_DigBoxDatas* dug = grid->getCell(8, 9);
    EXPECT_EQ(dug->digAngle, 0.5f);
    EXPECT_NE(dug->flags & QD2_DigBoxDatas::Changed, 0);
    EXPECT_NE(grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_GridChanged, 0);

    // The same brush again changes nothing.
    changed = false;
    grid->applyBrushCircle(Vec2d(10.3f, 10.7f), 2, false, changed, 0.5f);
    EXPECT_FALSE(changed);

    // Filling in a corner never touches the frame; locked and protected
    // cells keep their value.
    grid->setCellSolid(1, 1, false);
    grid->setCellSolid(2, 1, false);
    grid->getCell(2, 1)->flags |= QD2_DigBoxDatas::Locked;
    grid->setCellSolid(1, 2, false);
    grid->getCell(1, 2)->flags |= QD2_DigBoxDatas::Protected;
    grid->applyBrushCircle(Vec2d(0.5f, 0.5f), 4, true, changed, 0.0f);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(frameIsEmpty(*grid));
    EXPECT_TRUE(grid->isCellSolid(1, 1));
    EXPECT_FALSE(grid->isCellSolid(2, 1));
    EXPECT_FALSE(grid->isCellSolid(1, 2));
}

TEST_F(DigRegionTest, ASweepStepsWholeCellsFromTheStartAndReportsOneDiggingEvent)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    Actor* digger = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    DiggingRecorder recorder;
    digger->registerEvent(EventDigging::GetClassCRCStatic(), &recorder);
    DiggingInteract trail;

    // 3.5 cells to the right with a brush of one cell: steps at 5.6, 6.6,
    // 7.6 and 8.6 empty columns 4 to 8 of rows 9 and 10; the end point's
    // column 9 is left.
    const Vec2d from(5.6f / 4.0f, 10.2f / 4.0f);
    const Vec2d to(9.1f / 4.0f, 10.2f / 4.0f);
    EXPECT_TRUE(grid->processInteractCircle(from, to, false, 0.25f, false, trail, digger));
    EXPECT_EQ(emptyInnerCells(*grid), block(4, 8, 9, 10));
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_FALSE(recorder.events[0].refill);
    EXPECT_EQ(recorder.events[0].from, from);
    EXPECT_EQ(recorder.events[0].to, to);
    EXPECT_EQ(recorder.events[0].radius, 0.25f);
    EXPECT_FLOAT_EQ(grid->getCell(4, 9)->digAngle, 0.0f);

    // A brush that changes nothing sends nothing; one that did not move digs
    // once where it stands, with angle 0.
    EXPECT_FALSE(grid->processInteractCircle(from, to, false, 0.25f, false, trail, digger));
    EXPECT_EQ(recorder.events.size(), 1u);
    const Vec2d still(3.0f, 3.0f);
    EXPECT_TRUE(grid->processInteractCircle(still, still, false, 0.25f, false, trail, nullptr));
    EXPECT_EQ(emptyInnerCells(*grid).count({12, 12}), 1u);
    EXPECT_EQ(emptyInnerCells(*grid).count({11, 11}), 1u);
    EXPECT_EQ(emptyInnerCells(*grid).size(), 14u);

    // Positions that are not finite dig nothing.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_FALSE(grid->processInteractCircle(Vec2d(nan, 1.0f), to, true, 0.25f, false, trail, nullptr));
    digger->unregisterEvent(EventDigging::GetClassCRCStatic(), &recorder);
}

TEST_F(DigRegionTest, RegrowthDelaysChainAlongTheTrailOfTheRegionThatOwnsIt)
{
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* grid = add<QD2_DigRegionComponent>(actor);
    grid->m_width = 5.0f;
    grid->m_height = 5.0f;
    grid->m_cellSize = 0.25f;
    grid->m_regenSpeed = 2.5f; // 0.1 s per cell
    grid->m_regenBaseDelay = 2.0f;
    grid->m_regenRampLength = 0.0f;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    DiggingInteract trail;
    // Two cells to the right: the trail starts at the base delay less one
    // cell, and every new cell adds 0.1 s.
    EXPECT_TRUE(grid->processInteractCircle(Vec2d(1.0f, 1.0f), Vec2d(1.5f, 1.0f), false, 0.25f, false, trail, nullptr));
    EXPECT_EQ(trail.region, actor->getRef());
    EXPECT_EQ(trail.nextCell, 6 + 20 * 4);
    EXPECT_NEAR(trail.nextDelay, 2.0f - 0.1f + 3 * 0.1f, 1e-5f);
    const auto* state = grid->getRegenState(4 + 20 * 4);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->state, 2);
    // A cell dug at the last step waits the longest.
    EXPECT_GT(grid->getRegenState(6 + 20 * 4)->timer, grid->getRegenState(3 + 20 * 4)->timer);
    // A locked cell keeps no timer.
    grid->getCell(10, 10)->flags |= QD2_DigBoxDatas::Locked;
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.2f, 10.2f), 1, false, changed, 0.0f);
    EXPECT_EQ(grid->getRegenState(10 + 20 * 10)->state, 1);
    EXPECT_EQ(grid->getRegenState(9 + 20 * 10)->state, 2);
}

// ---- mirror and polygons

TEST_F(DigRegionTest, TheMirrorFramesThePolygonAndItsLinesLeaveOutTheirEnd)
{
    auto& points = m_manager.getPoints();
    points.clear();
    points.push_back(Vec2d(2.2f, 2.7f));
    points.push_back(Vec2d(6.9f, 2.1f));
    points.push_back(Vec2d(4.5f, 5.8f));
    ASSERT_TRUE(m_manager.initMirrorFromPoints());
    EXPECT_EQ(m_manager.getMirrorCols(), 7);
    EXPECT_EQ(m_manager.getMirrorRows(), 6);
    EXPECT_EQ(m_manager.getMirrorOriginX(), 1);
    EXPECT_EQ(m_manager.getMirrorOriginY(), 1);

    // A horizontal line from (3, 4) to (7, 4) in a 9 x 6 mirror.
    points.clear();
    points.push_back(Vec2d(0.0f, 0.0f));
    points.push_back(Vec2d(6.5f, 3.5f));
    ASSERT_TRUE(m_manager.initMirrorFromPoints());
    ASSERT_EQ(m_manager.getMirrorCols(), 9);
    m_manager.bresenham(3, 4, 7, 4);
    for (i32 x = 0; x < 9; ++x)
        EXPECT_EQ(m_manager.getMirror(x, 4), x >= 3 && x <= 6 ? 1u : 0u) << x;
    // The start cell is marked, the end cell left, in every octant.
    for (const auto& line : {std::pair<Vec2d, Vec2d>{Vec2d(1, 1), Vec2d(4, 3)},
                             {Vec2d(6, 4), Vec2d(2, 1)},
                             {Vec2d(2, 1), Vec2d(3, 4)},
                             {Vec2d(5, 4), Vec2d(4, 1)}})
    {
        ASSERT_TRUE(m_manager.initMirrorFromPoints());
        const i32 x0 = static_cast<i32>(line.first.x);
        const i32 y0 = static_cast<i32>(line.first.y);
        const i32 x1 = static_cast<i32>(line.second.x);
        const i32 y1 = static_cast<i32>(line.second.y);
        m_manager.bresenham(x0, y0, x1, y1);
        EXPECT_EQ(m_manager.getMirror(x0, y0), 1u);
        EXPECT_EQ(m_manager.getMirror(x1, y1), 0u);
    }

    // Every point in one cell: a 3 x 3 mirror that the fill covers whole.
    points.clear();
    points.push_back(Vec2d(4.1f, 4.2f));
    points.push_back(Vec2d(4.8f, 4.3f));
    points.push_back(Vec2d(4.5f, 4.9f));
    ASSERT_TRUE(m_manager.initMirrorFromPoints());
    EXPECT_EQ(m_manager.getMirrorCols(), 3);
    EXPECT_EQ(m_manager.getMirrorRows(), 3);
    m_manager.fullMirror();
    m_manager.emptyMirror();
    for (i32 y = 0; y < 3; ++y)
        for (i32 x = 0; x < 3; ++x)
            EXPECT_EQ(m_manager.getMirror(x, y), 2u);

    // Points that are not finite, or too far apart, are skipped.
    points.push_back(Vec2d(std::numeric_limits<f32>::quiet_NaN(), 1.0f));
    EXPECT_FALSE(m_manager.initMirrorFromPoints());
    points.back() = Vec2d(1e8f, 1e8f);
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(m_manager.initMirrorFromPoints("digger"));
        EXPECT_NE(log.lines.find("\"digger\" asks dig polygon step mirror cells = "), std::string::npos) << log.lines;
        EXPECT_NE(log.lines.find("above the limit of 4194304; refused"), std::string::npos) << log.lines;
        EXPECT_EQ(log.errors, 1) << log.lines;
    }

    // Unregistering a region that was never registered changes nothing.
    QD2_DigRegionComponent stranger;
    const u32 before = m_manager.getRegions().size();
    m_manager.unregisterDigRegion(&stranger);
    EXPECT_EQ(m_manager.getRegions().size(), before);
}

TEST_F(DigRegionTest, APolygonShapeEmptiesItsFootprintAndAPulseDigsOnceWhereItWas)
{
    QD2_DigRegionComponent* grid = region(10.0f, 5.0f, 0.25f);
    ASSERT_EQ(m_manager.getRegions().size(), 1u);
    QD2_DigShapeComponent_Template shapeTemplate;
    auto* square = new PhysShapePolygon();
    const Vec2d corners[] = {Vec2d(-0.5f, -0.5f), Vec2d(0.5f, -0.5f), Vec2d(0.5f, 0.5f), Vec2d(-0.5f, 0.5f)};
    square->setPoints(corners, 4);
    shapeTemplate.m_shape = square;
    shapeTemplate.m_startActive = false;
    Actor* digger = addActor(Vec3d(2.5f, 2.5f, 0.0f));
    auto* shape = add<QD2_DigShapeComponent>(digger, &shapeTemplate);
    shape->onActorLoaded(Pickable::HotReloadType_None);
    shape->onBecomeActive();
    ASSERT_TRUE(shape->isDigShapePolygon());

    // Switched off and moved: it refreshes its position and digs nothing.
    digger->setPos(Vec3d(3.0f, 2.5f, 0.0f));
    shape->Update(0.1f);
    EXPECT_TRUE(emptyInnerCells(*grid).empty());

    // A pulse from (3, 2.5) to (5, 2.5) digs once, at (3, 2.5): the square's
    // grid corners (10, 8) to (14, 12), its outline included.
    digger->setPos(Vec3d(5.0f, 2.5f, 0.0f));
    shape->setPulse(true);
    shape->Update(0.1f);
    EXPECT_EQ(emptyInnerCells(*grid), block(10, 14, 8, 12));
    EXPECT_FALSE(shape->isPulse());

    // Active, it sweeps from where it was to where it is, cell by cell.
    shape->setActive(true);
    digger->setPos(Vec3d(6.0f, 2.5f, 0.0f));
    // From 5 to 6: grid centres 20 to 24, footprints from column 18 to 26.
    shape->Update(0.1f);
    Cells dug = block(10, 14, 8, 12);
    const Cells swept = block(18, 26, 8, 12);
    dug.insert(swept.begin(), swept.end());
    EXPECT_EQ(emptyInnerCells(*grid), dug);

    // Another depth range is left alone.
    digger->setPos(Vec3d(8.0f, 2.5f, 3.0f));
    shape->Update(0.1f);
    EXPECT_EQ(emptyInnerCells(*grid), dug);
}

// ---- dig shape

TEST_F(DigRegionTest, TheDigShapeAnswersEnableEventsMarkersAndItsOffset)
{
    QD2_DigShapeComponent_Template shapeTemplate;
    shapeTemplate.m_offset = Vec2d(0.4f, 0.05f);
    Actor* actor = addActor(Vec3d(1.0f, 2.0f, 0.0f));
    auto* shape = add<QD2_DigShapeComponent>(actor, &shapeTemplate);
    shape->onActorLoaded(Pickable::HotReloadType_None);
    shape->onBecomeActive();
    EXPECT_TRUE(shape->isActive()) << "starts active";
    EXPECT_EQ(shape->getRadius(), 2.0f);

    QD2_EventDigEnable off;
    off.setEnable(false);
    off.setRadius(-1.0f);
    actor->onEvent(&off);
    EXPECT_FALSE(shape->isActive());
    EXPECT_TRUE(shape->isPulse()) << "it digs once more";
    EXPECT_EQ(shape->getRadius(), 2.0f) << "a negative radius keeps it";

    shape->setPulse(false);
    QD2_EventDigEnable on;
    on.setEnable(true);
    on.setRadius(0.0f);
    actor->onEvent(&on);
    EXPECT_TRUE(shape->isActive());
    EXPECT_FALSE(shape->isPulse());
    EXPECT_EQ(shape->getRadius(), 0.0f);
    shapeTemplate.m_pulseOnEnable = true;
    on.setRadius(3.0f);
    actor->onEvent(&on);
    EXPECT_TRUE(shape->isPulse());
    EXPECT_EQ(shape->getRadius(), 3.0f);

    AnimGameplayEvent marker;
    marker.m_name = StringID(QD2_DigShapeComponent::k_markerDigOff);
    actor->onEvent(&marker);
    EXPECT_FALSE(shape->isActive());
    marker.m_name = StringID(0x12345678u);
    actor->onEvent(&marker);
    EXPECT_FALSE(shape->isActive());
    marker.m_name = StringID(QD2_DigShapeComponent::k_markerDigOn);
    actor->onEvent(&marker);
    EXPECT_TRUE(shape->isActive());

    // A flipped actor puts the centre 0.4 to its left.
    actor->setIsFlipped(true);
    EXPECT_FLOAT_EQ(shape->getShapePos().x, 0.6f);
    EXPECT_FLOAT_EQ(shape->getShapePos().y, 2.05f);
    // Turned a quarter, the offset turns with it.
    actor->setIsFlipped(false);
    actor->setAngle(1.5707964f);
    EXPECT_NEAR(shape->getOffset().x, -0.05f, 1e-6f);
    EXPECT_NEAR(shape->getOffset().y, 0.4f, 1e-6f);

    // Switched off, an update still moves the trail's values into place.
    shape->setActive(false);
    shape->setPulse(false);
    shape->getTrail().nextCell = 5;
    shape->getTrail().nextDelay = 1.0f;
    shape->Update(0.25f);
    EXPECT_EQ(shape->getTrail().lastCell, 5);
    EXPECT_FLOAT_EQ(shape->getTrail().delay, 0.75f);
    shape->getTrail().nextDelay = 0.0f;
    shape->Update(0.25f);
    EXPECT_FLOAT_EQ(shape->getTrail().delay, 1e-5f);
}

TEST_F(DigRegionTest, TheShapeTemplateReadsBackWhole)
{
    QD2_DigShapeComponent_Template cooked;
    cooked.m_startActive = false;
    cooked.m_offset = Vec2d(1.0f, -1.0f);
    cooked.m_shapeScale = Vec2d(2.0f, 3.0f);
    cooked.m_followActorAngle = false;
    cooked.m_sendEventToActor = true;
    cooked.m_pulseOnEnable = true;
    cooked.m_enableDuration = 0.75f;
    auto* triangle = new PhysShapePolygon();
    const Vec2d corners[] = {Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f), Vec2d(0.0f, 1.0f)};
    triangle->setPoints(corners, 3);
    cooked.m_shape = triangle;
    const std::vector<u8> bytes = bytesOf(cooked);
    QD2_DigShapeComponent_Template back;
    ASSERT_TRUE(readBytes(bytes, back));
    EXPECT_FALSE(back.m_startActive);
    EXPECT_EQ(back.m_offset, Vec2d(1.0f, -1.0f));
    EXPECT_EQ(back.m_shapeScale, Vec2d(2.0f, 3.0f));
    EXPECT_FALSE(back.m_followActorAngle);
    EXPECT_TRUE(back.m_sendEventToActor);
    EXPECT_TRUE(back.m_pulseOnEnable);
    EXPECT_EQ(back.m_enableDuration, 0.75f);
    ASSERT_NE(back.m_shape, nullptr);
    EXPECT_EQ(bytesOf(back), bytes);

    QD2_DigShapeComponent component;
    component.m_mode = QD2_DigShapeComponent::Fill;
    component.m_radius = 0.5f;
    QD2_DigShapeComponent componentBack;
    ASSERT_TRUE(readBytes(bytesOf(component), componentBack));
    EXPECT_EQ(componentBack.getMode(), QD2_DigShapeComponent::Fill);
    EXPECT_EQ(componentBack.getRadius(), 0.5f);
}

// ---- carving

TEST_F(DigRegionTest, DigFriezesCarveTheStartingGridAndOverlapsToggleBack)
{
    const std::vector<Vec2d> square = {Vec2d(1.0f, 1.0f), Vec2d(3.0f, 1.0f), Vec2d(3.0f, 3.0f), Vec2d(1.0f, 3.0f)};
    frieze(square, &m_digConfig);
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    EXPECT_EQ(emptyInnerCells(*grid), block(4, 12, 4, 12));
    EXPECT_TRUE(frameIsEmpty(*grid));

    // A second dig frieze over the same cells gives them back; one at
    // another depth, one that is not a dig frieze and one that does not
    // reach the region change nothing.
    frieze(square, &m_digConfig);
    frieze(square, &m_digConfig, 3.0f);
    FriseConfig plain;
    frieze(square, &plain);
    frieze({Vec2d(11.0f, 1.0f), Vec2d(13.0f, 1.0f), Vec2d(12.0f, 3.0f)}, &m_digConfig);
    grid->initGridFromDigFriezes();
    EXPECT_TRUE(emptyInnerCells(*grid).empty());

    // A triangle of three points plus the closing copy carves; a frieze of
    // two points does not.
    QD2_DigRegionComponent* other = region(5.0f, 5.0f, 0.25f, Vec3d(0.0f, 0.0f, 6.0f));
    DigFrise triangle(&m_digConfig);
    for (const Vec2d& p : {Vec2d(1.0f, 1.0f), Vec2d(4.0f, 1.0f), Vec2d(1.0f, 4.0f), Vec2d(1.0f, 1.0f)})
        triangle.getPointList().addPoint(p);
    triangle.getPointList().forceLoop(true);
    triangle.setPos(Vec3d(0.0f, 0.0f, 6.0f));
    EXPECT_TRUE(other->processDigFrieze(&triangle, false));
    const Cells carved = emptyInnerCells(*other);
    EXPECT_EQ(carved.count({5, 5}), 1u);
    EXPECT_EQ(carved.count({14, 14}), 0u);
    EXPECT_EQ(carved.count({13, 5}), 1u);
    EXPECT_EQ(carved.count({16, 4}), 1u) << "the corners' cells are carved";
    DigFrise line(&m_digConfig);
    line.getPointList().addPoint(Vec2d(1.0f, 1.0f));
    line.getPointList().addPoint(Vec2d(4.0f, 4.0f));
    EXPECT_FALSE(other->processDigFrieze(&line, false));
    EXPECT_EQ(emptyInnerCells(*other), carved);
}

TEST_F(DigRegionTest, AFriezeOverTheFrameLeavesItEmptyAndLockedCellsIgnoreBrushes)
{
    frieze({Vec2d(-2.0f, -2.0f), Vec2d(7.0f, -2.0f), Vec2d(7.0f, 2.0f), Vec2d(-2.0f, 2.0f)}, &m_lockConfig);
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    // Rows 1 to 8 (up to y = 2 and its outline row) are carved across.
    EXPECT_EQ(emptyInnerCells(*grid), block(1, 18, 1, 8));
    EXPECT_TRUE(frameIsEmpty(*grid));
    EXPECT_TRUE(grid->getCell(5, 5)->isLocked());
    EXPECT_FALSE(grid->getCell(5, 12)->isLocked());
    // Filling over the carved rows changes none of them; the earth above is
    // not locked and digs as usual.
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.0f, 8.0f), 3, true, changed, 0.0f);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(grid->isCellSolid(10, 8));
    grid->applyBrushCircle(Vec2d(10.0f, 14.0f), 2, false, changed, 0.0f);
    EXPECT_TRUE(changed);
}

TEST_F(DigRegionTest, TheCarvingPlacesAFriezeByDividingByTheCellSize)
{
    // Cells of 0.1: the rectangle from x = 2.3 to 3.3 has its carving origin
    // at x = 1.3 (1.29999995 in floats), which divided by the cell size is
    // 12.999999 and truncates to column 12; its corners lie 10 and 20 cells
    // from that origin, so columns 22 to 32 are carved. (A multiplication by
    // the rounded reciprocal gives 13 and moves the tunnel a column right.)
    frieze({Vec2d(2.3f, 1.0f), Vec2d(3.3f, 1.0f), Vec2d(3.3f, 2.0f), Vec2d(2.3f, 2.0f)}, &m_digConfig);
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.1f);
    ASSERT_EQ(grid->getCols(), 50u);
    EXPECT_EQ(emptyInnerCells(*grid), block(22, 32, 10, 20));
}

TEST_F(DigRegionTest, FriezesWithBrokenPointsOrAHugeCarvingGridAreIgnored)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    for (const std::vector<Vec2d>& points :
         {std::vector<Vec2d>{Vec2d(1.0f, 1.0f), Vec2d(nan, 1.0f), Vec2d(2.0f, 3.0f)},
          std::vector<Vec2d>{Vec2d(1.0f, 1.0f), Vec2d(3.0f, inf), Vec2d(2.0f, 3.0f)},
          std::vector<Vec2d>{Vec2d(1.0f, 1.0f), Vec2d(100000.0f, 1.0f), Vec2d(1.0f, 100000.0f)}})
    {
        DigFrise broken(&m_digConfig);
        for (const Vec2d& p : points)
            broken.getPointList().addPoint(p);
        broken.getPointList().addPoint(points.front());
        broken.getPointList().forceLoop(true);
        EXPECT_FALSE(grid->processDigFrieze(&broken, false));
        EXPECT_TRUE(emptyInnerCells(*grid).empty());
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
// ---- regrowth, merge, contours, islets and collision

namespace
{
class PolylineChangedRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(EventPolylineChanged::GetClassCRCStatic()))
            ++count;
    }
    u32 count = 0;
};

// Leaves exactly the given cells solid.
void keepOnly(QD2_DigRegionComponent& region, const Cells& solid)
{
    for (u32 r = 0; r < region.getRows(); ++r)
        for (u32 c = 0; c < region.getCols(); ++c)
            region.setCellSolid(c, r, solid.count({c, r}) != 0);
}

// Twice the signed area of an islet's loop.
f32 loopArea(const QD2_DigRegionComponent& region, const QD2_DigIslet& islet)
{
    const auto& edges = region.getEdges();
    f32 area = 0.0f;
    u32 v = islet.start;
    for (u32 guard = 0; guard < edges.size(); ++guard)
    {
        const Vec2d a = edges[v].pos;
        const Vec2d b = edges[edges[v].next].pos;
        area += a.x * b.y - a.y * b.x;
        v = edges[v].next;
        if (v == islet.start)
            break;
    }
    return area;
}

u32 validIslets(const QD2_DigRegionComponent& region)
{
    u32 count = 0;
    for (const QD2_DigIslet& islet : region.getIslets())
        count += islet.valid != 0 ? 1u : 0u;
    return count;
}
} // namespace

// The region's polylines are environment like a frieze's: a ray cast
// through the earth of an active region meets its outline.
TEST_F(DigRegionTest, RaysThroughTheEarthOfAnActiveRegionMeetItsPolyline)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 1.0f);
    ASSERT_EQ(grid->getCollisionsInPhysics(), 1u);
    RayCastContacts contacts;
    EXPECT_TRUE(PhysWorld::getptr()->rayCastEnvironment(Vec2d(2.5f, 10.0f), Vec2d(2.5f, -10.0f), ~0u,
                                                        grid->getActor()->getDepth(), contacts));
    EXPECT_GE(contacts.size(), 1u);
}

// The categories of the engine's categorised allocations while installed
// (kept in a fixed table: recording must not allocate).
struct DigAllocationCategories
{
    struct Block
    {
        u64 size;
        MemoryId::ZOR_ALLOCATOR_IDS category;
    };
    static inline Block blocks[256];
    static inline u32 count = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (count < std::size(blocks))
            blocks[count++] = {size, category};
        return Memory::defaultMallocCategory(size, category);
    }
};

// Polylines the region adds as its islets grow in number are counted in the
// memory of diggable earth.
TEST_F(DigRegionTest, PolylinesAddedForNewIsletsAreAllocatedAsDiggableMemory)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 1.0f);
    ASSERT_EQ(grid->getCollisions().size(), 1u);
    keepOnly(*grid, {{1, 1}, {3, 3}});
    DigAllocationCategories::count = 0;
    Memory::m_mallocCategoryFunction = &DigAllocationCategories::mallocCategory;
    grid->recomputeData(grid->getBorder());
    Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
    ASSERT_EQ(grid->getCollisions().size(), 2u);
    const DigAllocationCategories::Block* begin = DigAllocationCategories::blocks;
    const DigAllocationCategories::Block* end = begin + DigAllocationCategories::count;
    const DigAllocationCategories::Block* polylineBlock = std::find_if(
        begin, end, [](const DigAllocationCategories::Block& block) { return block.size == sizeof(PolyLine); });
    ASSERT_NE(polylineBlock, end);
    EXPECT_EQ(polylineBlock->category, MemoryId::mId_Diggable);
}

TEST_F(DigRegionTest, OneSolidCellGivesFourInsetVerticesLinkedWithTheEarthOnTheirRight)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 1.0f);
    keepOnly(*grid, {{2, 2}});
    grid->recomputeData(grid->getBorder());
    const auto& edges = grid->getEdges();
    ASSERT_EQ(grid->getEdgeCount(), 4u);
    ASSERT_EQ(edges.size(), 4u);
    const struct
    {
        Vec2d pos;
        u32 type;
        u32 next;
    } expected[] = {
        {Vec2d(2.1f, 2.1f), 3, 2}, {Vec2d(2.9f, 2.1f), 2, 0}, {Vec2d(2.1f, 2.9f), 0, 3}, {Vec2d(2.9f, 2.9f), 1, 1}};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(edges[i].pos.x, expected[i].pos.x, 1e-5f) << i;
        EXPECT_NEAR(edges[i].pos.y, expected[i].pos.y, 1e-5f) << i;
        EXPECT_EQ(edges[i].type, expected[i].type) << i;
        EXPECT_EQ(edges[i].next, expected[i].next) << i;
    }
    ASSERT_EQ(grid->getIslets().size(), 1u);
    const QD2_DigIslet& islet = grid->getIslets()[0];
    EXPECT_EQ(islet.valid, 1u);
    EXPECT_EQ(islet.count, 4u);
    EXPECT_FALSE(islet.isHole());
    EXPECT_EQ(islet.first, &edges[0]);
    EXPECT_EQ(grid->getBorderEdgeCount(), 4u);
    // The band's outer corner lies on the empty side (the left of the edge).
    EXPECT_NEAR(edges[0].dir.y, 1.0f, 1e-5f);

    // One closed polyline through the four corners, in the physics world.
    ASSERT_EQ(grid->getCollisionsUsed(), 1u);
    EXPECT_EQ(grid->getCollisionsInPhysics(), 1u);
    const PolyLine* polyline = grid->getCollisions()[0];
    ASSERT_EQ(polyline->getPosCount(), 5u);
    EXPECT_TRUE(polyline->isLooping());
    EXPECT_EQ(polyline->getPosAt(4), polyline->getPosAt(0));
    EXPECT_NEAR(polyline->getPosAt(1).y, 2.9f, 1e-5f);

    // A cell so small that it stays under the smallest islet size is dropped
    // and its polyline leaves the world (kept for later).
    grid->m_minIsletSize = 0.9f;
    grid->recomputeData(grid->getBorder());
    EXPECT_EQ(validIslets(*grid), 0u);
    EXPECT_EQ(grid->getCollisionsUsed(), 0u);
    EXPECT_EQ(grid->getCollisionsInPhysics(), 0u);
    EXPECT_EQ(grid->getCollisions().size(), 1u);

    // An islet is dropped only when it is small along both axes: two cells
    // side by side span 1.8 x 0.8, which one side of 0.9 does not reach.
    const struct
    {
        Cells cells;
        f32 minSize;
        u32 kept;
    } sizes[] = {
        {{{2, 2}, {3, 2}}, 0.9f, 1}, {{{2, 2}, {2, 3}}, 0.9f, 1}, {{{2, 2}, {3, 2}}, 1.9f, 0},
        {{{2, 2}}, 0.81f, 0},        {{{2, 2}}, 0.79f, 1},
    };
    for (const auto& row : sizes)
    {
        keepOnly(*grid, row.cells);
        grid->m_minIsletSize = row.minSize;
        grid->recomputeData(grid->getBorder());
        EXPECT_EQ(validIslets(*grid), row.kept) << row.cells.size() << " cells, " << row.minSize;
    }
}

TEST_F(DigRegionTest, HolesShareTheLevelOfTheirEarthAndIslandsInsideThemGoOneDeeper)
{
    QD2_DigRegionComponent* grid = region(12.0f, 12.0f, 1.0f);
    Cells solid = block(1, 10, 1, 10);
    for (const auto& cell : block(3, 8, 3, 8))
        solid.erase(cell);
    for (const auto& cell : block(5, 6, 5, 6))
        solid.insert(cell);
    keepOnly(*grid, solid);
    grid->recomputeData(grid->getBorder());
    const auto& islets = grid->getIslets();
    ASSERT_EQ(islets.size(), 3u);
    EXPECT_FALSE(islets[0].isHole());
    EXPECT_TRUE(islets[1].isHole());
    EXPECT_FALSE(islets[2].isHole());
    EXPECT_EQ(islets[1].first->type, 4u);
    EXPECT_EQ(islets[0].level, 0u);
    EXPECT_EQ(islets[1].level, 0u);
    EXPECT_EQ(islets[2].level, 1u);
    EXPECT_EQ(grid->getLevelCount(), 2u);
    EXPECT_EQ(validIslets(*grid), 3u);
    // Earth loops turn one way, holes the other.
    EXPECT_GT(loopArea(*grid, islets[0]) * loopArea(*grid, islets[2]), 0.0f);
    EXPECT_LT(loopArea(*grid, islets[0]) * loopArea(*grid, islets[1]), 0.0f);
    EXPECT_EQ(grid->getCollisionsUsed(), 3u);
}

// A hole of one cell: its four concave corners, inset 0.1 into the earth
// around it, are each bevelled onto the next one, so all four meet at the
// cell's centre, and the hole, with no corners left, is dropped. The earth
// keeps its four corners.
TEST_F(DigRegionTest, AOneCellHoleClosesOnItsCentreAndIsDropped)
{
    QD2_DigRegionComponent* grid = region(7.0f, 7.0f, 1.0f);
    Cells solid = block(1, 5, 1, 5);
    solid.erase({3, 3});
    keepOnly(*grid, solid);
    grid->recomputeData(grid->getBorder());
    const auto& islets = grid->getIslets();
    ASSERT_EQ(islets.size(), 2u);
    EXPECT_FALSE(islets[0].isHole());
    EXPECT_EQ(islets[0].valid, 1u);
    EXPECT_EQ(islets[0].count, 4u);
    EXPECT_TRUE(islets[1].isHole());
    EXPECT_EQ(islets[1].valid, 0u);
    EXPECT_EQ(grid->getBorderEdgeCount(), 4u);
    EXPECT_EQ(grid->getCollisionsUsed(), 1u);
    u32 holeCorners = 0;
    for (u32 i = 0; i < grid->getEdgeCount(); ++i)
    {
        const auto& vertex = grid->getEdges()[i];
        if (vertex.type < 4 || vertex.type > 7)
            continue;
        ++holeCorners;
        EXPECT_NEAR(vertex.pos.x, 3.5f, 1e-5f) << i;
        EXPECT_NEAR(vertex.pos.y, 3.5f, 1e-5f) << i;
    }
    EXPECT_EQ(holeCorners, 4u);
}

TEST_F(DigRegionTest, BlocksKeepTheirFourCornersAndStaircasesBecomeDiagonals)
{
    // A block of 8 x 8 cells: four corners that do not move.
    QD2_DigRegionComponent* grid = region(10.0f, 10.0f, 1.0f);
    ASSERT_EQ(validIslets(*grid), 1u);
    const QD2_DigIslet& block8 = grid->getIslets()[0];
    EXPECT_EQ(block8.count, 4u);
    std::set<std::pair<f32, f32>> corners;
    const auto& edges = grid->getEdges();
    u32 v = block8.start;
    for (u32 i = 0; i < 4; ++i, v = edges[v].next)
        corners.insert({edges[v].pos.x, edges[v].pos.y});
    EXPECT_EQ(v, block8.start);
    const std::set<std::pair<f32, f32>> expected = {{1.1f, 1.1f}, {8.9f, 1.1f}, {1.1f, 8.9f}, {8.9f, 8.9f}};
    EXPECT_EQ(corners, expected);

    // A triangle of earth whose slope is a staircase of one-cell steps.
    QD2_DigRegionComponent* stairs = region(12.0f, 12.0f, 1.0f);
    Cells solid;
    for (u32 r = 1; r <= 10; ++r)
        for (u32 c = 1; c <= r; ++c)
            solid.insert({c, r});
    keepOnly(*stairs, solid);
    stairs->recomputeData(stairs->getBorder());
    ASSERT_EQ(validIslets(*stairs), 1u);
    const QD2_DigIslet& islet = stairs->getIslets()[0];
    const auto& stairEdges = stairs->getEdges();
    u32 diagonals = 0;
    v = islet.start;
    for (u32 i = 0; i < islet.count; ++i, v = stairEdges[v].next)
    {
        const Vec2d dir = stairEdges[v].dir;
        if (std::fabs(dir.x) > 0.5f && std::fabs(dir.y) > 0.5f)
        {
            ++diagonals;
            // One long edge down the whole slope.
            EXPECT_GT(stairEdges[v].length, 10.0f);
        }
    }
    EXPECT_EQ(v, islet.start);
    EXPECT_EQ(diagonals, 1u);
    EXPECT_LE(islet.count, 5u);
}

TEST_F(DigRegionTest, TheMergeFlipsWallsOneCellThickAndKeepsThickerOnesAndOpenRuns)
{
    // Tunnels in columns 3 and 5 leave a wall one cell thick in column 4;
    // tunnels in 3 and 6 leave one two cells thick.
    for (const auto& tunnels : {std::pair<u32, u32>(3, 5), std::pair<u32, u32>(3, 6)})
    {
        QD2_DigRegionComponent* grid = region(9.0f, 9.0f, 1.0f);
        Cells solid = block(1, 7, 1, 7);
        for (u32 r = 1; r <= 7; ++r)
        {
            solid.erase({tunnels.first, r});
            solid.erase({tunnels.second, r});
        }
        keepOnly(*grid, solid);
        grid->getCell(4, 2)->flags |= QD2_DigBoxDatas::Changed;
        const bool thin = tunnels.second == 5;
        // Only the given area is merged: a run that still goes on at its end
        // stays.
        grid->mergeGridArea(true, 0, 4, 2, 2);
        EXPECT_TRUE(grid->isCellSolid(4, 2));
        grid->mergeGridArea(true, 0, 8, 0, 8);
        EXPECT_EQ(grid->isCellSolid(4, 2), !thin);
        EXPECT_EQ(grid->isCellSolid(4, 6), !thin);
        EXPECT_TRUE(grid->isCellSolid(2, 4));
        // Flipping toggles the changed mark.
        EXPECT_EQ((grid->getCell(4, 2)->flags & QD2_DigBoxDatas::Changed) != 0, !thin);
    }
    // A run length of 0 flips nothing.
    QD2_DigRegionComponent* grid = region(9.0f, 9.0f, 1.0f);
    keepOnly(*grid, {{4, 4}});
    grid->m_mergeRunLength = 0;
    grid->processMergeGrid();
    EXPECT_TRUE(grid->isCellSolid(4, 4));
    grid->m_mergeRunLength = 1;
    grid->processMergeGrid();
    EXPECT_FALSE(grid->isCellSolid(4, 4));
}

TEST_F(DigRegionTest, ATunnelThroughTheRegionSplitsItsEarthAndGrowsBackInDigOrder)
{
    EventManager events;
    EventManager* previous = Singletons::get().m_eventManager;
    Singletons::get().m_eventManager = &events;
    DiggingRecorder refills;
    events.registerEvent(EventDigging::GetClassCRCStatic(), &refills);

    Actor* regionActor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* grid = add<QD2_DigRegionComponent>(regionActor, &m_regionTemplate);
    grid->m_width = 20.0f;
    grid->m_height = 20.0f;
    grid->m_cellSize = 0.25f;
    grid->m_regenSpeed = 2.5f; // 0.1 s per cell
    grid->m_regenBaseDelay = 2.0f;
    grid->m_regenRampLength = 0.0f;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    grid->onBecomeActive();
    ASSERT_EQ(grid->getCols(), 80u);
    EXPECT_EQ(validIslets(*grid), 1u);
    EXPECT_EQ(grid->getCollisionsInPhysics(), 1u);

    // An actor standing on the region is told once per rebuild.
    Actor* walker = addActor(Vec3d(5.0f, 20.0f, 0.0f));
    PolylineChangedRecorder told;
    walker->registerEvent(EventPolylineChanged::GetClassCRCStatic(), &told);
    EventStickOnPolyline stick;
    stick.setSender(walker->getRef());
    stick.setIsSticked(true);
    regionActor->onEvent(&stick);
    regionActor->onEvent(&stick);
    EXPECT_EQ(grid->getStuckActors().size(), 1u);

    DiggingInteract trail;
    EXPECT_TRUE(
        grid->processInteractCircle(Vec2d(0.1f, 10.0f), Vec2d(19.9f, 10.0f), false, 0.5f, false, trail, nullptr));
    u32 rebuilds = 0;
    auto update = [&](f32 dt)
    {
        rebuilds += (grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_GridChanged) != 0 ? 1u : 0u;
        grid->Update(dt);
    };
    update(0.01f);
    EXPECT_EQ(rebuilds, 1u);
    EXPECT_EQ(told.count, 1u);
    for (u32 c = 1; c <= 78; ++c)
        ASSERT_FALSE(grid->isCellSolid(c, 40)) << c;
    EXPECT_TRUE(grid->isCellSolid(40, 30));
    EXPECT_EQ(validIslets(*grid), 2u);
    EXPECT_EQ(grid->getCollisionsUsed(), 2u);
    EXPECT_EQ(grid->getCollisionsInPhysics(), 2u);
    // Rows 38 to 41 are dug (local y 9.5 to 10.5): one closed contour on
    // each side keeps out of them, each with its polyline through its
    // vertices (the actor stands at the origin).
    {
        const auto& edges = grid->getEdges();
        u32 sides[2] = {0, 0};
        u32 polyline = 0;
        for (const QD2_DigIslet& islet : grid->getIslets())
        {
            if (islet.valid == 0)
                continue;
            f32 minY = 1e30f;
            f32 maxY = -1e30f;
            u32 v = islet.start;
            for (u32 i = 0; i < islet.count; ++i, v = edges[v].next)
            {
                minY = std::min(minY, edges[v].pos.y);
                maxY = std::max(maxY, edges[v].pos.y);
            }
            EXPECT_EQ(v, islet.start);
            ++sides[maxY < 9.5f ? 0 : 1];
            EXPECT_TRUE(maxY < 9.5f || minY > 10.5f) << minY << " " << maxY;
            const PolyLine* line = grid->getCollisions()[polyline++];
            ASSERT_EQ(line->getPosCount(), islet.count + 1);
            EXPECT_EQ(line->getPosAt(0), edges[islet.start].pos);
            EXPECT_EQ(line->getPosAt(islet.count), edges[islet.start].pos);
        }
        EXPECT_EQ(sides[0], 1u);
        EXPECT_EQ(sides[1], 1u);
    }
    // No change, no rebuild.
    update(0.01f);
    EXPECT_EQ(told.count, 1u);

    // The tunnel closes from where the dig started.
    std::vector<i32> grownAt(80, -1);
    bool eventsWaitedOneUpdate = false;
    for (i32 step = 0; step < 200; ++step)
    {
        const size_t before = refills.events.size();
        bool anyNew = false;
        update(0.1f);
        for (u32 c = 1; c <= 78; ++c)
        {
            if (grownAt[c] < 0 && grid->isCellSolid(c, 40))
            {
                grownAt[c] = step;
                anyNew = true;
            }
        }
        if (anyNew && refills.events.size() == before && !eventsWaitedOneUpdate)
        {
            update(0.0f);
            eventsWaitedOneUpdate = refills.events.size() > before;
            EXPECT_TRUE(refills.events.back().refill);
        }
    }
    EXPECT_TRUE(eventsWaitedOneUpdate);
    for (u32 c = 1; c <= 78; ++c)
        ASSERT_GE(grownAt[c], 0) << c;
    for (u32 c = 2; c <= 78; ++c)
        EXPECT_LE(grownAt[c - 1], grownAt[c]) << c;
    EXPECT_LT(grownAt[1], grownAt[78]);
    EXPECT_TRUE(emptyInnerCells(*grid).empty());
    EXPECT_EQ(validIslets(*grid), 1u);
    EXPECT_EQ(grid->getCollisionsUsed(), 1u);
    EXPECT_EQ(grid->getCollisionsInPhysics(), 1u);
    EXPECT_EQ(grid->getCollisions().size(), 2u);
    EXPECT_EQ(told.count, rebuilds);

    // Once warm, a rebuild (the stuck actor told included) allocates nothing.
    grid->processInteractCircle(Vec2d(0.1f, 5.0f), Vec2d(19.9f, 5.0f), false, 0.5f, false, trail, nullptr);
    grid->recomputeData(grid->getBorder());
    grid->recomputeData(grid->getBorder());
    {
        ZOR::Test::ScopedAllocationCount allocations;
        grid->recomputeData(grid->getBorder());
        EXPECT_EQ(allocations.count(), 0u);
    }
    EXPECT_EQ(told.count, rebuilds + 3);
    rebuilds += 3;

    // An actor that left is not told any more.
    stick.setIsSticked(false);
    regionActor->onEvent(&stick);
    EXPECT_TRUE(grid->getStuckActors().empty());
    grid->recomputeData(grid->getBorder());
    EXPECT_EQ(told.count, rebuilds);

    // Leaving the world takes every polyline out of physics.
    grid->onBecomeInactive();
    EXPECT_EQ(grid->getCollisionsInPhysics(), 0u);
    walker->unregisterEvent(EventPolylineChanged::GetClassCRCStatic(), &told);
    events.unregisterEvent(EventDigging::GetClassCRCStatic(), &refills);
    Singletons::get().m_eventManager = previous;
}

TEST_F(DigRegionTest, SafeAreasPostponeRegrowthAndKeepInvertedCellsUnfillableForTwoUpdates)
{
    // Normal region: a dug cell near the event waits longer.
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* grid = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
    grid->m_width = 5.0f;
    grid->m_height = 5.0f;
    grid->m_cellSize = 0.25f;
    grid->m_regenSpeed = 2.5f;
    grid->m_regenBaseDelay = 2.0f;
    grid->m_regenFalloffDelay = 3.0f;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.5f, 10.5f), 1, false, changed, 0.0f);
    ASSERT_TRUE(changed);
    const u32 centre = 10 + 20 * 10;
    EXPECT_EQ(grid->getRegenState(centre)->state, 2);
    EventDiggingGeneration safe;
    safe.setRegenPos(Vec2d(10.5f * 0.25f, 10.5f * 0.25f));
    safe.setRegenRadius(0.5f);
    actor->onEvent(&safe);
    EXPECT_EQ(grid->getRegenState(centre)->state, 3);
    // Two cells of radius: the falloff at the centre cell is 1 - 0.5 / 4.
    EXPECT_NEAR(grid->getRegenState(centre)->timer, 2.0f + 3.0f * 0.875f, 1e-4f);
    // A cell far from the event keeps counting as before.
    grid->applyBrushCircle(Vec2d(3.5f, 3.5f), 1, false, changed, 0.0f);
    EXPECT_EQ(grid->getRegenState(3 + 20 * 3)->state, 2);
    // Centred on earth with earth to its right: nothing is postponed.
    grid->applyBrushCircle(Vec2d(16.5f, 16.5f), 1, false, changed, 0.0f);
    safe.setRegenPos(Vec2d(13.5f * 0.25f, 16.5f * 0.25f));
    actor->onEvent(&safe);
    EXPECT_EQ(grid->getRegenState(16 + 20 * 16)->state, 2);

    // A tunnel down columns 9 and 10, an event of radius 4 cells at cell
    // (10, 10): the depth limit cuts the rows below the centre (lower row
    // numbers) only; above it the walk stops at row 14, where the distance
    // squared 0.25 + 4.5^2 reaches 16.
    const struct
    {
        f32 depthBelow;
        u32 firstPostponed;
    } depths[] = {{std::numeric_limits<f32>::max(), 6}, {0.5f, 8}};
    for (const auto& depth : depths)
    {
        SCOPED_TRACE(depth.depthBelow);
        Actor* tunnelActor = addActor(Vec3d(20.0f, 0.0f, 0.0f));
        auto* tunnel = add<QD2_DigRegionComponent>(tunnelActor, &m_regionTemplate);
        tunnel->m_width = 5.0f;
        tunnel->m_height = 5.0f;
        tunnel->m_cellSize = 0.25f;
        tunnel->m_regenSpeed = 2.5f;
        tunnel->m_regenBaseDelay = 2.0f;
        tunnel->onActorLoaded(Pickable::HotReloadType_None);
        for (u32 r = 4; r <= 18; ++r)
            tunnel->applyBrushCircle(Vec2d(10.0f, static_cast<f32>(r)), 1, false, changed, 0.0f);
        ASSERT_FALSE(tunnel->isCellSolid(10, 3));
        ASSERT_FALSE(tunnel->isCellSolid(10, 17));
        EventDiggingGeneration deep;
        deep.setRegenPos(Vec2d(20.0f + 10.5f * 0.25f, 10.5f * 0.25f));
        deep.setRegenRadius(1.0f);
        deep.setRegenLimit(depth.depthBelow);
        tunnelActor->onEvent(&deep);
        for (u32 r = 3; r <= 17; ++r)
        {
            const bool postponed = r >= depth.firstPostponed && r <= 13;
            EXPECT_EQ(tunnel->getRegenState(10 + 20 * r)->state, postponed ? 3 : 2) << "row " << r;
        }
    }

    // Without regrowth nothing comes back and the event does nothing.
    QD2_DigRegionComponent* still = region(5.0f, 5.0f, 0.25f);
    still->applyBrushCircle(Vec2d(10.5f, 10.5f), 1, false, changed, 0.0f);
    safe.setRegenPos(Vec2d(10.5f * 0.25f, 10.5f * 0.25f));
    still->getActor()->onEvent(&safe);
    for (u32 i = 0; i < 50; ++i)
        still->Update(0.5f);
    EXPECT_FALSE(still->isCellSolid(10, 10));

    // Inverted region: the protected cells cannot be filled until the second
    // update after the last event.
    Actor* invertedActor = addActor(Vec3d(10.0f, 0.0f, 0.0f));
    auto* inverted = add<QD2_DigRegionComponent>(invertedActor, &m_regionTemplate);
    inverted->m_width = 5.0f;
    inverted->m_height = 5.0f;
    inverted->m_cellSize = 0.25f;
    inverted->m_inverted = true;
    inverted->onActorLoaded(Pickable::HotReloadType_None);
    inverted->applyBrushCircle(Vec2d(10.5f, 10.5f), 2, false, changed, 0.0f);
    inverted->Update(0.1f);
    ASSERT_FALSE(inverted->isCellSolid(10, 10));
    EventDiggingGeneration fillSafe;
    fillSafe.setFillPos(Vec2d(10.0f + 10.5f * 0.25f, 10.5f * 0.25f));
    fillSafe.setFillRadius(0.0f);
    invertedActor->onEvent(&fillSafe);
    auto tryFill = [&]()
    {
        bool filled = false;
        inverted->applyBrushCircle(Vec2d(10.5f, 10.5f), 1, true, filled, 0.0f);
        return filled;
    };
    EXPECT_FALSE(tryFill());
    inverted->Update(0.1f);
    EXPECT_FALSE(tryFill());
    inverted->Update(0.1f);
    EXPECT_TRUE(tryFill());
}
} // namespace ZOR

namespace ZOR
{
TEST_F(DigRegionTest, MergedCellsGrowBackAtOnceAndRegionsWithoutCollisionStillTellTheirActors)
{
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* grid = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
    grid->m_width = 9.0f;
    grid->m_height = 9.0f;
    grid->m_cellSize = 1.0f;
    grid->m_regenSpeed = 1.0f;
    grid->m_buildCollision = false;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    grid->onBecomeActive();
    EXPECT_EQ(grid->getCollisionsUsed(), 0u);
    EXPECT_TRUE(grid->getCollisions().empty());

    Actor* walker = addActor(Vec3d(1.0f, 9.0f, 0.0f));
    PolylineChangedRecorder told;
    walker->registerEvent(EventPolylineChanged::GetClassCRCStatic(), &told);
    EventStickOnPolyline stick;
    stick.setSender(walker->getRef());
    stick.setIsSticked(true);
    actor->onEvent(&stick);

    // Two tunnels around column 4: the merge of the update empties the wall,
    // whose cells then grow back (timer 0) in the same update's regrowth
    // pass and are rebuilt at the next update.
    bool changed = false;
    for (u32 r = 1; r <= 8; ++r)
    {
        // A brush of one cell empties a block of 2 x 2 cells.
        grid->applyBrushCircle(Vec2d(3.5f, static_cast<f32>(r) + 0.5f), 1, false, changed, 0.0f);
        grid->applyBrushCircle(Vec2d(6.5f, static_cast<f32>(r) + 0.5f), 1, false, changed, 0.0f);
    }
    ASSERT_FALSE(grid->isCellSolid(3, 4));
    ASSERT_FALSE(grid->isCellSolid(5, 4));
    ASSERT_TRUE(grid->isCellSolid(4, 4));
    grid->Update(0.01f);
    EXPECT_TRUE(grid->isCellSolid(4, 4));
    EXPECT_EQ(grid->getRegenState(4 + 9 * 4)->state, 4);
    EXPECT_NE(grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_GridChanged, 0u);
    EXPECT_EQ(told.count, 1u);
    EXPECT_EQ(grid->getCollisionsUsed(), 0u);
    walker->unregisterEvent(EventPolylineChanged::GetClassCRCStatic(), &told);
}
} // namespace ZOR

namespace ZOR
{
// ---- feedback and life cycle

namespace
{
// The main camera's manager, placed where a test wants it.
class PlacedCameras : public CameraControllerManager
{
public:
    void place(const Vec3d& pos) { m_cameraData.m_position = pos; }
};

const StringID k_digSound("DigRegion_Dig");
const StringID k_fillSound("DigRegion_Fill");
const StringID k_fillEnd("DigRegion_FillEnd");
const StringID k_alert("DigRegion_Alert");
const StringID k_filledParticles("DigRegion_Filled");
const StringID k_emptiedParticles("DigRegion_Emptied");

class DigFeedbackTest : public DigRegionTest
{
protected:
    DigFeedbackTest()
    {
        m_regionTemplate.m_digSoundFx = k_digSound;
        m_regionTemplate.m_fillSoundFx = k_fillSound;
        m_regionTemplate.m_fillEndFx = k_fillEnd;
        m_regionTemplate.m_alertSoundFx = k_alert;
        m_regionTemplate.m_filledParticlesFx = k_filledParticles;
        m_regionTemplate.m_emptiedParticlesFx = k_emptiedParticles;
        m_regionTemplate.m_digSoundDuration = 0.5f;
        m_regionTemplate.m_alertSoundDuration = 0.2f;
        FxPlayRecorder::addControls(m_fxTemplate, s_names);
    }

    // A loaded, active region of 10 x 5 world units in cells of 0.25 whose
    // actor plays the dig effects as sounds.
    QD2_DigRegionComponent* soundingRegion(bool inverted = false)
    {
        Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
        m_audio.addSoundComponent(*actor, s_names);
        m_fx = add<FXControllerComponent>(actor, &m_fxTemplate);
        m_fx->onActorLoaded(Pickable::HotReloadType_None);
        auto* grid = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
        grid->m_width = 10.0f;
        grid->m_height = 5.0f;
        grid->m_cellSize = 0.25f;
        grid->m_inverted = inverted;
        grid->onActorLoaded(Pickable::HotReloadType_None);
        grid->onBecomeActive();
        EXPECT_EQ(grid->getFxController(), m_fx);
        return grid;
    }

    // A dig shape (a circle of radius 0.25, or a square of side 0.5) at pos,
    // switched off until a test moves it with dig().
    QD2_DigShapeComponent* shape(bool polygon, bool fill, const Vec3d& pos)
    {
        auto tpl = std::make_unique<QD2_DigShapeComponent_Template>();
        if (polygon)
        {
            auto* square = new PhysShapePolygon();
            const Vec2d corners[] = {Vec2d(-0.25f, -0.25f), Vec2d(0.25f, -0.25f), Vec2d(0.25f, 0.25f),
                                     Vec2d(-0.25f, 0.25f)};
            square->setPoints(corners, 4);
            tpl->m_shape = square;
        }
        tpl->m_startActive = false;
        Actor* actor = addActor(pos);
        auto* component = add<QD2_DigShapeComponent>(actor, tpl.get());
        component->setMode(fill ? QD2_DigShapeComponent::Fill : QD2_DigShapeComponent::Dig);
        component->setRadius(0.25f);
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onBecomeActive();
        component->setActive(true);
        m_shapeTemplates.push_back(std::move(tpl));
        return component;
    }

    // Moves the shape's actor to pos and lets the shape dig its way there.
    static void dig(QD2_DigShapeComponent* shape, const Vec3d& pos)
    {
        shape->getActor()->setPos(pos);
        shape->Update(0.0f);
    }

    // The sounds that play (the particle effects, sounds here too, left out).
    std::vector<StringID> playing() const
    {
        std::vector<StringID> sounds;
        for (const StringID& name : FxPlayRecorder::playing(*m_fx))
            if (name != k_filledParticles && name != k_emptiedParticles)
                sounds.push_back(name);
        return sounds;
    }
    u32 plays(const StringID& name) const
    {
        u32 count = 0;
        for (u32 i = 0; i < m_fx->getInstanceCount(); ++i)
            count += m_fx->getInstanceAt(i).m_control->m_name == name ? 1u : 0u;
        return count;
    }

    static inline const std::initializer_list<StringID> s_names = {k_digSound, k_fillSound,       k_fillEnd,
                                                                   k_alert,    k_filledParticles, k_emptiedParticles};
    FxPlayRecorder m_audio;
    FXControllerComponent_Template m_fxTemplate;
    FXControllerComponent* m_fx = nullptr;
    std::vector<std::unique_ptr<QD2_DigShapeComponent_Template>> m_shapeTemplates;
};
} // namespace

TEST_F(DigFeedbackTest, TheDigSoundLastsPastTheLastDigThatChangedACellAndFollowsTheDigger)
{
    QD2_DigRegionComponent* grid = soundingRegion();
    QD2_DigShapeComponent* digger = shape(true, false, Vec3d(2.0f, 2.5f, 0.0f));
    dig(digger, Vec3d(2.5f, 2.5f, 0.0f));
    EXPECT_EQ(playing(), std::vector<StringID>{k_digSound});
    const u32 handle = grid->getDigSoundHandle();
    ASSERT_NE(handle, QD2_DigRegionComponent::k_noFx);
    EXPECT_FLOAT_EQ(grid->getSoundTimer(), 0.5f);

    // Digging on keeps the one sound alive and moves it.
    grid->Update(0.3f);
    dig(digger, Vec3d(3.0f, 2.5f, 0.0f));
    grid->Update(0.3f);
    EXPECT_EQ(grid->getDigSoundHandle(), handle);
    EXPECT_EQ(playing(), std::vector<StringID>{k_digSound});
    EXPECT_EQ(plays(k_digSound), 1u);

    // A step over dug cells changes nothing and does not feed the sound: it
    // stops 0.5 s after the last dig that changed a cell.
    dig(digger, Vec3d(2.5f, 2.5f, 0.0f));
    grid->Update(0.3f);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(grid->getDigSoundHandle(), QD2_DigRegionComponent::k_noFx);

    // A circle digs with the alert, never with the dig sound.
    QD2_DigShapeComponent* circle = shape(false, false, Vec3d(6.0f, 2.5f, 0.0f));
    dig(circle, Vec3d(6.5f, 2.5f, 0.0f));
    EXPECT_EQ(playing(), std::vector<StringID>{k_alert});
}

TEST_F(DigFeedbackTest, AFillThatTimesOutEndsWithItsEndEffectOnce)
{
    QD2_DigRegionComponent* grid = soundingRegion();
    bool changed = false;
    grid->applyBrushCircle(Vec2d(20.5f, 10.5f), 6, false, changed, 0.0f);
    ASSERT_TRUE(changed);
    QD2_DigShapeComponent* filler = shape(true, true, Vec3d(5.0f, 2.5f, 0.0f));
    dig(filler, Vec3d(5.2f, 2.5f, 0.0f));
    EXPECT_EQ(playing(), std::vector<StringID>{k_fillSound});
    for (u32 i = 0; i < 4; ++i)
        grid->Update(0.2f);
    EXPECT_EQ(grid->getFillSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_EQ(plays(k_fillEnd), 1u);
    EXPECT_EQ(plays(k_fillSound), 1u);
    EXPECT_EQ(playing(), std::vector<StringID>{k_fillEnd});
}

TEST_F(DigFeedbackTest, TheAlertPlaysAtTheDigNearestTheMainCameraAndNeverInAnInvertedRegion)
{
    struct CamerasGone
    {
        ~CamerasGone() { CameraControllerManager::destroy(); }
    } camerasGone;
    PlacedCameras* cameras = CameraControllerManager::create<PlacedCameras>(1);
    ASSERT_NE(cameras, nullptr);
    cameras->place(Vec3d(9.0f, 2.0f, 10.0f));
    QD2_DigRegionComponent* grid = soundingRegion();
    const Vec3d far(1.0f, 2.0f, 0.0f);
    const Vec3d near(8.0f, 2.0f, 0.0f);
    grid->checkSoundEnemy(far);
    const u32 alert = grid->getAlertSoundHandle();
    ASSERT_NE(alert, QD2_DigRegionComponent::k_noFx);
    EXPECT_EQ(grid->getAlertPos(), far);
    grid->checkSoundEnemy(near);
    grid->checkSoundEnemy(far);
    EXPECT_EQ(grid->getAlertPos(), near);
    EXPECT_EQ(grid->getAlertSoundHandle(), alert);
    EXPECT_EQ(plays(k_alert), 1u);

    // Each update measures again from scratch: a farther dig then wins.
    grid->Update(0.1f);
    grid->checkSoundEnemy(far);
    EXPECT_EQ(grid->getAlertPos(), far);
    // The alert stops its duration after the last dig, and a later dig
    // starts it again.
    grid->Update(0.1f);
    grid->Update(0.15f);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(grid->getAlertSoundHandle(), QD2_DigRegionComponent::k_noFx);
    grid->checkSoundEnemy(near);
    EXPECT_EQ(playing(), std::vector<StringID>{k_alert});

    // An inverted region is silent.
    grid->Update(1.0f);
    QD2_DigRegionComponent* inverted = soundingRegion(true);
    inverted->checkSoundEnemy(near);
    EXPECT_EQ(inverted->getAlertSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_TRUE(playing().empty());
}

TEST_F(DigFeedbackTest, LeavingTheWorldStopsEverySoundAtOnceAndForgetsTheEmitters)
{
    QD2_DigRegionComponent* grid = soundingRegion();
    grid->playComputationSound(Vec3d(1.0f, 1.0f, 0.0f), false);
    grid->playComputationSound(Vec3d(1.0f, 1.0f, 0.0f), true);
    grid->checkSoundEnemy(Vec3d(1.0f, 1.0f, 0.0f));
    grid->playParticles(Vec3d(1.0f, 1.0f, 0.0f), false, 0.0f);
    ASSERT_EQ(playing().size(), 3u);
    ASSERT_EQ(grid->getParticleHandles(QD2_DigRegionComponent::Pool_Empty).size(), 1u);
    grid->onBecomeInactive();
    // The fill ends as when it times out.
    EXPECT_EQ(playing(), std::vector<StringID>{k_fillEnd});
    EXPECT_EQ(grid->getDigSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_EQ(grid->getFillSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_EQ(grid->getAlertSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_TRUE(grid->getParticleHandles(QD2_DigRegionComponent::Pool_Empty).empty());

    // The same on destruction.
    grid->onBecomeActive();
    grid->playComputationSound(Vec3d(1.0f, 1.0f, 0.0f), false);
    grid->onStartDestroy(false);
    EXPECT_EQ(grid->getDigSoundHandle(), QD2_DigRegionComponent::k_noFx);
    EXPECT_EQ(playing(), std::vector<StringID>{k_fillEnd});
}

TEST_F(DigFeedbackTest, ChangedCellsArmOneEmitterASpacingApartAndEmittersAreReusedFromFrameToFrame)
{
    // 0.25 cells and a spacing of 1: emissions keep four cells apart along
    // rows and along columns (row 10 emits at columns 1 and 8, row 11 is too
    // close, row 14 emits again).
    QD2_DigRegionComponent* grid = soundingRegion();
    for (u32 c = 1; c <= 12; ++c)
        grid->getCell(c, 10)->flags |= QD2_DigBoxDatas::Changed;
    for (u32 c = 1; c <= 4; ++c)
        grid->getCell(c, 11)->flags |= QD2_DigBoxDatas::Changed;
    grid->getCell(2, 14)->flags |= QD2_DigBoxDatas::Changed;
    grid->recomputeData(grid->getBorder());
    using Region = QD2_DigRegionComponent;
    EXPECT_EQ(grid->getParticlePoolUsed(Region::Pool_Solid), 3u);
    EXPECT_EQ(grid->getParticleHandles(Region::Pool_Solid).size(), 3u);
    EXPECT_EQ(plays(k_filledParticles), 3u);
    // The marks are consumed.
    EXPECT_EQ(grid->getCell(5, 10)->flags & QD2_DigBoxDatas::Changed, 0u);

    // The next update mutes them and keeps them; a dig re-arms them without
    // starting new effects. Cells that became empty use the other pool.
    grid->Update(0.0f);
    EXPECT_EQ(grid->getParticlePoolUsed(Region::Pool_Solid), 0u);
    bool changed = false;
    grid->applyBrushCircle(Vec2d(20.5f, 10.5f), 1, false, changed, 0.0f);
    grid->applyBrushCircle(Vec2d(30.5f, 10.5f), 1, false, changed, 0.0f);
    grid->Update(0.0f);
    EXPECT_EQ(grid->getParticlePoolUsed(Region::Pool_Empty), 2u);
    grid->Update(0.0f);
    grid->applyBrushCircle(Vec2d(20.5f, 10.5f), 1, true, changed, 0.0f);
    grid->applyBrushCircle(Vec2d(30.5f, 10.5f), 1, true, changed, 0.0f);
    grid->Update(0.0f);
    EXPECT_EQ(grid->getParticlePoolUsed(Region::Pool_Solid), 2u);
    EXPECT_EQ(grid->getParticleHandles(Region::Pool_Solid).size(), 3u);
    EXPECT_EQ(plays(k_filledParticles), 3u);
    EXPECT_EQ(plays(k_emptiedParticles), 2u);

    // At most 101 emissions a pool and frame.
    for (u32 i = 0; i < 150; ++i)
        grid->playParticles(Vec3d(1.0f, 1.0f, 0.0f), false, 0.0f);
    EXPECT_EQ(grid->getParticlePoolUsed(Region::Pool_Empty), 101u);
    EXPECT_EQ(grid->getParticleHandles(Region::Pool_Empty).size(), 101u);
}

TEST_F(DigRegionTest, DigParticlesSetTheirGeneratorsEmittingForOneFrameTurnedByTheirSide)
{
    ZOR::Test::ParticleAdapter adapter;
    ASSERT_TRUE(ZOR_ParticleGenerator::initPool());
    FxBankComponent_Template bankTemplate;
    FxDescriptor_Template dust;
    dust.m_name = StringID("dust");
    ParticleGeneratorParameters& params = dust.m_particleGenerator.getParameters();
    params.m_maxParticles = 10;
    params.m_phases.push_back(ZOR::Test::phaseOf(1.0f));
    params.m_phaseCount = 1;
    params.m_emitInterval = 0.1f;
    bankTemplate.m_fxList.push_back(dust);
    FXControllerComponent_Template fxTemplate;
    FXControl control;
    control.m_name = k_emptiedParticles;
    control.m_fxNames.push_back(StringID("dust"));
    fxTemplate.m_controls.push_back(control);
    control.m_name = k_filledParticles;
    fxTemplate.m_controls.push_back(control);
    fxTemplate.onTemplateLoaded(false);
    m_regionTemplate.m_emptiedParticlesFx = k_emptiedParticles;
    m_regionTemplate.m_filledParticlesFx = k_filledParticles;

    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* bank = add<FxBankComponent>(actor, &bankTemplate);
    bank->onActorLoaded(Pickable::HotReloadType_None);
    auto* fx = add<FXControllerComponent>(actor, &fxTemplate);
    fx->onActorLoaded(Pickable::HotReloadType_None);
    auto* grid = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
    grid->m_width = 5.0f;
    grid->m_height = 5.0f;
    grid->m_cellSize = 0.25f;
    grid->m_particlesPerFrame = 2;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    grid->onBecomeActive();

    auto generators = [&](u32 pool)
    {
        vector<ZOR_ParticleGenerator*> out;
        fx->getParticleGeneratorsFromHandle(grid->getParticleHandles(pool)[0], out);
        return out;
    };
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.5f, 10.5f), 1, false, changed, 0.0f);
    grid->Update(0.0f);
    using Region = QD2_DigRegionComponent;
    ASSERT_EQ(grid->getParticleHandles(Region::Pool_Empty).size(), 1u);
    vector<ZOR_ParticleGenerator*> emptied = generators(Region::Pool_Empty);
    ASSERT_EQ(emptied.size(), 1u);
    // Two particles a frame, at the first changed cell of the scan, (9, 9);
    // an emptied cell dug without a direction turns its effect over.
    EXPECT_FLOAT_EQ(emptied[0]->getParameters().m_emitInterval, (1.0f / 60.0f) / 2.0f);
    auto instanceOf = [&](const ZOR_ParticleGenerator* generator)
    {
        for (const FxBankComponent::FxInstance& instance : bank->getInstances())
            if (instance.generator == generator)
                return instance;
        ADD_FAILURE() << "no instance";
        return FxBankComponent::FxInstance();
    };
    EXPECT_FLOAT_EQ(instanceOf(emptied[0]).extraAngle, 3.14159265f);
    EXPECT_FLOAT_EQ(instanceOf(emptied[0]).position.x, 9.5f * 0.25f);
    EXPECT_FLOAT_EQ(instanceOf(emptied[0]).position.y, 9.5f * 0.25f);
    grid->Update(0.0f);
    EXPECT_EQ(emptied[0]->getParameters().m_emitInterval, QD2_DigRegionComponent::k_mutedEmitPeriod);

    // An emitter for cells that became earth.
    grid->applyBrushCircle(Vec2d(10.5f, 10.5f), 1, true, changed, 0.0f);
    grid->Update(0.0f);
    vector<ZOR_ParticleGenerator*> filled = generators(Region::Pool_Solid);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_FLOAT_EQ(filled[0]->getParameters().m_emitInterval, (1.0f / 60.0f) / 2.0f);
    EXPECT_EQ(instanceOf(filled[0]).extraAngle, 0.0f);
    EXPECT_EQ(emptied[0]->getParameters().m_emitInterval, QD2_DigRegionComponent::k_mutedEmitPeriod);

    // The actor goes before the generator pool.
    m_scene.unregisterPickable(actor, false);
    m_scene.processUnregisterPending(false);
    m_actors.erase(std::find(m_actors.begin(), m_actors.end(), actor));
    delete actor;
    ZOR_ParticleGenerator::freePool();
}
} // namespace ZOR

namespace ZOR
{
TEST_F(DigRegionTest, AnActiveRegionTakesPartInTheTouchInteractionOnceAndLeavesItWhenInactive)
{
    DRCInteractManager touches;
    DRCInteractManager* previous = DRCInteractManager::ms_instance;
    DRCInteractManager::ms_instance = &touches;
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    ASSERT_EQ(touches.getActors().size(), 1u);
    EXPECT_EQ(touches.getActors()[0].actor, grid->getActor());
    EXPECT_EQ(touches.getActors()[0].priority, 0u);
    EXPECT_EQ(m_manager.getRegions().size(), 1u);
    // Registered once.
    grid->onBecomeActive();
    EXPECT_EQ(touches.getActors().size(), 1u);
    EXPECT_EQ(m_manager.getRegions().size(), 1u);
    // A touch reaches the region and changes nothing.
    EventDRCInteract touch;
    grid->getActor()->onEvent(&touch);
    EXPECT_TRUE(emptyInnerCells(*grid).empty());
    EXPECT_EQ(grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_GridChanged, 0u);

    grid->onBecomeInactive();
    EXPECT_EQ(touches.getActors().size(), 0u);
    EXPECT_TRUE(m_manager.getRegions().empty());
    EXPECT_EQ(grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_Registered, 0u);
    DRCInteractManager::ms_instance = previous;
}

TEST_F(DigRegionTest, MovingTheRegionRebuildsItsGeometryAtTheNewPlaceWithoutTouchingTheGrid)
{
    QD2_DigRegionComponent* grid = region(5.0f, 5.0f, 0.25f);
    bool changed = false;
    grid->applyBrushCircle(Vec2d(10.5f, 10.5f), 3, false, changed, 0.0f);
    grid->Update(0.0f);
    const Cells dug = emptyInnerCells(*grid);
    ASSERT_EQ(validIslets(*grid), 2u);
    std::vector<Vec2d> before;
    for (u32 i = 0; i < grid->getCollisionsUsed(); ++i)
        before.push_back(grid->getCollisions()[i]->getPosAt(1));

    Actor* actor = grid->getActor();
    const Vec3d oldPos = actor->getPos();
    actor->setPos(Vec3d(3.0f, -2.0f, 0.0f));
    grid->onPosChanged(oldPos, actor->getPos());
    EXPECT_EQ(emptyInnerCells(*grid), dug);
    EXPECT_EQ(grid->getDirtyFlags() & QD2_DigRegionComponent::Dirty_GridChanged, 0u);
    ASSERT_EQ(grid->getCollisionsUsed(), before.size());
    for (u32 i = 0; i < before.size(); ++i)
    {
        const Vec2d moved = grid->getCollisions()[i]->getPosAt(1);
        EXPECT_NEAR(moved.x, before[i].x + 3.0f, 1e-4f) << i;
        EXPECT_NEAR(moved.y, before[i].y - 2.0f, 1e-4f) << i;
    }
    AABB box;
    grid->getGridAABB(box, true);
    EXPECT_EQ(box.getMin(), Vec2d(3.0f, -2.0f));
    // Textures that follow the actor start from its new place.
    EXPECT_FLOAT_EQ(grid->m_solidUV.uOrigin, 3.0f);
    EXPECT_FLOAT_EQ(grid->m_holeUV.vOrigin, 2.0f);
}

TEST_F(DigRegionTest, AStripRemembersTheEndsItWasBuiltWithAndEmptiesEveryColumnDugIntoAtAll)
{
    m_regionTemplate.m_extremityMode = true;
    // 40 columns, two inner rows.
    QD2_DigRegionComponent* strip = region(10.0f, 1.0f, 0.25f);
    ASSERT_EQ(strip->getRows(), 4u);
    EXPECT_EQ(strip->m_mergeRunLength, 1);
    const f32 inset = 0.1f * 0.25f;
    ASSERT_EQ(strip->getInitialLeftEnds().size(), 1u);
    EXPECT_NEAR(strip->getInitialLeftEnds()[0], 0.25f + inset, 1e-5f);
    EXPECT_NEAR(strip->getInitialRightEnds()[0], 9.75f - inset, 1e-5f);

    // Two cells of the upper row dug: their columns go whole; the strip
    // breaks in two, and the ends the dig made are not initial ones.
    bool changed = false;
    strip->applyBrushCircle(Vec2d(20.5f, 1.2f), 1, false, changed, 0.0f);
    ASSERT_TRUE(strip->isCellSolid(20, 2));
    strip->Update(0.0f);
    EXPECT_FALSE(strip->isCellSolid(19, 2));
    EXPECT_FALSE(strip->isCellSolid(20, 2));
    EXPECT_EQ(validIslets(*strip), 2u);
    EXPECT_EQ(strip->getInitialLeftEnds().size(), 1u);

    // A move takes the ends as they stand as the initial ones.
    Actor* actor = strip->getActor();
    const Vec3d oldPos = actor->getPos();
    actor->setPos(Vec3d(1.0f, 0.0f, 0.0f));
    strip->onPosChanged(oldPos, actor->getPos());
    ASSERT_EQ(strip->getInitialLeftEnds().size(), 2u);
    EXPECT_NEAR(strip->getInitialRightEnds()[0], 4.75f - inset, 1e-5f);
    EXPECT_NEAR(strip->getInitialLeftEnds()[1], 5.25f + inset, 1e-5f);
}

TEST_F(DigRegionTest, AThinWallThatGrowsBackIsMergedAwayAgainAtEveryUpdateUntilItsSidesGrowBack)
{
    // Two tunnels, one cell of earth between them (column 5), regrowing in
    // 2 s; the wall's cells are merged away and grow back at once, so that
    // every update rebuilds the region without the wall while the grid,
    // between updates, has it; the wall's cells tell the world they grew
    // back only once the tunnels beside them have grown back.
    EventManager events;
    EventManager* previous = Singletons::get().m_eventManager;
    Singletons::get().m_eventManager = &events;
    DiggingRecorder refills;
    events.registerEvent(EventDigging::GetClassCRCStatic(), &refills);
    Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    auto* grid = add<QD2_DigRegionComponent>(actor, &m_regionTemplate);
    grid->m_width = 12.0f;
    grid->m_height = 10.0f;
    grid->m_cellSize = 1.0f;
    grid->m_regenSpeed = 1.0f;
    grid->onActorLoaded(Pickable::HotReloadType_None);
    grid->onBecomeActive();
    Actor* walker = addActor(Vec3d(1.0f, 10.0f, 0.0f));
    PolylineChangedRecorder rebuilds;
    walker->registerEvent(EventPolylineChanged::GetClassCRCStatic(), &rebuilds);
    EventStickOnPolyline stick;
    stick.setSender(walker->getRef());
    stick.setIsSticked(true);
    actor->onEvent(&stick);

    // Columns 3-4 and 6-7 of rows 3 to 6.
    bool changed = false;
    for (const f32 y : {4.5f, 6.5f})
        for (const f32 x : {4.5f, 7.5f})
            grid->applyBrushCircle(Vec2d(x, y), 1, false, changed, 0.0f);
    for (u32 r = 3; r <= 6; ++r)
        for (const u32 c : {3u, 4u, 6u, 7u})
            grid->resetBoxRegeneration(c + 12 * r, false, 2.0f);
    ASSERT_EQ(emptyInnerCells(*grid).size(), 16u);
    auto wallTold = [&]
    {
        u32 count = 0;
        for (const auto& seen : refills.events)
            count += seen.from.x == 5.5f ? 1u : 0u;
        return count;
    };
    // While the tunnels wait, each update merges the wall away (one hole
    // in the earth instead of two) and grows it back.
    for (u32 i = 0; i < 3; ++i)
    {
        grid->Update(0.5f);
        EXPECT_EQ(rebuilds.count, i + 1);
        EXPECT_EQ(validIslets(*grid), 2u) << i;
        EXPECT_TRUE(grid->isCellSolid(5, 4)) << i;
        EXPECT_EQ(wallTold(), 0u) << i;
    }
    // Then the tunnels grow back, the wall stays and each of its cells is
    // told once; the rebuilds stop.
    for (u32 i = 0; i < 6; ++i)
        grid->Update(0.5f);
    EXPECT_EQ(validIslets(*grid), 1u);
    EXPECT_EQ(wallTold(), 4u);
    const u32 settled = rebuilds.count;
    grid->Update(0.5f);
    EXPECT_EQ(rebuilds.count, settled);
    EXPECT_TRUE(emptyInnerCells(*grid).empty());
    walker->unregisterEvent(EventPolylineChanged::GetClassCRCStatic(), &rebuilds);
    events.unregisterEvent(EventDigging::GetClassCRCStatic(), &refills);
    Singletons::get().m_eventManager = previous;
}
} // namespace ZOR
