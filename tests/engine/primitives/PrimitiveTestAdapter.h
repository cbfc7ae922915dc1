#pragma once

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <string>
#include <vector>

namespace ZOR
{
// An adapter that keeps what the primitives and the drawing helpers hand it:
// one readable line per call, the global and fog colours, the draw calls'
// states and vertices, and answers set by the test for material binding.
class PrimitiveTestAdapter : public GFXAdapter
{
public:
    ~PrimitiveTestAdapter() override { m_vertexBufferManager.deleteDynamicRingVB(); }

    using GFXAdapter::createVertexBuffer;

    bool init() override { return true; }
    const char* getRenderName() override { return "primitive test"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}

    void createVertexBuffer(ZOR_VertexBuffer* buffer) override
    {
        buffer->m_deviceHandle = ++m_nextHandle;
        ++m_createdBuffers;
    }
    void releaseVertexBuffer(ZOR_VertexBuffer*) override { ++m_releasedBuffers; }

    void setGlobalColor(const Color& color) override
    {
        m_currentGlobalColor = color;
        m_globalColors.push_back(color);
        m_calls.push_back("globalColor");
    }
    void setFogColor(const Color& color) override
    {
        m_fogColors.push_back(color);
        m_calls.push_back("fogColor");
    }
    void setUseStaticfog(bool on) override
    {
        GFXAdapter::setUseStaticfog(on);
        m_calls.push_back(on ? "staticFog 1" : "staticFog 0");
    }
    void drawMesh(const PrimitiveContext& pc, ZOR_Mesh&) override
    {
        m_lastPrimitiveContext = pc;
        m_calls.push_back("drawMesh");
    }
    void drawQuad2D(DrawCallContext&, f32 px, f32 py, f32 width, f32 height, f32 z, f32 angle, const Vec2d& pivot,
                    u32 color, const Texture* texture, const Vec2d* uvStart, const Vec2d* uvEnd) override
    {
        m_quad2DArgs = {px,
                        py,
                        width,
                        height,
                        z,
                        angle,
                        pivot.x,
                        pivot.y,
                        static_cast<f32>(color),
                        uvStart ? uvStart->x : -1.0f,
                        uvEnd ? uvEnd->x : -1.0f};
        m_quad2DTexture = texture;
        m_calls.push_back("drawQuad2D");
    }
    void draw3DQuad(DrawCallContext& dc, Quad3DPrim*) override
    {
        m_lastPrimitiveContext = dc.m_primitiveContext ? *dc.m_primitiveContext : PrimitiveContext();
        m_calls.push_back("draw3DQuad");
    }
    void drawFrameBlendQuad(DrawCallContext&, QuadFrameBlendPrim*) override { m_calls.push_back("drawFrameBlendQuad"); }
    bool setGfxMaterial(DrawCallContext&, const GFX_MATERIAL&) override
    {
        m_calls.push_back("setGfxMaterial");
        return m_materialAnswer;
    }
    bool setGfxMatDefault(DrawCallContext&) override
    {
        m_calls.push_back("setGfxMatDefault");
        return m_materialAnswer;
    }
    void setShaderBonesMatrices(vector<Matrix44>& bones) override
    {
        m_calls.push_back("bones " + std::to_string(bones.size()));
    }
    void SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force) override
    {
        m_states.push_back(state);
        m_calls.push_back("state " + std::to_string(groups) + (force ? " force" : ""));
    }
    void DrawPrimitive(DrawCallContext&, PRIMITIVETYPE, const void* vertices, u32 count) override
    {
        const VertexPCT* v = static_cast<const VertexPCT*>(vertices);
        m_drawnVertices.push_back(std::vector<VertexPCT>(v, v + count));
        m_drawGlobalColors.push_back(m_currentGlobalColor);
        m_calls.push_back("DrawPrimitive " + std::to_string(count));
    }
    void init2DRender() override { m_calls.push_back("init2D"); }
    void end2DRender() override { m_calls.push_back("end2D"); }
    void setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool) override
    {
        m_calls.push_back("target " + std::to_string(pass));
    }
    void copyRenderTargetToScreenshot(RenderPassContext&, u32 width, u32 height) override
    {
        m_calls.push_back("copyToScreenshot " + std::to_string(width) + "x" + std::to_string(height));
    }
    void copyScreenshotSurfaceToRGBABuffer(u32* buffer, u32 width, u32 height) override
    {
        for (u32 i = 0; i < width * height; ++i)
            buffer[i] = 0xA0B0C0D0u + i;
        m_calls.push_back("readScreenshot");
    }
    void releaseScreenshotSurface() override { m_calls.push_back("releaseScreenshot"); }

    void setOverrides(const Color& color, const Color& fog, f32 fogAdded, f32 frontAdded)
    {
        GlobalOverrides o;
        o.m_color = color;
        o.m_fog = fog;
        o.m_fogAmountAdded = fogAdded;
        o.m_frontLightAdded = frontAdded;
        setGlobalOverrides(o);
    }
    void setAbsDepthDelta(f32 d) { m_currentAbsDepthDelta = d; }
    void clearLog()
    {
        m_calls.clear();
        m_globalColors.clear();
        m_fogColors.clear();
        m_states.clear();
        m_drawnVertices.clear();
        m_drawGlobalColors.clear();
    }

    u64 m_nextHandle = 0;
    u32 m_createdBuffers = 0;
    u32 m_releasedBuffers = 0;
    bool m_materialAnswer = true;
    std::vector<std::string> m_calls;
    std::vector<Color> m_globalColors;
    std::vector<Color> m_fogColors;
    std::vector<DrawCallStateCache> m_states;
    std::vector<std::vector<VertexPCT>> m_drawnVertices;
    std::vector<Color> m_drawGlobalColors;
    std::vector<f32> m_quad2DArgs;
    const Texture* m_quad2DTexture = nullptr;
    PrimitiveContext m_lastPrimitiveContext;
};
} // namespace ZOR
