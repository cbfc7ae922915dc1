#pragma once

#include "core/types.h"

// An optional desktop window that shows the presented frames, where the
// machine has a display and the build has SDL2. The mouse acts as touch 0:
// press, drag and release become began, moved and ended. Closing the window
// terminates the application.

namespace ZOR
{
class ShellApplicationDelegate;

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
    // 'scale' pixels. False (with a log line) when no display can be had.
    bool open(const char* title, u32 width, u32 height, f32 scale);
    void close();
    bool isOpen() const { return m_window != nullptr; }

    // Shows a frame: RGBA8, bottom row first (the layer's viewer form).
    static void showFrame(const u8* rgba, u32 width, u32 height, void* window);

    // Handles pending window events: mouse as touches to the delegate.
    // Returns false once the window was closed.
    bool poll(ShellApplicationDelegate& delegate);

private:
    void* m_window = nullptr;
    void* m_renderer = nullptr;
    void* m_texture = nullptr;
    u8* m_rows = nullptr;
    u32 m_width = 0;
    u32 m_height = 0;
    f32 m_scale = 1.0f;
    bool m_pressed = false;
    f32 m_lastX = 0.0f;
    f32 m_lastY = 0.0f;
};
} // namespace ZOR
