#include "engine/display/frieze/FriseConfig.h"

#include "core/log/Log.h"
#include "core/math/Angle.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/resources/PreloadManager.h"

namespace ZOR
{
namespace
{
constexpr f32 HalfPi = 1.5707964f;
constexpr f32 Sqrt2 = 1.4142135f;
constexpr f32 DegToRad = 0.017453292f;

f32 clampTo(f32 value, f32 low, f32 high)
{
    return value < low ? low : (value > high ? high : value);
}

f32 atLeast(f32 value, f32 low)
{
    return value < low ? low : value;
}

bool isSet(f32 value)
{
    return value != FriseUnset;
}

// An angle field: stored as radians, visited in the serializer's angle form.
void serializeAngle(CSerializerObject* serializer, const char* name, f32& radians)
{
    Angle angle(radians);
    serializer->Serialize(name, angle);
    radians = angle.ToRadians();
}

// A nested record under its own name (readable descriptions name it; the
// binary form stores nothing for the group).
template <typename T>
void serializeGroup(CSerializerObject* serializer, const char* name, T& record, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        record.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

bool cookedOnly(CSerializerObject* serializer, u32 flags)
{
    return serializer->meetsConditionFlags(flags, ESerializeGroup_Binary);
}

bool sourceOnly(CSerializerObject* serializer, u32 flags)
{
    return serializer->meetsConditionFlags(flags, ESerializeGroup_NonBinary);
}

// A cooked texture index names a texture configuration or none.
bool fixIndex(i32& index, u32 textureCount)
{
    if (index == -1 || (index >= 0 && static_cast<u32>(index) < textureCount))
        return false;
    index = -1;
    return true;
}
} // namespace

// ---------------------------------------------------------------- game materials

bool FriseGameMaterialRef::request(const Path& path)
{
    release();
    if (path.isEmpty())
        return true;
    if (auto request = ZOR_HOOK(gameMaterialHooks(), request))
        m_material = static_cast<const GameMaterial_Template*>(request(path));
    return m_material != nullptr;
}

void FriseGameMaterialRef::release()
{
    if (m_material == nullptr)
        return;
    if (auto release = ZOR_HOOK(gameMaterialHooks(), release))
        release(m_material);
    m_material = nullptr;
}

// ---------------------------------------------------------------- records

void CollisionFrieze::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("build", m_build);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("cornerSquareStart", m_cornerSquareStart);
    serializer->Serialize("cornerSquareStop", m_cornerSquareStop);
    serializer->Serialize("flipCollision", m_flipCollision);
    serializer->Serialize("doubleMode", m_doubleMode);
    serializer->Serialize("parallelTolerance", m_parallelTolerance);
    serializer->Serialize("smoothCollision", m_smoothCollision);
    if (cookedOnly(serializer, flags))
        serializer->Serialize("isSmoothCollision", m_isSmoothCollision);
}

void FillConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("smoothFill", m_smoothFill);
    serializer->Serialize("fillOffset", m_fillOffset);
    serializeAngle(serializer, "fillAngle", m_fillAngle);
    serializer->Serialize("fillScale", m_fillScale);
    serializer->Serialize("fillTextureId", m_fillTextureId);
    serializer->Serialize("fillZ", m_fillZ);
    if (cookedOnly(serializer, flags))
    {
        serializer->Serialize("isSmoothFill", m_isSmoothFill);
        serializer->Serialize("fillTextureIndex", m_fillTextureIndex);
    }
}

void CollisionTexture::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("build", m_build);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("cornerIn", m_cornerIn);
    serializer->Serialize("cornerOut", m_cornerOut);
    if (cookedOnly(serializer, flags))
    {
        serializer->Serialize("cornerInFlip", m_cornerInFlip);
        serializer->Serialize("cornerOutFlip", m_cornerOutFlip);
    }
}

void FriseTextureConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (sourceOnly(serializer, flags))
        serializer->Serialize("legacyTexturePath", m_legacyTexturePath);
    serializeGroup(serializer, "gfxMaterial", m_gfxMaterial, flags);
    serializer->Serialize("id", m_id);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("color", m_color);
    serializer->Serialize("fillOffset", m_fillOffset);
    serializeGroup(serializer, "collisionTexture", m_collisionTexture, flags);
    serializer->Serialize("scrollUV", m_scrollUV);
    serializer->Serialize("scrollAngle", m_scrollAngle);
    serializer->Serialize("useUV2", m_useUV2);
    serializer->Serialize("uv2Scale", m_uv2Scale);
    serializer->Serialize("scrollUV2", m_scrollUV2);
    serializer->Serialize("scrollAngle2", m_scrollAngle2);
    serializer->Serialize("alphaBorder", m_alphaBorder);
    serializer->Serialize("alphaUp", m_alphaUp);
}

bool FriseTextureConfig::onLoaded(ResourceContainer* owner)
{
    m_gfxMaterial.onLoaded(owner);
    if (m_gameMaterial.isEmpty())
        return true;
    return m_gameMaterialRef.request(m_gameMaterial);
}

void FriseTextureConfig::onDeleted(ResourceContainer* owner)
{
    m_gfxMaterial.onUnLoaded(owner);
    m_gameMaterialRef.release();
}

void FriseTextureConfig::setGameMaterial(const Path& path)
{
    if (path == m_gameMaterial && (path.isEmpty() || m_gameMaterialRef.get() != nullptr))
        return;
    m_gameMaterial = path;
    m_gameMaterialRef.request(path);
}

bool FriseTextureConfig::hasTexture() const
{
    return !m_gfxMaterial.getTexturePathSet().getTexturePath(TextureSetSubID(0)).isEmpty();
}

void VertexAnim::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("globalSpeed", m_globalSpeed);
    serializeAngle(serializer, "globalRotSpeed", m_globalRotSpeed);
    serializer->Serialize("speedX", m_speedX);
    serializer->Serialize("speedY", m_speedY);
    serializer->Serialize("syncX", m_syncX);
    serializer->Serialize("syncY", m_syncY);
    serializer->Serialize("amplitudeX", m_amplitudeX);
    serializer->Serialize("amplitudeY", m_amplitudeY);
    serializer->Serialize("sync", m_sync);
    serializer->Serialize("useAngle", m_useAngle);
    serializeAngle(serializer, "angle", m_angle);
}

void FluidFriseLayer::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("borderSegments", m_borderSegments);
    serializer->Serialize("color", m_color);
    serializer->Serialize("gameMaterialThreshold", m_gameMaterialThreshold);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("gameMaterialBack", m_gameMaterialBack);
    serializer->Serialize("forcedHeight", m_forcedHeight);
    serializer->Serialize("negateBack", m_negateBack);
    serializer->Serialize("outsideHeight", m_outsideHeight);
    serializer->Serialize("hasOutsideHeight", m_hasOutsideHeight);
}

bool FluidFriseLayer::requestGameMaterials()
{
    bool ok = true;
    if (!m_gameMaterial.isEmpty())
        ok = m_gameMaterialRef.request(m_gameMaterial) && ok;
    if (!m_gameMaterialBack.isEmpty())
        ok = m_gameMaterialBackRef.request(m_gameMaterialBack) && ok;
    return ok;
}

void FluidFriseLayer::releaseGameMaterials()
{
    m_gameMaterialRef.release();
    m_gameMaterialBackRef.release();
}

void FluidConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("integrationFactor", m_integrationFactor);
    serializer->Serialize("restoreFactor", m_restoreFactor);
    serializer->Serialize("restHeight", m_restHeight);
    serializer->Serialize("propagationFactor", m_propagationFactor);
    serializer->Serialize("heightMax", m_heightMax);
    serializer->Serialize("heightMin", m_heightMin);
    serializer->Serialize("influenceForce", m_influenceForce);
    serializer->Serialize("pointSpacing", m_pointSpacing);
    serializer->Serialize("pointsPerCollisionSegment", m_pointsPerCollisionSegment);
    serializer->Serialize("wavyCollision", m_wavyCollision);
    serializer->Serialize("enterFactor", m_enterFactor);
    serializer->Serialize("leaveFactor", m_leaveFactor);
    serializer->Serialize("influenceDistance", m_influenceDistance);
    serializer->Serialize("levelsAfter", m_levelsAfter);
    serializer->Serialize("levelsBefore", m_levelsBefore);
    serializer->Serialize("levelOffset", m_levelOffset);
    serializer->Serialize("levelUvOffset", m_levelUvOffset);
    serializer->Serialize("perpNegEnabled", m_perpNegEnabled);
    serializer->Serialize("perpNegDepth", m_perpNegDepth);
    serializer->Serialize("perpNegExtent", m_perpNegExtent);
    serializer->Serialize("perpNegHeight", m_perpNegHeight);
    serializer->Serialize("perpNegZ", m_perpNegZ);
    serializer->Serialize("perpPosEnabled", m_perpPosEnabled);
    serializer->Serialize("perpPosDepth", m_perpPosDepth);
    serializer->Serialize("perpPosExtent", m_perpPosExtent);
    serializer->Serialize("perpPosHeight", m_perpPosHeight);
    serializer->Serialize("perpPosZ", m_perpPosZ);
    serializer->Serialize("weightFactor", m_weightFactor);
    serializer->Serialize("influenceWidthFactor", m_influenceWidthFactor);
    serializer->Serialize("absorptionStart", m_absorptionStart);
    serializer->Serialize("absorptionStop", m_absorptionStop);
    serializer->Serialize("absorptionLength", m_absorptionLength);
    serializer->Serialize("influenceMax", m_influenceMax);
    serializer->Serialize("collisionSides", m_collisionSides);
    serializer->Serialize("layerCount", m_layerCount);
    serializer->Serialize("blendFactor", m_blendFactor);
    serializer->Serialize("fxActorPath", m_fxActorPath);
    serializer->Serialize("layers", m_layers, flags);
}

void Mesh3dDataElement::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("pathA", m_pathA);
    serializer->Serialize("pathB", m_pathB);
    serializer->Serialize("valueA", m_valueA);
    serializer->Serialize("idA", m_idA);
    serializer->Serialize("valueB", m_valueB);
}

void Mesh3dData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("uvMin", m_uvMin);
    serializer->Serialize("uvMax", m_uvMax);
    serializer->Serialize("elements", m_elements, flags);
}

void Mesh3dConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("scale", m_scale);
    serializer->Serialize("spareFlag", m_spareFlag);
    serializer->Serialize("meshes", m_meshes, flags);
}

void Frieze3DConfig::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("orientAlongCurve", m_orientAlongCurve);
    serializer->Serialize("meshMiddle", m_meshMiddle);
    serializer->Serialize("meshStart", m_meshStart);
    serializer->Serialize("meshStop", m_meshStop);
}

// ---------------------------------------------------------------- FriseConfig

FriseConfig::FriseConfig()
{
    init();
}

FriseConfig::~FriseConfig()
{
    // A template destroyed without its delete step still gives its game
    // materials back.
    m_gameMaterialRef.release();
    m_gameMaterialStartExtremityRef.release();
    m_gameMaterialStopExtremityRef.release();
    for (u32 i = 0; i < m_textures.size(); ++i)
        m_textures[i].setGameMaterial(Path());
    for (u32 i = 0; i < m_fluid.m_layers.size(); ++i)
        m_fluid.m_layers[i].releaseGameMaterials();
}

void FriseConfig::init()
{
    m_textureIndexBySector.clear();
    m_textureIndexBySector.resize(SectorCount);
    m_textureIndexByZone.clear();
    m_textureIndexByZone.resize(ZoneCount);
    for (u32 i = 0; i < SectorCount; ++i)
    {
        m_textureIndexBySector[i] = -1;
        m_textureIdBySector[i] = StringID();
    }
    for (u32 i = 0; i < ZoneCount; ++i)
        m_textureIndexByZone[i] = -1;
    m_fluid.m_layers.clear();
    m_fluid.m_layers.resize(1);
    m_primitiveParam = GFXPrimitiveParam::ms_default;
}

void FriseConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplatePickable");
    TemplatePickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplatePickable");
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("gameMaterialStartExtremity", m_gameMaterialStartExtremity);
    serializer->Serialize("gameMaterialStopExtremity", m_gameMaterialStopExtremity);
    serializer->Serialize("visualOffset", m_visualOffset);
    serializer->Serialize("regionId", m_regionId);
    serializer->Serialize("flipByTransform", m_flipByTransform);
    serializer->Serialize("cornerSnapRatio", m_cornerSnapRatio);
    serializer->Serialize("height", m_height);
    serializer->Serialize("width", m_width);
    serializer->Serialize("buildMethod", m_buildMethod);
    serializer->Serialize("edgeNormMinRatio", m_edgeNormMinRatio);
    serializer->Serialize("edgeRunNormMinRatio", m_edgeRunNormMinRatio);
    serializer->Serialize("edgeJoinRatio", m_edgeJoinRatio);
    serializeAngle(serializer, "archiZoneAngle", m_archiZoneAngle);
    serializer->Serialize("invertSide", m_invertSide);
    serializer->Serialize("mirrorBuild", m_mirrorBuild);
    serializer->Serialize("atlasRatioFixed", m_atlasRatioFixed);
    serializer->Serialize("smoothVisual", m_smoothVisual);
    serializer->Serialize("overlayScale", m_overlayScale);
    serializer->Serialize("overlayDensity", m_overlayDensity);
    serializeGroup(serializer, "collision", m_collision, flags);
    serializeGroup(serializer, "fill", m_fill, flags);
    serializer->Serialize("zVtxUp", m_zVtxUp);
    serializer->Serialize("zVtxDown", m_zVtxDown);
    serializer->Serialize("zVtxExtrudeStop", m_zVtxExtrudeStop);
    serializer->Serialize("zVtxExtrudeStart", m_zVtxExtrudeStart);
    serializer->Serialize("zVtxExtremityStart", m_zVtxExtremityStart);
    serializer->Serialize("zVtxExtremityStop", m_zVtxExtremityStop);
    serializer->Serialize("pipePatchBorderRatio", m_pipePatchBorderRatio);
    serializer->Serialize("pipePatchHeightScale", m_pipePatchHeightScale);
    serializer->Serialize("pipePatchAlignToEdge", m_pipePatchAlignToEdge);
    serializer->Serialize("patchCollisionRatio", m_patchCollisionRatio);
    serializeAngle(serializer, "pipePatchSplitAngle", m_pipePatchSplitAngle);
    serializer->Serialize("spareScale", m_spareScale);
    serializer->Serialize("spareColor", m_spareColor);
    serializer->Serialize("textures", m_textures, flags);
    serializeGroup(serializer, "vtxAnim", m_vtxAnim, flags);
    serializeGroup(serializer, "fluid", m_fluid, flags);
    serializeGroup(serializer, "mesh3d", m_mesh3d, flags);
    serializer->Serialize("invertMeshOrder", m_invertMeshOrder);
    serializer->Serialize("skewAngle", m_skewAngle);
    serializer->Serialize("spareFlag1", m_spareFlag1);
    serializer->Serialize("spareFlag2", m_spareFlag2);
    serializer->Serialize("extremityUvShift", m_extremityUvShift);
    serializer->Serialize("extremityOffset", m_extremityOffset);
    if (sourceOnly(serializer, flags))
    {
        for (u32 i = 0; i + 1 < SectorCount; ++i)
            serializer->Serialize("textureIdBySector", m_textureIdBySector[i]);
    }
    if (cookedOnly(serializer, flags))
    {
        serializer->Serialize("switchTextureIndex", m_switchTextureIndex);
        serializer->Serialize("isDataProcessed", m_isDataProcessed);
        serializer->Serialize("textureIndexBySector", m_textureIndexBySector, flags);
        serializer->Serialize("textureIndexByZone", m_textureIndexByZone, flags);
        serializer->Serialize("isSmoothVisual", m_isSmoothVisual);
    }
    serializeGroup(serializer, "primitiveParam", m_primitiveParam, flags);
    serializeGroup(serializer, "frieze3d", m_frieze3d, flags);
}

const FriseTextureConfig* FriseConfig::getTextureConfig(i32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= m_textures.size())
        return nullptr;
    return &m_textures[static_cast<u32>(index)];
}

