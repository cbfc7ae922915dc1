#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/AI/AnimationAtlasPlayer.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackElementData.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackManagerAIComponent.h"

#include <memory>

// A stack element describes one block: a rectangle of width x height square
// boxes (bottom row first), each cell a box or a hole, with the frames and
// fragments of every box, hit points and the effect ids of the block.
//
// Linked to a breakable stack manager (managerPath names its actor) the
// element prints its block into the manager's grid and shows nothing itself;
// it keeps where the printed block landed and whether it broke. Without a
// manager it runs its own block, centred on the actor: hits cost hit points
// (a short jolt, fragments), the hit that takes the last breaks the block
// into boxes that fly and fade, and after the flight the block is dead and
// the actor no longer updates.
//
// The cell data (InfoElement, InfoElementList, FragmentsList, FxData) and the
// block header (InfoHeadElement) are the stack's element data, which the
// manager reads through IBreakableStackElement when it prints a block.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "BreakableStackElementAIComponent_Template", ...the AI's fields...,
//    "gridElements": [{"list": [{"present": true, "reserved": 0,
//        "intactAtlas": {"keys": [...]}, "damagedAtlas": {"keys": [...]},
//        "fragments": {"list": [3, 4]}}]}],
//    "width": 1, "height": 1, "fxData": {...six ids...}, "gameMaterialPath": "",
//    "hitPoints": 2, "blockMaterial": {...}, "fragmentMaterial": {...},
//    "hitCooldown": 0.5, "fragmentGravity": -15, "flyDuration": 3,
//    "cellSize": 1, "anchored": false, "printAtStart": false,
//    "explosive": false, "blastRadius": 1, "explosionDelay": 0, "eyePath": ""}

namespace ZOR
{
class AtlasDynamicObject;
class BreakableStackElementAIComponent_Template;
class Event;
class FXControllerComponent;
class GameMaterial_Template;
class View;

class BreakableStackElementAIComponent : public AIComponent, public IBreakableStackElement
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableStackElementAIComponent, AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoCell = 0xFFFFFFFFu;
    // The element's own block is a stack block, with the stack's states
    // (Resting, Broken, Dead) and flags (SpinClockwise, Jolting).
    using Block = BreakableStackManagerAIComponent::Block;
    using Box = BreakableStackManagerAIComponent::Box;
    using enum BreakableStackManagerAIComponent::State;
    using enum BreakableStackManagerAIComponent::Flag;
    // m_savedState once the own block broke, and once its flight ended.
    static constexpr u32 SavedBroken = 3;
    static constexpr u32 SavedDead = 4;
    static constexpr f32 JoltDuration = 0.2f;
    // Turn of a flying box per update, radians.
    static constexpr f32 FlySpin = 0.15707964f;

    BreakableStackElementAIComponent();
    ~BreakableStackElementAIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Ties the game material to the actor's resources; asks the spawn pools
    // to keep one eye ready (at most five).
    void onFinalizeLoad() override;
    // The eye goes and the pool request is withdrawn.
    void onStartDestroy(bool hotReload) override;
    // A dead standalone block stays dead; a linked element that prints at
    // start and has not printed in this load runs again (unless paused), so
    // that a checkpoint saved after its print does not keep it stopped.
    void onCheckpointLoaded() override;
    // A linked element covers its manager's whole stack.
    void onSceneActive() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    // The own block's boxes in one quad batch (standalone only).
    void batchPrimitives(const vector<View*>& views) override;

    // The colour of a fading quad: opacity in the top byte over white;
    // opaque white from an opacity of 255/256 up.
    static u32 fadeColour(f32 alpha);

    const BreakableStackElementAIComponent_Template* getElementTemplate() const;
    InfoHeadElement getInfoElement() const override;
    const FxData& getFxData() const override;
    const vector<InfoElementList>& getGridElement() const override;
    bool hasEye() const override;
    void saveCheckpointPos(u32 row, u32 col) override
    {
        m_printRow = row;
        m_printCol = col;
    }
    void flagDestroy() override { m_destroyed = true; }
    // Instance fields, before the actor loads.
    void setManagerPath(const ObjectPath& path) { m_managerPath = path; }
    void setMaxPrints(u32 maxPrints) { m_maxPrints = maxPrints; }
    // Linked while the manager path named an object at load.
    bool isLinked() const { return m_manager.isValid(); }
    // The manager component of the linked object, or null.
    BreakableStackManagerAIComponent* getManagerComponent() const;
    // Prints the block into the manager's grid, where it last landed or
    // else at the element's place; counted only when a manager took it.
    void printBlock();
    void initBlock();
    // Places the eye at pos, or without one at the element (plus half the
    // block, counted in boxes, while linked); takes one from the pool when
    // none is held, and removes it once the block broke.
    void updateEye(Vec3d* pos) override;
    const ObjectRef& getEye() const { return m_eye; }

