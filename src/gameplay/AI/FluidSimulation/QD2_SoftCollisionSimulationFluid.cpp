#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"

namespace ZOR
{
void QD2_SoftCollisionSimulationFluid::executeForce(const contextFluidExecuteForce& context)
{
    m_lastFluidForceContext = context;
    ++m_fluidForcePassCount;
}

void QD2_SoftCollisionSimulationFluid::setSurface(f32 minX, f32 maxX, f32 height)
{
    m_surfaceMinX = minX < maxX ? minX : maxX;
    m_surfaceMaxX = minX < maxX ? maxX : minX;
    m_surfaceHeight = height;
    m_hasSurface = true;
}

bool QD2_SoftCollisionSimulationFluid::getAverageSurfacePointOnSpecificZone(const Vec2d& min, const Vec2d& max, f32,
                                                                            u32, u32 samples, Vec2d& out) const
{
    if (!m_hasSurface || samples == 0)
        return false;
    Vec2d sum(0.0f, 0.0f);
    u32 count = 0;
    for (u32 i = 0; i < samples; ++i)
    {
        const f32 t = samples > 1 ? static_cast<f32>(i) / static_cast<f32>(samples - 1) : 0.5f;
        const f32 x = min.x + (max.x - min.x) * t;
        if (x < m_surfaceMinX || x > m_surfaceMaxX)
            continue;
        sum += Vec2d(x, m_surfaceHeight);
        ++count;
    }
    if (count == 0)
        return false;
    out = sum * (1.0f / static_cast<f32>(count));
    return true;
}
} // namespace ZOR
