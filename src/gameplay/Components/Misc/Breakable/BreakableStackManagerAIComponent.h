#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/AI/AnimationAtlasPlayer.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Environment/ProceduralPolyline.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackElementData.h"

#include <memory>
#include <vector>

// A breakable stack: a vertical grid of square cells (row 0 at the bottom,
// the actor's initial position at the lower-left corner) into which stack
// elements print blocks of boxes. The manager keeps standing blocks up,
// lets unsupported ones shake and fall one row at a time, scrolls the whole
// stack when asked, gives the outline of each group of boxes collision
// (side polylines chained into loops) and every open box a phantom, takes
// hits (hit points, cooldown, delayed explosions that hit their
// neighbours), breaks blocks into flying boxes and fragments, and draws
// every box in one quad batch and every fragment in another.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "BreakableStackManagerAIComponent_Template", ...the AI's
//    fields..., "shakeDuration": 0.3, "hitCooldown": 0.5,
//    "fragmentGravity": -15, "flyDuration": 3, "blockMaterial": {...},
//    "fragmentMaterial": {...}, "cellSize": 1, "reservedValue": 0}
//   instance: {"columns": 4, "rows": 4, "fallStep": 0.1,
//    "scrollMode": false, "frameSync": true, "scrollSpeed": 0.5}

namespace ZOR
{
class Actor;
class Event;
class EventBreakableQuery;
class EventDRCInteract;
class HitStim;
class LinkComponent;
class View;
class BreakableStackManagerAIComponent_Template;

class BreakableStackManagerAIComponent : public AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableStackManagerAIComponent, AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 EmptyCell = 0xFFFFFFFFu;
    static constexpr u32 NoGridPos = 0xFFFFFFFFu;
    // Most cells of the grid (columns x rows); a larger grid is refused.
    static constexpr u32 MaxGridCells = 0x100000u;
    static constexpr u32 ScrollStepId = 0x71E6ACF3u;
    static constexpr u32 ExplosionFxId = 0xBBD1CBECu;
    static constexpr u32 ExplosionSoundId = 0x284BD1B5u;

    using Contacts = FixedArray<SCollidableContact, CollidableContactMax>;

    // Fragments thrown by one box.
    class ParticlesGenerator
    {
    public:
        class Particle
        {
        public:
            virtual ~Particle() = default;
            Vec2d m_velocity = Vec2d::Zero();
            Vec2d m_startPos = Vec2d::Zero();
            Vec2d m_pos = Vec2d::Zero();
            f32 m_alpha = 1.0f;
            f32 m_angle = 0.0f;
            f32 m_scale = 1.0f;
            f32 m_age = 0.0f;
            f32 m_lifetime = 2.0f;
            u32 m_atlasIndex = 0;
            bool m_spinPositive = false;
        };

        virtual ~ParticlesGenerator() = default;
        void addParticles(u32 atlasIndex, const Vec2d& dir, const Vec2d& pos, f32 scale);
        void update(f32 dt);
        const std::vector<Particle>& getParticles() const { return m_particles; }

    private:
        std::vector<Particle> m_particles;
    };

    // One side polyline of a box.
    class PolylineBox
    {
    public:
        virtual ~PolylineBox() = default;
        ProceduralPolyline m_polyline;
        SafeArray<Vec2d, 8> m_points;
    };

    class Box;

    // The eight neighbours of a box, null where there is none.
    struct NeighborBox
    {
        Box* m_upLeft = nullptr;
        Box* m_up = nullptr;
        Box* m_upRight = nullptr;
        Box* m_right = nullptr;
        Box* m_downRight = nullptr;
        Box* m_down = nullptr;
        Box* m_downLeft = nullptr;
        Box* m_left = nullptr;
    };

    class Box
    {
    public:
        Box() = default;
        // Sides off, phantom back to the pool.
        ~Box();
        Box(const Box&) = delete;
        Box& operator=(const Box&) = delete;

