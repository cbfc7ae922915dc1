#include "appFramework/iOS/MXL_Entry.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "appFramework/iOS/ApplicationFramework_iOS.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/math/Vec2d.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface.h"
#include "platform/system/PlatformException.h"

using namespace ZOR;

ApplicationFramework_iOS* applicationFramework = nullptr;

namespace
{
void swapTouchSize(DeviceInfo& info)
{
    const u32 width = info.touchScreenWidth;
    info.touchScreenWidth = info.touchScreenHeight;
    info.touchScreenHeight = width;
}

// Touch index 0 only: the shell tracks one finger.
void pushTouch(f32 ax, f32 ay, f32 bx, f32 by, bool pressed)
{
    InputAdapter* input = Singletons::m_this->m_inputAdapter;
    if (!input)
        return;
    TouchScreenAdapter* touchScreen = input->getTouchScreenAdapter();
    if (!touchScreen)
        return;
    touchScreen->pushTouchCoordinates(0, Vec2d(ax, ay), Vec2d(bx, by), pressed);
}
} // namespace

int MXL_Start(int /*argc*/, char** /*argv*/)
{
    // One framework per process: a second start would lose the first object
    // and bring the registry up over the running one.
    if (applicationFramework)
    {
        ZOR_LOG_ERROR("[MXL] the application framework is already started");
        return 1;
    }
    applicationFramework = new ApplicationFramework_iOS();
    if (!applicationFramework)
    {
        ZOR_LOG_ERROR("[MXL] the application framework could not be created");
        return 1;
    }
    // A failed start-up is not reported: the frame entries keep calling the
    // framework.
    if (applicationFramework->init(String8("iOS"), String8(""), Path()))
        applicationFramework->preUpdate();
    return 1;
}

int MXL_UpdateOnce()
{
    if (!applicationFramework)
        return 1;
    try
    {
        applicationFramework->updateOnce();
    }
    catch (const PlatformException& exception)
    {
        // A fatal message box on the main thread ends the frame here; the
        // next frame runs as usual.
        ZOR_LOG_ERROR("[EXCEPTION][MXL][UPDATE]: %s", exception.what());
    }
    return 1;
}

void MXL_BeginDrawFrame()
{
    if (applicationFramework)
        applicationFramework->beginDrawFrame();
}

void MXL_EndDrawFrame()
{
    if (applicationFramework)
        applicationFramework->endDrawFrame();
}

void MXL_setClosing()
{
    if (applicationFramework)
        applicationFramework->setClosing();
}

int MXL_Stop()
{
    if (applicationFramework)
    {
        applicationFramework->destroy();
        delete applicationFramework;
        applicationFramework = nullptr;
    }
    return 1;
}

DeviceInfo* MXL_GetDefaultDeviceInfo()
{
    return &gDeviceInfo;
}

void MXL_setAppHomeDirectory(const char* home)
{
    gDeviceInfo.setAppHomeDirectory(home);
}

void MXL_SetDefaultFrameBuffer(int fb, int a, int b)
{
    gDefaultFrameBuffer = fb;
    // Stored in landscape order.
    if (DeviceInfo::isPortrait(gDeviceInfo.orientation))
    {
        gDeviceInfo.defaultFrameBufferWidth = static_cast<u32>(b);
        gDeviceInfo.defaultFrameBufferHeight = static_cast<u32>(a);
    }
    else
    {
        gDeviceInfo.defaultFrameBufferWidth = static_cast<u32>(a);
        gDeviceInfo.defaultFrameBufferHeight = static_cast<u32>(b);
    }
}

void MXL_SetTouchScreenRes(int a, int b)
{
    if (DeviceInfo::isPortrait(gDeviceInfo.orientation))
    {
        gDeviceInfo.touchScreenWidth = static_cast<u32>(b);
        gDeviceInfo.touchScreenHeight = static_cast<u32>(a);
    }
    else
    {
        gDeviceInfo.touchScreenWidth = static_cast<u32>(a);
        gDeviceInfo.touchScreenHeight = static_cast<u32>(b);
    }
}

void MXL_SetFrameBufferResolution(int w, int h)
{
    gDeviceInfo.frameBufferWidth = static_cast<u32>(w);
    gDeviceInfo.frameBufferHeight = static_cast<u32>(h);
    gDeviceInfo.defaultFrameBufferWidth = static_cast<u32>(w);
    gDeviceInfo.defaultFrameBufferHeight = static_cast<u32>(h);
    if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
    {
        system->getDeviceInfo().frameBufferWidth = static_cast<u32>(w);
        system->getDeviceInfo().frameBufferHeight = static_cast<u32>(h);
    }
}

void MXL_SetDeviceOrientation(DeviceInfo::DeviceOrientation o)
{
    if (!applicationFramework)
    {
        gDeviceInfo.orientation = o;
        swapTouchSize(gDeviceInfo);
        return;
    }
    Singletons& registry = *Singletons::m_this;
    SystemAdapter* system = registry.m_systemAdapter;
    if (!system)
        return;
    DeviceInfo& device = system->getDeviceInfo();
    const u32 width = device.frameBufferWidth;
    const u32 height = device.frameBufferHeight;
    const bool wasLandscape = (device.orientation & ~1u) == 2;
    GFXAdapter* gfx = registry.m_gfxAdapter;
    GameInterface* game = registry.m_gameInterface;
    if (o == 0 || o == 1)
    {
        device.orientation = o;
        if (!wasLandscape)
            return;
        swapTouchSize(device);
        system->setSize(static_cast<int>(width), static_cast<int>(height));
        system->broadcastEventResize(width, height);
        if (gfx)
            gfx->setResolution(width, height, false);
        if (game)
            game->onDeviceIsPortrait();
    }
    else if (o == 2 || o == 3)
    {
        device.orientation = o;
        if (wasLandscape)
            return;
        swapTouchSize(device);
        system->setSize(static_cast<int>(height), static_cast<int>(width));
        system->broadcastEventResize(height, width);
        if (gfx)
            gfx->setResolution(height, width, false);
        if (game)
            game->onDeviceIsLandscape();
    }
}

void MXL_TouchScreenStart(int x, int y)
{
    pushTouch(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(x), static_cast<f32>(y), true);
}

void MXL_TouchScreenMove(int a, int b, int c, int d)
{
    pushTouch(static_cast<f32>(a), static_cast<f32>(b), static_cast<f32>(c), static_cast<f32>(d), true);
}

void MXL_TouchScreenMoveEnd(int x, int y)
{
    pushTouch(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(x), static_cast<f32>(y), false);
}

void MXL_TouchScreenMoveCancel(int x, int y)
{
    MXL_TouchScreenMoveEnd(x, y);
}

void MXL_onReceiveMemoryWarning() {}
