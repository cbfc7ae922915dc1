#pragma once

#include "core/types.h"

// Frame buffer object that stands for the default frame buffer of a headless
// context: an RGBA8 colour texture plus depth and stencil renderbuffers. All
// calls need the owning GLContext current; destroy it before the context.

namespace ZOR
{
class OffscreenFrameBuffer
{
public:
    OffscreenFrameBuffer() = default;
    ~OffscreenFrameBuffer();
    OffscreenFrameBuffer(const OffscreenFrameBuffer&) = delete;
    OffscreenFrameBuffer& operator=(const OffscreenFrameBuffer&) = delete;

    // Creates the attachments at the given size and leaves the frame buffer
    // bound. Fails (and logs) on a zero size, a size over the driver's limit,
    // or an incomplete frame buffer.
    bool create(u32 width, u32 height);

    // Recreates the attachments at a new size; on failure the frame buffer is
    // gone and isCreated() is false.
    bool resize(u32 width, u32 height);

    // Deletes the GL objects. Safe to call more than once.
    void destroy();

    // Binds the frame buffer and sets the viewport to its full size.
    void bind() const;

    // Reads the colour buffer as RGBA8 in glReadPixels order (the first row is
    // the bottom one). 'size' is the room at 'rgba' and must be at least
    // pixelBytes(); returns false when it is not or when GL reports an error.
    [[nodiscard]] bool readPixels(u8* rgba, u64 size) const;

    // Bytes of one RGBA8 read-back of the whole buffer.
    u64 pixelBytes() const { return u64(m_width) * m_height * 4; }

    bool isCreated() const { return m_frameBuffer != 0; }
    u32 width() const { return m_width; }
    u32 height() const { return m_height; }
    u32 handle() const { return m_frameBuffer; }
    bool hasStencil() const { return m_hasStencil; }

private:
    u32 m_frameBuffer = 0;
    u32 m_colour = 0;
    u32 m_depth = 0;
    u32 m_stencil = 0;
    u32 m_width = 0;
    u32 m_height = 0;
    bool m_hasStencil = false;
};
} // namespace ZOR
