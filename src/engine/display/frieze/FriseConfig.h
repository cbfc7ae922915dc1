#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <limits>

// The frieze configuration template ("fcg" files): how a frieze's point list
// becomes geometry (the build method, the texture configurations of strips,
// corners and fill, the collision line, corner rounding, vertex animation,
// water settings, the meshes of a 3D frieze and the primitive parameters of
// the drawn meshes). Every frieze names one by path; friezes with the same
// path share one loaded instance through the template database, which the
// preload thread also asks for it by class id.
//
// Cooked form: the fields in declaration order of the tables below (the
// template base's fields first, in a super group). Fields marked "cooked
// only" are visited by binary serializers only (they hold what validateData
// and processData computed before cooking); "source only" fields are never
// in cooked files. Unset floats hold FLT_MAX.
//
// Prefetch functions of the frieze configuration ("fcg") and meta-frieze
// configuration ("mcg") templates: nothing is fetched ahead, each reports
// success.

namespace ZOR
{
class GameMaterial_Template;
class Path;
class ResourceContainer;

// The largest float: a configuration value that is not set.
inline constexpr f32 FriseUnset = std::numeric_limits<f32>::max();

// A counted reference on a game material, taken and given back explicitly
// (requests go to the game layer through the engine's game-material hooks).
// A copy holds nothing: only the loaded template's own records hold
// references.
class FriseGameMaterialRef
{
public:
    FriseGameMaterialRef() = default;
    FriseGameMaterialRef(const FriseGameMaterialRef&) {}
    FriseGameMaterialRef& operator=(const FriseGameMaterialRef&) { return *this; }

    // Gives back what is held, then requests the path (nothing for an empty
    // path). False when a path was given and nothing could be had.
    bool request(const Path& path);
    void release();
    const GameMaterial_Template* get() const { return m_material; }

private:
    const GameMaterial_Template* m_material = nullptr;
};

// Collision settings of a configuration.
class CollisionFrieze
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CollisionFrieze)

public:
    bool m_build = false;
    f32 m_offset = 0.5f;
    Vec2d m_cornerSquareStart = Vec2d(FriseUnset, FriseUnset);
    Vec2d m_cornerSquareStop = Vec2d(FriseUnset, FriseUnset);
    bool m_flipCollision = false;
    u32 m_doubleMode = 0;
    f32 m_parallelTolerance = 0.075f;
    f32 m_smoothCollision = FriseUnset;
    // Cooked only.
    bool m_isSmoothCollision = false;
};

// Fill settings of a configuration.
class FillConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FillConfig)

public:
    f32 m_smoothFill = FriseUnset;
    f32 m_fillOffset = 0.5f;
    f32 m_fillAngle = 0.0f;
    Vec2d m_fillScale = Vec2d(2.0f, 2.0f);
    StringID m_fillTextureId;
    f32 m_fillZ = 0.0f;
    // Cooked only.
    bool m_isSmoothFill = false;
    i32 m_fillTextureIndex = -1;
};

// Collision of the strips drawn with one texture configuration. The corner
// points are UV coordinates on the texture until processData converts those
// of the four zone textures.
class CollisionTexture
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CollisionTexture)

public:
    // 1 or 0; 0xFFFFFFFF takes the configuration's collision switch.
    static constexpr u32 BuildInherit = 0xFFFFFFFFu;

    u32 m_build = BuildInherit;
    f32 m_offset = FriseUnset;
    Vec2d m_cornerIn = Vec2d(FriseUnset, FriseUnset);
    Vec2d m_cornerOut = Vec2d(FriseUnset, FriseUnset);
    // Cooked only.
    bool m_cornerInFlip = false;
    bool m_cornerOutFlip = false;
};

// One texture configuration: a material with its colour, fill offset,
// collision and UV scrolling.
class FriseTextureConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FriseTextureConfig)

