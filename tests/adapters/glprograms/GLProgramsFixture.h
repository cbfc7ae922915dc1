#pragma once

// Fixture of the program and draw-call tests: the GL adapter fixture plus a
// shader group of the tests' own ("glprogramstest.fx", written as a group
// file in memory), whose entries are picked explicitly for each draw.

#include "GLAdapterFixture.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_shaders.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/RenderPass.h"
#include "engine/display/ZOR_shader.h"

#include <string>
#include <vector>

namespace ZOR::Test
{
// Writes a shader group file: code and alias records of both stages, then the
// three name lists.
class FxbWriter
{
public:
    void vertexCode(u64 key, const std::string& source) { code(m_vertex, m_vertexCount, key, source); }
    void pixelCode(u64 key, const std::string& source) { code(m_pixel, m_pixelCount, key, source); }
    void vertexAlias(u64 key, u64 target) { alias(m_vertex, m_vertexCount, key, target); }
    void pixelAlias(u64 key, u64 target) { alias(m_pixel, m_pixelCount, key, target); }

    std::string bytes(const std::vector<std::string>& vertexEntries, const std::vector<std::string>& pixelEntries,
                      const std::vector<std::string>& defines) const
    {
        std::string out;
        put32(out, m_vertexCount);
        out += m_vertex;
        put32(out, m_pixelCount);
        out += m_pixel;
        for (const std::vector<std::string>* list : {&vertexEntries, &pixelEntries, &defines})
        {
            put32(out, static_cast<u32>(list->size()));
            for (const std::string& name : *list)
            {
                put32(out, 0);
                put32(out, static_cast<u32>(name.size()));
                out += name;
            }
        }
        return out;
    }

    static void put32(std::string& out, u32 v)
    {
        for (u32 i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    static void put64(std::string& out, u64 v)
    {
        for (u32 i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }

private:
    static void code(std::string& list, u32& count, u64 key, const std::string& source)
    {
        put64(list, key);
        put64(list, ~0ull);
        put64(list, source.size() + 1);
        list += source;
        list.push_back('\0');
        ++count;
    }
    static void alias(std::string& list, u32& count, u64 key, u64 target)
    {
        put64(list, key);
        put64(list, target);
        put64(list, 0);
        ++count;
    }

    std::string m_vertex;
    std::string m_pixel;
    u32 m_vertexCount = 0;
    u32 m_pixelCount = 0;
};

inline u64 entryKey(u8 entry)
{
    return static_cast<u64>(entry) << 56;
}

// Entries of the test group.
enum TestVertexEntry : u8
{
    VS_Plain,    // position and colour passed through
    VS_TwoUV,    // also reads texture coordinates 0 and 1
    VS_Bindings, // register arrays, offsets, a binding past the file
    VS_BadLink,  // a varying whose type the pixel programs disagree with
    VS_EntryCount,
};
enum TestPixelEntry : u8
{
    PS_Plain,   // the vertex colour
    PS_Texture, // samplers on units 3 and 17
    PS_EntryCount,
};

inline const char* const TestVertexSources[VS_EntryCount] = {
    R"(#version 100
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_Position = vec4(_xPOSITION.xyz, 1.0);
    v_color = _xCOLOR0;
    v_uv = vec2(0.0);
})",
    R"(#version 100
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;
attribute vec2 _xTEXCOORD1;
uniform vec4 o_x_C30_vs_xScale;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_Position = vec4(_xPOSITION.xyz, 1.0);
    v_color = _xCOLOR0 + vec4(_xTEXCOORD0, _xTEXCOORD1) * o_x_C30_vs_xScale;
    v_uv = _xTEXCOORD0;
})",
    R"(#version 100
attribute vec4 _xPOSITION;
attribute vec4 _xCOLOR0;
attribute vec2 _xTEXCOORD0;
uniform vec4 o_x_C0_vs_xMatrix[4];
uniform vec4 o_x_C12_vs_offset_4_x_offset_8_xShifted;
uniform vec4 o_x_C250_vs_xPastTheEnd[8];
uniform vec4 o_x_C248_vs_xLast[8];
uniform vec4 o_x_C7_xUnnamed;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    vec4 p = vec4(_xPOSITION.xyz, 1.0);
    gl_Position = vec4(dot(o_x_C0_vs_xMatrix[0], p), dot(o_x_C0_vs_xMatrix[1], p), dot(o_x_C0_vs_xMatrix[2], p),
                       dot(o_x_C0_vs_xMatrix[3], p));
    vec4 sum = o_x_C12_vs_offset_4_x_offset_8_xShifted + o_x_C7_xUnnamed;
    for (int i = 0; i < 8; ++i)
        sum += o_x_C250_vs_xPastTheEnd[i] + o_x_C248_vs_xLast[i];
    v_color = _xCOLOR0 + sum;
    v_uv = _xTEXCOORD0;
})",
    R"(#version 100
