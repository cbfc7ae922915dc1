#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/display/UVdata.h"

// The sub-images (entries) of one texture, by entry index: each entry's UV
// points and, for entries with a shape, per-point parameters and triangles.
//
// Record form (big-endian): u32 version (16); u32 entry count, per entry i32
// index, u32 point count, the points as two floats; u32 shape count, per
// shape i32 index, u32 shape value, string shape name, u32 parameter count,
// per parameter two floats, u32 triangle count, per triangle three u32
// point indices.

namespace ZOR
{
class ArchiveMemory;
class Path;

class UVparameters
{
public:
    struct Parameters
    {
        f32 animWeight = 0.0f; // scales the vertex animation of geometry built from the point
        f32 depth = 0.0f;      // added to the point's depth when a mesh is built from it
    };
    struct Triangle
    {
        u32 index[3] = {0, 0, 0};
    };

    // The point parameters, or null when their count is not the entry's
    // point count (they then give no depth or animation weight).
    const Parameters* getParametersFor(u32 pointCount) const
    {
        return m_params.size() == pointCount && pointCount != 0 ? &m_params[0] : nullptr;
    }

    vector<Parameters> m_params;
    vector<Triangle> m_triangles;
    u32 m_shapeValue = 0;
    String8 m_shapeName;
};

class UVAtlas
{
public:
    static constexpr u32 Version = 16;

    UVAtlas();

    // Reads or writes the record. Reading empties both maps first and keeps
    // nothing of a record that is refused: a truncated record, a count that
    // cannot fit in what is left, or an atlas left with no UV entry. A bad
    // entry is left out alone, with a log line, and the others are kept: an
    // entry of fewer than two points, or one whose shape has a triangle
    // naming a point the entry does not have (neither its points nor its
    // shape are kept, so no mesh is built from it). Two points are a
    // rectangle, four a quad, other counts a polygon outline. Returns whether
    // the atlas holds an entry (reading: whether the record was accepted).
    [[nodiscard]] bool serialize(ArchiveMemory& archive);
    // Reads the file whole and takes its base name (without extension) as
    // the atlas name; false when it cannot be opened, read or accepted.
    [[nodiscard]] bool openFile(const Path& path);

    // The entry's UVs; the lowest entry for an absent index (an empty set of
    // points when the atlas has no entry).
    const UVdata& getUVDatabyIndex(i32 index) const;
    // The entry's UVs; callers pass an index that exists (an absent index
    // falls back as getUVDatabyIndex does).
    const UVdata& getUVDataAt(i32 index) const { return getUVDatabyIndex(index); }
    bool isIndexValid(i32 index) const { return m_uvData.find(index) != m_uvData.end(); }
    const UVparameters* getUvParameterByIndex(i32 index) const;
    // The entry's four corners: four points as 0, 3, 2, 1; two points (the
    // minimum m and maximum M) as m, (m.u, M.v), M, (M.u, m.v).
    void get4UVAt(i32 index, Vec2d* uv) const;

    u32 getEntryCount() const { return m_uvData.size(); }
    const String8& getName() const { return m_name; }
    void setName(const String8& name) { m_name = name; }

    String8 m_name;
    map<i32, UVdata> m_uvData;
    map<i32, UVparameters> m_uvParams;

private:
    [[nodiscard]] bool read(ArchiveMemory& archive);
    [[nodiscard]] bool write(ArchiveMemory& archive);
};

// Opens the path through the file manager and reads it whole into the
// archive (position 0, reading); false when it cannot be opened or read.
[[nodiscard]] bool readAtlasFile(const Path& path, ArchiveMemory& archive);
} // namespace ZOR
