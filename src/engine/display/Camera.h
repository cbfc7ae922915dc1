#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/FrustumDesc.h"

// A view's camera: position, orientation and projection settings, the world
// points and rays seen through the current view's edges and corners (taken at
// frame start), and the view, update and loading frustums the world update
// gathers with. Applying it hands it to the graphics adapter, which loads the
// current view's matrices and extracts the frustums.

namespace ZOR
{
class View;

class Camera
{
public:
    // Planes of the frustums (left, right, top, bottom, near).
    static constexpr u32 FrustumPlaneCount = FrustumDesc::PlaneCount;

    enum Flags : u32
    {
        Flag_MirrorX = 1u << 0,
        Flag_MirrorY = 1u << 1,
    };

    enum Edge : u32
    {
        Edge_Left = 0,
        Edge_Right = 1,
        Edge_Top = 2,
        Edge_Bottom = 3,
        EdgeCount = 4,
    };

    // Order of the corner rays (and of getScreenCornersAtZ).
    enum Corner : u32
    {
        Corner_TopLeft = 0,
        Corner_TopRight = 1,
        Corner_BottomLeft = 2,
        Corner_BottomRight = 3,
        CornerCount = 4,
    };

    Camera() = default;

    // Setters of position, look-at and up increment the revision.
    void setPosition(const Vec3d& position);
    // Stores the normalized direction ((0, 0, 0) for a zero vector).
    void setLookAtDir(const Vec3d& direction);
    void setUpDir(const Vec3d& up);
    void setDeltaFogZ(f32 offset) { m_deltaFogZ = offset; }
    // Restores the near plane (1) and clears the near fade for the next frame.
    void update(f32 dt);
    // Hands the camera to the graphics adapter (setCamera).
    void apply();
    // Frame start for the current view: edge points, edge slopes, corner
    // rays and the deltas.
    void startFrame();
    // delta x = |tan(fov)|, delta y = |tan(fov x height / width)| from the
    // adapter's current viewport size.
    void computeDeltaXY();
    // For each corner ray with a non-zero z: the x and y where it meets the
    // plane at depth z; a corner whose ray has z 0 is left untouched.
    void getScreenCornersAtZ(f32 z, Vec2d out[CornerCount]) const;
    // View frustum from the position looking down -z, then the update and
    // loading frustums widened by the margins.
    void computeFrustums(View* view);

    void setViewFrustum(const FrustumDesc& frustum) { m_viewFrustum = frustum; }
    void setUpdateFrustum(const FrustumDesc& frustum) { m_updateFrustum = frustum; }
    void setLoadingFrustum(const FrustumDesc& frustum) { m_loadingFrustum = frustum; }
    const FrustumDesc& getViewFrustum() const { return m_viewFrustum; }
    const FrustumDesc& getUpdateFrustum() const { return m_updateFrustum; }
    const FrustumDesc& getLoadingFrustum() const { return m_loadingFrustum; }
    // One plane of the view frustum.
    const Plane& getFrustumPlane(u32 index) const
    {
        return m_viewFrustum.m_planes[index < FrustumPlaneCount ? index : 0];
    }
    void setFrustumPlane(u32 index, const Plane& plane)
    {
        if (index < FrustumPlaneCount)
            m_viewFrustum.m_planes[index] = plane;
    }