bool FriseConfig::onTemplateLoaded(bool hotReload)
{
    bool ok = TemplatePickable::onTemplateLoaded(hotReload);
    m_textureIdBySector[SectorCount - 1] = m_textureIdBySector[0];

    if (!m_gameMaterial.isEmpty())
        ok = m_gameMaterialRef.request(m_gameMaterial) && ok;
    if (!m_gameMaterialStartExtremity.isEmpty())
        ok = m_gameMaterialStartExtremityRef.request(m_gameMaterialStartExtremity) && ok;
    if (!m_gameMaterialStopExtremity.isEmpty())
        ok = m_gameMaterialStopExtremityRef.request(m_gameMaterialStopExtremity) && ok;

    for (u32 i = 0; i < m_textures.size(); ++i)
    {
        FriseTextureConfig& texture = m_textures[i];
        ok = texture.onLoaded(getResourceContainer()) && ok;
        if (!m_gameMaterial.isEmpty() && texture.m_gameMaterial.isEmpty())
            texture.setGameMaterial(m_gameMaterial);
    }
    for (u32 i = 0; i < m_fluid.m_layers.size(); ++i)
        ok = m_fluid.m_layers[i].requestGameMaterials() && ok;

    if (m_buildMethod == BuildMethod_Frieze3D)
    {
        const Path* meshes[] = {&m_frieze3d.m_meshMiddle, &m_frieze3d.m_meshStart, &m_frieze3d.m_meshStop};
        for (const Path* mesh : meshes)
        {
            if (!mesh->isEmpty())
                addResource(Resource::ResourceType_Mesh3D, *mesh);
        }
    }

    if (!m_isDataProcessed)
    {
        validateData();
        processData();
        m_isDataProcessed = true;
    }
    else
    {
        checkCookedIndices();
    }
    return ok;
}

void FriseConfig::onTemplateDelete(bool hotReload)
{
    for (u32 i = 0; i < m_fluid.m_layers.size(); ++i)
        m_fluid.m_layers[i].releaseGameMaterials();
    for (u32 i = 0; i < m_textures.size(); ++i)
        m_textures[i].onDeleted(getResourceContainer());
    m_gameMaterialStopExtremityRef.release();
    m_gameMaterialStartExtremityRef.release();
    m_gameMaterialRef.release();
    TemplatePickable::onTemplateDelete(hotReload);
}

void FriseConfig::checkCookedIndices()
{
    const u32 count = m_textures.size();
    bool fixed = fixIndex(m_fill.m_fillTextureIndex, count);
    fixed = fixIndex(m_switchTextureIndex, count) || fixed;
    // The tables always have their full size, whatever the file held.
    const auto fixTable = [&](vector<i32, MemoryId::mId_Vector>& table, u32 size)
    {
        if (table.size() != size)
        {
            const u32 old = table.size();
            table.resize(size);
            for (u32 i = old; i < size; ++i)
                table[i] = -1;
            fixed = true;
        }
        for (u32 i = 0; i < size; ++i)
            fixed = fixIndex(table[i], count) || fixed;
    };
    fixTable(m_textureIndexBySector, SectorCount);
    fixTable(m_textureIndexByZone, ZoneCount);
    if (fixed)
    {
        String8 path;
        m_path.toString8(path);
        ZOR_LOG_WARNING("FriseConfig '%s': cooked texture indices outside its %u texture configurations are ignored",
                        path.cStr(), count);
    }
}

