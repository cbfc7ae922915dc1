// The Linux host: renders frames headless through the EGL/GLES2 platform layer
// into an offscreen frame buffer of a device's size and writes the last frame
// as a PNG.

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/types.h"
#include "platform/egl/GLContext.h"
#include "platform/egl/OffscreenFrameBuffer.h"
#include "platform/image/PngWriter.h"

#include <GLES2/gl2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ZOR;

namespace
{
struct Options
{
    u32 frames = 60;
    u32 width = 1136; // the phone's landscape resolution
    u32 height = 640;
    const char* out = "frame.png";
};

void printUsage(const char* program)
{
    std::printf("Usage: %s [--frames N] [--size WxH] [--out PATH]\n"
                "  --frames N   frames to render (default 60)\n"
                "  --size WxH   frame buffer size in pixels (default 1136x640)\n"
                "  --out PATH   PNG file for the last frame (default frame.png)\n"
                "  --help       show this text\n",
                program);
}

// Parses a whole decimal number in [1, max]; 'end' receives what follows it.
bool parseCount(const char* text, u32 max, u32& value, const char** end)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* stop = nullptr;
    const unsigned long long parsed = std::strtoull(text, &stop, 10);
    if (errno != 0 || parsed == 0 || parsed > max)
        return false;
    value = u32(parsed);
    *end = stop;
    return true;
}

// Returns 0 to run, 1 to stop with success (--help), -1 on a bad command line.
int parseOptions(int argc, char** argv, Options& options)
{
    // Every option but --help takes one value: options advance two at a time.
    for (int i = 1; i < argc; i += 2)
    {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const char* end = nullptr;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
        {
            printUsage(argv[0]);
            return 1;
        }
        if (std::strcmp(arg, "--frames") == 0)
        {
            if (!parseCount(value, 1000000, options.frames, &end) || *end != '\0')
            {
                std::fprintf(stderr, "zor_host: --frames needs a number from 1 to 1000000\n");
                return -1;
            }
        }
        else if (std::strcmp(arg, "--size") == 0)
        {
            if (!parseCount(value, 16384, options.width, &end) || (*end != 'x' && *end != 'X') ||
                !parseCount(end + 1, 16384, options.height, &end) || *end != '\0')
            {
                std::fprintf(stderr, "zor_host: --size needs WxH, each from 1 to 16384 (for example 1136x640)\n");
                return -1;
            }
        }
        else if (std::strcmp(arg, "--out") == 0)
        {
            if (!value || !*value)
            {
                std::fprintf(stderr, "zor_host: --out needs a file path\n");
                return -1;
            }
            options.out = value;
        }
        else
        {
            std::fprintf(stderr, "zor_host: unknown option '%s' (try --help)\n", arg);
            return -1;
        }
    }
    return 0;
}

// One frame: a background whose colour drifts with the frame number, a band
// across the top and a marker square in the top-left corner, so that a
// flipped or mirrored image is obvious.
void renderFrame(u32 frame, u32 width, u32 height)
{
    const f32 t = f32(frame % 120) / 119.0f;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.10f + 0.15f * t, 0.20f, 0.45f - 0.15f * t, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glEnable(GL_SCISSOR_TEST);
    const u32 band = height / 10;
    glScissor(0, GLint(height - band), GLsizei(width), GLsizei(band));
    glClearColor(0.95f, 0.80f, 0.20f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const u32 side = height / 4;
    const u32 margin = band + height / 20;
    if (margin + side <= height && height / 20 + side <= width)
    {
        glScissor(GLint(height / 20), GLint(height - margin - side), GLsizei(side), GLsizei(side));
        glClearColor(0.85f, 0.15f, 0.15f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

int run(const Options& options)
{
    GLContext context;
    if (!context.create())
    {
        std::fprintf(stderr, "zor_host: cannot create the headless OpenGL ES 2 context\n");
        return 2;
    }
    OffscreenFrameBuffer frameBuffer;
    if (!frameBuffer.create(options.width, options.height))
    {
        std::fprintf(stderr, "zor_host: cannot create a %ux%u frame buffer\n", options.width, options.height);
        return 2;
    }

    for (u32 frame = 0; frame < options.frames; ++frame)
    {
        frameBuffer.bind();
        renderFrame(frame, options.width, options.height);
    }

    const u64 bytes = frameBuffer.pixelBytes();
    u8* pixels = static_cast<u8*>(Memory::mallocCategory(bytes, MemoryId::mId_System));
    int status = 0;
    if (!pixels)
    {
        std::fprintf(stderr, "zor_host: out of memory for the frame read-back\n");
        status = 2;
    }
    else if (!frameBuffer.readPixels(pixels, bytes) ||
             !PngWriter::writeRGB(options.out, pixels, options.width, options.height))
    {
        std::fprintf(stderr, "zor_host: cannot write the last frame to '%s'\n", options.out);
        status = 2;
    }
    else
    {
        ZOR_LOG_INFO("rendered %u frame(s) at %ux%u, wrote %s", options.frames, options.width, options.height,
                     options.out);
    }
    Memory::free(pixels);
    frameBuffer.destroy();
    context.destroy();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    const int parsed = parseOptions(argc, argv, options);
    if (parsed != 0)
        return parsed > 0 ? 0 : 1;
    return run(options);
}
