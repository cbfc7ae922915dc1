#include "engine/display/View.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Vec2d.h"
#include "core/memory/Memory.h"
#include "core/thread/Mutex.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/Texture.h"
#include "engine/display/WorldViewProj.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
vector<View*> View::m_views;
vector<View*> View::m_pendingDeleteViews;
View* View::m_mainView = nullptr;
View* View::m_currentView = nullptr;

namespace
{
constexpr f32 Pi = 3.14159265358979f;

// Views are changed on the main thread only. When the main thread's row is
// registered the caller is compared with it; otherwise any thread that is not
// a known engine worker counts as the main thread.
bool isOnMainThread()
{
    const i32 mainId = ThreadSettings::m_settings[eThreadId_MainThread].getSystemThreadId();
    if (mainId != -1)
        return Synchronize::getCurrentThreadId() == mainId;
    const u32 row = ThreadSettings::getCurrentThreadId();
    return row == eThreadId_MainThread || row >= ThreadSettings::ThreadCount;
}

// Guards m_pendingDeleteViews, which loading threads append to while the
// main thread empties it.
Mutex& pendingLock()
{
    static Mutex lock;
    return lock;
}
} // namespace

View* View::createView(const char* name, i32 maskId, bool makeMain, u32 priorityKey, const char* parentName)
{
    View* view = new (MemoryId::mId_System) View();
    if (view == nullptr)
        return nullptr;
    view->m_name = name != nullptr ? name : "";
    view->m_maskId = maskId;
    view->m_priorityKey = priorityKey;

    // Before the first view with a greater key: equal keys keep their order.
    u32 position = 0;
    while (position < m_views.size() && m_views[position]->m_priorityKey <= priorityKey)
        ++position;
    if (m_views.insert(m_views.begin() + position, view) == nullptr)
    {
        delete view;
        return nullptr;
    }

    if (m_mainView == nullptr && makeMain)
        m_mainView = view;

    // The view itself is never its own parent, even when it is the first
    // view with that name: a sub-view of itself would be drawn inside its
    // own scene pass without end.
    if (parentName != nullptr)
    {
        for (View* candidate : m_views)
        {
            if (candidate != view && std::strcmp(candidate->m_name.cStr(), parentName) == 0)
            {
                view->m_parent = candidate;
                break;
            }
        }
    }
    return view;
}

void View::deleteView(View* view)
{
    if (view == nullptr)
        return;
    if (!isOnMainThread())
    {
        // The list belongs to the main thread: deactivate and let the world
        // manager delete it there.
        view->setActive(false);
        ScopeLock<Mutex> lock(pendingLock());
        if (m_pendingDeleteViews.find(view) >= m_pendingDeleteViews.size() && !m_pendingDeleteViews.push_back(view))
            ZOR_LOG_ERROR("View: \"%s\" cannot be queued for deletion", view->m_name.cStr());
        return;
    }
    destroyView(view);
}

void View::destroyView(View* view)
{
    const u32 index = m_views.find(view);
    if (index < m_views.size())
        m_views.erase(m_views.begin() + index);
    {
        ScopeLock<Mutex> lock(pendingLock());
        const u32 pending = m_pendingDeleteViews.find(view);
        if (pending < m_pendingDeleteViews.size())
            m_pendingDeleteViews.erase(m_pendingDeleteViews.begin() + pending);
    }
    for (View* other : m_views)
    {
        if (other->m_parent == view)
            other->m_parent = nullptr;
    }
    if (m_mainView == view)
        m_mainView = m_views.empty() ? nullptr : m_views[0];
    if (m_currentView == view)
        m_currentView = nullptr;
    delete view;
}

// Both run on the main thread by contract; they delete directly so that a
// call from elsewhere cannot queue the views again and loop for ever.
void View::deletePendingViews()
{
    while (true)
    {
        View* view = nullptr;
        {
            ScopeLock<Mutex> lock(pendingLock());
            if (m_pendingDeleteViews.empty())
                return;
            view = m_pendingDeleteViews[0];
        }
        destroyView(view);
    }
}

void View::deleteAll()
{
    while (!m_views.empty())
        destroyView(m_views[0]);
    deletePendingViews();
    m_views = vector<View*>();
    {
        ScopeLock<Mutex> lock(pendingLock());
        m_pendingDeleteViews = vector<View*>();
    }
    m_mainView = nullptr;
    m_currentView = nullptr;
}

