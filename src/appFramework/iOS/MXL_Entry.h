#pragma once

#include "engine/AdaptersInterfaces/DeviceInfo.h"

// The platform entry functions: the only way the shell reaches the engine.
// All are called on the main thread.

namespace ZOR
{
class ApplicationFramework_iOS;
}

// The one framework object: null before MXL_Start and after MXL_Stop.
extern ZOR::ApplicationFramework_iOS* applicationFramework;
// The GL frame buffer object the shell created (ZOR::gDefaultFrameBuffer) is
// declared with the OpenGL ES 2 adapter, which binds it.

// Constructs the framework and starts the engine; always 1 (a failed start-up
// is not reported, the frame entries keep calling the framework).
int MXL_Start(int argc, char** argv);
// One frame; always 1. The platform exception (a fatal message box on the
// main thread) ends the frame early and is logged.
int MXL_UpdateOnce();
void MXL_BeginDrawFrame();
void MXL_EndDrawFrame();
void MXL_setClosing();
// Shuts the engine down and deletes the framework; always 1.
int MXL_Stop();

ZOR::DeviceInfo* MXL_GetDefaultDeviceInfo();
void MXL_setAppHomeDirectory(const char* home);
void MXL_SetDefaultFrameBuffer(int fb, int a, int b);
void MXL_SetTouchScreenRes(int a, int b);
void MXL_SetFrameBufferResolution(int w, int h);
void MXL_SetDeviceOrientation(ZOR::DeviceInfo::DeviceOrientation o);
void MXL_TouchScreenStart(int x, int y);
void MXL_TouchScreenMove(int a, int b, int c, int d);
void MXL_TouchScreenMoveEnd(int x, int y);
void MXL_TouchScreenMoveCancel(int x, int y);
void MXL_onReceiveMemoryWarning();
