#include "engine/display/UVAtlas.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
namespace
{
// Fewest bytes an element of each list can take in the record.
constexpr u32 MinEntryBytes = 4 + 4;             // index, point count
constexpr u32 PointBytes = 4 + 4;                // u, v
constexpr u32 MinShapeBytes = 4 + 4 + 4 + 4 + 4; // index, value, name length, two counts
constexpr u32 ParameterBytes = 4 + 4;
constexpr u32 TriangleBytes = 3 * 4;

const UVdata EmptyUVdata;
} // namespace

UVAtlas::UVAtlas() : m_name("noname") {}

bool UVAtlas::serialize(ArchiveMemory& archive)
{
    return archive.isReading() ? read(archive) : write(archive);
}

bool UVAtlas::write(ArchiveMemory& archive)
{
    u32 version = Version;
    archive.serialize(version);
    u32 count = m_uvData.size();
    archive.serialize(count);
    for (auto it = m_uvData.begin(); it != m_uvData.end(); ++it)
    {
        i32 index = it->first;
        archive.serialize(index);
        const vector<Vec2d>& uvs = it->second.m_uvs;
        u32 points = uvs.size();
        archive.serialize(points);
        for (u32 i = 0; i < points; ++i)
        {
            f32 u = uvs[i].x;
            f32 v = uvs[i].y;
            archive.serialize(u);
            archive.serialize(v);
        }
    }
    count = m_uvParams.size();
    archive.serialize(count);
    for (auto it = m_uvParams.begin(); it != m_uvParams.end(); ++it)
    {
        i32 index = it->first;
        archive.serialize(index);
        UVparameters& shape = it->second;
        archive.serialize(shape.m_shapeValue);
        if (!shape.m_shapeName.serialize(archive))
            return false;
        u32 params = shape.m_params.size();
        archive.serialize(params);
        for (u32 i = 0; i < params; ++i)
        {
            archive.serialize(shape.m_params[i].animWeight);
            archive.serialize(shape.m_params[i].depth);
        }
        u32 triangles = shape.m_triangles.size();
        archive.serialize(triangles);
        for (u32 i = 0; i < triangles; ++i)
            for (u32& corner : shape.m_triangles[i].index)
                archive.serialize(corner);
    }
    return !archive.hasFailed() && (m_uvData.size() != 0 || m_uvParams.size() != 0);
}

