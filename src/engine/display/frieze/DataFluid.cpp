#include "engine/display/frieze/DataFluid.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"

#include <algorithm>

namespace ZOR
{
void EdgeProcessData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("index", m_index);
    serializer->Serialize("firstPoint", m_firstPoint);
    serializer->Serialize("lastPoint", m_lastPoint);
    serializer->Serialize("start", m_start);
    serializer->Serialize("end", m_end);
    serializer->Serialize("step", m_step);
    serializer->Serialize("segmentCount", m_segmentCount);
    serializer->Serialize("normal", m_normal);
}

EdgeFluid::EdgeFluid()
{
    m_corners.resize(CornerCount, Vec2d(0.0f, 0.0f));
    m_uvs.resize(CornerCount, Vec2d(0.0f, 0.0f));
    m_colors.resize(ColorCount, ColorInteger(0xFFFFFFFFu));
    m_collisionLines.resize(CollisionLineCount);
}

void EdgeFluid::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("corners", m_corners, flags);
    serializer->Serialize("uvs", m_uvs, flags);
    serializer->Serialize("colors", m_colors, flags);
    serializer->Serialize("uvScroll", m_uvScroll);
    serializer->Serialize("pointCountPow2", m_pointCountPow2);
    serializer->Serialize("baseZ", m_baseZ);
    serializer->Serialize("pointCount", m_pointCount);
    serializer->Serialize("length", m_length);
    serializer->Serialize("faceLength", m_faceLength);
    serializer->Serialize("faceHeight", m_faceHeight);
    serializer->Serialize("faceAngle", m_faceAngle);
    serializer->Serialize("levelOffset", m_levelOffset);
    serializer->Serialize("levelUvOffset", m_levelUvOffset);
    serializer->Serialize("collisionLines", m_collisionLines, flags);
    m_visualLine.Serialize(serializer, flags);
    m_localBox.Serialize(serializer, flags);
    m_worldBox.Serialize(serializer, flags);
}

u32 EdgeFluid::segmentCount() const
{
    return std::clamp<u32>(m_pointCount, 1u, FluidPointCountMax);
}

namespace
{
bool isLineValid(const EdgeProcessData& line)
{
    return line.m_segmentCount >= 0 && line.m_firstPoint >= 0 && line.m_lastPoint >= line.m_firstPoint;
}
} // namespace

bool EdgeFluid::isCookedDataValid(const char*& reason) const
{
    if (m_pointCount < 1 || m_pointCount > FluidPointCountMax)
        reason = "a point count outside 1..128";
    else if (m_corners.size() != CornerCount || m_uvs.size() != CornerCount)
        reason = "corners or uvs not 4";
    else if (m_colors.size() != ColorCount)
        reason = "colors not 12";
    else if (m_collisionLines.size() != CollisionLineCount)
        reason = "collision lines not 2";
    else if (m_collisionLines[0].m_index < -1 || m_collisionLines[1].m_index < -1 || m_visualLine.m_index < -1)
        reason = "a line index below -1";
    else if (!isLineValid(m_collisionLines[0]) || !isLineValid(m_collisionLines[1]) || !isLineValid(m_visualLine))
        reason = "a line's point range is reversed or negative";
    else
        return true;
    return false;
}

void EdgeData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("factor", m_factor);
    serializer->Serialize("depth", m_depth);
    serializer->Serialize("side", m_side);
    serializer->Serialize("hasFaces", m_hasFaces);
    serializer->Serialize("extent", m_extent);
    serializer->Serialize("totalExtent", m_totalExtent);
    serializer->Serialize("heightFactor", m_heightFactor);
    serializer->Serialize("zOffset", m_zOffset);
}

void EdgeFluidLevel::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("edgeIndex", m_edgeIndex);
    m_drawData.Serialize(serializer, flags);
    m_transform.Serialize(serializer, flags);
    serializer->Serialize("extentFactor", m_extentFactor);
    serializer->Serialize("layers", m_layers, flags);
}

void DataFluid::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("edges", m_edgeFluids, flags);
    serializer->Serialize("levels", m_edgeFluidLevels, flags);
    serializer->Serialize("hasCollision", m_hasCollision);
    serializer->Serialize("weightFactor", m_weightFactor);
    serializer->Serialize("layers", m_layers, flags);
    if (serializer->isReading())
        checkCookedData();
}

