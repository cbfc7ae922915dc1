#include "platform/shell/ShellWindow.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellApplication.h"
#include "platform/shell/ShellKeyPad.h"

#include <cstdlib>
#include <cstring>

#if defined(ZOR_HAVE_SDL2)
#include <EGL/egl.h>
#include <SDL2/SDL.h>
#endif

namespace ZOR
{
namespace
{
ShellKeyboardHandler s_keyboardHandler = nullptr;
void* s_keyboardUser = nullptr;

#if defined(ZOR_HAVE_SDL2)
void sendKey(const ShellKeyInput& key)
{
    if (s_keyboardHandler)
        s_keyboardHandler(key, s_keyboardUser);
}

// The direction of a key of the keyboard's game controller: the arrows,
// and A and D for left and right. False for other keys.
bool directionKey(SDL_Keycode code, ShellDirectionKey& direction, ShellKeyPad::Source& source)
{
    source = ShellKeyPad::Source::Arrow;
    switch (code)
    {
    case SDLK_LEFT:
        direction = ShellDirectionKey::Left;
        return true;
    case SDLK_RIGHT:
        direction = ShellDirectionKey::Right;
        return true;
    case SDLK_UP:
        direction = ShellDirectionKey::Up;
        return true;
    case SDLK_DOWN:
        direction = ShellDirectionKey::Down;
        return true;
    case SDLK_a:
        direction = ShellDirectionKey::Left;
        source = ShellKeyPad::Source::Letter;
        return true;
    case SDLK_d:
        direction = ShellDirectionKey::Right;
        source = ShellKeyPad::Source::Letter;
        return true;
    default:
        return false;
    }
}
#endif
} // namespace

ShellWindow::~ShellWindow()
{
    close();
}

void ShellWindow::setKeyboardHandler(ShellKeyboardHandler handler, void* user)
{
    s_keyboardHandler = handler;
    s_keyboardUser = user;
}

#if defined(ZOR_HAVE_SDL2)

namespace
{
// On X11 the window surface is a plain X image and SDL draws nothing with GL.
// Elsewhere (Wayland) SDL backs the window surface with a GL renderer whose
// context it makes current on this thread, where the engine's context lives:
// around each call into SDL the engine's context is put back, and SDL is told
// that its own is no longer current, so that it binds it again next time.
class KeepEngineContext
{
public:
    KeepEngineContext(bool active, void* window) : m_active(active), m_window(static_cast<SDL_Window*>(window))
    {
        if (!m_active)
            return;
        m_api = eglQueryAPI();
        m_display = eglGetCurrentDisplay();
        m_draw = eglGetCurrentSurface(EGL_DRAW);
        m_read = eglGetCurrentSurface(EGL_READ);
        m_context = eglGetCurrentContext();
    }
    ~KeepEngineContext()
    {
        if (!m_active)
            return;
        if (SDL_GL_GetCurrentContext())
            SDL_GL_MakeCurrent(m_window, nullptr);
        eglBindAPI(m_api);
        if (m_context != EGL_NO_CONTEXT && eglGetCurrentContext() != m_context &&
            !eglMakeCurrent(m_display, m_draw, m_read, m_context))
            ZOR_LOG_ERROR("the desktop window lost the engine's GL context (EGL 0x%04X)", unsigned(eglGetError()));
    }
    KeepEngineContext(const KeepEngineContext&) = delete;
    KeepEngineContext& operator=(const KeepEngineContext&) = delete;

private:
    bool m_active;
    SDL_Window* m_window;
    EGLenum m_api = EGL_OPENGL_ES_API;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_draw = EGL_NO_SURFACE;
    EGLSurface m_read = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
};

// SDL's video drivers for a desktop: X11, and Wayland where a compositor
// announces itself. A driver the user names in SDL_VIDEODRIVER wins.
const char* desktopDrivers()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? "x11,wayland" : "x11";
}

void quitVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}
} // namespace

bool ShellWindow::isSupported()
{
    return true;
}