        // Sides on and off against the neighbours; the phantom follows.
        void updateOnOffPolylineBox(NeighborBox& nb, f32 depth);
        // Chains every active side to the side continuing the outline.
        void updateConnectionBox(NeighborBox& nb);
        static void connect(PolylineBox& from, PolylineBox& to);
        void activeBox(f32 depth);
        void desactiveBox();
        // Side k set from the box's world lower-left corner.
        void setSidePoints(u32 k, const Vec2d& lowerLeft, f32 cellSize);
        bool isSideActive(u32 k) const { return m_sides[k].m_polyline.isActive(); }

        AnimationAtlas m_intactAtlas;
        AnimationAtlas m_damagedAtlas;
        AnimationAtlasPlayer m_atlasPlayer;
        vector<u32> m_fragments;
        Vec2d m_pos = Vec2d::Zero();
        bool m_present = true;
        f32 m_zTravel = 0.0f;
        f32 m_z = 0.0f;
        f32 m_angle = 0.0f;
        Vec2d m_velocity = Vec2d::Zero();
        Vec2d m_startPos = Vec2d::Zero();
        PhysPhantom* m_phantom = nullptr;
        bool m_phantomInserted = false;
        PolylineBox m_sides[4];
        ParticlesGenerator m_particles;
    };

    enum State : i32
    {
        Resting = 0,
        Shaking = 1,
        Falling = 2,
        Broken = 3,
        Dead = 4,
    };

    enum Flag : u16
    {
        Visited = 0x1,
        Unsupported = 0x2,
        SpinClockwise = 0x4,
        Jolting = 0x8,
        Anchored = 0x10,
        Explosive = 0x20,
        Detonating = 0x40,
        HasEye = 0x80,
    };

    class Block
    {
    public:
        Block() = default;
        ~Block() { destroyBoxes(); }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;

        void Init(Actor* owner, IEventListener* listener, u32 row, u32 col, f32 cellSize, const InfoHeadElement& info,
                  const FxData& fx);
        // Drops the bottom rows without a present box; true when any was.
        bool checkEmptyRow();
        Box* getGlobalBox(u32 gridRow, u32 gridCol);
        void getLocalBoxNeighbor(u32 gridRow, u32 gridCol, NeighborBox& nb);
        void resetConnection();
        void destroyBoxes();

        Box* box(u32 i, u32 j) { return m_boxes[i * m_width + j].get(); }
        const Box* box(u32 i, u32 j) const { return m_boxes[i * m_width + j].get(); }
        bool hasFlag(u16 flag) const { return (m_flags & flag) != 0; }
        void setFlag(u16 flag, bool on) { m_flags = on ? u16(m_flags | flag) : u16(m_flags & ~flag); }
        bool isStanding() const { return m_state != Broken && m_state != Dead; }
        // The grid row of the block's local row 'i'.
        u32 gridRow(u32 i) const { return m_row + i - m_firstRow; }
        // Calls fn(i, j, box) for each present box of the remaining rows, row
        // by row from the lowest.
        template <class Fn>
        void forEachPresentBox(Fn&& fn)
        {
            for (u32 i = m_firstRow; i < m_height; ++i)
            {
                for (u32 j = 0; j < m_width; ++j)
                {
                    Box* b = box(i, j);
                    if (b->m_present)
                        fn(i, j, *b);
                }
            }
        }
        // As forEachPresentBox, with the box's neighbours looked up within
        // this block only: fn(box, neighbours).
        template <class Fn>
        void forEachPresentBoxWithLocalNeighbors(Fn&& fn)
        {
            forEachPresentBox(
                [&](u32 i, u32 j, Box& b)
                {
                    NeighborBox nb;
                    getLocalBoxNeighbor(i, j, nb);
                    fn(b, nb);
                });
        }
        void updateParticles(f32 dt)
        {
            forEachPresentBox([dt](u32, u32, Box& b) { b.m_particles.update(dt); });
        }

