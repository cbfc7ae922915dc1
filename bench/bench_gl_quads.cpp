// Quads through the OpenGL ES 2 adapter against a bare GL loop, on the
// headless context. A frame is 1,000 small textured quads (4-vertex strips in
// client memory, the same vertices for both sides):
//  - ours: beginDisplay, the view's viewport, then per quad setGfxMaterial +
//    setVertexFormat + DrawPrimitive, then endDisplay and present; with one
//    material, or alternating two materials (different texture and blend);
//  - baseline: one program, per quad the transform and tint uniforms, the
//    three attribute pointers and one glDrawArrays, then glFinish; with two
//    materials it makes the same state changes the adapter must make between
//    them: the texture bound and the blending switched (on with the alpha
//    function for the first material, off for the second's copy) wherever
//    consecutive quads differ.
// Each side has its own GL context (switched outside the timed regions), so
// neither sees the other's GL state and the adapter's state caches stay
// true. The GPU here is the software rasteriser, whose time says nothing:
// the figure is the CPU time of the submitting thread per frame, counter
// "ratio" (ours / baseline, in the same run); "wall_ratio" is the same with
// wall-clock time. "gl_calls_per_draw" counts the GL calls the adapter makes
// per quad (through a counting table on gGL, in one frame after warm-up);
// "baseline_calls_per_draw" the same for the bare loop, which calls through
// the same table. "allocs_per_frame" counts the engine allocations of the
// measured frames of ours.

#include "BenchSupport.h"
#include "GLBenchHarness.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/string/String8.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/VertexFormat.h"
#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kQuadsFrameWidth = 256;
constexpr u32 kQuadsFrameHeight = 128;
constexpr u32 kQuadsPerFrame = 1000;
constexpr u32 Columns = 40;
constexpr u32 kQuadsWarmUpFrames = 3;

struct Times
{
    double cpu = 0;
    double wall = 0;
};

template <typename F>
Times measure(F&& f)
{
    const double cpu = Bench::threadCpuSeconds();
    const double wall = Bench::timed(f);
    return {Bench::threadCpuSeconds() - cpu, wall};
}

// A grid of 8x4-pixel quads, y up, opaque red, as triangle strips.
std::vector<VertexPCT> makeQuads()
{
    std::vector<VertexPCT> vertices(kQuadsPerFrame * 4);
    const u32 red = 0xFF0000FFu; // bytes r, g, b, a in memory order
    for (u32 q = 0; q < kQuadsPerFrame; ++q)
    {
        const f32 x = static_cast<f32>((q % Columns) * 6 + 2);
        const f32 y = static_cast<f32>((q / Columns) * 5 + 2);
        const f32 corners[4][2] = {{x, y}, {x, y + 4}, {x + 4, y}, {x + 4, y + 4}};
        for (u32 v = 0; v < 4; ++v)
            vertices[q * 4 + v].setData(Vec3d(corners[v][0], corners[v][1], 0.0f),
                                        Vec2d(static_cast<f32>(v / 2), static_cast<f32>(v % 2)), red);
    }
    return vertices;
}

