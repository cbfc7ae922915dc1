#pragma once

#include "core/math/Plane.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// A view's camera: position, orientation and projection settings. Applying it
// hands it to the graphics adapter. The frustums and edge rays follow with the
// world update that culls against them.

namespace ZOR
{
class Camera
{
public:
    // Planes of the view frustum (a point is outside a plane when
    // normal . point > distance).
    static constexpr u32 FrustumPlaneCount = 5;

    Camera() = default;

    void setPosition(const Vec3d& position);
    void setLookAtDir(const Vec3d& direction);
    void setUpDir(const Vec3d& up);
    void setDeltaFogZ(f32 offset) { m_deltaFogZ = offset; }
    // Restores the near plane for the next frame.
    void update(f32 dt);
    // Hands the camera to the graphics adapter.
    void apply();

    const Vec3d& getPosition() const { return m_position; }
    const Vec3d& getLookAtDir() const { return m_lookAtDir; }
    const Vec3d& getUpDir() const { return m_upDir; }
    f32 getNear() const { return m_near; }
    f32 getFar() const { return m_far; }
    f32 getFocale() const { return m_fov; }
    u32 getRevision() const { return m_revision; }
    const Plane& getFrustumPlane(u32 index) const { return m_frustumPlanes[index < FrustumPlaneCount ? index : 0]; }
    void setFrustumPlane(u32 index, const Plane& plane)
    {
        if (index < FrustumPlaneCount)
            m_frustumPlanes[index] = plane;
    }

private:
    f32 m_near = 1.0f;
    f32 m_far = 1000.0f;
    Vec3d m_position{0.0f, 0.0f, 150.0f};
    f32 m_fov = 0.7853982f;
    Vec3d m_lookAtDir{0.0f, 0.0f, -1.0f};
    Vec3d m_upDir{0.0f, 1.0f, 0.0f};
    f32 m_deltaFogZ = 0.0f;
    u32 m_revision = 1;
    // Until the camera computes its frustum, no plane rejects anything.
    Plane m_frustumPlanes[FrustumPlaneCount] = {Plane(Vec3d::Zero(), 0.0f), Plane(Vec3d::Zero(), 0.0f),
                                                Plane(Vec3d::Zero(), 0.0f), Plane(Vec3d::Zero(), 0.0f),
                                                Plane(Vec3d::Zero(), 0.0f)};
};
} // namespace ZOR