    // ---- the own block
    void hitBlock(const Vec2d& dir, u32 level, const ObjectRef& sender);
    void destroyBlock(const Vec2d& dir, u32 level, const ObjectRef& sender);
    // Collision of the present boxes: on (outline only) or off.
    void activateAllBox(bool on);
    // Sides and phantoms follow the actor's place and angle; the outline is
    // switched and chained again.
    void updatePolyline(f32 dt);
    void updateParticles(f32 dt);
    void updatePosBallistics(f32 dt);
    void growAABB();
    void sendEventToPolyline(Event* event, const ObjectRef& polyline);
    void drawAtlas(const vector<View*>& views);
    void drawParticles(const Box* box) const;
    // Jolt offset: ampX (1 + 0.1 r1) sin(t freqX) across; along y with jolt
    // ay/2 + ay/2 sin(t freqY), never below the rest place.
    Vec2d getShake(f32 ampX, f32 freqX, f32 ampY, f32 freqY, bool jolt) const;

    const Block& getBlock() const { return m_block; }
    u32 getSavedState() const { return m_savedState; }
    u32 getPrintCount() const { return m_printCount; }
    bool isDestroyed() const { return m_destroyed; }
    u32 getPrintRow() const { return m_printRow; }
    u32 getPrintCol() const { return m_printCol; }
    f32 getHalfWidth() const { return m_halfWidth; }
    f32 getHalfHeight() const { return m_halfHeight; }

private:
    void playSound(const StringID& id);
    void initAtlas();

    ObjectPath m_managerPath;
    u32 m_maxPrints = 0;
    bool m_destroyed = false;
    u32 m_printRow = NoCell;
    u32 m_printCol = NoCell;
    u32 m_savedState = 0;
    bool m_reservedFlag = false;

    FXControllerComponent* m_fxController = nullptr;
    ObjectRef m_manager;
    u32 m_width = 0;
    u32 m_height = 0;
    f32 m_cellSize = 1.0f;
    f32 m_halfWidth = 0.0f;
    f32 m_halfHeight = 0.0f;
    PhysShapePolygon m_cellShape;
    Block m_block;
    // Held apart: the batches' meshes ask for a wider alignment than the
    // component has.
    std::unique_ptr<AtlasDynamicObject> m_blockBatch;
    std::unique_ptr<AtlasDynamicObject> m_fragmentBatch;
    // Fraction of a cell added on every side of a drawn box.
    f32 m_quadMargin = 1.0f / 6.0f;
    f32 m_time = 0.0f;
    u32 m_printCount = 0;
    bool m_printed = false;
    ObjectRef m_eye;
};

class BreakableStackElementAIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BreakableStackElementAIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BreakableStackElementAIComponent)

public:
    BreakableStackElementAIComponent_Template() = default;
    ~BreakableStackElementAIComponent_Template() override = default;

    // Loads both materials with the owning actor template's resources, and
    // the game material of the side polylines when a path is given.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    // False when the game material path gave no material.
    bool isLoadValid() const { return m_loadValid; }

    // The cell at (row, column) of the grid data; null outside it. Data
    // whose size disagrees with width x height is read no further than both.
    const InfoElement* findGridElement(u32 row, u32 col) const;

    vector<InfoElementList> m_gridElements;
    u32 m_width = 0;
    u32 m_height = 0;
    FxData m_fxData;
    Path m_gameMaterialPath;
    u32 m_hitPoints = 2;
    GFXMaterialSerializable m_blockMaterial;
    GFXMaterialSerializable m_fragmentMaterial;
    f32 m_hitCooldown = 0.5f;
    f32 m_fragmentGravity = -15.0f;
    f32 m_flyDuration = 3.0f;
    f32 m_cellSize = 1.0f;
    bool m_anchored = false;
    bool m_printAtStart = false;
    bool m_explosive = false;
    f32 m_blastRadius = 1.0f;
    f32 m_explosionDelay = 0.0f;
    Path m_eyePath;

    // Run-time: the game material obtained at load, or none.
    const GameMaterial_Template* m_gameMaterial = nullptr;

private:
    bool m_materialsLoaded = false;
    bool m_loadValid = true;
};
} // namespace ZOR
