#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <memory>
#include <vector>

// FlexMeshComponent: soft trailing ribbons. Each ribbon is one textured
// bezier patch from an anchor (the actor, a bone, or a point written by
// another component) to a tip that follows the anchor's target with inertia
// and damping, so the ribbon lags and swings. A template lists mesh kinds;
// each kind owns one patch container and its ribbons. An atlas texture
// animates its frames over a frame range.

namespace ZOR
{
class AnimLightComponent;
class UVAtlas;

// One mesh kind of the template.
class FlexMeshData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FlexMeshData)

public:
    enum AttachMode : u32
    {
        Attach_Actor = 0,
        Attach_Bones = 1,
        Attach_External = 2,
    };

    // Smallest inertia time accepted at load.
    static constexpr f32 MinInertiaTime = 1.0f / 3600.0f;

    // Load-time fix-ups: inertia floor, damping in 0..1, segment inverse.
    void onLoaded();

    Path m_materialPathCopy;
    GFXMaterialSerializable m_material;
    StringID m_name;
    Vec2d m_fixedDirection = Vec2d(0.0f, 1.0f);
    f32 m_directionBlend = 0.5f;
    bool m_normalizeDirection = false;
    u32 m_attachMode = Attach_Bones;
    f32 m_tipTangentBlend = 1.0f;
    f32 m_originTangentBlend = 1.0f;
    u32 m_firstFrame = 0;
    u32 m_lastFrame = 0;
    f32 m_frameRate = 60.0f;
    f32 m_widthFactor = 1.0f;
    f32 m_lengthFactor = 1.0f;
    f32 m_inertiaTime = 0.0f;
    f32 m_damping = 0.0f;
    u32 m_divMode = BezierDiv_2x8;
    f32 m_segmentLength = 0.1f;
    f32 m_startAlpha = 1.0f;
    f32 m_endAlpha = 1.0f;
    f32 m_zOffset = 0.0f;
    bool m_rotateUVs = false;
    vector<StringID> m_bones;

    // 1 / segmentLength for the per-patch division modes, else 0.
    f32 m_invSegmentLength = 0.0f;
};

// One ribbon.
struct FlexMeshElement
{
    enum Mode : u32
    {
        Mode_Actor = 0,
        Mode_Bone = 1,
        Mode_External = 2,
    };

    bool m_needsInit = true;
    f32 m_frame = 0.0f;
    f32 m_frameStep = 0.0f;
    u32 m_mode = Mode_Actor;
    u32 m_boneIndex = 0xFFFFFFFFu;
    f32 m_width = 1.0f;
    f32 m_length = 1.0f;
    f32 m_alpha = 1.0f;
    Vec2d m_origin = Vec2d(0.0f, 0.0f);
    Vec2d m_direction = Vec2d(0.0f, 1.0f);
    Vec2d m_tip = Vec2d(0.0f, 1.0f);
    Vec2d m_tipDirection = Vec2d(0.0f, 1.0f);
    Vec2d m_targetVelocity = Vec2d(0.0f, 0.0f);
    Vec2d m_velocity = Vec2d(0.0f, 0.0f);
};

class FlexMeshComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FlexMeshComponent, GraphicComponent)

public:
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;
    // Subdivisions of a patch drawn per segment length are kept in 1..128.
    static constexpr u32 MaxSegmentCount = 128;

    // A kind's patch container and its ribbons.
    class FlexContainer : public BezierPatchContainer
    {
    public:
        std::vector<FlexMeshElement> m_elements;
    };

    FlexMeshComponent() = default;
    ~FlexMeshComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void onResourceReady() override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;

    // Adds an externally driven ribbon to the first kind of that name:
    // handle = kind index | element index << 16; InvalidHandle when no kind
    // has the name.
    u32 addFlexMesh(const StringID& name);
    // The ribbon of a handle (null for an unknown handle).
    FlexMeshElement* getElement(u32 handle);

    u32 getContainerCount() const { return static_cast<u32>(m_containers.size()); }
    FlexContainer& getContainer(u32 index) { return *m_containers[index]; }

    // Counter shared by every flexible mesh; each ribbon initialisation
    // starts its frame from it and raises it by 101.
    static u32 getSharedCounter() { return s_sharedCounter; }
    static void resetSharedCounter() { s_sharedCounter = 0; }

    // Subdivisions of a ribbon of that length for the kind.
    static u32 computeSegmentCount(const FlexMeshData& data, f32 length);

private:
    const class FlexMeshComponent_Template* getFlexTemplate() const;
    void updateAnchor(FlexMeshElement& element, const FlexMeshData& data);
    void updateElement(FlexMeshElement& element, const FlexMeshData& data, f32 dt);
    void buildPatches(FlexContainer& container, const FlexMeshData& data);

    AnimLightComponent* m_animComponent = nullptr;
    std::vector<std::unique_ptr<FlexContainer>> m_containers;
    bool m_ready = false;

    static inline u32 s_sharedCounter = 0;
};

class FlexMeshComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FlexMeshComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FlexMeshComponent)

public:
    FlexMeshComponent_Template() = default;
    ~FlexMeshComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<FlexMeshData> m_meshes;
    bool m_flipWidthWithActor = true;
    bool m_multiplyAlphaByComponent = false;
};
} // namespace ZOR
