#pragma once

#include "appFramework/iOS/shell/ShellView.h"
#include "core/types.h"
#include "platform/shell/ShellScript.h"

// The engine driver of the shell: static members only, no instance is ever
// made. It keeps the GL context, layer and frame buffer, runs one engine
// frame per display-link tick through the MXL_ entry functions, tracks the
// foreground and closing state, detects the device and forwards touches,
// orientation and memory warnings.

namespace ZOR
{
class AudioInterrupt;
class PlatformMoviePlayer;
class ShellGLContext;
class ShellGLLayer;

// The alert shown while the audio session is interrupted.
struct SoundAlertView
{
    char title[256] = "";
    char message[1024] = "";
    char cancelButton[128] = "";
    AudioInterrupt* delegate = nullptr;
    bool visible = false;
};

// The platform's interface orientations as the engine numbers them.
enum iOSDeviceOrientation : i32
{
    iOSDeviceOrientation_Portrait = 0,
    iOSDeviceOrientation_PortraitUpsideDown = 1,
    iOSDeviceOrientation_LandscapeLeft = 2,
    iOSDeviceOrientation_LandscapeRight = 3,
};

class MXL_IOSEngine
{
public:
    MXL_IOSEngine() = delete;

    // ---- Engine start, frame buffer and frame.
    static void initGraphicContext(ShellView* view, bool unused);
    static void setContext(ShellGLContext* context);
    static void setLayer(ShellGLLayer* layer);
    static void deleteFramebuffer();
    static void createFramebuffer(int width, int height);
    static void setFramebuffer();
    static void presentFramebuffer();
    static void startFrame();
    static void executeFrame();
    // Runs one engine step of the given stage ("INIT", "UPDATE"): the
    // platform's exception is caught and logged as
    // "\n[EXCEPTION][MXL][<stage>]: <description>\n" and answers false; any
    // other exception passes on.
    static bool runGuarded(const char* stage, void (*step)());

    // ---- Life cycle.
    static void setForeground();
    static void setBackground();
    static void setResignActive();
    static void setClosing();
    static bool isClosing() { return m_isClosing != 0; }

    static void setMainView(ShellView* view) { m_mainView = view; }
    // Copies the home folder (cut at 1023 bytes) and hands it to the engine.
    static void setAppHomeDirectory(const char* home);
    static void setOrientation(iOSDeviceOrientation orientation);

    // ---- Touches (positions in points in the given view).
    static void touchesBegan(const ShellTouch* touches, u32 count, ShellView* view);
    static void touchesMoved(const ShellTouch* touches, u32 count, ShellView* view);
    static void touchesEnded(const ShellTouch* touches, u32 count, ShellView* view);
    static void touchesCancelled(const ShellTouch* touches, u32 count, ShellView* view);

    static void onReceiveMemoryWarning();

    // ---- Device detection.
    static void detectHardware(bool unused);
    static u32 getDeviceID() { return m_deviceID; }
    // The log name of a device class ("Unknown" for values outside the table).
    static const char* deviceName(u32 deviceID);

    // ---- Movies (the platform's movie player, shown under the GL view).
    // Before the engine started the name is kept (cut at 1023 bytes) and the
    // movie plays once the engine has started. While a movie plays a new
    // request is ignored; a name without a "video/<name>.mp4" resource plays
    // nothing.
    static void playMovie(const char* name);
    // Stops and drops the player, when there is one.
    static void stopMovie();
    static bool isMoviePlaying() { return m_moviePlayer != nullptr; }
    // The GL view becomes opaque again.
    static void onMovieHasStopped();
    // The teaser window's size factor for a device of this shape.
    static f32 teaserScaleFactor(u32 deviceWidth, u32 deviceHeight);

    // ---- Sound alert: the sound engine's interruption hook calls it. A
    // beginning shows the localised alert; an end dismisses it and resumes
    // the audio.
    static void AudioCallback(bool interrupted, void* unused);
    // Installs this driver's EngineDriverHooks: the engine's movie player,
    // the sound alert and the sound engine's interruption handler, the
    // background-session handler (done at launch and at engine start).
    static void installPlatformHooks();

    // Puts every static member back to its initial value (a new process).
    static void resetState();

    // ---- State.
    static ShellGLContext* m_context;
    static ShellGLLayer* m_layer;
    static ShellView* m_view;
    static ShellView* m_mainView;
    static u32 m_defaultFramebuffer;
    static u32 m_colorRenderbuffer;
    static u32 m_isForeground;
    static u32 m_isClosing;
    static u32 m_MXLInitComplete;
    static i64 m_targetFrameInterval;
    static char m_appHomeDirectory[1024];

    static u32 m_deviceID;
    static f32 m_retinaScaleFactor;
    static u32 m_touchScreenWidth;
    static u32 m_touchScreenHeight;
    static u32 m_deviceWidth;
    static u32 m_deviceHeight;
    static u32 m_engineDeviceWidth;
    static u32 m_engineDeviceHeight;

    static u32 m_moviePlayerRequested;
    static char m_nextMovie[1024];
    static PlatformMoviePlayer* m_moviePlayer;
    static SoundAlertView* m_soundAlertView;
    static AudioInterrupt* m_soundAlertDelegate;
};
} // namespace ZOR