i32 View::getMaskIdFromEditableViewId(i32 editableViewId)
{
    switch (editableViewId)
    {
    case EditableView_None:
        return MASK_NONE;
    case EditableView_1:
        return MASK_3;
    case EditableView_2:
        return MASK_5;
    case EditableView_3:
        return MASK_7;
    case EditableView_Main:
        return MASK_MAIN;
    case EditableView_5:
        return MASK_4;
    default:
        return MASK_ALL;
    }
}

View::~View()
{
    deleteCamera();
}

void View::createCamera()
{
    deleteCamera();
    m_camera = new (MemoryId::mId_System) Camera();
    m_displayPass = 0;
    m_dirty = true;
}

void View::deleteCamera()
{
    delete m_camera;
    m_camera = nullptr;
}

void View::setTargetFrustum(const FrustumDesc& frustum)
{
    m_targetFrustum = frustum;
    m_displayPass = 1;
}

void View::setMainView()
{
    m_mainView = this;
    setActive(true);
}

void View::setCurrentView()
{
    m_currentView = this;
    setActive(true);
}

void View::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_zlistIndex != INVALID_ZLIST)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->getZlistManager().reset(m_zlistIndex);
    }
}

void View::setFrameParams(const i32 params[8])
{
    for (u32 i = 0; i < 8; ++i)
        m_frameParams[i] = params[i];
}

void View::setViewportDefinition(f32 left, f32 top, f32 right, f32 bottom, f32 minDepth, f32 maxDepth)
{
    m_viewportDefinition[0] = left;
    m_viewportDefinition[1] = top;
    m_viewportDefinition[2] = right;
    m_viewportDefinition[3] = bottom;
    m_viewportDefinition[4] = minDepth;
    m_viewportDefinition[5] = maxDepth;
    computeViewport();
}

namespace
{
// Pixels to an unsigned field: negative values (and NaN) become 0, values
// beyond the field's range its largest value (the viewport's fractions come
// from data).
u32 toUnsigned(f32 value)
{
    return Math::checkedFloatToInt<u32>(value);
}
} // namespace

void View::computeViewport()
{
    const GFXAdapter* adapter = GFXAdapter::getptr();
    const f32 width = adapter != nullptr ? static_cast<f32>(adapter->getScreenWidth()) : 0.0f;
    const f32 height = adapter != nullptr ? static_cast<f32>(adapter->getScreenHeight()) : 0.0f;
    m_screenWidth = width;
    m_screenHeight = height;

    const f32 left = m_viewportDefinition[0] * width;
    const f32 top = m_viewportDefinition[1] * height;
    const f32 right = m_viewportDefinition[2] * width;
    const f32 bottom = m_viewportDefinition[3] * height;
    m_corners[0] = Vec3d(left, top, 0.0f);
    m_corners[1] = Vec3d(right, top, 0.0f);
    m_corners[2] = Vec3d(right, bottom, 0.0f);
    m_corners[3] = Vec3d(left, bottom, 0.0f);

    if (m_rotation != 0.0f)
    {
        const f32 angle = m_rotation * Pi / 180.0f;
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        const f32 cx = (left + right) * 0.5f;
        const f32 cy = (top + bottom) * 0.5f;
        for (Vec3d& corner : m_corners)
        {
            const f32 dx = corner.x - cx;
            const f32 dy = corner.y - cy;
            corner = Vec3d(cx + dx * c - dy * s, cy + dx * s + dy * c, 0.0f);
        }
    }

    f32 minX = m_corners[0].x;
    f32 maxX = m_corners[0].x;
    f32 minY = m_corners[0].y;
    f32 maxY = m_corners[0].y;
    for (const Vec3d& corner : m_corners)
    {
        minX = corner.x < minX ? corner.x : minX;
        maxX = corner.x > maxX ? corner.x : maxX;
        minY = corner.y < minY ? corner.y : minY;
        maxY = corner.y > maxY ? corner.y : maxY;
    }
    auto clamp = [](f32 v, f32 hi) { return v < 0.0f ? 0.0f : (v > hi ? hi : v); };
    const f32 cMinX = clamp(minX, width);
    const f32 cMaxX = clamp(maxX, width);
    const f32 cMinY = clamp(minY, height);
    const f32 cMaxY = clamp(maxY, height);

    m_clampCorrection.setIdentity();
    const f32 hw = (cMaxX - cMinX) * 0.5f;
    const f32 hh = (cMaxY - cMinY) * 0.5f;
    const bool clamped = cMinX != minX || cMaxX != maxX || cMinY != minY || cMaxY != maxY;
    if (clamped && hw != 0.0f && hh != 0.0f)
    {
        const f32 uw = (maxX - minX) * 0.5f;
        const f32 uh = (maxY - minY) * 0.5f;
        const f32 ucx = (minX + maxX) * 0.5f;
        const f32 ucy = (minY + maxY) * 0.5f;
        const f32 ccx = (cMinX + cMaxX) * 0.5f;
        const f32 ccy = (cMinY + cMaxY) * 0.5f;
        m_clampCorrection.setRow(0, uw / hw, 0.0f, 0.0f, 0.0f);
        m_clampCorrection.setRow(1, 0.0f, uh / hh, 0.0f, 0.0f);
        m_clampCorrection.setRow(2, 0.0f, 0.0f, 1.0f, 0.0f);
        m_clampCorrection.setRow(3, (ucx - ccx) / hw, -(ucy - ccy) / hh, 0.0f, 1.0f);
    }

    m_viewportX = toUnsigned(cMinX);
    m_viewportY = toUnsigned(cMinY);
    m_viewportWidth.store(toUnsigned(cMaxX - cMinX), std::memory_order_relaxed);
    m_viewportHeight.store(toUnsigned(cMaxY - cMinY), std::memory_order_relaxed);
    m_minDepth = m_viewportDefinition[4];
    m_maxDepth = m_viewportDefinition[5];
    m_unclampedX = toUnsigned(minX);
    m_unclampedY = toUnsigned(minY);
    m_unclampedWidth = toUnsigned(maxX - minX);
    m_unclampedHeight = toUnsigned(maxY - minY);
    m_unclampedMinDepth = m_minDepth;
    m_unclampedMaxDepth = m_maxDepth;
    m_dirty = true;
}

