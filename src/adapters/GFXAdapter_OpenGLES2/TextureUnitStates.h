#pragma once

#include "core/types.h"

// The texture state of the 16 texture units as draw calls request it: the
// bound platform texture, two filter entries and the wrap modes, each change
// marking its unit dirty. The program flush binds, for each sampler of the
// program whose unit is dirty, the unit's texture and sends its wrap modes to
// that texture. The filter entries are recorded only: a texture keeps the
// filters set when it was created or uploaded.
//
// The adapter routes the unit bits into its state-dirty word (bits 0 to 15,
// setDirtyWord), which the program flush reads and clears; the states keep
// their own copy of the bits as well.

namespace ZOR
{
class BasePlatformTexture;

class TextureUnitStates
{
public:
    static constexpr u32 UNIT_COUNT = 16;

    struct Unit
    {
        BasePlatformTexture* texture = nullptr; // not owned
        u32 filter[2] = {};
        u32 wrapS = 0;
        u32 wrapT = 0;
    };

    TextureUnitStates() { setDefaults(); }

    // Every unit: no texture, filters GL_LINEAR, wraps GL_CLAMP_TO_EDGE; no
    // unit dirty.
    void setDefaults();

    // Records the unit's texture and both filters (GL_LINEAR when `linear`,
    // else GL_NEAREST); marks the unit dirty.
    void setTextureBind(u32 unit, BasePlatformTexture* texture, bool linear);
    // Wrap S from `u`, wrap T from `v` (addressing modes: 0 repeat, 1 mirrored
    // repeat, 2 clamp to edge, any other value repeat); marks the unit dirty.
    void setTextureAdressingMode(u32 unit, u32 u, u32 v);
    // Types 0 and 1 (wrap S, wrap T): non-zero GL_CLAMP_TO_EDGE, zero
    // GL_REPEAT; types 2 and 3 (the filter entries): non-zero GL_LINEAR, zero
    // GL_NEAREST. Any other type changes nothing but still marks the unit.
    void setSamplerState(u32 unit, u32 type, i32 value);
    // Forgets every bound texture; the dirty bits stay as they are.
    void invalidateSamplers();
    // Units bound to `texture` (about to be deleted) forget it and are marked.
    void forgetTexture(const BasePlatformTexture* texture);
    // Marks every unit (a direct GL bind changed what a unit has bound).
    void markAllUnits();

    // Every later mark also sets the unit's bit in *word (null: none).
    void setDirtyWord(u32* word) { m_dirtyWord = word; }

    // Units past the last are refused with a log line by every setter.
    const Unit& getUnit(u32 unit) const { return m_units[unit < UNIT_COUNT ? unit : 0]; }
    // Bit n: unit n changed since its bit was last cleared.
    u32 getDirtyMask() const { return m_dirty; }
    void clearDirty(u32 mask) { m_dirty &= ~mask; }

    // GL wrap value of an addressing mode.
    static u32 glWrapForAddressMode(u32 mode);

private:
    bool checkUnit(u32 unit) const;
    void markUnit(u32 unit)
    {
        m_dirty |= 1u << unit;
        if (m_dirtyWord != nullptr)
            *m_dirtyWord |= 1u << unit;
    }

    Unit m_units[UNIT_COUNT];
    u32 m_dirty = 0;
    u32* m_dirtyWord = nullptr;
};
} // namespace ZOR
