// Member definitions of GFXAdapter_Common, included by the one translation
// unit that instantiates the layer (GFXAdapter_Common.cpp).

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"

#include "core/log/Log.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/ZOR_shader.h"

#include <cstring>

namespace ZOR
{
namespace GFXAdapterCommonDetail
{
// How many of registerCount registers from firstRegister fit in a file.
inline u32 clampRegisterCount(const char* stage, u32 firstRegister, u32 registerCount, u32 fileSize)
{
    if (firstRegister >= fileSize)
    {
        if (registerCount != 0)
            ZOR_LOG_ERROR("GFXAdapter: %s constants from register %u are past the last register", stage, firstRegister);
        return 0;
    }
    const u32 room = fileSize - firstRegister;
    if (registerCount > room)
    {
        ZOR_LOG_ERROR("GFXAdapter: %s constants %u..%u run past the last register; %u dropped", stage, firstRegister,
                      firstRegister + registerCount - 1, registerCount - room);
        return room;
    }
    return registerCount;
}
} // namespace GFXAdapterCommonDetail

template <class Platform>
GFXAdapter_Common<Platform>::GFXAdapter_Common() = default;

template <class Platform>
GFXAdapter_Common<Platform>::~GFXAdapter_Common() = default;

template <class Platform>
void GFXAdapter_Common<Platform>::setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    const u32 count =
        GFXAdapterCommonDetail::clampRegisterCount("vertex", firstRegister, registerCount, ShaderRegisterCount);
    if (count != 0 && values != nullptr)
        std::memcpy(m_vertexRegisters[firstRegister], values, sizeof(f32) * 4 * count);
    m_stateDirty |= DirtyVertexConstants;
}

template <class Platform>
void GFXAdapter_Common<Platform>::setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    const u32 count =
        GFXAdapterCommonDetail::clampRegisterCount("pixel", firstRegister, registerCount, ShaderRegisterCount);
    if (count != 0 && values != nullptr)
        std::memcpy(m_pixelRegisters[firstRegister], values, sizeof(f32) * 4 * count);
    m_stateDirty |= DirtyPixelConstants;
}

template <class Platform>
void GFXAdapter_Common<Platform>::resetShaderSelection()
{
    m_shaderGroup = m_defaultShaderGroup;
    m_vsEntry = NoShaderEntry;
    m_psEntry = NoShaderEntry;
    m_vsDefines = 0;
    m_psDefines = 0;
}

template <class Platform>
bool GFXAdapter_Common<Platform>::beginDrawCall(DrawCallContext& dc)
{
    (void)dc;
    return true;
}

template <class Platform>
void GFXAdapter_Common<Platform>::endDrawCall(DrawCallContext& dc)
{
    (void)dc;
}

template <class Platform>
void GFXAdapter_Common<Platform>::setShadersForDrawCall(u8 group, u8 vsEntry, u64 vsDefines, u8 psEntry, u64 psDefines)
{
    m_vsEntry = vsEntry;
    m_vsDefines = vsDefines;
    ZOR_shader* shader = m_shaderManager.getShaderGroup(group);
    setVertexShader(shader != nullptr ? shader->getVertexShaderBinary(vsEntry, vsDefines) : nullptr);
    setPixelShader(shader != nullptr ? shader->getPixelShaderBinary(psEntry, psDefines) : nullptr);
}
} // namespace ZOR