void FriseConfig::validateData()
{
    if (m_buildMethod >= BuildMethodCount)
        m_buildMethod = BuildMethod_Generic;
    if (m_buildMethod == BuildMethod_PipePatchSimple)
        m_visualOffset = 0.5f;
    if (m_edgeNormMinRatio <= 0.0f)
        m_edgeNormMinRatio = 0.0f;
    if (m_edgeRunNormMinRatio <= 0.0f)
        m_edgeRunNormMinRatio = 0.0f;
    m_height = atLeast(m_height, 0.0f);
    m_width = atLeast(m_width, 0.0f);
    m_edgeJoinRatio = clampTo(m_edgeJoinRatio, 0.0f, 1.0f);
    m_pipePatchBorderRatio = m_pipePatchBorderRatio < 0.0f ? 0.0f : m_pipePatchBorderRatio * 0.5f;
    m_pipePatchHeightScale = atLeast(m_pipePatchHeightScale, 0.0f);
    m_spareScale.x = atLeast(m_spareScale.x, 0.0f);
    m_spareScale.y = atLeast(m_spareScale.y, 0.0f);
    m_archiZoneAngle = clampTo(m_archiZoneAngle, 0.0f, HalfPi);
    m_pipePatchSplitAngle = clampTo(m_pipePatchSplitAngle, 0.0f, MTH_PI);
    if (isSet(m_smoothVisual))
    {
        m_smoothVisual = clampTo(m_smoothVisual, 0.0f, 10.0f);
        m_isSmoothVisual = true;
    }
    if (isSet(m_fill.m_smoothFill))
    {
        m_fill.m_smoothFill = clampTo(m_fill.m_smoothFill, 0.0f, 10.0f);
        m_fill.m_isSmoothFill = true;
    }
    if (m_cornerSnapRatio < 1.0f)
        m_cornerSnapRatio = 1.0f;
    else if (m_cornerSnapRatio >= 1.4f && m_cornerSnapRatio <= 1.51f)
        m_cornerSnapRatio = Sqrt2;
    m_visualOffset = clampTo(m_visualOffset, 0.0f, 1.0f);
    if (isSet(m_collision.m_smoothCollision))
    {
        m_collision.m_smoothCollision = clampTo(m_collision.m_smoothCollision, 0.0f, 10.0f);
        m_collision.m_isSmoothCollision = true;
    }
    if (m_collision.m_parallelTolerance < 0.01f)
        m_collision.m_parallelTolerance = 0.01f;
    if (isSet(m_skewAngle))
        m_skewAngle *= DegToRad;

    if (isWaterMethod())
    {
        FluidConfig& fluid = m_fluid;
        if (fluid.m_wavyCollision)
            fluid.m_pointsPerCollisionSegment =
                fluid.m_pointsPerCollisionSegment < 1 ? 1 : fluid.m_pointsPerCollisionSegment;
        else
            fluid.m_pointsPerCollisionSegment = 0xFFFFFFFFu;
        fluid.m_collisionSides =
            fluid.m_collisionSides < 1 ? 1 : (fluid.m_collisionSides > 2 ? 2 : fluid.m_collisionSides);
        fluid.m_layerCount = fluid.m_layerCount < 1 ? 1 : (fluid.m_layerCount > 3 ? 3 : fluid.m_layerCount);
        for (u32 i = 0; i < fluid.m_layerCount && i < fluid.m_layers.size(); ++i)
            fluid.m_layers[i].m_hasOutsideHeight = fluid.m_layers[i].m_outsideHeight != -FriseUnset;
    }

    for (u32 i = 0; i < m_textures.size(); ++i)
    {
        FriseTextureConfig& texture = m_textures[i];
        if (!isSet(texture.m_fillOffset))
            texture.m_fillOffset = m_fill.m_fillOffset;
        CollisionTexture& collision = texture.m_collisionTexture;
        if (collision.m_build == CollisionTexture::BuildInherit)
            collision.m_build = m_collision.m_build ? 1u : 0u;
        if (!isSet(collision.m_offset))
            collision.m_offset = m_collision.m_offset;
        for (Vec2d* corner : {&collision.m_cornerIn, &collision.m_cornerOut})
        {
            if (isSet(corner->x))
            {
                corner->x = clampTo(corner->x, 0.0f, 1.0f);
                corner->y = clampTo(corner->y, 0.0f, 1.0f);
            }
        }
        const u8 alpha = static_cast<u8>(texture.m_color.m_rgba >> 24);
        if (texture.m_alphaBorder == FriseTextureConfig::AlphaUnset)
            texture.m_alphaBorder = alpha;
        if (texture.m_alphaUp == FriseTextureConfig::AlphaUnset)
            texture.m_alphaUp = alpha;
    }
}