// The bare loop: one program, one texture, uniforms and pointers per quad.
class BareGLQuads
{
public:
    bool create()
    {
        if (!m_context.create() || !m_frameBuffer.create(kQuadsFrameWidth, kQuadsFrameHeight))
            return false;
        static const char* const vertexSource = R"(#version 100
attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform mat4 u_transform;
uniform vec4 u_tint;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_Position = u_transform * vec4(a_position, 1.0);
    v_color = a_color * u_tint;
    v_uv = a_uv;
})";
        static const char* const pixelSource = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_uv);
})";
        const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
        const GLuint ps = compile(GL_FRAGMENT_SHADER, pixelSource);
        if (vs == 0 || ps == 0)
            return false;
        m_program = glCreateProgram();
        glAttachShader(m_program, vs);
        glAttachShader(m_program, ps);
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_uv");
        glLinkProgram(m_program);
        glDeleteShader(vs);
        glDeleteShader(ps);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        if (linked == 0)
            return false;
        m_transform = glGetUniformLocation(m_program, "u_transform");
        m_tint = glGetUniformLocation(m_program, "u_tint");
        glUseProgram(m_program);
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
        // The two materials' textures: white and black.
        const u8 texels[2][4] = {{255, 255, 255, 255}, {0, 0, 0, 255}};
        glGenTextures(2, m_textures);
        for (u32 i = 0; i < 2; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        // Screen pixels, y up.
        const f32 ortho[16] = {
            2.0f / kQuadsFrameWidth, 0, 0, 0, 0, 2.0f / kQuadsFrameHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        for (u32 i = 0; i < 16; ++i)
            m_matrix[i] = ortho[i];
        return glGetError() == GL_NO_ERROR;
    }

    // One frame of the quads, materialMask as the adapter's side takes it
    // (0: every quad with the first material; 1: alternating); the GL calls
    // go through gGL like the adapter's, so the counting table sees both the
    // same way.
    void frame(const VertexPCT* vertices, u32 materialMask)
    {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer.handle());
        gGL.glViewport(0, 0, kQuadsFrameWidth, kQuadsFrameHeight);
        gGL.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gGL.glUseProgram(m_program);
        gGL.glBindTexture(GL_TEXTURE_2D, m_textures[0]);
        gGL.glEnable(GL_BLEND);
        gGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        u32 current = 0;
        for (GLuint a = 0; a < 3; ++a)
            gGL.glEnableVertexAttribArray(a);
        const f32 tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLsizei stride = sizeof(VertexPCT);
        for (u32 q = 0; q < kQuadsPerFrame; ++q)
        {
            const VertexPCT* quad = vertices + q * 4;
            const u32 material = q & materialMask;
            if (material != current)
            {
                gGL.glBindTexture(GL_TEXTURE_2D, m_textures[material]);
                if (material == 0)
                {
                    gGL.glEnable(GL_BLEND);
                    gGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                }
                else
                {
                    gGL.glDisable(GL_BLEND);
                }
                current = material;
            }
            gGL.glUniformMatrix4fv(m_transform, 1, GL_FALSE, m_matrix);
            gGL.glUniform4fv(m_tint, 1, tint);
            gGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, &quad->m_pos);
            gGL.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &quad->m_color);
            gGL.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, &quad->m_uv);
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        gGL.glFinish();
    }

    bool makeCurrent() { return m_context.makeCurrent(); }

    // The GL objects go while the context is current; the context itself
    // (which shares the display with the adapter's) is destroyed last.
    void releaseObjects()
    {
        if (!m_context.isCreated())
            return;
        m_context.makeCurrent();
        if (m_program != 0)
            glDeleteProgram(m_program);
        if (m_textures[0] != 0)
            glDeleteTextures(2, m_textures);
        m_program = 0;
        m_textures[0] = m_textures[1] = 0;
        m_frameBuffer.destroy();
    }
    void destroyContext() { m_context.destroy(); }

private:
    static GLuint compile(GLenum type, const char* source)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == 0)
        {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    GLContext m_context;
    OffscreenFrameBuffer m_frameBuffer;
    GLuint m_program = 0;
    GLuint m_textures[2] = {0, 0};
    GLint m_transform = -1;
    GLint m_tint = -1;
    f32 m_matrix[16] = {};
};

// The adapter on its own context, drawing the quads through its own path.
class AdapterQuads
{
public:
    bool create()
    {
        if (!m_gl.create())
            return false;
        GFXAdapter_OpenGLES2* adapter = m_gl.adapter();
        m_materials[0].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, adapter->getWhiteOpaqueTexture());
        m_materials[0].setBlendMode(GFX_BLEND_ALPHA);
        m_materials[1].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, adapter->getBlackOpaqueTexture());
        m_materials[1].setBlendMode(GFX_BLEND_COPY);
        return true;
    }

    void beginFrame() { m_gl.beginFrame(); }

    // materialMask 0: every quad with the first material; 1: alternating.
    void drawQuads(const VertexPCT* vertices, u32 materialMask)
    {
        GFXAdapter_OpenGLES2* adapter = m_gl.adapter();
        for (u32 q = 0; q < kQuadsPerFrame; ++q)
        {
            DrawCallContext dc(&m_primitive);
            adapter->setGfxMaterial(dc, m_materials[q & materialMask]);
            adapter->setVertexFormat(VertexFormat_PCT);
            adapter->DrawPrimitive(dc, GFX_TRIANGLE_STRIP, vertices + q * 4, 4);
        }
    }

    void endFrame() { m_gl.endFrame(); }

    void frame(const VertexPCT* vertices, u32 materialMask)
    {
        beginFrame();
        drawQuads(vertices, materialMask);
        endFrame();
    }

    // The screen pixel (x, y), y up, as 0xRRGGBB.
    u32 screenColor(u32 x, u32 y) { return m_gl.screenColor(x, y); }

    bool makeCurrent() { return m_gl.makeCurrent(); }
    GFXAdapter_OpenGLES2* adapter() { return m_gl.adapter(); }

    void destroy()
    {
        // The materials hold references on the adapter's generic textures:
        // released while its context is current, before the adapter goes.
        if (m_gl.adapter() != nullptr)
        {
            m_gl.makeCurrent();
            for (GFX_MATERIAL& material : m_materials)
                material.getTextureSet().clean();
        }
        m_gl.destroy();
    }