bool DataFluid::checkCookedData()
{
    const char* reason = nullptr;
    u32 where = 0;
    for (u32 i = 0; i < m_edgeFluids.size() && reason == nullptr; ++i)
    {
        where = i;
        m_edgeFluids[i].isCookedDataValid(reason);
    }
    for (u32 i = 0; i < m_edgeFluidLevels.size() && reason == nullptr; ++i)
    {
        where = i;
        if (m_edgeFluidLevels[i].m_edgeIndex >= m_edgeFluids.size())
            reason = "a level naming no edge";
    }
    if (reason == nullptr)
        return true;
    ZOR_LOG_WARNING("DataFluid: cooked water dropped (%u edges, %u levels): %s at entry %u", m_edgeFluids.size(),
                    m_edgeFluidLevels.size(), reason, where);
    m_edgeFluids.clear();
    m_edgeFluidLevels.clear();
    return false;
}

bool DataFluid::checkPolylines(u32 visualPointCount, const u32* collisionCounts, u32 collisionPolylines)
{
    const char* reason = nullptr;
    u32 where = 0;
    for (u32 i = 0; i < m_edgeFluids.size() && reason == nullptr; ++i)
    {
        where = i;
        const EdgeFluid& edge = m_edgeFluids[i];
        for (const EdgeProcessData& line : edge.m_collisionLines)
        {
            if (line.m_index < 0)
                continue;
            if (u32(line.m_index) >= collisionPolylines)
                reason = "a collision line naming no polyline";
            else if (u32(line.m_segmentCount) > collisionCounts[line.m_index])
                reason = "a collision line longer than its polyline";
        }
        const EdgeProcessData& visual = edge.m_visualLine;
        if (reason == nullptr && visualPointCount > 0 && u32(visual.m_lastPoint) >= visualPointCount)
            reason = "a visual line past the visual polyline";
    }
    if (reason == nullptr)
        return true;
    ZOR_LOG_WARNING("DataFluid: cooked water dropped (%u edges): %s at edge %u", m_edgeFluids.size(), reason, where);
    m_edgeFluids.clear();
    m_edgeFluidLevels.clear();
    return false;
}

DataFluid::DataFluid()
{
    m_actors.reserve(8);
    for (vector<FluidShaper*, MemoryId::mId_Vector>& list : m_perturbers)
        list.reserve(8);
}

DataFluid::~DataFluid()
{
    deleteFluidShapers();
    deleteDrawPrimitives();
}

void DataFluid::deleteFluidShapers()
{
    for (vector<FluidShaper*, MemoryId::mId_Vector>& list : m_perturbers)
    {
        for (FluidShaper* shaper : list)
        {
            if (shaper != nullptr)
                shaper->releaseRef();
        }
        list.clear();
    }
}

void DataFluid::holdFluidShapers()
{
    for (vector<FluidShaper*, MemoryId::mId_Vector>& list : m_perturbers)
    {
        for (FluidShaper* shaper : list)
        {
            if (shaper != nullptr)
                shaper->addRef();
        }
    }
}

void DataFluid::setFrieze(Frise* frieze)
{
    if (frieze != nullptr)
        m_frieze = frieze->getRef();
}

Frise* DataFluid::getFrieze() const
{
    return IRTTIObject::SafeDynamicCast<Frise>(m_frieze.getObject(), Frise::GetClassCRCStatic());
}

// A copy has its own draw primitives, made at its first render.
DataFluid::DataFluid(const DataFluid& other)
    : m_edgeFluids(other.m_edgeFluids), m_edgeFluidLevels(other.m_edgeFluidLevels),
      m_hasCollision(other.m_hasCollision), m_weightFactor(other.m_weightFactor), m_layers(other.m_layers),
      m_frieze(other.m_frieze), m_actors(other.m_actors), m_waveGenerators(other.m_waveGenerators),
      m_fxActor(other.m_fxActor), m_fxActorBound(other.m_fxActorBound)
{
    for (u32 layer = 0; layer < FluidLayerMax; ++layer)
        m_perturbers[layer] = other.m_perturbers[layer];
    holdFluidShapers();
}