bool ShellWindow::open(const char* title, u32 width, u32 height, f32 scale)
{
    close();
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
    {
        ZOR_LOG_WARNING("no desktop window for frames of %ux%u: running headless", width, height);
        return false;
    }
    // The shell handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, desktopDrivers());
    // The click that focuses the window is a touch as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ZOR_LOG_WARNING("no desktop window (%s): running headless", SDL_GetError());
        quitVideo();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
    {
        // An X image: SDL's GL renderer would need a GLX context on this
        // thread, which the X server may refuse beside the engine's EGL one.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        m_sharesGL = false;
    }
    else
    {
        // No X images: SDL draws the window with GLES2 (the engine's API).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "opengles2");
        m_sharesGL = true;
    }

    KeepEngineContext keep(m_sharesGL, nullptr);
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(width),
                                          int(height), SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
    {
        ZOR_LOG_WARNING("no desktop window (%s: %s): running headless", driver ? driver : "no driver", SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        quitVideo();
        return false;
    }
    m_window = window;
    m_scale = scale > 0.0f ? scale : 1.0f;
    m_closed = false;
    m_pressed = false;
    m_surfaceFailed = false;
    if (!reserveFrame(width, height))
    {
        ZOR_LOG_WARNING("no desktop window (no memory for a frame of %ux%u): running headless", width, height);
        close();
        return false;
    }
    std::memset(m_rows, 0, u64(width) * height * 4);
    redraw();
    // Typed text arrives as text events (with the input method's composition).
    SDL_StartTextInput();
    ZOR_LOG_INFO("desktop window of %ux%u opened (%s)", width, height, driver ? driver : "");
    return true;
}

void ShellWindow::close()
{
    if (!m_window)
        return;
    {
        KeepEngineContext keep(m_sharesGL, m_window);
        SDL_FreeSurface(static_cast<SDL_Surface*>(m_frame));
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    quitVideo();
    Memory::free(m_rows);
    m_window = nullptr;
    m_frame = nullptr;
    m_rows = nullptr;
    m_frameWidth = 0;
    m_frameHeight = 0;
    m_pressed = false;
}

bool ShellWindow::reserveFrame(u32 width, u32 height)
{
    if (m_frame && width == m_frameWidth && height == m_frameHeight)
        return true;
    SDL_FreeSurface(static_cast<SDL_Surface*>(m_frame));
    Memory::free(m_rows);
    m_frame = nullptr;
    m_frameWidth = 0;
    m_frameHeight = 0;
    m_rows = static_cast<u8*>(Memory::mallocCategory(u64(width) * height * 4, MemoryId::mId_System));
    if (!m_rows)
        return false;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(m_rows, int(width), int(height), 32, int(width * 4), SDL_PIXELFORMAT_RGBA32);
    if (!frame)
    {
        ZOR_LOG_ERROR("the desktop window cannot hold a frame of %ux%u: %s", width, height, SDL_GetError());
        Memory::free(m_rows);
        m_rows = nullptr;
        return false;
    }
    // The frame's alpha is not a coverage: copy the colours as they are.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    m_frame = frame;
    m_frameWidth = width;
    m_frameHeight = height;
    return true;
}

void ShellWindow::redraw()
{
    SDL_Window* window = static_cast<SDL_Window*>(m_window);
    SDL_Surface* frame = static_cast<SDL_Surface*>(m_frame);
    if (!window || !frame)
        return;
    KeepEngineContext keep(m_sharesGL, m_window);
    // The window surface is made again after the window changed size.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    int failed = target ? 0 : -1;
    if (target)
    {
        if (target->w == frame->w && target->h == frame->h)
            failed = SDL_BlitSurface(frame, nullptr, target, nullptr);
        else
            failed = SDL_BlitScaled(frame, nullptr, target, nullptr);
    }
    if (failed == 0)
        failed = SDL_UpdateWindowSurface(window);
    if (failed != 0 && !m_surfaceFailed)
        ZOR_LOG_ERROR("the desktop window cannot show the frame: %s", SDL_GetError());
    m_surfaceFailed = failed != 0;
}

void ShellWindow::showFrame(const u8* rgba, u32 width, u32 height, void* user)
{
    ShellWindow* self = static_cast<ShellWindow*>(user);
    if (!self || !self->m_window || !rgba || width == 0 || height == 0 || width > 16384 || height > 16384)
        return;
    if (!self->reserveFrame(width, height))
        return;
    // GL rows come bottom first; the window's top first.
    const u64 stride = u64(width) * 4;
    for (u32 y = 0; y < height; ++y)
        std::memcpy(self->m_rows + stride * y, rgba + stride * (height - 1 - y), stride);
    self->redraw();
}

void ShellWindow::toPoints(i32 x, i32 y, f32& px, f32& py) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &width, &height);
    // Window position to frame pixel (the frame fills the window), to points.
    const f32 sx = width > 0 && m_frameWidth > 0 ? f32(m_frameWidth) / f32(width) : 1.0f;
    const f32 sy = height > 0 && m_frameHeight > 0 ? f32(m_frameHeight) / f32(height) : 1.0f;
    px = f32(x) * sx / m_scale;
    py = f32(y) * sy / m_scale;
}