private:
    Bench::GLBenchAdapter m_gl{kQuadsFrameWidth, kQuadsFrameHeight};
    GFX_MATERIAL m_materials[2];
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_gl.pass(), &m_param};
};

void runQuads(benchmark::State& state, u32 materialMask, const char* label)
{
    static bool printed[2] = {false, false};
    const std::vector<VertexPCT> vertices = makeQuads();
    AdapterQuads ours;
    BareGLQuads baseline;
    if (!ours.create())
    {
        state.SkipWithError("the adapter could not start on the headless context");
        ours.destroy();
        return;
    }
    if (!baseline.create())
    {
        state.SkipWithError("the bare GL loop could not start");
        baseline.releaseObjects();
        ours.destroy();
        baseline.destroyContext();
        return;
    }

    // Warm-up: programs linked, caches filled; then one counted frame each.
    ours.makeCurrent();
    for (u32 i = 0; i < kQuadsWarmUpFrames; ++i)
        ours.frame(vertices.data(), materialMask);
    const u32 skipped = ours.adapter()->getSkippedDrawCount();
    // Colour only: the screen's alpha is not part of the frame.
    const u32 drawnPixel = ours.screenColor(3, 3);
    const u32 clearPixel = ours.screenColor(0, 0);
    double oursCalls = 0;
    u32 oursDrawArrays = 0;
    ours.beginFrame();
    {
        Test::GLCallCounter counter;
        ours.drawQuads(vertices.data(), materialMask);
        oursDrawArrays = counter.count(GLFunctionIndex::glDrawArrays);
        oursCalls = static_cast<double>(counter.total()) / kQuadsPerFrame;
        if (!printed[materialMask])
            Bench::printGLCalls(counter, label, kQuadsPerFrame, "quad");
    }
    ours.endFrame();
    baseline.makeCurrent();
    for (u32 i = 0; i < kQuadsWarmUpFrames; ++i)
        baseline.frame(vertices.data(), materialMask);
    double baselineCalls = 0;
    {
        Test::GLCallCounter counter;
        baseline.frame(vertices.data(), materialMask);
        baselineCalls = static_cast<double>(counter.total()) / kQuadsPerFrame;
    }
    printed[materialMask] = true;

    bool valid = true;
    if (skipped != 0 || oursDrawArrays != kQuadsPerFrame)
    {
        state.SkipWithError("the adapter skipped quads");
        valid = false;
    }
    else if (drawnPixel != 0xFF0000u || clearPixel != 0x0000FFu)
    {
        state.SkipWithError("the adapter's frame does not show the quads over the clear colour");
        valid = false;
    }

    Times oursTotal;
    Times baselineTotal;
    u64 allocations = 0;
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (!valid)
            continue;
        const auto runOurs = [&]
        {
            ours.makeCurrent();
            Bench::AllocationCounter::count = 0;
            Bench::AllocationCounter::install();
            const Times t = measure([&] { ours.frame(vertices.data(), materialMask); });
            Bench::AllocationCounter::restore();
            allocations += Bench::AllocationCounter::count;
            oursTotal.cpu += t.cpu;
            oursTotal.wall += t.wall;
        };
        const auto runBaseline = [&]
        {
            baseline.makeCurrent();
            const Times t = measure([&] { baseline.frame(vertices.data(), materialMask); });
            baselineTotal.cpu += t.cpu;
            baselineTotal.wall += t.wall;
        };
        if (oursFirst)
        {
            runOurs();
            runBaseline();
        }
        else
        {
            runBaseline();
            runOurs();
        }
        oursFirst = !oursFirst;
    }

    if (valid)
    {
        const double frames = static_cast<double>(state.iterations());
        state.counters["ratio"] = baselineTotal.cpu > 0 ? oursTotal.cpu / baselineTotal.cpu : 0;
        state.counters["wall_ratio"] = baselineTotal.wall > 0 ? oursTotal.wall / baselineTotal.wall : 0;
        state.counters["ours_cpu_us_per_frame"] = oursTotal.cpu * 1e6 / frames;
        state.counters["baseline_cpu_us_per_frame"] = baselineTotal.cpu * 1e6 / frames;
        state.counters["gl_calls_per_draw"] = oursCalls;
        state.counters["baseline_calls_per_draw"] = baselineCalls;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    }
    baseline.releaseObjects();
    ours.destroy();
    baseline.destroyContext();
}

void BM_GLQuadsOneMaterial(benchmark::State& state)
{
    String8::createThreadsData();
    runQuads(state, 0, "one material");
    String8::deleteThreadsData();
}

void BM_GLQuadsTwoMaterials(benchmark::State& state)
{
    String8::createThreadsData();
    runQuads(state, 1, "two materials");
    String8::deleteThreadsData();
}

BENCHMARK(BM_GLQuadsOneMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLQuadsTwoMaterials)->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
