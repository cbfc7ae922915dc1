#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysShapes.h"

// A physics shape that follows its actor: the template's shape scaled to the
// actor, one of several named shapes that gameplay switches between, the
// polygon of an animation polyline, or the animation's box. Each frame it is
// placed at the actor, at a bone or at the first point of an animation
// polyline, plus an offset, and grows the actor's bounds. Other code reads it
// through getShapePos, getLocalAABB and EventQueryPhysShape.

namespace ZOR
{
class AABB;
class AnimLightComponent;
class Mesh3DComponent;
class ProceduralBone;

// One named alternative shape of the template.
class ShapeData_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ShapeData_Template)

public:
    StringID m_name;
    PhysShape* m_shape = nullptr; // owned by the template
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    // Animation polyline whose first point places this shape.
    StringID m_anchorPolyline;
};

class ShapeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ShapeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    using ShapeList = vector<ShapeData_Template, MemoryId::mId_Physics>;

    ShapeComponent_Template() = default;
    // Destroys the factory shape and every list shape.
    ~ShapeComponent_Template() override;

    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    // Animation polyline whose outline is the shape when the instance names
    // none.
    StringID m_defaultPolylineName;
    // The shape before scaling (owned).
    PhysShape* m_factoryShape = nullptr;
    // Offset of the factory shape from its anchor, in actor space.
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    StringID m_anchorPolyline;
    StringID m_proceduralBoneName;
    ShapeList m_shapeList;
    // The shape is the animation's local box.
    bool m_useAnimBox = false;
    StringID m_boneName;
    StringID m_bone3DName;
};

class ShapeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ShapeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ShapeData
    {
        u32 m_templateIndex = 0;
        PhysShape* m_scaledShape = nullptr; // owned
    };
    using ShapeMap = map<StringID, ShapeData>;

    ShapeComponent() = default;
    // Destroys the scaled copies still held.
    ~ShapeComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // updateShape, then updateAABB.
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onActorClearComponents() override;
    // Answers EventQueryPhysShape.
    void onEvent(Event* event) override;
    void onResourceReady() override;
    void validate(bool& ok) override { ok = true; }

    // The shape's world position.
    Vec2d getShapePos() const;
    // The bounds of the current shape in the actor's unscaled space (only
    // while a shape is set).
    void getLocalAABB(AABB& out) const;
    // Selects a named shape from the next updateShape on; an invalid name,
    // the current one or an unknown one changes nothing.
    void setShape(StringID name);

    const PhysShape* getCurrentShape() const { return m_currentShape; }
    const PhysShape* getScaledFactoryShape() const { return m_scaledFactoryShape; }
    const ShapeMap& getShapes() const { return m_shapes; }
    StringID getCurrentShapeName() const { return m_currentShapeName; }
    StringID getPolylineName() const { return m_polylineName; }
    i32 getBone3DIndex() const { return m_bone3DIndex; }
    Mesh3DComponent* getMeshComponent() const { return m_meshComponent; }
    const Vec2d& getBasePos() const { return m_basePos; }
    // When not (0, 0), replaces the actor's position as the start of the
    // shape's base position.
    void setPosOverride(const Vec2d& pos) { m_posOverride = pos; }

    // Instance data (cooked).
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    bool m_useOwnOffsetScale = true;

protected:
    const ShapeComponent_Template* getTemplate() const { return getTemplateAs<ShapeComponent_Template>(); }

    void updateShape();
    void updateAABB();
    void scaleFactoryShape();
    // A scaled copy of src in *dst (kept when of the same class).
    void scaleShape(const PhysShape* src, PhysShape** dst, const Vec2d& scale) const;
    void updateCurrentShape();
    void updateFactoryShape();
    void updatePolylineShape();
    bool getPolylinePoints(const Vec2d*& points, u32& count) const;
    void updatePolylineShapePoints(const Vec2d* points, u32 count);
    void destroyListShapes();
    // offset scaled by the actor, mirrored in x when flipped, turned by its
    // angle.
    Vec2d actorSpaceOffset(const Vec2d& offset, bool flipped) const;

    Mesh3DComponent* m_meshComponent = nullptr;
    i32 m_bone3DIndex = -1;
    AnimLightComponent* m_animComponent = nullptr;
    StringID m_polylineName;
    PhysShape* m_currentShape = nullptr;
    Vec2d m_basePos = Vec2d(0.0f, 0.0f);
    Vec2d m_posOverride = Vec2d(0.0f, 0.0f);
    const ProceduralBone* m_bone = nullptr;
    PhysShape* m_scaledFactoryShape = nullptr;
    PhysShapePolygon m_polylinePolygon;
    vector<Vec2d, MemoryId::mId_Physics> m_polylinePoints;
    StringID m_currentShapeName;
    ShapeMap m_shapes;
    PhysShapePolygon m_animBoxPolygon;
};
} // namespace ZOR
