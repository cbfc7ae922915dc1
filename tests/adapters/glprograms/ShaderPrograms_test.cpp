// Shader objects, program linking, uniform and attribute discovery, and the
// program flush that sends textures, registers and attributes to GL.

#include "GLCallCounter.h"
#include "GLProgramsFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

#include <cstring>

namespace T = ZOR::Test;

namespace ZOR
{
namespace
{
using T::entryKey;
using T::FxbWriter;
using Program = GFXAdapter_OpenGLES2::GLES2Program;

TEST(GLES2UniformName, MarkerRegisterOffsetsAndStage)
{
    struct Case
    {
        const char* name;
        bool sampler;
        bool accepted;
        u32 reg;
        i32 offset;
        i8 stage;
    };
    const Case cases[] = {
        // Two offsets closed by later "_x": 4 + 8 floats.
        {"o_x_C12_vs_offset_4_x_offset_8_xShifted", false, true, 12, 12, 1},
        // "_ps" wins over "_vs"; neither gives -1.
        {"o_x_C3_ps_vs_xTint", false, true, 3, 0, 0},
        {"o_x_C7_xUnnamed", false, true, 7, 0, -1},
        // Arrays as GL reports them.
        {"o_x_C0_vs_xWorldViewProj[0]", false, true, 0, 0, 1},
        {"o_x_C250", false, true, 250, 0, -1},
        // An offset no "_x" follows adds nothing.
        {"o_x_C2_vs_xA_offset_5", false, true, 2, 0, 1},
        {"o_x_C2_vs_offset_-8_xA", false, true, 2, -8, 1},
        {"o_x_s3_ps_xDiffuse", true, true, 3, 0, 0},
        {"o_x_s17_ps_xBeyond", true, true, 17, 0, 0},
        // The marker depends on the uniform's type.
        {"o_x_s3_ps_xDiffuse", false, false, 0, 0, 0},
        {"o_x_C3_ps_xTint", true, false, 0, 0, 0},
        {"plainUniform", false, false, 0, 0, 0},
        {"o_x_C_vs_xNoDigits", false, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLES2UniformName parsed;
        ASSERT_EQ(parseGLES2UniformName(c.name, c.sampler, parsed), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(parsed.m_register, c.reg);
        EXPECT_EQ(parsed.m_offset, c.offset);
        EXPECT_EQ(parsed.m_stage, c.stage);
    }
}

class ShaderProgramsTest : public T::GLProgramsTest
{
};

// Stand-in for glGetShaderiv reporting a failed compile with an empty log.
GLuint gLastQueriedShader = 0;
void GL_APIENTRY failWithEmptyLog(GLuint shader, GLenum pname, GLint* params)
{
    gLastQueriedShader = shader;
    *params = 0; // GL_FALSE for the status, 0 for the log length
    (void)pname;
}

TEST_F(ShaderProgramsTest, CompilesTheTextUpToItsFirstNulAndRefusesFailures)
{
    const std::string source = T::TestVertexSources[T::VS_Plain];

    // Text, a NUL, then bytes that are no GLSL.
    std::string padded = source;
    padded.push_back('\0');
    padded += "#garbage that must not reach the compiler";
    void* a = m_adapter->loadBinVShader(reinterpret_cast<const u8*>(padded.data()), padded.size());
    EXPECT_NE(a, nullptr);
    // Exactly the text, no terminator within the bytes given.
    void* b = m_adapter->loadBinVShader(reinterpret_cast<const u8*>(source.data()), source.size());
    EXPECT_NE(b, nullptr);
    m_adapter->releaseBinShader(a, false);
    m_adapter->releaseBinShader(b, false);

    ZOR::Test::LogLineCapture log;
    const std::string broken = "#version 100\nvoid main() { gl_Position = undefinedThing; }";
    EXPECT_EQ(m_adapter->loadBinVShader(reinterpret_cast<const u8*>(broken.data()), broken.size()), nullptr);
    EXPECT_EQ(m_adapter->loadBinPShader(reinterpret_cast<const u8*>(broken.data()), broken.size()), nullptr);
    EXPECT_EQ(log.errors, 2);

    // A failed compile with an empty log is a failure too, and the shader goes.
    const GLFunctions saved = gGL;
    gGL.glGetShaderiv = &failWithEmptyLog;
    const u32 name = compileShader(GL_VERTEX_SHADER, source.c_str(), static_cast<u32>(source.size()));
    gGL = saved;
    EXPECT_EQ(name, 0u);
    ASSERT_NE(gLastQueriedShader, 0u);
    EXPECT_EQ(glIsShader(gLastQueriedShader), GL_FALSE);
}

TEST_F(ShaderProgramsTest, BindingsAndAttributesComeFromTheNames)
{
    ZOR::Test::LogLineCapture log;
    Program* p = program(T::VS_Bindings, T::PS_Texture);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_program, 0u);

    auto findFloat4 = [](const SafeArray<GLES2_Uniform_Register_Binding_Float4>& list, u32 first)
    {
        for (const GLES2_Uniform_Register_Binding_Float4& b : list)
            if (b.m_firstRegister == first)
                return &b;
        return static_cast<const GLES2_Uniform_Register_Binding_Float4*>(nullptr);
    };
    // Vertex stage: the matrix array, the shifted uniform (12 + 12 / 4) and
    // the array ending at the last register; the one running past it is gone.
    ASSERT_EQ(p->m_vertexBindings.size(), 3u);
    ASSERT_NE(findFloat4(p->m_vertexBindings, 0), nullptr);
    EXPECT_EQ(findFloat4(p->m_vertexBindings, 0)->m_registerCount, 4u);
    ASSERT_NE(findFloat4(p->m_vertexBindings, 15), nullptr);
    EXPECT_EQ(findFloat4(p->m_vertexBindings, 15)->m_registerCount, 1u);
    ASSERT_NE(findFloat4(p->m_vertexBindings, 248), nullptr);
    EXPECT_EQ(findFloat4(p->m_vertexBindings, 248)->m_registerCount, 8u);
    // Pixel list: the "_ps_vs" tint and the unnamed uniform.
    ASSERT_EQ(p->m_pixelBindings.size(), 2u);
    ASSERT_NE(findFloat4(p->m_pixelBindings, 2), nullptr);
    EXPECT_EQ(findFloat4(p->m_pixelBindings, 2)->m_stage, 0);
    ASSERT_NE(findFloat4(p->m_pixelBindings, 7), nullptr);
    EXPECT_EQ(findFloat4(p->m_pixelBindings, 7)->m_stage, -1);
    // Samplers: unit 3 kept, unit 17 dropped.
    ASSERT_EQ(p->m_samplerBindings.size(), 1u);
    EXPECT_EQ(p->m_samplerBindings[0].m_unit, 3u);
    EXPECT_EQ(log.errors, 2);

    EXPECT_NE(p->m_attributeLocations[Program::Attribute_Position], -1);
    EXPECT_NE(p->m_attributeLocations[Program::Attribute_Color], -1);
    EXPECT_NE(p->m_attributeLocations[Program::Attribute_TexCoord0], -1);
    EXPECT_EQ(p->m_attributeLocations[Program::Attribute_TexCoord1], -1);
    EXPECT_EQ(p->m_attributeLocations[Program::Attribute_BlendIndices], -1);

    // One program per pair, whatever asks for it.
    EXPECT_EQ(program(T::VS_Bindings, T::PS_Texture), p);
    EXPECT_NE(program(T::VS_Plain, T::PS_Plain), p);
}

TEST_F(ShaderProgramsTest, AFailedLinkIsCachedWithoutAProgram)
{
    ZOR::Test::LogLineCapture log;
    Program* p = program(T::VS_BadLink, T::PS_Plain);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_program, 0u);
    EXPECT_TRUE(p->m_vertexBindings.empty());
    EXPECT_EQ(p->m_attributeLocations[Program::Attribute_Position], -1);
    EXPECT_EQ(program(T::VS_BadLink, T::PS_Plain), p);
    EXPECT_EQ(log.errors, 1);
}

// A vertex side whose uniforms take more vectors than the context offers is
// refused at link with a log line; one that fits exactly is kept.
TEST_F(ShaderProgramsTest, AVertexSideOverTheUniformVectorsIsRefused)
{
    // 13 vectors: the 4-vector matrix, one register and an 8-register array.
    Program* fits = program(T::VS_Bindings, T::PS_Texture);
    ASSERT_NE(fits, nullptr);
    ASSERT_NE(fits->m_program, 0u);
    for (const u32 vectors : {13u, 12u})
    {
        SCOPED_TRACE(vectors);
        ZOR::Test::LogLineCapture log;
        Program limited(fits->m_vertexShader, fits->m_pixelShader, vectors);
        const bool refused = vectors < 13;
        EXPECT_EQ(limited.m_program == 0, refused);
        EXPECT_EQ(limited.m_vertexBindings.empty(), refused);
        const size_t expectedErrors = refused ? 3u : 2u; // the two dropped uniforms, then the refusal
        ASSERT_EQ(log.lineList(LogLevel::Error).size(), expectedErrors);
        if (refused)
        {
            EXPECT_NE(log.last(LogLevel::Error).find("13 vertex uniform vectors"), std::string::npos)
                << log.last(LogLevel::Error);
        }
    }
}

TEST_F(ShaderProgramsTest, AliasChainsEndAtTheirCodeRecord)
{
    FxbWriter fxb;
    fxb.vertexCode(entryKey(0), T::TestVertexSources[T::VS_Plain]);
    fxb.vertexAlias(entryKey(1), entryKey(0));
    fxb.vertexAlias(entryKey(2), entryKey(1));
    fxb.vertexAlias(entryKey(3), entryKey(9));
    fxb.pixelCode(entryKey(0), T::TestPixelSources[T::PS_Plain]);
    const std::string bytes = fxb.bytes({"a", "b", "c", "d"}, {"p"}, {});
    ZOR_shader group(String8("aliases.fx"));
    ASSERT_TRUE(group.loadFxbFromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size()));
    void* code = group.getVertexShaderBinary(0, 0);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(group.getVertexShaderBinary(1, 0), code);
    EXPECT_EQ(group.getVertexShaderBinary(2, 0), code);
    EXPECT_EQ(group.getVertexShaderBinary(3, 0), nullptr);
    EXPECT_NE(group.getPixelShaderBinary(0, 0), nullptr);
}

TEST_F(ShaderProgramsTest, AGroupWithMoreThan56DefinesIsRefused)
{
    for (u32 count : {56u, 57u})
    {
        SCOPED_TRACE(count);
        std::vector<std::string> defines;
        for (u32 i = 0; i < count; ++i)
            defines.push_back("D" + std::to_string(i));
        FxbWriter fxb;
        fxb.vertexCode(entryKey(0), T::TestVertexSources[T::VS_Plain]);
        const std::string bytes = fxb.bytes({"a"}, {}, defines);
        ZOR_shader group(String8("defines.fx"));
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(group.loadFxbFromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size()), count <= 56);
        EXPECT_EQ(group.getVertexShaderBinary(0, 0) != nullptr, count <= 56);
    }
}