void View::computeViewportIfScreenChanged()
{
    const GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    if (static_cast<f32>(adapter->getScreenWidth()) != m_screenWidth ||
        static_cast<f32>(adapter->getScreenHeight()) != m_screenHeight)
        computeViewport();
}

f32 View::getRatio() const
{
    if (m_unclampedHeight == 0)
        return 1.0f;
    return static_cast<f32>(m_unclampedWidth) / static_cast<f32>(m_unclampedHeight);
}

void View::adjustCameraAndProj(Vec3d& pos, Vec3d& dir, f32& fov, f32& aspect) const
{
    const Camera fallback;
    const Camera& camera = m_camera != nullptr ? *m_camera : fallback;
    const f32 r = getRatio();
    pos = camera.getPosition();
    dir = camera.getLookAtDir();
    fov = camera.getFocale();
    aspect = r;
    const f32 a = camera.getAspectAdaptation();
    if (!(a > 0.0f))
        return;

    const f32 t = std::tan(fov * 0.5f);
    const f32 tRef = t * m_referenceAspectRatio;
    const f32 tx = r * t;
    const f32 ty = tx != 0.0f ? t + a * (t * (tRef / tx) - t) : t;
    fov = 2.0f * std::atan(ty);
    const f32 txAdjusted = tx + a * (tRef - tx);

    const f32 cx = camera.getFramingCenterX();
    const f32 cy = camera.getFramingCenterY();
    if (cx != 0.5f || cy != 0.5f)
    {
        // Right-handed look-at basis from pos toward pos + dir.
        Matrix44 basis;
        computeViewLookAtRH(basis, pos, pos + dir, camera.getUpDir());
        const Vec3d right(basis.m[0][0], basis.m[1][0], basis.m[2][0]);
        const Vec3d up(basis.m[0][1], basis.m[1][1], basis.m[2][1]);
        const Vec3d forward(-basis.m[0][2], -basis.m[1][2], -basis.m[2][2]);
        const f32 m = (txAdjusted - tx) * (2.0f * cx - 1.0f);
        const f32 o = (ty - t) * (1.0f - 2.0f * cy);
        Vec3d first = forward + right * (txAdjusted - m) + up * (ty - o);
        Vec3d second = forward + right * (-txAdjusted - m) + up * (-ty - o);
        first.normalize();
        second.normalize();
        Vec3d sum = first + second;
        sum.normalize();
        dir = sum;
    }

    const f32 shiftX = camera.getScreenShiftX();
    const f32 shiftY = camera.getScreenShiftY();
    if (std::fabs(shiftX) > 1e-5f || std::fabs(shiftY) > 1e-5f)
    {
        pos.x += (txAdjusted - tx) * shiftX * 5.0f;
        pos.y += (ty - t) * shiftY * 5.0f;
    }
}

bool View::needsMatrixUpdate() const
{
    return m_dirty || (m_camera != nullptr && m_camera->getRevision() != m_cameraRevision);
}

