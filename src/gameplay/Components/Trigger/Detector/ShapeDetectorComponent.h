#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/physics/EditableShape.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// A detector with a detection shape placed in the world every update: a
// scaled copy of the template's shape placed at the actor, at a bone, at a
// procedural bone or at the first point of an animation polyline (the
// factory path), or a polygon or open polyline built from the points of an
// animation polyline (the animation path). It keeps the actor's box large
// enough to hold the shape and answers EventQueryPhysShape. It fills no list
// itself: the detectors derived from it refill the list after its Update.

namespace ZOR
{
class AABB;
class AnimLightComponent;
class PolyLine;
class ProceduralBone;
class ShapeDetectorComponent_Template;

class ShapeDetectorComponent : public DetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ShapeDetectorComponent, DetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    ShapeDetectorComponent();
    ~ShapeDetectorComponent() override;

    // Places the shape for this update (animation read) and grows the box.
    void Update(f32 dt) override;
    // The same placement without reading the animation.
    void onSceneActive() override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void onActorClearComponents() override;
    // Answers EventQueryPhysShape (also with a null shape).
    void onEvent(Event* event) override;
    void onResourceReady() override;

    // The shape that tests, draws and reports use (may be null; null while
    // the editable shape is asked for, since the instance has none).
    const PhysShape* getActiveShape() const { return m_useEditableShape ? m_editableShape.getShape() : m_currentShape; }
    // World position of the shape: the base point plus the instance offset
    // (scaled by the actor and turned by its angle) when the instance
    // transform is on.
    Vec2d getShapePos() const;
    // Actor scale x scale factor x instance scale (when on).
    Vec2d getShapeScale() const;
    // The active shape's box at the origin, angle 0, in the actor's unscaled
    // space, moved by the instance offset (when on). Needs an active shape.
    void getLocalAABB(AABB& out) const;
    const Vec2d& getBasePos() const { return m_basePos; }
    f32 getScaleFactor() const { return m_scaleFactor; }

    // Instance data (cooked).
    Vec2d m_instanceOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_instanceScale = Vec2d(1.0f, 1.0f);
    bool m_useInstanceTransform = true;
    bool m_useEditableShape = false;
    EditableShape m_editableShape;

protected:
    const ShapeDetectorComponent_Template* getTemplate() const;
    // The shape and box update; skipAnim leaves the animation unread.
    void updateShape(bool skipAnim);
    void factoryPath(bool skipAnim);
    void animationPath(bool skipAnim);
    void rescaleFactoryShape();
    // Grows the actor's 2D box to hold the active shape at the shape
    // position; false (and nothing grown) without an active shape.
    bool growActorBox();

    AnimLightComponent* m_animComponent = nullptr;
    PhysShapePolygon m_polygonShape;
    PhysShapePolyline m_polylineShape;
    PolyLine* m_polyline = nullptr;      // owned
    PhysShape* m_factoryShape = nullptr; // owned
    f32 m_scaleFactor = 1.0f;
    Vec2d m_basePos = Vec2d(0.0f, 0.0f);
    const ProceduralBone* m_proceduralBonePtr = nullptr;
    i32 m_boneIndex = -1;
    PhysShape* m_currentShape = nullptr;
    // Local points of the animation polygon (kept for their storage).
    vector<Vec2d, MemoryId::mId_Physics> m_localPoints;
};

class ShapeDetectorComponent_Template : public DetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ShapeDetectorComponent_Template, DetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ShapeDetectorComponent_Template() = default;
    // Deletes the shape.
    ~ShapeDetectorComponent_Template() override;

    PhysShape* m_shape = nullptr; // owned
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    StringID m_shapePosPolyline;
    StringID m_boneName;
    StringID m_proceduralBone;
    StringID m_shapePolyline;
    StringID m_offsetPolyline;
    StringID m_positionPolyline;
    bool m_shapeIsPolyline = false;
};
} // namespace ZOR