TEST_F(ShaderProgramsTest, TheFlushSendsOnlyWhatWasMarked)
{
    Program* p = program(T::VS_Bindings, T::PS_Texture);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_program, 0u);
    Program* other = program(T::VS_Plain, T::PS_Plain);
    ASSERT_NE(other, nullptr);

    ZOR_VertexBuffer vertices;
    vertices.initVertexBuffer(4, 7, 24, false);
    std::vector<u8> memory(4 * 24);
    vertices.m_cpuData = memory.data();
    m_adapter->setVertexBuffer(&vertices);
    p->flushStates(m_adapter);

    {
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.total(), 0u) << "nothing changed: nothing is sent";
    }
    {
        // An empty bone list still marks the vertex constants changed; no
        // register took a new value, so nothing goes out.
        vector<Matrix44> noBones;
        m_adapter->setShaderBonesMatrices(noBones);
        EXPECT_NE(m_adapter->getStateDirty() & GFXAdapter_OpenGLES2::DirtyVertexConstants, 0u);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), 0u);
    }
    // Uniforms of a stage that cover a register.
    auto covering = [](const SafeArray<GLES2_Uniform_Register_Binding_Float4>& bindings, u32 reg)
    {
        u32 n = 0;
        for (const GLES2_Uniform_Register_Binding_Float4& b : bindings)
            n += b.m_firstRegister <= reg && reg < b.m_firstRegister + b.m_registerCount ? 1u : 0u;
        return n;
    };
    {
        const f32 values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        m_adapter->setVertexShaderConstantF(100, values, 1);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        // Only the vertex uniforms holding register 100 go out, nothing else.
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), covering(p->m_vertexBindings, 100));
        EXPECT_EQ(calls.total(), covering(p->m_vertexBindings, 100));
    }
    {
        const f32 values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        m_adapter->setVertexShaderConstantF(100, values, 1);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.total(), 0u) << "the same value again is not sent";
    }
    {
        const f32 values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        m_adapter->setPixelShaderConstantF(2, values, 1);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        ASSERT_GT(covering(p->m_pixelBindings, 2), 0u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), covering(p->m_pixelBindings, 2));
        EXPECT_EQ(calls.total(), covering(p->m_pixelBindings, 2));
    }
    {
        // A switch makes the program current again; it kept its uniforms,
        // and the arrays still point where its attributes read: none of them
        // is sent again.
        other->flushStates(m_adapter);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUseProgram), 1u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), 0u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glVertexAttribPointer), 0u);
        EXPECT_EQ(m_adapter->getStateDirty() & 0x7FFFFu, 0u);
    }
    {
        // A register changed while the other program was current reaches
        // this one when it is current again; so does moved vertex memory.
        other->flushStates(m_adapter);
        const f32 values[4] = {5.0f, 6.0f, 7.0f, 8.0f};
        m_adapter->setVertexShaderConstantF(100, values, 1);
        std::vector<u8> moved(4 * 24);
        vertices.m_cpuData = moved.data();
        m_adapter->setVertexBuffer(&vertices);
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUseProgram), 1u);
        EXPECT_EQ(calls.count(GLFunctionIndex::glUniform4fv), covering(p->m_vertexBindings, 100));
        EXPECT_EQ(calls.count(GLFunctionIndex::glVertexAttribPointer), 3u);
        vertices.m_cpuData = memory.data();
    }
    m_adapter->setVertexBuffer(nullptr);
    vertices.m_cpuData = nullptr;
}

TEST_F(ShaderProgramsTest, TexturesOfDirtyUnitsAreBoundWithTheirWrapModes)
{
    Program* p = program(T::VS_Bindings, T::PS_Texture);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_program, 0u);
    p->flushStates(m_adapter);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const u8 white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GFXAdapter_OpenGLES2::PlatformTexture platform;
    platform.m_glName = texture;

    TextureUnitStates& units = m_adapter->getTextureUnits();
    units.setTextureBind(3, &platform, true);
    units.setTextureAdressingMode(3, 0, 1);
    {
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.count(GLFunctionIndex::glBindTexture), 1u);
    }
    GLint bound = 0, wrapS = 0, wrapT = 0;
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_MIRRORED_REPEAT);
    // The direct glActiveTexture above went behind the adapter's cache.
    m_adapter->GL_activeTexture(0);
    m_adapter->GL_activeTexture(3);
    {
        // Unit 3 is clean now: no bind.
        T::GLCallCounter calls;
        p->flushStates(m_adapter);
        EXPECT_EQ(calls.count(GLFunctionIndex::glBindTexture), 0u);
    }
    units.setTextureBind(3, nullptr, true);
    glDeleteTextures(1, &texture);
}
} // namespace
} // namespace ZOR