bool UVAtlas::read(ArchiveMemory& archive)
{
    m_uvData.clear();
    m_uvParams.clear();

    u32 version = 0;
    archive.serialize(version); // any version is read with the same layout
    u32 count = readRecordCount(archive, MinEntryBytes, "UV atlas", "UV entries");
    bool ok = !archive.hasFailed();
    for (u32 e = 0; ok && e < count; ++e)
    {
        i32 index = 0;
        archive.serialize(index);
        const u32 points = readRecordCount(archive, PointBytes, "UV atlas", "UV points");
        ok = !archive.hasFailed();
        if (!ok)
            break;
        if (points < 2)
        {
            // Two points make a rectangle, four a quad, any other count the
            // outline of a polygon; fewer than two outline nothing. The entry
            // is left out and its points stepped over, so the rest of the
            // record stays in step.
            ZOR_LOG_ERROR("UV atlas: entry %d has %u point(s) and is left out", index, points);
            archive.setPosition(archive.getPosition() + static_cast<i32>(points * PointBytes));
            continue;
        }
        UVdata& data = m_uvData[index];
        ok = data.m_uvs.resize(points);
        for (u32 i = 0; ok && i < points; ++i)
        {
            archive.serialize(data.m_uvs[i].x);
            archive.serialize(data.m_uvs[i].y);
        }
    }

    if (ok)
    {
        count = readRecordCount(archive, MinShapeBytes, "UV atlas", "shape entries");
        ok = !archive.hasFailed();
    }
    for (u32 e = 0; ok && e < count; ++e)
    {
        i32 index = 0;
        archive.serialize(index);
        UVparameters& shape = m_uvParams[index];
        archive.serialize(shape.m_shapeValue);
        ok = shape.m_shapeName.serialize(archive);
        const u32 params = ok ? readRecordCount(archive, ParameterBytes, "UV atlas", "shape parameters") : 0;
        ok = ok && !archive.hasFailed() && shape.m_params.resize(params);
        for (u32 i = 0; ok && i < params; ++i)
        {
            archive.serialize(shape.m_params[i].animWeight);
            archive.serialize(shape.m_params[i].depth);
        }
        const u32 triangles = ok ? readRecordCount(archive, TriangleBytes, "UV atlas", "shape triangles") : 0;
        ok = ok && !archive.hasFailed() && shape.m_triangles.resize(triangles);
        if (!ok)
            break;
        // Triangles index the entry's points: an entry whose triangles name
        // a point it does not have is left out whole (points and shape), so
        // that no mesh is ever built from it; the other entries stay.
        auto uv = m_uvData.find(index);
        const u32 pointCount = uv != m_uvData.end() ? uv->second.m_uvs.size() : 0;
        bool pastPoints = false;
        u32 named = 0;
        for (u32 i = 0; i < triangles; ++i)
        {
            for (u32& corner : shape.m_triangles[i].index)
            {
                archive.serialize(corner);
                if (corner >= pointCount && !pastPoints)
                {
                    pastPoints = true;
                    named = corner;
                }
            }
        }
        if (pastPoints && !archive.hasFailed())
        {
            ZOR_LOG_ERROR("UV atlas: entry %d is left out: its shape names point %u of %u", index, named, pointCount);
            m_uvParams.erase(index);
            if (uv != m_uvData.end())
                m_uvData.erase(uv);
        }
    }

    ok = ok && !archive.hasFailed();
    if (ok && m_uvData.size() == 0)
    {
        ZOR_LOG_ERROR("UV atlas: record holds no UV entry");
        ok = false;
    }
    if (!ok)
    {
        m_uvData.clear();
        m_uvParams.clear();
    }
    return ok;
}

bool readAtlasFile(const Path& path, ArchiveMemory& archive)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return false;
    File* file = files->openFile(path, FileManager::OpenMode_Read);
    if (!file)
        return false;
    const bool read = FileManager::readWholeFile(*file, archive);
    files->closeFile(file);
    if (!read)
    {
        String8 text;
        path.toString8(text);
        ZOR_LOG_ERROR("UV atlas: \"%s\" could not be read", text.cStr());
    }
    return read;
}

bool UVAtlas::openFile(const Path& path)
{
    ArchiveMemory archive;
    if (!readAtlasFile(path, archive))
        return false;
    if (!serialize(archive))
    {
        String8 text;
        path.toString8(text);
        ZOR_LOG_ERROR("UV atlas: \"%s\" was refused", text.cStr());
        return false;
    }
    m_name = path.getBasenameWithoutExtension();
    return true;
}

const UVdata& UVAtlas::getUVDatabyIndex(i32 index) const
{
    auto it = m_uvData.find(index);
    if (it != m_uvData.end())
        return it->second;
    return m_uvData.size() != 0 ? m_uvData.begin()->second : EmptyUVdata;
}

const UVparameters* UVAtlas::getUvParameterByIndex(i32 index) const
{
    auto it = m_uvParams.find(index);
    return it != m_uvParams.end() ? &it->second : nullptr;
}

void UVAtlas::get4UVAt(i32 index, Vec2d* uv) const
{
    const vector<Vec2d>& p = getUVDatabyIndex(index).m_uvs;
    if (p.size() == 4)
    {
        uv[0] = p[0];
        uv[1] = p[3];
        uv[2] = p[2];
        uv[3] = p[1];
    }
    else if (p.size() >= 2)
    {
        const Vec2d& m = p[0];
        const Vec2d& M = p[1];
        uv[0] = Vec2d(m.x, m.y);
        uv[1] = Vec2d(m.x, M.y);
        uv[2] = Vec2d(M.x, M.y);
        uv[3] = Vec2d(M.x, m.y);
    }
    else
    {
        for (u32 i = 0; i < 4; ++i)
            uv[i] = Vec2d(0.0f, 0.0f);
    }
}
} // namespace ZOR
