#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/types.h"

// The renderer's current world, view and projection transforms, with the
// products and inverses derived from them cached behind dirty flags (each
// getter recomputes only its own chain), and a stack to save and restore the
// three around passes that change them.
//
// Matrices are row-major for row vectors: (p, 1) x M, translation in the
// fourth row, A x B applies A first. Projections are right-handed with
// projected depth 0 at the near plane and 1 at the far plane.

namespace ZOR
{
class Vec3d;

// A viewport as the projection helpers read it.
struct GFX_Viewport
{
    i32 m_x = 0;
    i32 m_y = 0;
    i32 m_width = 0;
    i32 m_height = 0;
    f32 m_minZ = 0.0f;
    f32 m_maxZ = 1.0f;
};

class WorldViewProj
{
public:
    struct State
    {
        Matrix44 m_proj;
        Matrix44 m_view;
        Matrix44 m_world;
    };

    WorldViewProj() = default;

    void setProj(const Matrix44& m);
    // projection = projection x m.
    void mulProj(const Matrix44& m);
    void setProjOrtho(f32 left, f32 right, f32 bottom, f32 top, f32 zNear, f32 zFar);
    void setView(const Matrix44& m);
    void setViewLookAtRH(const Vec3d& eye, const Vec3d& at, const Vec3d& up);
    void setWorld(const Matrix44& m);

    const Matrix44& getProj() const { return m_proj; }
    const Matrix44& getView() const { return m_view; }
    const Matrix44& getWorld() const { return m_world; }

    // view x projection.
    const Matrix44& getViewProj();
    // world x view x projection.
    const Matrix44& getWorldViewProj();
    const Matrix44& getViewProjInv();
    // Inverse of (view without its translation) x projection: for directions
    // that must not depend on the camera position.
    const Matrix44& getViewNoTProjInv();

    // Saves projection, view and world.
    void push();
    // Restores the last saved set and marks every cache dirty. With nothing
    // saved it changes nothing and logs an error.
    void pop();
    u32 getStackDepth() const { return m_stack.size(); }

    // Cache state, for the callers that want to know whether a getter will
    // recompute.
    bool isViewProjDirty() const { return m_viewProjDirty; }
    bool isWorldViewProjDirty() const { return m_worldViewProjDirty; }

private:
    void markProjOrViewDirty();

    Matrix44 m_proj;
    Matrix44 m_view;
    Matrix44 m_world;
    vector<State> m_stack;
    bool m_worldViewProjDirty = false;
    bool m_viewProjDirty = false;
    bool m_viewProjInvDirty = false;
    bool m_viewNoTProjInvDirty = false;
    Matrix44 m_viewProj;
    Matrix44 m_worldViewProj;
    Matrix44 m_viewProjInv;
    Matrix44 m_viewNoTProjInv;
};

// Right-handed perspective: s = 1 / tan(fovY / 2), q = zFar / (zNear - zFar);
// rows (s / aspect, 0, 0, 0), (0, s, 0, 0), (0, 0, q, -1), (0, 0, q zNear, 0).
void computeProjPerspectiveRH(Matrix44& out, f32 fovY, f32 aspect, f32 zNear, f32 zFar);
// Right-handed look-at view matrix (zero axes for zero-length vectors).
void computeViewLookAtRH(Matrix44& out, const Vec3d& eye, const Vec3d& at, const Vec3d& up);

} // namespace ZOR
