#pragma once

#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"

// The drawing layer shared by the platform adapters: it turns materials and
// render passes into draw-call states, texture bindings, shader variants and
// shader constants once, on top of the few operations a platform adapter
// provides. Instantiated once, with the OpenGL ES 2 adapter as Platform.
//
// Shader constants live in two CPU-side register files (256 registers of four
// floats for each stage); the platform uploads a stage's file at the start of
// a draw when the stage is marked changed in the state-dirty word.

namespace ZOR
{
template <class Platform>
class GFXAdapter_Common : public GFXAdapter
{
public:
    static constexpr u32 ShaderRegisterCount = 256;
    // Bits of the state-dirty word: texture units 0 to 15 need binding,
    // vertex constants, pixel constants and vertex attributes changed.
    static constexpr u32 DirtyTextureUnits = 0xFFFFu;
    static constexpr u32 DirtyVertexConstants = 1u << 16;
    static constexpr u32 DirtyPixelConstants = 1u << 17;
    static constexpr u32 DirtyVertexAttributes = 1u << 18;
    static constexpr u8 NoShaderEntry = 255;

    GFXAdapter_Common();
    ~GFXAdapter_Common() override;

    // Copy registerCount four-float registers from firstRegister on and mark
    // the stage changed. Registers past the last one are dropped with a log
    // line (counts may come from data).
    void setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    const f32* getVertexRegister(u32 index) const { return m_vertexRegisters[index]; }
    const f32* getPixelRegister(u32 index) const { return m_pixelRegisters[index]; }

    u32 getStateDirty() const { return m_stateDirty; }
    void markStateDirty(u32 bits) { m_stateDirty |= bits; }

    // Draw-call shader selection, reset before every direct draw: the default
    // group, no explicit entries (the vertex format decides), no defines.
    void resetShaderSelection();
    u8 getShaderGroup() const { return m_shaderGroup; }
    void* getCurrentVertexShader() const { return m_currentVertexShader; }
    void* getCurrentPixelShader() const { return m_currentPixelShader; }
    void setVertexShader(void* shader) override { m_currentVertexShader = shader; }
    void setPixelShader(void* shader) override { m_currentPixelShader = shader; }
    // Explicit selection for the next draw (entry 255: the vertex format
    // decides, and the defines join the format's).
    void setShaderGroup(u8 group) { m_shaderGroup = group; }
    void setVertexShaderEntry(u8 entry, u64 defines)
    {
        m_vsEntry = entry;
        m_vsDefines = defines;
    }
    void setPixelShaderEntry(u8 entry, u64 defines)
    {
        m_psEntry = entry;
        m_psDefines = defines;
    }
    // Remembers the vertex selection and makes the group's two variants the
    // current shaders (null where the group has no such variant).
    void setShadersForDrawCall(u8 group, u8 vsEntry, u64 vsDefines, u8 psEntry, u64 psDefines);

    // Start and end of every draw: the draw-call state, the matrices, the
    // shader variant and the constant registers. beginDrawCall declines
    // draws that would be invisible (false: the caller draws nothing and
    // restores nothing). The platform's override adds its program flush.
    bool beginDrawCall(DrawCallContext& dc);
    void endDrawCall(DrawCallContext& dc);

    // ---- Primitive drawing helpers (GFXAdapter_Common_primitives.inl) ----

    // ---- Post-effect passes (GFXAdapter_Common_afterFx.inl) ----

protected:
    alignas(16) f32 m_vertexRegisters[ShaderRegisterCount][4] = {};
    alignas(16) f32 m_pixelRegisters[ShaderRegisterCount][4] = {};
    u32 m_stateDirty = 0xFFFFFFFFu;

    // Index of the default group ("renderPCT.fx") once the core shaders loaded.
    u8 m_defaultShaderGroup = 0;
    u8 m_shaderGroup = 0;
    u8 m_vsEntry = NoShaderEntry;
    u8 m_psEntry = NoShaderEntry;
    u64 m_vsDefines = 0;
    u64 m_psDefines = 0;
    void* m_currentVertexShader = nullptr;
    void* m_currentPixelShader = nullptr;
};
} // namespace ZOR