public:
    // Alpha value meaning "take the alpha of the colour".
    static constexpr u8 AlphaUnset = 255;

    // Loads the material into the owner's container, then requests the game
    // material: false when it names one that cannot be had.
    bool onLoaded(ResourceContainer* owner);
    // Unloads the material and gives the game material back.
    void onDeleted(ResourceContainer* owner);
    // Takes another game-material path (the held reference is given back,
    // the new one requested); nothing for the path already held.
    void setGameMaterial(const Path& path);
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialRef.get(); }
    // The material's first texture path is set.
    bool hasTexture() const;

    // Source only.
    Path m_legacyTexturePath;
    GFXMaterialSerializable m_gfxMaterial;
    StringID m_id;
    Path m_gameMaterial;
    ColorInteger m_color = ColorInteger(0xFFFFFFFFu);
    f32 m_fillOffset = FriseUnset;
    CollisionTexture m_collisionTexture;
    Vec2d m_scrollUV = Vec2d(0.0f, 0.0f);
    f32 m_scrollAngle = 0.0f;
    bool m_useUV2 = false;
    Vec2d m_uv2Scale = Vec2d(1.0f, 1.0f);
    Vec2d m_scrollUV2 = Vec2d(0.0f, 0.0f);
    f32 m_scrollAngle2 = 0.0f;
    u8 m_alphaBorder = AlphaUnset;
    u8 m_alphaUp = AlphaUnset;

private:
    FriseGameMaterialRef m_gameMaterialRef;
};

// Vertex and overlay animation settings.
class VertexAnim
{
    ZOR_DECLARE_SERIALIZE_STRUCT(VertexAnim)

public:
    f32 m_globalSpeed = 0.0f;
    f32 m_globalRotSpeed = 0.0f;
    f32 m_speedX = 1.0f;
    f32 m_speedY = 1.0f;
    f32 m_syncX = 0.0f;
    f32 m_syncY = 0.0f;
    f32 m_amplitudeX = 1.0f;
    f32 m_amplitudeY = 1.0f;
    f32 m_sync = 0.0f;
    bool m_useAngle = false;
    f32 m_angle = 0.0f;
};

// Settings of one simulated height layer of a water surface.
class FluidFriseLayer
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FluidFriseLayer)

public:
    // forcedHeight value meaning "not set".
    static constexpr f32 ForcedHeightUnset = -1000.0f;

    // Requests the two game materials; false when one named cannot be had.
    bool requestGameMaterials();
    void releaseGameMaterials();
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialRef.get(); }
    const GameMaterial_Template* getGameMaterialBackTemplate() const { return m_gameMaterialBackRef.get(); }

    u32 m_borderSegments = 0;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_gameMaterialThreshold = FriseUnset;
    Path m_gameMaterial;
    Path m_gameMaterialBack;
    f32 m_forcedHeight = ForcedHeightUnset;
    bool m_negateBack = false;
    f32 m_outsideHeight = -FriseUnset;
    bool m_hasOutsideHeight = false;

    // Not serialized: reset to 1 for every layer when a frieze is loaded.
    f32 m_heightScale = 1.0f;

private:
    FriseGameMaterialRef m_gameMaterialRef;
    FriseGameMaterialRef m_gameMaterialBackRef;
};

// Water settings of the water build methods (4 and 7).
class FluidConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FluidConfig)

public:
    f32 m_damping = 0.98f;
    f32 m_integrationFactor = 0.04f;
    f32 m_restoreFactor = 0.05f;
    f32 m_restHeight = 0.5f;
    f32 m_propagationFactor = 0.01f;
    f32 m_heightMax = 1.0f;
    f32 m_heightMin = 0.0f;
    f32 m_influenceForce = -0.005f;
    f32 m_pointSpacing = 0.1f;
    u32 m_pointsPerCollisionSegment = 1;
    bool m_wavyCollision = true;
    f32 m_enterFactor = 10.0f;
    f32 m_leaveFactor = 10.0f;
    f32 m_influenceDistance = 1.0f;
    u32 m_levelsAfter = 0;
    u32 m_levelsBefore = 0;
    Vec3d m_levelOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_levelUvOffset = Vec2d(0.0f, 0.0f);
    u32 m_perpNegEnabled = 0;
    f32 m_perpNegDepth = 0.0f;
    f32 m_perpNegExtent = 1.0f;
    f32 m_perpNegHeight = 1.0f;
    f32 m_perpNegZ = 0.0f;
    u32 m_perpPosEnabled = 0;
    f32 m_perpPosDepth = 0.0f;
    f32 m_perpPosExtent = 1.0f;
    f32 m_perpPosHeight = 1.0f;
    f32 m_perpPosZ = 0.0f;
    f32 m_weightFactor = 0.03f;
    f32 m_influenceWidthFactor = 1.0f;
    f32 m_absorptionStart = 0.0f;
    f32 m_absorptionStop = 0.0f;
    f32 m_absorptionLength = 0.0f;
    f32 m_influenceMax = FriseUnset;
    u32 m_collisionSides = 1;
    u32 m_layerCount = 1;
    f32 m_blendFactor = 0.0f;
    Path m_fxActorPath;
    vector<FluidFriseLayer, MemoryId::mId_Vector> m_layers;
};

