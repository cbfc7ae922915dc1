#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/random/Seeder.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceID.h"

// Scatters instances of an anim-mesh-vertex file along stretches (zones) of
// a branch and gives the branch's collision polyline a game material there.
// At load each zone gets instances at random spacing (at least one, at its
// start), each with a random offset across the branch (between half the two
// placement-width bounds at its place) and a random size; every update
// advances each instance by one frame and places it on the current curve,
// following the branch as it bends, grows and thins.
//
// Random draws come from the component's own generator, seeded from the
// shared seeder when the component is made (setSeed replaces it). A spacing
// that does not advance ends its zone, the instances are capped at
// MaxInstances, and animation indices outside the file are clamped to its
// last animation.

namespace ZOR
{
class GameMaterial_Template;
class QD2_BezierBranchPolylineComponent;

class QD2_BezierBranchAmvComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchAmvComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidAmvId = 0xFFFFFFFFu;

    QD2_BezierBranchAmvComponent_Template() = default;
    ~QD2_BezierBranchAmvComponent_Template() override;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
    // Adds the file to the template's resources, loads the material and
    // takes its anim-mesh-vertex id, requests the game materials; false when
    // a named game material cannot be had.
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // The placement-width bounds at x on a length: ramps from the start
    // bounds to the middle ones over widthStartLength, to the end ones over
    // widthEndLength.
    void interpolateWidth(f32 x, f32 length, f32& widthMin, f32& widthMax) const;

    // The file's data once loaded, else null.
    const AnimMeshVertex* getAnimMeshVertex() const;
    const ResourceID& getAmvResource() const { return m_amvResource; }
    u32 getAmvId() const { return m_amvId; }
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialTemplate; }
    const GameMaterial_Template* getMirroredGameMaterialTemplate() const { return m_mirroredGameMaterialTemplate; }

    Path m_amvFile;
    GFXMaterialSerializable m_material;
    Path m_gameMaterial;
    Path m_mirroredGameMaterial;
    f32 m_minSpacing = 0.8f;
    f32 m_maxSpacing = 1.2f;
    f32 m_zOffset = 0.002f;
    f32 m_minScale = 0.8f;
    f32 m_maxScale = 1.2f;
    u32 m_firstAnim = 0;
    u32 m_lastAnim = 0;
    f32 m_widthStartLength = 0.0f;
    f32 m_widthEndLength = 0.0f;
    f32 m_startWidthMin = 0.0f;
    f32 m_startWidthMax = 0.0f;
    f32 m_midWidthMin = 0.0f;
    f32 m_midWidthMax = 0.0f;
    f32 m_endWidthMin = 0.0f;
    f32 m_endWidthMax = 0.0f;
    f32 m_startMargin = 0.0f;
    f32 m_endMargin = 0.0f;
    // Runtime: the file as a resource of the template's container.
    ResourceID m_amvResource;

private:
    u32 m_amvId = InvalidAmvId;
    bool m_materialLoaded = false;
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
    const GameMaterial_Template* m_mirroredGameMaterialTemplate = nullptr;
};

class QD2_BezierBranchAmvComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchAmvComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Most instances one component places.
    static constexpr u32 MaxInstances = 4096;

    struct Zone
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Zone)

        f32 m_start = 0.0f;
        f32 m_end = 0.0f;
    };

    struct AnimData
    {
        // Share of the branch's length (placed on the rest length).
        f32 m_pos = 0.0f;
        f32 m_sideOffset = 0.0f;
        f32 m_scale = 1.0f;
    };

    QD2_BezierBranchAmvComponent();
    ~QD2_BezierBranchAmvComponent() override = default;

    void onLoaded() override;
    // The game materials' resources load with the actor.
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void update(f32 dt) override;
    void postJobUpdate(f32 dt) override;

    void initAnimDatas();
    void initAnims();
    void updatePolylineMaterial();

    void setSeed(u32 seed) { m_rng.setSeed(seed); }
    bool isFlipped() const { return m_flipped; }
    void setFlipped(bool flipped) { m_flipped = flipped; }
    vector<Zone>& getZones() { return m_zones; }
    const vector<AnimData>& getAnims() const { return m_anims; }
    const vector<SingleAnimDataRuntime>& getInstances() const { return m_instances; }

private:
    const QD2_BezierBranchAmvComponent_Template* getAmvTemplate() const;
    // The frame count of the animation in the file, 0 without one.
    static u32 frameCount(const AnimMeshVertex* data, u32 anim);
    bool isMirrored() const;

    bool m_flipped = false;
    vector<Zone> m_zones;
    Seeder m_rng;
    vector<AnimData> m_anims;
    vector<SingleAnimDataRuntime> m_instances;
    QD2_BezierBranchPolylineComponent* m_polyline = nullptr;
};
} // namespace ZOR
