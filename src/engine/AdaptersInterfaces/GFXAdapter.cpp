#include "engine/AdaptersInterfaces/GFXAdapter.h"

#include "engine/display/View.h"

namespace ZOR
{
GFXAdapter::GFXAdapter()
{
    _instance = this;
}

GFXAdapter::~GFXAdapter() = default;

void GFXAdapter::clear(u32, f32, f32, f32, f32) {}

bool GFXAdapter::loadTexture(Texture*, const Path&)
{
    return false;
}

void GFXAdapter::cleanupTexture(Texture*) {}

void GFXAdapter::setCamera(Camera* camera)
{
    m_camera = camera;
}

void GFXAdapter::beginDisplay(f32 dt)
{
    m_frameTime = dt;
    // The views' render parameters may set a clear colour during the frame.
    m_currentClearColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void GFXAdapter::endDisplay()
{
    for (View* view : View::m_views)
    {
        if (view->isActive() && view->getCamera() != nullptr)
            m_zlistManager.reset(view->getZListViewID());
    }
}

void GFXAdapter::preRenderViews(View&) {}
void GFXAdapter::beginViewportRendering(View&) {}
void GFXAdapter::endViewportRendering(View&) {}
void GFXAdapter::drawPrimitives(View&) {}
void GFXAdapter::drawAfterFX(View&) {}
void GFXAdapter::draw2DPrimitives(View&) {}

void GFXAdapter::setResolution(u32 width, u32 height, bool force)
{
    const bool changed = width != m_resolutionWidth || height != m_resolutionHeight;
    m_resolutionWidth = width;
    m_resolutionHeight = height;
    if (changed || force)
        resetDevice();
    m_viewport2D[0] = 0.0f;
    m_viewport2D[1] = 0.0f;
    m_viewport2D[2] = static_cast<f32>(width);
    m_viewport2D[3] = static_cast<f32>(height);
    m_screenWidth = width;
    m_screenHeight = height;
    m_resolutionChanged = true;
}

void GFXAdapter::setClearColor(const Color& colour)
{
    m_currentClearColor = Color(colour.m_r, colour.m_g, colour.m_b, 0.0f);
}
} // namespace ZOR
