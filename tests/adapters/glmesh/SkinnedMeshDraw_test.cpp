// Skinned .m3d meshes drawn through the GL adapter: every influence moves a
// vertex by its weight, a mesh with more bones than the vertex uniforms
// leave room for is drawn palette by palette, and a mesh's extra register
// block never takes the bones' registers.

#include "LogLineCapture.h"
#include "MeshDrawFixture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"
#include "core/math/Matrix44.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Primitives/Mesh3DPrim.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
using Test::hex;

class WhiteTexture : public Texture
{
public:
    WhiteTexture() : Texture(Path("white")) { m_physicallyLoaded = true; }
};

Matrix44 translation(f32 x, f32 y)
{
    Matrix44 m = Matrix44::Identity();
    m.setRow(3, x, y, 0.0f, 1.0f);
    return m;
}

// A mesh of 6 x 6 squares (screen pixels) at the given lower-left corners,
// each skinned to two skin elements at the given weights (a weight of 0 is
// left out of the file).
struct SkinnedSquare
{
    f32 x, y;
    u32 skinA, skinB;
    f32 weightA, weightB;
};

std::vector<u8> squaresFile(const std::vector<SkinnedSquare>& squares, u32 skinCount)
{
    Mesh3D mesh;
    mesh.m_elements.resize(1);
    mesh.m_skinElements.resize(skinCount);
    for (u32 s = 0; s < skinCount; ++s)
    {
        mesh.m_skinElements[s].m_boneIndex = s;
        mesh.m_skinElements[s].m_bindMatrix = Matrix44::Identity();
    }
    for (const SkinnedSquare& square : squares)
    {
        const u32 first = mesh.m_vertices.size();
        const f32 corners[4][2] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
        for (const auto& c : corners)
        {
            Mesh3D::UniqueVertex v;
            v.m_position = Vec3d(square.x + c[0], square.y + c[1], 0.0f);
            v.m_u = c[0] / 6.0f;
            v.m_v = c[1] / 6.0f;
            const u32 index = mesh.m_vertices.size();
            mesh.m_vertices.push_back(v);
            const std::pair<u32, f32> influences[2] = {{square.skinA, square.weightA}, {square.skinB, square.weightB}};
            for (const auto& [skin, weight] : influences)
            {
                if (weight <= 0.0f)
                    continue;
                Mesh3D::IndexWeight w;
                w.m_index = index;
                w.m_weight = weight;
                mesh.m_skinElements[skin].m_weights.push_back(w);
            }
        }
        mesh.m_elements[0].m_triangles.push_back(Mesh3D::Triangle{{first, first + 1, first + 2}});
        mesh.m_elements[0].m_triangles.push_back(Mesh3D::Triangle{{first + 2, first + 3, first}});
    }
    vector<u8, MemoryId::mId_Mesh3D> bytes;
    mesh.writeToBytes(bytes);
    return std::vector<u8>(bytes.begin(), bytes.end());
}

struct Probe
{
    u32 x, y;
    u32 colour;
    const char* what;
};

class SkinnedMeshDrawTest : public Test::MeshDrawFixture
{
protected:
    // A new adapter whose shaders keep to `vectors` vertex uniform vectors.
    void restartAdapter(u32 vectors)
    {
        View::deleteAll();
        delete m_adapter;
        m_adapter = new GFXAdapter_OpenGLES2();
        m_adapter->setVertexUniformVectorLimit(vectors);
        ASSERT_TRUE(m_adapter->init());
        viewScreenPixels(m_pass);
    }

    // Loads the mesh file, draws it with the bone matrices over a blue
    // screen and checks the probes.
    void drawAndProbe(const std::vector<u8>& file, const std::vector<Matrix44>& bones, const std::vector<Probe>& probes,
                      bool withExtraRegisters = false)
    {
        WhiteTexture texture;
        const u8 white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        m_adapter->loadFromMemory(white, Size(2.0f, 2.0f), &texture, Texture::PF_RGBA, false, 1);

        Mesh3DResource resource(Path("meshes/skinned.m3d"));
        m_files.put(resource.getCookedPath(), file);
        ASSERT_TRUE(resource.tryLoadFile());
        vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D> none;
        vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D> fallbacks;
        fallbacks.resize(1);
        fallbacks[0].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);

        Mesh3DPrim prim;
        resource.getMesh()->MeshGenerate(&resource, prim.m_mesh);
        resource.SetMaterial(prim.m_mesh, none, fallbacks);
        for (const Matrix44& bone : bones)
            prim.m_boneMatrices.push_back(bone);
        prim.m_boneCount = prim.m_boneMatrices.size();
        // Mesh units are screen pixels; depths stay inside the view.
        prim.m_mesh.m_2DTransform = Matrix44::Identity();
        if (withExtraRegisters)
        {
            // Read as bones 0 and 1 they would move every square far off.
            const f32 block[4][4] = {{1, 0, 0, 90}, {0, 1, 0, 90}, {0, 0, 1, 0}, {1, 0, 0, 90}};
            prim.m_mesh.setExtraRegisters(block);
        }

