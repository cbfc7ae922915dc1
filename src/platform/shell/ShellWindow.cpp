#include "platform/shell/ShellWindow.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellApplication.h"

#include <cstring>

#if defined(ZOR_HAVE_SDL2)
#include <SDL2/SDL.h>
#endif

namespace ZOR
{
ShellWindow::~ShellWindow()
{
    close();
}

#if defined(ZOR_HAVE_SDL2)

bool ShellWindow::isSupported()
{
    return true;
}

bool ShellWindow::open(const char* title, u32 width, u32 height, f32 scale)
{
    close();
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ZOR_LOG_WARNING("no desktop window: %s", SDL_GetError());
        return false;
    }
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(width),
                                          int(height), SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                                        int(width), int(height))
                                    : nullptr;
    u8* rows =
        texture ? static_cast<u8*>(Memory::mallocCategory(u64(width) * height * 4, MemoryId::mId_System)) : nullptr;
    if (!rows)
    {
        ZOR_LOG_WARNING("no desktop window: %s", SDL_GetError());
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_window = window;
    m_renderer = renderer;
    m_texture = texture;
    m_rows = rows;
    m_width = width;
    m_height = height;
    m_scale = scale > 0.0f ? scale : 1.0f;
    m_pressed = false;
    return true;
}

void ShellWindow::close()
{
    if (!m_window)
        return;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(m_texture));
    SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Memory::free(m_rows);
    m_window = m_renderer = m_texture = nullptr;
    m_rows = nullptr;
}

void ShellWindow::showFrame(const u8* rgba, u32 width, u32 height, void* user)
{
    ShellWindow* self = static_cast<ShellWindow*>(user);
    if (!self || !self->m_window || width != self->m_width || height != self->m_height)
        return;
    // GL rows come bottom first; the window's top first.
    const u64 stride = u64(width) * 4;
    for (u32 y = 0; y < height; ++y)
        std::memcpy(self->m_rows + stride * y, rgba + stride * (height - 1 - y), stride);
    SDL_Texture* texture = static_cast<SDL_Texture*>(self->m_texture);
    SDL_Renderer* renderer = static_cast<SDL_Renderer*>(self->m_renderer);
    SDL_UpdateTexture(texture, nullptr, self->m_rows, int(stride));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

bool ShellWindow::poll(ShellApplicationDelegate& delegate)
{
    if (!m_window)
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        ShellTouch touch;
        switch (event.type)
        {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            m_pressed = true;
            m_lastX = f32(event.button.x) / m_scale;
            m_lastY = f32(event.button.y) / m_scale;
            touch = {m_lastX, m_lastY, m_lastX, m_lastY};
            delegate.touches(ShellTouchPhase::Began, &touch, 1);
            break;
        case SDL_MOUSEMOTION:
            if (!m_pressed)
                break;
            touch = {f32(event.motion.x) / m_scale, f32(event.motion.y) / m_scale, m_lastX, m_lastY};
            m_lastX = touch.x;
            m_lastY = touch.y;
            delegate.touches(ShellTouchPhase::Moved, &touch, 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !m_pressed)
                break;
            m_pressed = false;
            touch = {f32(event.button.x) / m_scale, f32(event.button.y) / m_scale, m_lastX, m_lastY};
            delegate.touches(ShellTouchPhase::Ended, &touch, 1);
            break;
        default:
            break;
        }
    }
    return true;
}

#else

bool ShellWindow::isSupported()
{
    return false;
}

bool ShellWindow::open(const char*, u32, u32, f32)
{
    ZOR_LOG_WARNING("no desktop window: this build has no SDL2");
    return false;
}

void ShellWindow::close() {}

void ShellWindow::showFrame(const u8*, u32, u32, void*) {}

bool ShellWindow::poll(ShellApplicationDelegate&)
{
    return false;
}

#endif
} // namespace ZOR