void View::computeInternalMatrix()
{
    m_dirty = false;
    m_cameraRevision = m_camera != nullptr ? m_camera->getRevision() : 0;

    Vec3d pos;
    Vec3d dir;
    f32 fov = 0.0f;
    f32 aspect = 1.0f;
    adjustCameraAndProj(pos, dir, fov, aspect);
    const Vec3d target = pos + dir;

    const f32 extent = m_viewportDefinition[3] - m_viewportDefinition[1];
    if (m_screenHeight != 0.0f && extent != 0.0f)
    {
        const f32 f = static_cast<f32>(m_unclampedHeight) / m_screenHeight / extent;
        if (f != 1.0f)
            fov = 2.0f * std::atan(f * std::tan(fov * 0.5f));
    }

    const Camera fallback;
    const Camera& camera = m_camera != nullptr ? *m_camera : fallback;
    m_eyePosition = pos;
    computeViewLookAtRH(m_viewMatrix, pos, target, camera.getUpDir());
    computeProjPerspectiveRH(m_projMatrix, fov, aspect, camera.getNear(), camera.getFar());

    if (camera.getFlags() & Camera::Flag_MirrorX)
    {
        for (u32 i = 0; i < 4; ++i)
            m_viewMatrix.m[0][i] = -m_viewMatrix.m[0][i];
        m_viewMatrix.m[3][0] = -m_viewMatrix.m[3][0];
    }
    if (camera.getFlags() & Camera::Flag_MirrorY)
    {
        for (u32 i = 0; i < 4; ++i)
            m_viewMatrix.m[1][i] = -m_viewMatrix.m[1][i];
        m_viewMatrix.m[3][1] = -m_viewMatrix.m[3][1];
    }

    m_viewProjMatrix.mul44(m_viewMatrix, m_projMatrix);
    m_viewProjInvMatrix.inverse44(m_viewProjMatrix);
}

void View::updateMatricesIfNeeded()
{
    if (needsMatrixUpdate())
        computeInternalMatrix();
}

void View::apply()
{
    computeViewport();
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->setCurrentViewportSize(getViewportWidth(), getViewportHeight());
    if (m_camera != nullptr)
        m_camera->apply();
}

namespace
{
GFX_Viewport viewportOf(const View& view)
{
    GFX_Viewport viewport;
    viewport.m_x = static_cast<i32>(view.getViewportX());
    viewport.m_y = static_cast<i32>(view.getViewportY());
    viewport.m_width = static_cast<i32>(view.getViewportWidth());
    viewport.m_height = static_cast<i32>(view.getViewportHeight());
    viewport.m_minZ = view.getViewportMinDepth();
    viewport.m_maxZ = view.getViewportMaxDepth();
    return viewport;
}
} // namespace

void View::compute3DTo2D(const Vec3d& world, Vec3d& screen)
{
    updateMatricesIfNeeded();
    const GFX_Viewport viewport = viewportOf(*this);
    GFXAdapter::vec3dProject(&screen, &world, &viewport, &m_viewProjMatrix);
}

void View::compute2DTo3D(const Vec3d& screen, Vec3d& world)
{
    updateMatricesIfNeeded();
    const GFX_Viewport viewport = viewportOf(*this);
    GFXAdapter::vec3dUnProject(&world, &screen, &viewport, &m_viewProjInvMatrix);
}

bool View::compute2DTo3D(const Vec2d& screen, f32 worldZ, Vec3d& world)
{
    updateMatricesIfNeeded();
    const GFX_Viewport viewport = viewportOf(*this);
    const Vec3d in(screen.x, screen.y, 1.0f);
    Vec3d p;
    GFXAdapter::vec3dUnProject(&p, &in, &viewport, &m_viewProjInvMatrix);
    if (p.z == m_eyePosition.z)
        return false;
    const f32 t = (worldZ - m_eyePosition.z) / (p.z - m_eyePosition.z);
    world = Vec3d(m_eyePosition.x + t * (p.x - m_eyePosition.x), m_eyePosition.y + t * (p.y - m_eyePosition.y), worldZ);
    return true;
}

u64 View::getMaskView() const
{
    const u32 index = m_views.find(const_cast<View*>(this));
    if (index >= m_views.size() || index >= 64)
        return 0;
    return u64(1) << index;
}

Texture* View::getFrameTexture() const
{
    if (m_frameTexture != nullptr && m_frameTexture->isPhysicallyLoaded())
        return m_frameTexture;
    return nullptr;
}
} // namespace ZOR