        clearToBlue();
        prim.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        const std::vector<u8> pixels = readBack();
        for (const Probe& p : probes)
        {
            const u32 got = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y);
            EXPECT_EQ(got, p.colour) << p.what << ": pixel (" << p.x << ", " << p.y << ") " << hex(got) << ", expected "
                                     << hex(p.colour);
        }
        Mesh3D::MeshDestroyContent(prim.m_mesh);
        resource.flushPhysicalData();
    }
};

TEST_F(SkinnedMeshDrawTest, VerticesBlendTheirBonesByWeight)
{
    // Square A at (10, 10), half on skin element 0 and half on 1; square B
    // at (10, 0), on skin element 1 alone. Bone 0 lifts by 8, bone 1 moves
    // right by 24: A lands halfway, at about (22, 14); B at (34, 0).
    const std::vector<u8> file = squaresFile({{10, 10, 0, 1, 0.5f, 0.5f}, {10, 0, 1, 0, 1.0f, 0.0f}}, 2);
    drawAndProbe(file, {translation(0.0f, 8.0f), translation(24.0f, 0.0f)},
                 {
                     {25, 17, ZOR::Test::kWhite, "A at the blended position"},
                     {13, 21, ZOR::Test::kBlue, "A where bone 0 alone puts it"},
                     {37, 13, ZOR::Test::kBlue, "A where bone 1 alone puts it"},
                     {13, 13, ZOR::Test::kBlue, "A unmoved"},
                     {37, 3, ZOR::Test::kWhite, "B moved by bone 1"},
                     {13, 11, ZOR::Test::kBlue, "B where bone 0 would put it"},
                 });
}

// An extra register block (registers 30 to 33) on a skinned mesh is refused
// with one log line: both draws keep their bones in those registers.
TEST_F(SkinnedMeshDrawTest, ExtraRegistersOfASkinnedMeshAreRefusedAndTheBonesKept)
{
    const std::vector<u8> file = squaresFile({{10, 10, 0, 1, 0.5f, 0.5f}, {10, 0, 1, 0, 1.0f, 0.0f}}, 2);
    const std::vector<Probe> probes = {
        {25, 17, ZOR::Test::kWhite, "A at the blended position"},
        {13, 13, ZOR::Test::kBlue, "A unmoved"},
        {37, 3, ZOR::Test::kWhite, "B moved by bone 1"},
    };
    ZOR::Test::LogLineCapture log;
    for (int draw = 0; draw < 2; ++draw)
    {
        SCOPED_TRACE(draw);
        drawAndProbe(file, {translation(0.0f, 8.0f), translation(24.0f, 0.0f)}, probes, true);
    }
    EXPECT_EQ(log.errors, 1) << log.lines;
    EXPECT_NE(log.lines.find("skinned mesh"), std::string::npos) << log.lines;
}

TEST_F(SkinnedMeshDrawTest, BonePalettesKeepToTheVertexUniformLimit)
{
    // Square A on skin elements 0 and 1, square B on 2 and 3, half each.
    // Bones: 0 lifts by 8, 1 moves right by 24, 2 moves right by 8, 3 lifts
    // by 16. A lands at about (22, 14), B (from (40, 0)) at about (44, 8).
    const std::vector<u8> file = squaresFile({{10, 10, 0, 1, 0.5f, 0.5f}, {40, 0, 2, 3, 0.5f, 0.5f}}, 4);
    const std::vector<Matrix44> bones = {translation(0.0f, 8.0f), translation(24.0f, 0.0f), translation(8.0f, 0.0f),
                                         translation(0.0f, 16.0f)};
    const std::vector<Probe> probes = {
        {25, 17, ZOR::Test::kWhite, "A at the blended position"},
        {47, 11, ZOR::Test::kWhite, "B at the blended position"},
        {43, 3, ZOR::Test::kBlue, "B unmoved"},
        {51, 3, ZOR::Test::kBlue, "B where its first bone alone puts it"},
        {43, 19, ZOR::Test::kBlue, "B where its second bone alone puts it"},
    };
    struct Case
    {
        u32 vectors;
        u32 paletteSize;
    };
    // 128: what every OpenGL ES 2.0 context offers; 36: two bones a draw,
    // so the four bones need two palettes.
    for (const Case c : {Case{128, 32}, Case{36, 2}})
    {
        SCOPED_TRACE(c.vectors);
        restartAdapter(c.vectors);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(m_adapter->getSkinningPaletteSize(), c.paletteSize);
        drawAndProbe(file, bones, probes);
        // The skinned program's vertex uniforms fit the limit.
        const GFXAdapter_OpenGLES2::GLES2Program* program = m_adapter->getCurrentProgram();
        ASSERT_NE(program, nullptr);
        u32 vectors = 0;
        bool bonesBound = false;
        for (const GLES2_Uniform_Register_Binding_Float4& binding : program->m_vertexBindings)
        {
            vectors += binding.m_registerCount;
            if (binding.m_firstRegister == 30)
                bonesBound = binding.m_registerCount == 3 * c.paletteSize;
        }
        EXPECT_TRUE(bonesBound);
        EXPECT_LE(vectors, c.vectors);
    }
}
} // namespace
} // namespace ZOR