attribute vec4 _xPOSITION;
varying vec3 v_color;
varying vec2 v_uv;
void main()
{
    gl_Position = vec4(_xPOSITION.xyz, 1.0);
    v_color = vec3(1.0);
    v_uv = vec2(0.0);
})",
};

inline const char* const TestPixelSources[PS_EntryCount] = {
    R"(#version 100
precision mediump float;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_FragColor = v_color;
})",
    R"(#version 100
precision mediump float;
uniform sampler2D o_x_s3_ps_xDiffuse;
uniform sampler2D o_x_s17_ps_xBeyond;
uniform vec4 o_x_C2_ps_vs_xTint;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_FragColor = v_color * texture2D(o_x_s3_ps_xDiffuse, v_uv) * o_x_C2_ps_vs_xTint +
                   texture2D(o_x_s17_ps_xBeyond, v_uv);
})",
};

class GLProgramsTest : public GLAdapterTest
{
protected:
    static constexpr const char* GroupName = "glprogramstest.fx";

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FxbWriter fxb;
        for (u8 e = 0; e < VS_EntryCount; ++e)
            fxb.vertexCode(entryKey(e), TestVertexSources[e]);
        for (u8 e = 0; e < PS_EntryCount; ++e)
            fxb.pixelCode(entryKey(e), TestPixelSources[e]);
        m_files.put(Path((std::string("EngineData/Shaders_dev/compiled/ios/") + GroupName + ".fxb").c_str()),
                    fxb.bytes({"VS_Plain", "VS_TwoUV", "VS_Bindings", "VS_BadLink"}, {"PS_Plain", "PS_Texture"}, {}));
        GFXAdapter_shaderManager& shaders = m_adapter->getShaderManager();
        ASSERT_TRUE(shaders.loadShaderGroup(String8(GroupName)));
        m_group = shaders.getShaderKey(GroupName);
        ASSERT_NE(m_group, GFXAdapter_shaderManager::InvalidKey);
        m_pass.m_viewport[0] = 64.0f;
        m_pass.m_viewport[1] = 32.0f;
    }

    ZOR_shader* group() { return m_adapter->getShaderManager().getShaderGroup(m_group); }

    // Explicit selection of two entries of the test group for the next draws.
    void select(u8 vs, u8 ps)
    {
        m_adapter->setShaderGroup(m_group);
        m_adapter->setVertexShaderEntry(vs, 0);
        m_adapter->setPixelShaderEntry(ps, 0);
        m_adapter->setShadersForDrawCall(m_group, vs, 0, ps, 0);
    }

    using Program = GFXAdapter_OpenGLES2::GLES2Program;
    Program* program(u8 vs, u8 ps)
    {
        select(vs, ps);
        return m_adapter->getProgramFromShaders(
            static_cast<GFXAdapter_OpenGLES2::GLES2VertexShader*>(m_adapter->getCurrentVertexShader()),
            static_cast<GFXAdapter_OpenGLES2::GLES2PixelShader*>(m_adapter->getCurrentPixelShader()));
    }

    // Opaque blue screen, depth cleared.
    void clearScreen()
    {
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    u8 m_group = GFXAdapter_shaderManager::InvalidKey;
    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
    DrawCallContext m_dc{&m_primitive};
};
} // namespace ZOR::Test