bool ShellWindow::handle(const void* data, ShellApplicationDelegate* delegate)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(data);
    ShellTouch touch;
    switch (event.type)
    {
    case SDL_QUIT:
        m_closed = true;
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            m_closed = true;
            return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            // The releases will not reach the window: the touch is
            // cancelled and the direction keys are let go.
            ShellKeyPad::releaseAll();
            if (m_pressed && delegate)
            {
                touch = {m_lastX, m_lastY, m_lastX, m_lastY};
                delegate->touches(ShellTouchPhase::Cancelled, &touch, 1);
            }
            m_pressed = false;
            break;
        default:
            break;
        }
        break;
    case SDL_TEXTINPUT:
        if (delegate)
        {
            ShellKeyInput key;
            key.text = event.text.text;
            sendKey(key);
        }
        break;
    case SDL_KEYUP:
        if (delegate)
        {
            ShellDirectionKey direction;
            ShellKeyPad::Source source;
            if (directionKey(event.key.keysym.sym, direction, source))
                ShellKeyPad::key(direction, false, source);
        }
        break;
    case SDL_KEYDOWN:
        if (delegate)
        {
            ShellDirectionKey direction;
            ShellKeyPad::Source source;
            if (directionKey(event.key.keysym.sym, direction, source))
            {
                if (!event.key.repeat)
                    ShellKeyPad::key(direction, true, source);
                break;
            }
            ShellKeyInput key;
            key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            const SDL_Keycode code = event.key.keysym.sym;
            if (code == SDLK_BACKSPACE)
                key.kind = ShellKeyInput::Kind::Backspace;
            else if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && !event.key.repeat)
                key.kind = ShellKeyInput::Kind::Enter;
            else if (code == SDLK_ESCAPE && !event.key.repeat)
                key.kind = ShellKeyInput::Kind::Escape;
            else
                break;
            sendKey(key);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || !delegate || m_pressed)
            break;
        m_pressed = true;
        toPoints(event.button.x, event.button.y, m_lastX, m_lastY);
        touch = {m_lastX, m_lastY, m_lastX, m_lastY};
        ShellKeyPad::touchBegan();
        delegate->touches(ShellTouchPhase::Began, &touch, 1);
        break;
    case SDL_MOUSEMOTION:
        if (!m_pressed || !delegate)
            break;
        toPoints(event.motion.x, event.motion.y, touch.x, touch.y);
        touch.previousX = m_lastX;
        touch.previousY = m_lastY;
        m_lastX = touch.x;
        m_lastY = touch.y;
        delegate->touches(ShellTouchPhase::Moved, &touch, 1);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !m_pressed || !delegate)
            break;
        m_pressed = false;
        toPoints(event.button.x, event.button.y, touch.x, touch.y);
        touch.previousX = m_lastX;
        touch.previousY = m_lastY;
        delegate->touches(ShellTouchPhase::Ended, &touch, 1);
        break;
    default:
        break;
    }
    return true;
}

bool ShellWindow::poll(ShellApplicationDelegate& delegate)
{
    if (!m_window || m_closed)
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (!handle(&event, &delegate))
            return false;
    }
    return true;
}

bool ShellWindow::wait(u32 milliseconds)
{
    if (!m_window || m_closed)
        return false;
    // Polled between short sleeps, not waited for with SDL_WaitEventTimeout:
    // on X11 an event arriving during that wait makes SDL wake the window
    // through a second connection, and when the event was the close request
    // that wake-up can reach the server after the window is destroyed; the X
    // error it gets ends the process.
    constexpr u32 Step = 10;
    u32 waited = 0;
    for (;;)
    {
        SDL_Event event;
        bool handled = false;
        while (SDL_PollEvent(&event))
        {
            if (!handle(&event, nullptr))
                return false;
            handled = true;
        }
        if (handled || waited >= milliseconds)
            return true;
        const u32 sleep = milliseconds - waited < Step ? milliseconds - waited : Step;
        SDL_Delay(sleep);
        waited += sleep;
    }
}

#else

bool ShellWindow::isSupported()
{
    return false;
}

bool ShellWindow::open(const char*, u32, u32, f32)
{
    ZOR_LOG_WARNING("no desktop window (this build has no SDL2): running headless");
    return false;
}

void ShellWindow::close() {}

void ShellWindow::showFrame(const u8*, u32, u32, void*) {}

bool ShellWindow::poll(ShellApplicationDelegate&)
{
    return false;
}

bool ShellWindow::wait(u32)
{
    return false;
}

bool ShellWindow::handle(const void*, ShellApplicationDelegate*)
{
    return false;
}

bool ShellWindow::reserveFrame(u32, u32)
{
    return false;
}

void ShellWindow::redraw() {}

void ShellWindow::toPoints(i32, i32, f32& px, f32& py) const
{
    px = 0.0f;
    py = 0.0f;
}

#endif
} // namespace ZOR