DataFluid& DataFluid::operator=(const DataFluid& other)
{
    if (this == &other)
        return *this;
    m_edgeFluids = other.m_edgeFluids;
    m_edgeFluidLevels = other.m_edgeFluidLevels;
    m_hasCollision = other.m_hasCollision;
    m_weightFactor = other.m_weightFactor;
    m_layers = other.m_layers;
    m_frieze = other.m_frieze;
    m_actors = other.m_actors;
    m_waveGenerators = other.m_waveGenerators;
    m_fxActor = other.m_fxActor;
    m_fxActorBound = other.m_fxActorBound;
    deleteFluidShapers();
    for (u32 layer = 0; layer < FluidLayerMax; ++layer)
        m_perturbers[layer] = other.m_perturbers[layer];
    holdFluidShapers();
    return *this;
}

void DataFluid::clear()
{
    m_edgeFluids.clear();
    m_edgeFluidLevels.clear();
    m_actors.clear();
    m_waveGenerators.clear();
    if (Actor* fx = ActorRef(m_fxActor).getActor())
        fx->requestDestruction();
    m_fxActor = ObjectRef();
    m_fxActorBound = false;
}

void DataFluid::resetAllLayerSettings()
{
    for (FluidFriseLayer& layer : m_layers)
        layer.m_heightScale = 1.0f;
}

// ---------------------------------------------------------------- drawn levels

void DataFluid::computeEdgeFluidLevels(u32 levelsAfter, u32 levelsBefore, bool hasFaces)
{
    // The fade table holds 32 levels: cut the counts to fit, the main level
    // kept, then as many levels before it as fit, then after it.
    const u32 before = std::min(levelsBefore, FluidLevelMax - 1);
    const u32 after = std::min(levelsAfter, FluidLevelMax - 1 - before);
    if (before != levelsBefore || after != levelsAfter)
        ZOR_LOG_WARNING("DataFluid: %u levels before and %u after cut to %u and %u (at most %u levels)", levelsBefore,
                        levelsAfter, before, after, FluidLevelMax);
    const u32 count = before + after + 1;
    f32 factors[FluidLevelMax];
    for (u32 i = 0; i < before; ++i)
        factors[i] = 1.0f - f32(before) / f32(before + 1) + f32(i) / f32(before + 1);
    factors[before] = 1.0f;
    for (u32 i = 1; i <= after; ++i)
        factors[before + i] = 1.0f - f32(i) / f32(after + 1);

    m_edgeFluidLevels.clear();
    m_edgeFluidLevels.reserve(m_edgeFluids.size() * count);
    for (u32 e = 0; e < m_edgeFluids.size(); ++e)
    {
        for (u32 k = 0; k < count; ++k)
        {
            EdgeFluidLevel level;
            level.m_edgeIndex = e;
            level.m_drawData.m_factor = factors[k];
            level.m_drawData.m_depth = (f32(k) - f32(before)) / f32(count);
            level.m_drawData.m_hasFaces = hasFaces;
            level.m_transform.setIdentity();
            level.m_layers = m_layers;
            m_edgeFluidLevels.push_back(level);
        }
    }
}

void DataFluid::addEdgeFluidLevelPerpendicular(i32 side, f32 extent, f32 totalExtent, f32 heightFactor, f32 zOffset,
                                               f32 depth)
{
    for (u32 e = 0; e < m_edgeFluids.size(); ++e)
    {
        EdgeFluidLevel level;
        level.m_edgeIndex = e;
        level.m_drawData.m_factor = 1.0f;
        level.m_drawData.m_depth = depth;
        level.m_drawData.m_side = side;
        level.m_drawData.m_hasFaces = true;
        level.m_drawData.m_extent = extent;
        level.m_drawData.m_totalExtent = totalExtent;
        level.m_drawData.m_heightFactor = heightFactor;
        level.m_drawData.m_zOffset = zOffset;
        level.m_transform.setIdentity();
        level.m_layers = m_layers;
        m_edgeFluidLevels.push_back(level);
    }
}

// ---------------------------------------------------------------- wave generators

void DataFluid::addStringWaveGenerator(ObjectRef generator)
{
    for (const ObjectRef& listed : m_waveGenerators)
    {
        if (listed == generator)
            return;
    }
    m_waveGenerators.push_back(generator);
}

void DataFluid::removeStringWaveGenerator(ObjectRef generator)
{
    for (u32 i = 0; i < m_waveGenerators.size(); ++i)
    {
        if (m_waveGenerators[i] != generator)
            continue;
        m_waveGenerators[i] = m_waveGenerators.back();
        m_waveGenerators.pop_back();
        return;
    }
}
} // namespace ZOR
