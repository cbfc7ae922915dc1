#include "appFramework/iOS/shell/EAGLView.h"

#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellRunLoop.h"

#include <new>

namespace ZOR
{
EAGLView::~EAGLView()
{
    stopAnimation();
    if (MXL_IOSEngine::m_context == m_context && m_context)
    {
        MXL_IOSEngine::deleteFramebuffer();
        MXL_IOSEngine::m_context = nullptr;
    }
    if (MXL_IOSEngine::m_layer == &m_layer)
        MXL_IOSEngine::setLayer(nullptr);
    if (ShellGLContext::currentContext() == m_context)
        ShellGLContext::setCurrentContext(nullptr);
    delete m_context;
}

bool EAGLView::initWithCoder()
{
    MXL_IOSEngine::detectHardware(false);

    const bool lowTier = MXL_GetDefaultDeviceInfo()->graphicsTier == 1;
    const ShellColourFormat format = lowTier ? ShellColourFormat::RGB565 : ShellColourFormat::RGBA8;
    ZOR_LOG_INFO("Using color depth: %s", lowTier ? "kEAGLColorFormatRGB565" : "kEAGLColorFormatRGBA8");

    m_layer.setOpaque(false);
    m_layer.setDrawableProperties(false, format);
    // The drawable covers the screen in pixels.
    m_layer.setDrawableSize(MXL_IOSEngine::m_deviceWidth, MXL_IOSEngine::m_deviceHeight);

    delete m_context;
    m_context = new (MemoryId::mId_System) ShellGLContext();
    m_animationFrameInterval = MXL_IOSEngine::m_targetFrameInterval;
    m_animating = false;
    m_displayLink = nullptr;
    if (!m_context || !m_context->create() || !ShellGLContext::setCurrentContext(m_context))
        ZOR_LOG_ERROR("Failed to create ES context");

    // The frame buffer storage uses these, whatever the format chosen above.
    m_layer.setDrawableProperties(true, ShellColourFormat::RGBA8);

    MXL_IOSEngine::setLayer(&m_layer);
    MXL_IOSEngine::m_context = m_context && m_context->isCreated() ? m_context : nullptr;
    return true;
}

void EAGLView::layoutSubviews()
{
    MXL_IOSEngine::deleteFramebuffer();
    drawFrame();
}

void EAGLView::startAnimation()
{
    if (m_animating)
        return;
    m_displayLink = new (MemoryId::mId_System) ShellDisplayLink(&EAGLView::onDisplayLink, this);
    if (!m_displayLink)
        return;
    m_displayLink->setFrameInterval(m_animationFrameInterval);
    m_displayLink->addToRunLoop(ShellRunLoop::main());
    m_animating = true;
}

void EAGLView::stopAnimation()
{
    if (!m_animating)
        return;
    m_displayLink->invalidate();
    delete m_displayLink;
    m_displayLink = nullptr;
    m_animating = false;
}

void EAGLView::setAnimationFrameInterval(i64 interval)
{
    if (interval < 1)
        return;
    m_animationFrameInterval = interval;
    if (!m_animating)
        return;
    if (MXL_IOSEngine::isClosing())
        stopAnimation();
    else
        startAnimation();
}

void EAGLView::drawFrame()
{
    ShellGLContext::setCurrentContext(m_context);
    MXL_IOSEngine::executeFrame();
}

void EAGLView::onDisplayLink(void* view)
{
    static_cast<EAGLView*>(view)->drawFrame();
}

void EAGLView::touchesBegan(const ShellTouch* touches, u32 count)
{
    MXL_IOSEngine::touchesBegan(touches, count, this);
}

void EAGLView::touchesMoved(const ShellTouch* touches, u32 count)
{
    MXL_IOSEngine::touchesMoved(touches, count, this);
}

void EAGLView::touchesEnded(const ShellTouch* touches, u32 count)
{
    MXL_IOSEngine::touchesEnded(touches, count, this);
}

void EAGLView::touchesCancelled(const ShellTouch* touches, u32 count)
{
    MXL_IOSEngine::touchesCancelled(touches, count, this);
}
} // namespace ZOR
