#include "adapters/GFXAdapter_OpenGLES2/TextureUnitStates.h"

#include "core/log/Log.h"

#include <GLES2/gl2.h>

namespace ZOR
{
void TextureUnitStates::setDefaults()
{
    for (Unit& unit : m_units)
    {
        unit.texture = nullptr;
        unit.filter[0] = GL_LINEAR;
        unit.filter[1] = GL_LINEAR;
        unit.wrapS = GL_CLAMP_TO_EDGE;
        unit.wrapT = GL_CLAMP_TO_EDGE;
    }
    m_dirty = 0;
}

bool TextureUnitStates::checkUnit(u32 unit) const
{
    if (unit < UNIT_COUNT)
        return true;
    ZOR_LOG_ERROR("texture unit %u refused: there are %u", unit, UNIT_COUNT);
    return false;
}

u32 TextureUnitStates::glWrapForAddressMode(u32 mode)
{
    switch (mode)
    {
    case 1:
        return GL_MIRRORED_REPEAT;
    case 2:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

void TextureUnitStates::setTextureBind(u32 unit, BasePlatformTexture* texture, bool linear)
{
    if (!checkUnit(unit))
        return;
    Unit& state = m_units[unit];
    const u32 filter = linear ? GL_LINEAR : GL_NEAREST;
    // A unit asked for what it already holds needs no new bind.
    if (state.texture == texture && state.filter[0] == filter && state.filter[1] == filter)
        return;
    state.texture = texture;
    state.filter[0] = filter;
    state.filter[1] = filter;
    markUnit(unit);
}

void TextureUnitStates::setTextureAdressingMode(u32 unit, u32 u, u32 v)
{
    if (!checkUnit(unit))
        return;
    const u32 wrapS = glWrapForAddressMode(u);
    const u32 wrapT = glWrapForAddressMode(v);
    if (m_units[unit].wrapS == wrapS && m_units[unit].wrapT == wrapT)
        return;
    m_units[unit].wrapS = wrapS;
    m_units[unit].wrapT = wrapT;
    markUnit(unit);
}

void TextureUnitStates::setSamplerState(u32 unit, u32 type, i32 value)
{
    if (!checkUnit(unit))
        return;
    Unit& state = m_units[unit];
    const u32 wrap = value ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const u32 filter = value ? GL_LINEAR : GL_NEAREST;
    switch (type)
    {
    case 0:
        state.wrapS = wrap;
        break;
    case 1:
        state.wrapT = wrap;
        break;
    case 2:
        state.filter[0] = filter;
        break;
    case 3:
        state.filter[1] = filter;
        break;
    default:
        break;
    }
    markUnit(unit);
}

void TextureUnitStates::forgetTexture(const BasePlatformTexture* texture)
{
    if (texture == nullptr)
        return;
    for (u32 unit = 0; unit < UNIT_COUNT; ++unit)
    {
        if (m_units[unit].texture == texture)
        {
            m_units[unit].texture = nullptr;
            markUnit(unit);
        }
    }
}

void TextureUnitStates::markAllUnits()
{
    for (u32 unit = 0; unit < UNIT_COUNT; ++unit)
        markUnit(unit);
}

void TextureUnitStates::invalidateSamplers()
{
    for (Unit& unit : m_units)
        unit.texture = nullptr;
}
} // namespace ZOR
