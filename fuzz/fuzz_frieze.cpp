// Reads arbitrary bytes as a frieze's scene form (data version, then the
// frieze's fields) and as a cooked frieze configuration template.
// A frieze read either fails or gives cooked records that can be placed:
// every collision polyline has its local point list of the same size, and
// after the check against a configuration every index list names a texture
// configuration and vertices of its mesh. The frieze is then moved, turned
// and flipped, and writing it back and reading the result again gives the
// same bytes.
// A configuration read either fails with null or, once loaded, holds only
// texture indices that name one of its texture configurations or none.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
constexpr u32 TextureCount = 2;

bool readFrise(Frise& frise, ArchiveMemory& archive)
{
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    if (reader.hasFailed())
        return false;
    frise.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

void writeFrise(Frise& frise, ArchiveMemory& archive)
{
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    frise.Serialize(&writer, ESerialize_Data_Save);
    check(!writer.hasFailed());
}

void checkIndexList(const Frise::IndexList& list, u32 vertexCount)
{
    check(list.m_textureConfigIndex < TextureCount);
    for (u32 i = 0; i < list.m_indices.size(); ++i)
        check(list.m_indices[i] < vertexCount);
}

void checkFrise(Frise& frise)
{
    if (const Frise::CollisionData* collision = frise.getCollisionData())
    {
        check(collision->m_polylines.size() == collision->m_localPointLists.size());
        for (u32 i = 0; i < collision->m_polylines.size(); ++i)
        {
            check(collision->m_polylines[i] != nullptr);
            check(collision->m_polylines[i]->getPosCount() == collision->m_localPointLists[i].getPosCount());
        }
    }
    if (Frise::MeshBuildData* build = frise.getMeshBuildData())
    {
        build->validateIndexLists(TextureCount);
        for (u32 i = 0; i < build->m_staticIndexLists.size(); ++i)
            checkIndexList(build->m_staticIndexLists[i], build->m_staticVertices.size());
        for (u32 i = 0; i < build->m_animIndexLists.size(); ++i)
            checkIndexList(build->m_animIndexLists[i], build->m_animVertices.size());
        if (build->m_overlayIndexList.m_indices.size() != 0)
            checkIndexList(build->m_overlayIndexList, build->m_overlayVertices.size());
    }
    // Placement reads every cooked record.
    frise.setRecomputePending(false);
    frise.setPos(Vec3d(1.5f, -2.0f, 0.0f));
    frise.setAngle(0.75f);
    frise.setScale(Vec2d(2.0f, 0.5f));
    frise.setIsFlipped(true);
    frise.setDepth(2.0f);
}

void readFriseConfig(const uint8_t* data, size_t size)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    const TemplateDatabase::ClassInfo info = TemplateDatabase::classInfoOf<FriseConfig>();
    TemplateObj* object = TemplateDatabase::readTemplate(archive, Path::EmptyPath, info, nullptr);
    check(archive.getPosition() <= archive.getLength());
    if (object == nullptr)
        return;
    check(object->IsClassCRC(FriseConfig::GetClassCRCStatic()));
    FriseConfig* config = static_cast<FriseConfig*>(object);
    config->onTemplateLoaded(false);
    const i32 count = static_cast<i32>(config->m_textures.size());
    const auto named = [count](i32 index) { return index >= -1 && index < count; };
    check(named(config->m_fill.m_fillTextureIndex));
    check(named(config->m_switchTextureIndex));
    check(config->m_textureIndexBySector.size() == FriseConfig::SectorCount);
    check(config->m_textureIndexByZone.size() == FriseConfig::ZoneCount);
    for (u32 i = 0; i < config->m_textureIndexBySector.size(); ++i)
        check(named(config->m_textureIndexBySector[i]));
    for (u32 i = 0; i < config->m_textureIndexByZone.size(); ++i)
        check(named(config->m_textureIndexByZone[i]));
    config->onTemplateDelete(false);
    delete config;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    readFriseConfig(data, size);

    ArchiveMemory archive(data, static_cast<i32>(size));
    Frise frise;
    if (!readFrise(frise, archive))
        return 0;
    checkFrise(frise);

    ArchiveMemory first;
    writeFrise(frise, first);
    ArchiveMemory again(first.getData(), first.getLength());
    Frise copy;
    check(readFrise(copy, again));
    ArchiveMemory second;
    writeFrise(copy, second);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