    const Vec3d& getPosition() const { return m_position; }
    const Vec3d& getLookAtDir() const { return m_lookAtDir; }
    const Vec3d& getUpDir() const { return m_upDir; }
    f32 getNear() const { return m_near; }
    f32 getFar() const { return m_far; }
    void setNear(f32 value) { m_near = value; }
    void setFar(f32 value) { m_far = value; }
    // Geometry closer than near + near-fade distance fades in linearly from
    // the near plane; 0 (the default) fades nothing. The scale is the
    // distance's reciprocal (0 when the distance is not positive).
    f32 getNearFade() const { return m_nearFade; }
    f32 getNearFadeScale() const { return m_nearFadeScale; }
    void setNearFade(f32 distance)
    {
        m_nearFade = distance;
        m_nearFadeScale = distance > 0.0f ? 1.0f / distance : 0.0f;
    }
    f32 getFocale() const { return m_fov; }
    void setFocale(f32 fov) { m_fov = fov; }
    u32 getRevision() const { return m_revision; }
    // Marks the camera changed for every view that last saw it.
    void raiseRevision(u32 by) { m_revision += by; }
    f32 getDeltaFogZ() const { return m_deltaFogZ; }
    u32 getFlags() const { return m_flags; }
    void setFlags(u32 flags) { m_flags = flags; }
    f32 getAspectAdaptation() const { return m_aspectAdaptation; }
    void setAspectAdaptation(f32 value) { m_aspectAdaptation = value; }
    f32 getFramingCenterX() const { return m_framingCenterX; }
    f32 getFramingCenterY() const { return m_framingCenterY; }
    void setFramingCenter(f32 x, f32 y)
    {
        m_framingCenterX = x;
        m_framingCenterY = y;
    }
    f32 getScreenShiftX() const { return m_screenShiftX; }
    f32 getScreenShiftY() const { return m_screenShiftY; }
    void setScreenShift(f32 x, f32 y)
    {
        m_screenShiftX = x;
        m_screenShiftY = y;
    }
    f32 getUpdateMargin() const { return m_updateMargin; }
    f32 getLoadingMargin() const { return m_loadingMargin; }
    void setUpdateMargin(f32 value) { m_updateMargin = value; }
    void setLoadingMargin(f32 value) { m_loadingMargin = value; }
    f32 getDeltaX() const { return m_deltaX; }
    f32 getDeltaY() const { return m_deltaY; }
    const Vec2d& getEdgePoint(u32 edge) const { return m_edgePoints[edge < EdgeCount ? edge : 0]; }
    // For the left and right edges the normalized ray's x, for the top and
    // bottom edges its y; and the inverse of its normalized z.
    f32 getEdgeSlope(u32 edge) const { return m_edgeSlopes[edge < EdgeCount ? edge : 0]; }
    f32 getEdgeInvZ(u32 edge) const { return m_edgeInvZ[edge < EdgeCount ? edge : 0]; }
    const Vec3d& getCornerRay(u32 corner) const { return m_cornerRays[corner < CornerCount ? corner : 0]; }
    const Vec3d& getFrameStartPosition() const { return m_frameStartPosition; }

private:
    f32 m_near = 1.0f;
    f32 m_far = 1000.0f;
    f32 m_nearFade = 0.0f;
    f32 m_nearFadeScale = 0.0f;
    Vec2d m_edgePoints[EdgeCount];
    Vec3d m_frameStartPosition{0.0f, 0.0f, 150.0f};
    f32 m_edgeSlopes[EdgeCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_edgeInvZ[EdgeCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vec3d m_cornerRays[CornerCount];
    f32 m_deltaX = 0.0f;
    f32 m_deltaY = 0.0f;
    Vec3d m_position{0.0f, 0.0f, 150.0f};
    f32 m_fov = 0.7853982f;
    Vec3d m_lookAtDir{0.0f, 0.0f, -1.0f};
    Vec3d m_upDir{0.0f, 1.0f, 0.0f};
    f32 m_deltaFogZ = 0.0f;
    u32 m_flags = 0;
    f32 m_aspectAdaptation = 0.0f;
    f32 m_framingCenterX = 0.5f;
    f32 m_framingCenterY = 0.5f;
    f32 m_screenShiftX = 0.0f;
    f32 m_screenShiftY = 0.0f;
    // Until the camera computes its frustums, no plane rejects anything.
    FrustumDesc m_viewFrustum;
    FrustumDesc m_updateFrustum;
    FrustumDesc m_loadingFrustum;
    f32 m_updateMargin = 9.0f;
    f32 m_loadingMargin = 20.0f;
    u32 m_revision = 1;
};
} // namespace ZOR