        u32 m_width = 0;
        u32 m_height = 0;
        u32 m_row = 0;
        u32 m_col = 0;
        f32 m_x = 0.0f;
        f32 m_y = 0.0f;
        i32 m_state = Resting;
        f32 m_timer = 0.0f;
        f32 m_flyTime = 0.0f;
        f32 m_hitCooldown = 0.0f;
        i32 m_hitPoints = 2;
        u32 m_firstRow = 0;
        f32 m_alpha = 1.0f;
        f32 m_cellSize = 1.0f;
        u16 m_flags = Unsupported;
        f32 m_blastRadius = 1.0f;
        f32 m_explosionDelay = 0.0f;
        f32 m_detonationTimer = 0.0f;
        Vec2d m_detonationDir = Vec2d::Zero();
        f32 m_blinkTimer = 0.0f;
        u32 m_blinkDimmed = 1;
        u32 m_blinkCount = 0;
        ObjectRef m_detonationSender;
        ActorRef m_elementActor;
        FxData m_fx;
        // Row by row, bottom row first; m_width boxes a row.
        std::vector<std::unique_ptr<Box>> m_boxes;
    };

    BreakableStackManagerAIComponent();
    ~BreakableStackManagerAIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    const BreakableStackManagerAIComponent_Template* getStackTemplate() const;

    // ---- layout
    // Prints the element's block at (row, col); NoGridPos takes the cell
    // from the element actor's position.
    void createBlocks(Actor* elementActor, u32 row, u32 col);
    // The same with the element given directly, placed at elementPos when
    // no cell is given.
    void createBlocks(IBreakableStackElement& element, const ActorRef& elementActor, const Vec3d& elementPos, u32 row,
                      u32 col);
    AABB getMinMaxBox() const;
    bool addBlockInGrid(Block* block);
    bool gridZoneIsFree(Block* block) const;
    Block* getBlock(u32 row, u32 col) const;
    Box* getBox(u32 row, u32 col) const;
    void activateAllBox(bool on);
    // Empties the stack and builds the grid again at the current size (the
    // instance fields were read again).
    void postLoadProperties();
    void gridInit();

    // ---- update
    void startFallBlock(Block& block, bool byScroll);
    void updateOffset(f32 dt);
    void updateGravityTree();
    void checkContacts(Block* block);
    void updateBlock(f32 dt);
    void removeAllDisabledBlock();
    void updatePosPolyline();
    void updateConnection();
    void updatePolyline(f32 dt);
    void updateParticles(f32 dt);
    void growAABB();
    void clearConnection();
    void getGlobalBoxNeighbor(u32 gridRow, u32 gridCol, NeighborBox& nb) const;
    u32 playFx(const StringID& id, const Vec3d& pos);
    void playSound(const StringID& id, const Vec2d& localPos);

    // ---- fragments, flight, drawing
    void updatePosBallistics(Block* block, f32 dt);
    Vec2d getShake(f32 ampX, f32 freqX, f32 ampY, f32 freqY, bool jolt) const;
    void drawAtlas(const vector<View*>& views);
    void drawParticles(Box* box);
    // The quads drawAtlas wrote last (never more than the batch holds).
    u32 getLastBoxQuadCount() const { return m_lastBoxQuads; }

    // ---- hits
    bool canReceiveHit(HitStim* stim) const;
    void receiveHit(const Contacts& contacts, const Vec2d& dir, u32 level, const ObjectRef& sender,
                    ObjectRef initiating);
    Block* searchBlockbyPhysCollidable(const ObjectRef& collidable);
    bool searchDestroyBlock(const ObjectRef& collidable, const Vec2d& dir, u32 level, const ObjectRef& sender,
                            const ObjectRef& initiating);
    void hitBlock(Block& block, const Vec2d& dir, u32 level, const ObjectRef& sender, const ObjectRef& initiating);
    void destroyBlock(Block& block, const Vec2d& dir, const ObjectRef& sender, const ObjectRef& initiating);
    bool getCanBlockHits(const PhysContactsContainer* contacts);
    void receiveQueryBreakable(EventBreakableQuery* query);
    void sendEventToPolyline(Event* event, const ObjectRef& polyline);
    // A touch that begins on a block with an eye is a level 1 hit pointing
    // right.
    void receiveDRCInteract(EventDRCInteract* event);