void FriseConfig::processData()
{
    const u32 count = m_textures.size();
    // Everything below is derived afresh: indices that the file may have
    // carried (a template read before it was processed) are not kept.
    m_fill.m_fillTextureIndex = -1;
    // Fill and default texture.
    i32 defaultTexture = -1;
    if (m_fill.m_fillTextureId.isValid() && count != 0)
    {
        for (u32 i = 0; i < count; ++i)
        {
            const FriseTextureConfig& texture = m_textures[i];
            if (texture.m_id == m_fill.m_fillTextureId)
            {
                m_fill.m_fillTextureIndex = static_cast<i32>(i);
                if (defaultTexture != -1)
                    break;
            }
            else if (texture.hasTexture())
            {
                defaultTexture = static_cast<i32>(i);
                if (m_fill.m_fillTextureIndex != -1)
                    break;
            }
        }
    }

    // Sectors.
    m_textureIndexBySector.resize(SectorCount);
    for (u32 sector = 0; sector < SectorCount; ++sector)
    {
        const StringID id = m_textureIdBySector[sector];
        i32 index = -1;
        if (!id.isValid())
            index = defaultTexture;
        else
        {
            for (u32 i = 0; i < count; ++i)
            {
                if (m_textures[i].m_id == id)
                {
                    index = static_cast<i32>(i);
                    break;
                }
            }
        }
        m_textureIndexBySector[sector] = index;
    }

    // Special textures.
    m_textureIndexByZone.clear();
    m_textureIndexByZone.resize(ZoneCount);
    for (u32 z = 0; z < ZoneCount; ++z)
        m_textureIndexByZone[z] = -1;
    m_switchTextureIndex = -1;
    for (u32 i = 0; i < count; ++i)
    {
        FriseTextureConfig& texture = m_textures[i];
        const u32 id = texture.m_id.getId();
        if (id == SwitchTextureId)
        {
            m_switchTextureIndex = static_cast<i32>(i);
            continue;
        }
        u32 zone = ZoneCount;
        for (u32 z = 0; z < ZoneCount; ++z)
        {
            if (id == ZoneTextureIds[z])
                zone = z;
        }
        if (zone == ZoneCount)
            continue;
        m_textureIndexByZone[zone] = static_cast<i32>(i);
        CollisionTexture& collision = texture.m_collisionTexture;
        // An unset corner stays unset: turned or converted, its marker
        // would become a point far outside the texture.
        for (Vec2d* corner : {&collision.m_cornerIn, &collision.m_cornerOut})
        {
            const Vec2d p = *corner;
            if (!isSet(p.x))
                continue;
            if (zone == 1)
                *corner = Vec2d(1.0f - p.y, p.x);
            else if (zone == 2)
                *corner = Vec2d(p.y, 1.0f - p.x);
            else if (zone == 3)
                *corner = Vec2d(1.0f - p.x, 1.0f - p.y);
        }
        setCollisionCorner(collision);
    }
}

void FriseConfig::setCollisionCorner(CollisionTexture& collision)
{
    // An unset corner keeps its marker (converted, it would read as a point
    // far outside the texture).
    const Vec2d out = collision.m_cornerOut;
    const f32 b = 1.0f - out.x;
    if (!isSet(out.x))
        collision.m_cornerOutFlip = false;
    else if (out.y > b)
    {
        collision.m_cornerOutFlip = true;
        collision.m_cornerOut = Vec2d(out.y - b, b);
    }
    else
    {
        collision.m_cornerOutFlip = false;
        collision.m_cornerOut = Vec2d(b - out.y, out.y);
    }
    const Vec2d in = collision.m_cornerIn;
    if (!isSet(in.x))
        collision.m_cornerInFlip = false;
    else if (in.x > in.y)
    {
        collision.m_cornerInFlip = true;
        collision.m_cornerIn = Vec2d(in.x - in.y, 1.0f - in.x);
    }
    else
    {
        collision.m_cornerInFlip = false;
        collision.m_cornerIn = Vec2d(in.y - in.x, 1.0f - in.y);
    }
}

bool PrefetchFcg(const Path&, PrefetchFactory::Params&)
{
    return true;
}

bool PrefetchMcg(const Path&, PrefetchFactory::Params&)
{
    return true;
}
} // namespace ZOR
