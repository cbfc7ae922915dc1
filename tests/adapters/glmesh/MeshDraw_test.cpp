// A cooked .m3d mesh loaded as a resource and drawn through the GL adapter:
// its buffers (positions and texture coordinates at their byte offsets, the
// element's 16-bit indices) put the texture's four quadrants at the
// rectangle's corners, and nothing is drawn outside it.

#include "MeshDrawFixture.h"
#include "PixelColours.h"

#include "TestData.h"
#include "core/math/Matrix44.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Primitives/Mesh3DPrim.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <fstream>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// The quad written by tests/data/m3d/make_fixtures.py: corners (-1, -2) with
// uv (0, 1), (3, -2) uv (1, 1), (3, 5) uv (1, 0), (-1, 5) uv (0, 0).
std::vector<u8> readFixture(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/m3d/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class QuadrantsTexture : public Texture
{
public:
    QuadrantsTexture() : Texture(Path("quadrants")) { m_physicallyLoaded = true; }
};

using MeshDrawTest = Test::MeshDrawFixture;

TEST_F(MeshDrawTest, LoadedMeshDrawsItsTexturedQuad)
{
    QuadrantsTexture texture;
    loadQuadrantTexture(texture);

    Mesh3DResource resource(Path("meshes/static.m3d"));
    m_files.put(resource.getCookedPath(), readFixture("static.m3d"));
    ASSERT_TRUE(resource.tryLoadFile());

    // The element asks for material 3: the only textured one.
    vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D> none;
    vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D> fallbacks;
    fallbacks.resize(4);
    fallbacks[3].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);

    Mesh3DPrim prim;
    resource.getMesh()->MeshGenerate(&resource, prim.m_mesh);
    resource.SetMaterial(prim.m_mesh, none, fallbacks);
    ASSERT_EQ(prim.m_mesh.m_elements.size(), 1u);
    ASSERT_EQ(prim.m_mesh.m_materials.size(), 1u);
    // Mesh units to pixels: x' = 8x + 16 (8 to 40), y' = 3y + 10 (4 to 25);
    // depths kept inside the view.
    Matrix44 toScreen;
    toScreen.setRow(0, 8.0f, 0.0f, 0.0f, 0.0f);
    toScreen.setRow(1, 0.0f, 3.0f, 0.0f, 0.0f);
    toScreen.setRow(2, 0.0f, 0.0f, 0.1f, 0.0f);
    toScreen.setRow(3, 16.0f, 10.0f, 0.0f, 1.0f);
    prim.m_mesh.m_2DTransform = toScreen;

    clearToBlue();
    m_adapter->drawMesh(m_primitive, prim.m_mesh);
    const std::vector<u8> pixels = readBack();

    const ZOR::Test::PixelProbe probes[] = {
        // Inside, near each corner (u, v about 0.2 or 0.8).
        {14, 20, ZOR::Test::kRed},
        {33, 20, ZOR::Test::kGreen},
        {14, 8, ZOR::Test::kYellow},
        {33, 8, ZOR::Test::kWhite},
        // Outside the rectangle.
        {4, 16, ZOR::Test::kBlue},
        {50, 16, ZOR::Test::kBlue},
        {24, 1, ZOR::Test::kBlue},
        {24, 29, ZOR::Test::kBlue},
    };
    ZOR::Test::expectPixels(pixels, ZOR::Test::kScreenWidth, probes);
    Mesh3D::MeshDestroyContent(prim.m_mesh);
    resource.flushPhysicalData();
}
} // namespace
} // namespace ZOR