class Mesh3dDataElement
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Mesh3dDataElement)

public:
    Path m_pathA;
    Path m_pathB;
    u32 m_valueA = 0;
    StringID m_idA;
    i32 m_valueB = 0;
};

class Mesh3dData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Mesh3dData)

public:
    Vec2d m_uvMin = Vec2d(0.0f, 0.0f);
    Vec2d m_uvMax = Vec2d(0.0f, 0.0f);
    vector<Mesh3dDataElement, MemoryId::mId_Vector> m_elements;
};

// Meshes laid along edges.
class Mesh3dConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Mesh3dConfig)

public:
    f32 m_scale = 1.0f;
    bool m_spareFlag = true;
    vector<Mesh3dData, MemoryId::mId_Vector> m_meshes;
};

// Meshes of a 3D frieze (build method 14).
class Frieze3DConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(Frieze3DConfig)

public:
    bool m_orientAlongCurve = true;
    Path m_meshMiddle;
    Path m_meshStart;
    Path m_meshStop;
};

class FriseConfig : public TemplatePickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FriseConfig, TemplatePickable)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    // Build methods.
    enum BuildMethod : u32
    {
        BuildMethod_Roundness = 0,
        BuildMethod_Generic = 1,
        BuildMethod_Extremity = 2,
        BuildMethod_Archi = 3,
        BuildMethod_Fluid = 4,
        BuildMethod_Pipe = 5,
        BuildMethod_ExtremitySimple = 6,
        BuildMethod_String = 7,
        BuildMethod_Atlas = 8,
        BuildMethod_Overlay = 9,
        BuildMethod_Frame = 10,
        BuildMethod_ArchiSimple = 11,
        BuildMethod_PipePatchSimple = 12,
        BuildMethod_Extremity2 = 13,
        BuildMethod_Frieze3D = 14,
    };
    static constexpr u32 BuildMethodCount = 15;

    // Direction sectors of the roundness method (the 17th repeats the
    // first) and edge-direction zones of the frame, arch and pipe methods.
    static constexpr u32 SectorCount = 17;
    static constexpr u32 ZoneCount = 4;

    // Ids of the texture configurations processData recognises.
    static constexpr u32 ZoneTextureIds[ZoneCount] = {0xE8CC3134u, 0x747C91F9u, 0xD8EAAA53u, 0x04736D33u};
    static constexpr u32 SwitchTextureId = 0x918F7260u;

    FriseConfig();
    ~FriseConfig() override;

    // The defaults of the fields set after the nested groups are built.
    void init();

    // Requests the game materials, loads the texture materials and, unless
    // the cooked data says this was done, validates and processes the
    // values. False when a game material named cannot be had or the base
    // template failed.
    bool onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;

    // Clamps the values into their ranges.
    void validateData();
    // The fill, default, sector, zone and switch texture indices.
    void processData();
    // Converts the corner points of a zone texture's collision.
    static void setCollisionCorner(CollisionTexture& collision);

    // The texture configuration at index, or null when the index is outside
    // the configurations (-1 included).
    const FriseTextureConfig* getTextureConfig(i32 index) const;
    bool isWaterMethod() const { return m_buildMethod == BuildMethod_Fluid || m_buildMethod == BuildMethod_String; }
    bool hasRegion() const { return m_regionId.isValid(); }
    // The frieze carves the dig regions it overlaps (spareFlag1), and locks
    // the cells it carves (spareFlag2).
    bool isDigFrieze() const { return m_spareFlag1; }
    bool isDigLock() const { return m_spareFlag2; }
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialRef.get(); }
    const GameMaterial_Template* getGameMaterialStartExtremityTemplate() const
    {
        return m_gameMaterialStartExtremityRef.get();
    }
    const GameMaterial_Template* getGameMaterialStopExtremityTemplate() const
    {
        return m_gameMaterialStopExtremityRef.get();
    }

    // ---- cooked fields, in order
    Path m_gameMaterial;
    Path m_gameMaterialStartExtremity;
    Path m_gameMaterialStopExtremity;
    f32 m_visualOffset = 0.5f;
    StringID m_regionId;
    bool m_flipByTransform = true;
    f32 m_cornerSnapRatio = 1.5f;
    f32 m_height = 2.0f;
    f32 m_width = 2.0f;
    u32 m_buildMethod = BuildMethod_Generic;
    f32 m_edgeNormMinRatio = 0.1f;
    f32 m_edgeRunNormMinRatio = 0.6f;
    f32 m_edgeJoinRatio = 0.75f;
    f32 m_archiZoneAngle = 0.7853982f;
    bool m_invertSide = false;
    bool m_mirrorBuild = false;
    bool m_atlasRatioFixed = true;
    f32 m_smoothVisual = FriseUnset;
    f32 m_overlayScale = 1.0f;
    f32 m_overlayDensity = 1.0f;
    CollisionFrieze m_collision;
    FillConfig m_fill;
    f32 m_zVtxUp = 0.0f;
    f32 m_zVtxDown = 0.0f;
    f32 m_zVtxExtrudeStop = 0.0f;
    f32 m_zVtxExtrudeStart = 0.0f;
    f32 m_zVtxExtremityStart = 0.0f;
    f32 m_zVtxExtremityStop = 0.0f;
    f32 m_pipePatchBorderRatio = 1.0f;
    f32 m_pipePatchHeightScale = 1.0f;
    bool m_pipePatchAlignToEdge = false;
    f32 m_patchCollisionRatio = 1.0f;
    f32 m_pipePatchSplitAngle = 0.0f;
    Vec2d m_spareScale = Vec2d(1.0f, 1.0f);
    ColorInteger m_spareColor = ColorInteger(0u);
    vector<FriseTextureConfig, MemoryId::mId_Vector> m_textures;
    VertexAnim m_vtxAnim;
    FluidConfig m_fluid;
    Mesh3dConfig m_mesh3d;
    bool m_invertMeshOrder = false;
    // Degrees in source data, radians once validated.
    f32 m_skewAngle = FriseUnset;
    bool m_spareFlag1 = false;
    bool m_spareFlag2 = false;
    bool m_extremityUvShift = false;
    f32 m_extremityOffset = 0.0f;
    // Source only (16 entries are stored; the 17th repeats the first).
    StringID m_textureIdBySector[SectorCount];
    // Cooked only.
    i32 m_switchTextureIndex = -1;
    bool m_isDataProcessed = false;
    vector<i32, MemoryId::mId_Vector> m_textureIndexBySector;
    vector<i32, MemoryId::mId_Vector> m_textureIndexByZone;
    bool m_isSmoothVisual = false;
    // Cooked in all forms again.
    GFXPrimitiveParam m_primitiveParam;
    Frieze3DConfig m_frieze3d;

private:
    // Cooked indices that name no texture configuration become -1 (logged
    // once per template).
    void checkCookedIndices();

    FriseGameMaterialRef m_gameMaterialRef;
    FriseGameMaterialRef m_gameMaterialStartExtremityRef;
    FriseGameMaterialRef m_gameMaterialStopExtremityRef;
};

[[nodiscard]] bool PrefetchFcg(const Path& path, PrefetchFactory::Params& params);
[[nodiscard]] bool PrefetchMcg(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
