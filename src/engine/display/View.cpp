#include "engine/display/View.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
vector<View*> View::m_views;
View* View::m_mainView = nullptr;
View* View::m_currentView = nullptr;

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
    const u32 index = m_views.find(view);
    if (index < m_views.size())
        m_views.erase(m_views.begin() + index);
    for (View* other : m_views)
    {
        if (other->m_parent == view)
            other->m_parent = nullptr;
    }
    if (m_mainView == view)
        m_mainView = nullptr;
    if (m_currentView == view)
        m_currentView = nullptr;
    delete view;
}

void View::deleteAll()
{
    while (!m_views.empty())
        deleteView(m_views.back());
    m_views = vector<View*>();
    m_mainView = nullptr;
    m_currentView = nullptr;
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

void View::setViewportDefinition(f32 left, f32 top, f32 right, f32 bottom, f32 minDepth, f32 maxDepth)
{
    m_viewportDefinition[0] = left;
    m_viewportDefinition[1] = top;
    m_viewportDefinition[2] = right;
    m_viewportDefinition[3] = bottom;
    m_viewportDefinition[4] = minDepth;
    m_viewportDefinition[5] = maxDepth;
    m_dirty = true;
    computeViewport();
}

namespace
{
// A screen fraction times a size, clamped to the screen.
u32 toPixels(f32 fraction, u32 size)
{
    if (!(fraction > 0.0f))
        return 0;
    const f32 pixels = fraction * static_cast<f32>(size);
    return pixels >= static_cast<f32>(size) ? size : static_cast<u32>(pixels);
}
} // namespace

void View::computeViewport()
{
    const GFXAdapter* adapter = GFXAdapter::getptr();
    const u32 width = adapter != nullptr ? adapter->getScreenWidth() : 0;
    const u32 height = adapter != nullptr ? adapter->getScreenHeight() : 0;
    const u32 left = toPixels(m_viewportDefinition[0], width);
    const u32 top = toPixels(m_viewportDefinition[1], height);
    const u32 right = toPixels(m_viewportDefinition[2], width);
    const u32 bottom = toPixels(m_viewportDefinition[3], height);
    m_viewportX = left;
    m_viewportY = top;
    m_viewportWidth = right > left ? right - left : 0;
    m_viewportHeight = bottom > top ? bottom - top : 0;
    m_minDepth = m_viewportDefinition[4];
    m_maxDepth = m_viewportDefinition[5];
}

void View::apply()
{
    computeViewport();
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->setCurrentViewportSize(m_viewportWidth, m_viewportHeight);
    if (m_camera != nullptr)
        m_camera->apply();
}

namespace
{
// Half the visible height at the given depth, and the camera position.
struct ViewProjection
{
    Vec3d eye;
    f32 halfHeight = 0.0f;
    f32 halfWidth = 0.0f;
};

bool projectionAt(const Camera* camera, u32 width, u32 height, f32 depth, ViewProjection& out)
{
    if (width == 0 || height == 0)
        return false;
    const Camera fallback;
    const Camera& cam = camera != nullptr ? *camera : fallback;
    out.eye = cam.getPosition();
    f32 distance = out.eye.z - depth;
    // A point at (or behind) the eye is projected as if just in front of it.
    if (distance < cam.getNear())
        distance = cam.getNear();
    out.halfHeight = distance * std::tan(cam.getFocale() * 0.5f);
    if (!(out.halfHeight > 0.0f))
        return false;
    out.halfWidth = out.halfHeight * static_cast<f32>(width) / static_cast<f32>(height);
    return true;
}
} // namespace

void View::compute3DTo2D(const Vec3d& world, Vec3d& screen) const
{
    ViewProjection p;
    if (!projectionAt(m_camera, m_viewportWidth, m_viewportHeight, world.z, p))
    {
        screen = world;
        return;
    }
    const f32 w = static_cast<f32>(m_viewportWidth) * 0.5f;
    const f32 h = static_cast<f32>(m_viewportHeight) * 0.5f;
    screen = Vec3d(w + (world.x - p.eye.x) / p.halfWidth * w, h - (world.y - p.eye.y) / p.halfHeight * h, world.z);
}

void View::compute2DTo3D(const Vec3d& screen, Vec3d& world) const
{
    ViewProjection p;
    if (!projectionAt(m_camera, m_viewportWidth, m_viewportHeight, screen.z, p))
    {
        world = screen;
        return;
    }
    const f32 w = static_cast<f32>(m_viewportWidth) * 0.5f;
    const f32 h = static_cast<f32>(m_viewportHeight) * 0.5f;
    world = Vec3d(p.eye.x + (screen.x - w) / w * p.halfWidth, p.eye.y - (screen.y - h) / h * p.halfHeight, screen.z);
}
} // namespace ZOR
