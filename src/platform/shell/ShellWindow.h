#pragma once

#include "core/types.h"

// An optional desktop window that shows the presented frames, where the
// machine has an X server or a Wayland compositor and the build has SDL2.
// Each frame is copied into the window with SDL's window surface (plain X11
// images on X; no GL context of SDL's touches the engine's). The mouse acts
// as touch 0: press, drag and release become began, moved and ended, at the
// frame pixel under the pointer (in points of 'scale' pixels). Typed text
// and the editing keys (Backspace, Enter, Escape) go to the keyboard
// handler, where one is set; the arrow keys and A/D drive the keyboard's
// game controller (ShellKeyPad.h). Closing the window terminates the
// application.

namespace ZOR
{
class ShellApplicationDelegate;

// Typed text or an editing key, as the window passes it on.
struct ShellKeyInput
{
    enum class Kind : u8
    {
        Text,      // 'text' holds the typed characters (UTF-8)
        Backspace, // also sent while the key repeats
        Enter,
        Escape,
    };
    Kind kind = Kind::Text;
    bool shift = false;         // a Shift key was held
    const char* text = nullptr; // Text only: NUL-terminated UTF-8
};
using ShellKeyboardHandler = void (*)(const ShellKeyInput& key, void* user);

class ShellWindow
{
public:
    ShellWindow() = default;
    ~ShellWindow();
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    // Whether this build can open windows at all.
    static bool isSupported();

    // Opens a window of the given size (pixels) showing frames in points of
    // 'scale' pixels. False, with one warning line, when no display can be
    // had: the caller then runs headless.
    [[nodiscard]] bool open(const char* title, u32 width, u32 height, f32 scale);
    void close();
    bool isOpen() const { return m_window != nullptr; }
    // Whether the user closed the window.
    bool wasClosed() const { return m_closed; }

    // Shows a frame: RGBA8, bottom row first (the layer's viewer form).
    // A frame of another size than the window is scaled to it.
    static void showFrame(const u8* rgba, u32 width, u32 height, void* window);

    // Handles pending window events: mouse as touches to the delegate,
    // keys to the keyboard handler. Returns false once the window was closed.
    bool poll(ShellApplicationDelegate& delegate);

    // Where typed text and the editing keys go while the application runs
    // (null: nowhere). One for the process: the host sets it before the
    // shell makes its window.
    static void setKeyboardHandler(ShellKeyboardHandler handler, void* user);

    // Waits up to 'milliseconds' for window events and handles them without
    // a delegate (the mouse is ignored; the last frame is drawn again when
    // the window is exposed). Returns false once the window was closed.
    bool wait(u32 milliseconds);

private:
    bool handle(const void* event, ShellApplicationDelegate* delegate);
    bool reserveFrame(u32 width, u32 height);
    void redraw();
    void toPoints(i32 x, i32 y, f32& px, f32& py) const;

    void* m_window = nullptr; // SDL_Window
    void* m_frame = nullptr;  // SDL_Surface over m_rows
    u8* m_rows = nullptr;     // the shown frame, top row first
    u32 m_frameWidth = 0;
    u32 m_frameHeight = 0;
    f32 m_scale = 1.0f;
    bool m_sharesGL = false; // SDL draws the window with a GL context of its own
    bool m_surfaceFailed = false;
    bool m_closed = false;
    bool m_pressed = false;
    f32 m_lastX = 0.0f;
    f32 m_lastY = 0.0f;
};
} // namespace ZOR