    // Stack origin: the bound initial position plus the scroll offset.
    Vec2d getOrigin() const;
    const vector<u32>& getGrid() const { return m_grid; }
    const vector<u32>& getNextGrid() const { return m_nextGrid; }
    const std::vector<std::unique_ptr<Block>>& getBlocks() const { return m_blocks; }
    const vector<u32>& getFreeSlots() const { return m_freeSlots; }
    u32 getColumns() const { return m_columns; }
    u32 getRows() const { return m_rows; }
    void setGridSize(u32 columns, u32 rows)
    {
        m_columns = columns;
        m_rows = rows;
    }
    f32 getCellSize() const { return m_cellSize; }
    const Vec2d& getOffset() const { return m_offset; }
    f32 getTime() const { return m_time; }
    AtlasDynamicObject& getBlockBatch() { return *m_blockBatch; }
    AtlasDynamicObject& getFragmentBatch() { return *m_fragmentBatch; }
    bool isReloading() const { return m_reloading; }
    static const vector<BreakableStackManagerAIComponent*>& getManagerList() { return s_managerList; }

    // Instance fields.
    u32 m_columns = 4;
    u32 m_rows = 4;
    f32 m_fallStep = 0.1f;
    bool m_scrollMode = false;
    bool m_frameSync = true;
    f32 m_scrollSpeed = 0.5f;

private:
    void buildCellShape();
    // Frees the block of the slot and nulls it (no free-list entry).
    void freeSlot(u32 slot);
    void emptyCell(u32 gridRow, u32 gridCol);
    void throwFragments(Block& block, Box& box, const Vec2d& dir, f32 scale);
    void explodeAround(Block& block, Box& box, const ObjectRef& initiating);
    u32 slotOf(const Block* block) const;
    u32 packColour(f32 f) const;

    LinkComponent* m_linkComponent = nullptr;
    vector<u32> m_grid;
    vector<u32> m_nextGrid;
    std::vector<std::unique_ptr<Block>> m_blocks;
    vector<u32> m_freeSlots;
    // Held apart: the batches' mesh data is aligned wider than the
    // component.
    std::unique_ptr<AtlasDynamicObject> m_blockBatch;
    std::unique_ptr<AtlasDynamicObject> m_fragmentBatch;
    vector<Vec2d> m_atlasUVs;
    u32 m_atlasEntryCount = 0;
    PhysShapePolygon m_cellShape;
    f32 m_cellSize = 1.0f;
    Vec2d m_offset = Vec2d::Zero();
    f32 m_time = 0.0f;
    u32 m_frameCounter = 0;
    f32 m_quadMargin = 1.0f / 6.0f;
    bool m_drcRegistered = false;
    bool m_reloading = false;
    u32 m_lastBoxQuads = 0;

    static vector<BreakableStackManagerAIComponent*> s_managerList;
};

class BreakableStackManagerAIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableStackManagerAIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BreakableStackManagerAIComponent)

public:
    BreakableStackManagerAIComponent_Template() = default;
    ~BreakableStackManagerAIComponent_Template() override = default;

    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;

    f32 m_shakeDuration = 0.3f;
    f32 m_hitCooldown = 0.5f;
    f32 m_fragmentGravity = -15.0f;
    f32 m_flyDuration = 3.0f;
    GFXMaterialSerializable m_blockMaterial;
    GFXMaterialSerializable m_fragmentMaterial;
    f32 m_cellSize = 1.0f;
    u32 m_reservedValue = 0;

private:
    bool m_materialsLoaded = false;
};
} // namespace ZOR
