#pragma once

#include "../animation3D/Mesh3DTestFiles.h"

#include <string>

// Synthetic 3D meshes for the frieze tests (3D friezes and mesh elements
// along 2D friezes), written word by word rather than by the mesh's own
// writer.

namespace ZOR::test
{
// A mesh file of one quad (x0..x1, y0..y1, at z0 below and z1 above) in one
// element drawn with texture configuration 'texture': version, one element
// of two triangles, four 32-byte vertices, no skin.
inline std::string quadMeshFile(f32 x0, f32 x1, f32 y0, f32 y1, u32 texture = 0, f32 z0 = 0.0f, f32 z1 = 0.0f)
{
    BigEndianBytes out;
    out.u32be(10).u32be(1);
    out.u32be(texture).u32be(2).u32be(0).u32be(1).u32be(2).u32be(2).u32be(3).u32be(0);
    out.u32be(4);
    const f32 corners[4][4] = {{x0, y0, z0, 0}, {x1, y0, z0, 1}, {x1, y1, z1, 1}, {x0, y1, z1, 0}};
    for (const auto& c : corners)
        out.f32be(c[0]).f32be(c[1]).f32be(c[2]).u32be(0).u32be(0).f32be(c[3]).f32be(0.0f).u32be(0);
    out.u32be(0);
    return out.data;
}
// A mesh file of one right triangle (x0, y0), (x1, y0), (x0, y1) at depth 0
// in one element drawn with texture configuration 'texture'.
inline std::string triangleMeshFile(f32 x0, f32 x1, f32 y0, f32 y1, u32 texture = 0)
{
    BigEndianBytes out;
    out.u32be(10).u32be(1);
    out.u32be(texture).u32be(1).u32be(0).u32be(1).u32be(2);
    out.u32be(3);
    const f32 corners[3][3] = {{x0, y0, 0}, {x1, y0, 1}, {x0, y1, 0}};
    for (const auto& c : corners)
        out.f32be(c[0]).f32be(c[1]).f32be(0.0f).u32be(0).u32be(0).f32be(c[2]).f32be(0.0f).u32be(0);
    out.u32be(0);
    return out.data;
}
} // namespace ZOR::test
