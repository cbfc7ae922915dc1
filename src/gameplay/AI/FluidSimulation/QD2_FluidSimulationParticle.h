#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

// One particle of a fluid: a plain record that the fluid keeps in a pool
// sized once for its maximum particle count, so its address never changes
// while it lives. Deleting a particle copies the last live one into its
// record. The alpha byte of the colour is the particle's life.

namespace ZOR
{
class QD2_FluidSimulationParticle
{
public:
    static constexpr u8 Flag_OnGround = 0x02;
    static constexpr u8 Flag_Collided = 0x04;
    static constexpr u8 Flag_Caught = 0x10;

    QD2_FluidSimulationParticle() = default;
    QD2_FluidSimulationParticle(i32 index, const Vec2d& position, f32 weight, u32 colour)
        : m_pos(position), m_prevPos(position), m_collisionStart(position), m_color(colour), m_index(index),
          m_weight(weight)
    {
    }

    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    Vec2d m_prevPos = Vec2d(0.0f, 0.0f);
    Vec2d m_collisionStart = Vec2d(0.0f, 0.0f);
    Vec2d m_force = Vec2d(0.0f, 0.0f);
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    u32 m_color = 0;
    Vec2d m_speedDelta = Vec2d(0.0f, 0.0f);
    i32 m_index = 0;
    Vec2d m_borderDist = Vec2d(1.0f, 1.0f);
    QD2_FluidSimulationParticle* m_nextInCell = nullptr;
    QD2_FluidSimulationParticle* m_prevInCell = nullptr;
    Vec2d m_borderPush = Vec2d(0.0f, 0.0f);
    Vec2d m_contactNormal = Vec2d(0.0f, 1.0f);
    f32 m_maxSpeed[3] = {0.0f, 0.0f, 0.0f};
    f32 m_repulsion = 0.0f;
    f32 m_weight = 0.0f;
    f32 m_rampTimer = 1.0f;
    u8 m_flags = 0;
    i32 m_neighbourCount = 0;
    i32 m_cellX = 0;
    i32 m_cellY = 0;
    // Listed in a cell's list (a new particle is not until its first binning).
    bool m_binned = false;
};
} // namespace ZOR
