#include "engine/display/WorldViewProj.h"

#include "core/log/Log.h"

#include <cmath>

namespace ZOR
{
void WorldViewProj::markProjOrViewDirty()
{
    m_worldViewProjDirty = true;
    m_viewProjDirty = true;
    m_viewProjInvDirty = true;
    m_viewNoTProjInvDirty = true;
}

void WorldViewProj::setProj(const Matrix44& m)
{
    m_proj = m;
    markProjOrViewDirty();
}

void WorldViewProj::mulProj(const Matrix44& m)
{
    m_proj.mul44(m_proj, m);
    markProjOrViewDirty();
}

void WorldViewProj::setProjOrtho(f32 left, f32 right, f32 bottom, f32 top, f32 zNear, f32 zFar)
{
    m_proj = Matrix44(2.0f / (right - left), 0.0f, 0.0f, 0.0f,                          //
                      0.0f, 2.0f / (top - bottom), 0.0f, 0.0f,                          //
                      0.0f, 0.0f, 1.0f / (zNear - zFar), 0.0f,                          //
                      (left + right) / (left - right), (top + bottom) / (bottom - top), //
                      zNear / (zNear - zFar), 1.0f);
    markProjOrViewDirty();
}

void WorldViewProj::setView(const Matrix44& m)
{
    m_view = m;
    markProjOrViewDirty();
}

void WorldViewProj::setViewLookAtRH(const Vec3d& eye, const Vec3d& at, const Vec3d& up)
{
    computeViewLookAtRH(m_view, eye, at, up);
    markProjOrViewDirty();
}

void WorldViewProj::setWorld(const Matrix44& m)
{
    m_world = m;
    m_worldViewProjDirty = true;
}

const Matrix44& WorldViewProj::getViewProj()
{
    if (m_viewProjDirty)
    {
        m_viewProj.mul44(m_view, m_proj);
        m_viewProjDirty = false;
    }
    return m_viewProj;
}

const Matrix44& WorldViewProj::getWorldViewProj()
{
    if (m_worldViewProjDirty)
    {
        const Matrix44& viewProj = getViewProj();
        m_worldViewProj.mul44(m_world, viewProj);
        m_worldViewProjDirty = false;
    }
    return m_worldViewProj;
}

const Matrix44& WorldViewProj::getViewProjInv()
{
    if (m_viewProjInvDirty)
    {
        const Matrix44& viewProj = getViewProj();
        m_viewProjInv.inverse44(viewProj);
        m_viewProjInvDirty = false;
    }
    return m_viewProjInv;
}

const Matrix44& WorldViewProj::getViewNoTProjInv()
{
    if (m_viewNoTProjInvDirty)
    {
        Matrix44 viewNoT = m_view;
        viewNoT.setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
        Matrix44 product;
        product.mul44(viewNoT, m_proj);
        m_viewNoTProjInv.inverse44(product);
        m_viewNoTProjInvDirty = false;
    }
    return m_viewNoTProjInv;
}

void WorldViewProj::push()
{
    State state;
    state.m_proj = m_proj;
    state.m_view = m_view;
    state.m_world = m_world;
    if (!m_stack.push_back(state))
        ZOR_LOG_ERROR("WorldViewProj: the matrix stack cannot grow (depth %u)", m_stack.size());
}

void WorldViewProj::pop()
{
    if (m_stack.empty())
    {
        // An unmatched pop would read past the saved states: keep the
        // current matrices.
        ZOR_LOG_ERROR("WorldViewProj: pop without a matching push");
        return;
    }
    const State& state = m_stack.back();
    m_proj = state.m_proj;
    m_view = state.m_view;
    m_world = state.m_world;
    m_stack.pop_back();
    markProjOrViewDirty();
}

void computeProjPerspectiveRH(Matrix44& out, f32 fovY, f32 aspect, f32 zNear, f32 zFar)
{
    const f32 s = 1.0f / std::tan(fovY * 0.5f);
    const f32 q = zFar / (zNear - zFar);
    out = Matrix44(s / aspect, 0.0f, 0.0f, 0.0f, //
                   0.0f, s, 0.0f, 0.0f,          //
                   0.0f, 0.0f, q, -1.0f,         //
                   0.0f, 0.0f, q * zNear, 0.0f);
}

void computeViewLookAtRH(Matrix44& out, const Vec3d& eye, const Vec3d& at, const Vec3d& up)
{
    Vec3d z = eye - at;
    z.normalize();
    Vec3d x = up.cross(z);
    x.normalize();
    const Vec3d y = z.cross(x);
    out = Matrix44(x.x, y.x, z.x, 0.0f, //
                   x.y, y.y, z.y, 0.0f, //
                   x.z, y.z, z.z, 0.0f, //
                   -x.dot(eye), -y.dot(eye), -z.dot(eye), 1.0f);
}
} // namespace ZOR
