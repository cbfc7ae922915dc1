#pragma once

#include "core/math/DataBounds.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// One particle of a generator's pool. A default particle is dead, with seed
// 0, no animation-mesh animation and every other field 0.

namespace ZOR
{
struct ZOR_Particle
{
    enum Flags : u32
    {
        PAR_F_ORIENT = 0x1,      // faces along its motion
        PAR_F_FACE_AWAY = 0x2,   // faces away from the emitter
        PAR_F_ANIMATED = 0x4,    // frame-animated
        PAR_F_FRAMES_ONCE = 0x8, // frames run once over the phase
        PAR_F_BLEND = 0x20,      // colour and size blend toward the next phase
        PAR_F_LOOP = 0x40,       // phases loop
        PAR_F_FLIP_U = 0x80,
        PAR_F_FLIP_V = 0x100,
        PAR_F_BORN_FLIPPED = 0x200, // the generator was flipped at birth
        PAR_F_FROZEN = 0x400,
        PAR_F_VARIANT_MASK = 0x70000000u, // colour-curve variant 0..3
        PAR_F_ALIVE = 0x80000000u,
        PAR_F_KEPT_ON_SPAWN = 0xF0000000u,
    };
    static constexpr u32 VariantShift = 28;
    // m_phaseDuration of a particle that follows no phase: it never ends.
    static constexpr f32 NoPhaseDuration = 3.4028235e38f;

    u32 m_flags = 0;
    u32 m_seed = 0;
    i32 m_frameStart = 0;
    i32 m_frameEnd = 0;
    u32 m_animIndex = 0xFFFFFFFFu;
    u32 m_phase = 0;
    f32 m_phaseStartTime = 0.0f;
    f32 m_phaseDuration = 0.0f;
    i32 m_frame = 0;
    f32 m_angle = 0.0f;
    f32 m_baseAngle = 0.0f;
    f32 m_angularSpeed = 0.0f;
    Vec2d m_size = Vec2d(0.0f, 0.0f);
    Vec2d m_sizeStart = Vec2d(0.0f, 0.0f);
    Vec2d m_sizeEnd = Vec2d(0.0f, 0.0f);
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_velocity = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_forceVelocity = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_totalVelocity = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_pathDistance = 0.0f;
    // Bytes r, g, b, a from the low byte up.
    u32 m_color = 0;
    u32 m_colorStart = 0;
    u32 m_colorEnd = 0;
    f32 m_birthTime = 0.0f;
    f32 m_deathTime = 0.0f;
    u32 m_bounceCount = 0;
    u32 m_maxBounces = 0;
    f32 m_spawnHeight = 0.0f;

    bool isAlive() const { return (m_flags & PAR_F_ALIVE) != 0; }
    void setAlive(bool alive) { m_flags = alive ? (m_flags | PAR_F_ALIVE) : (m_flags & ~u32(PAR_F_ALIVE)); }
    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    u32 getColorVariant() const { return (m_flags & PAR_F_VARIANT_MASK) >> VariantShift; }
    // Byte k of the seed as a fraction of 255.
    f32 seedByte(u32 k) const { return static_cast<f32>((m_seed >> (8u * k)) & 0xFFu) * 0.003921569f; }
};

// x x 256 truncated as a colour byte: 0 below 0 (and for not-a-number), 255
// above 255.
inline u32 particleClamp255(f32 x)
{
    return Math::checkedFloatToInt<u8>(x * 256.0f);
}
} // namespace ZOR
