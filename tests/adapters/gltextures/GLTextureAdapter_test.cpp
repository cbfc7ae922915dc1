// The adapter's texture half on a real GL context: uploads read back through
// a frame buffer, software and compressed DXT, blank textures filled through
// lock and unlock, the upload queue (four per flush, latest first, loads from
// other threads), the purge of queued uploads on clean-up, and the per-unit
// texture state reaching the adapter's state-dirty word.
#include "GLAdapterFixture.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "adapters/GFXAdapter_OpenGLES2/TextureUnitStates.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/Texture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

// A cooked texture file: the 56-byte header, then a DDS surface of the given
// code whose pixels follow the 128-byte header.
Bytes cookedFile(u32 width, u32 height, u32 mips, const char code[4], const Bytes& pixels, u8 cookedFlags = 0)
{
    TextureCookedHeader header;
    header.m_width = static_cast<u16>(width);
    header.m_height = static_cast<u16>(height);
    header.m_depth = 1;
    header.m_cookedFlags = cookedFlags;
    Bytes out(TextureCookedHeader::SIZE + 128 + pixels.size(), 0);
    header.write(out.data());
    u8* dds = out.data() + TextureCookedHeader::SIZE;
    std::memcpy(dds, "DDS ", 4);
    auto le = [dds](size_t at, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            dds[at + i] = static_cast<u8>(v >> (8 * i));
    };
    le(4, 124);
    le(12, height);
    le(16, width);
    le(28, mips);
    std::memcpy(dds + 84, code, 4);
    if (!pixels.empty())
        std::memcpy(dds + 128, pixels.data(), pixels.size());
    return out;
}

// BGRA pixels of a w x h image, each pixel different.
Bytes bgraPattern(u32 width, u32 height, u8 seed)
{
    Bytes out(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<u8>(seed + i * 37);
    return out;
}

// Two DXT1 blocks (an 8 x 4 image): a four-colour block and a three-colour
// block with transparent black.
Bytes dxt1Blocks()
{
    return {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0x1B, 0x1B,  // red > blue: four colours
            0x1F, 0x00, 0xE0, 0x07, 0x00, 0x55, 0xAA, 0xFF}; // blue < green: three colours
}

u32 glNameOf(const Texture& texture)
{
    const auto* platform = dynamic_cast<const GFXAdapter_OpenGLES2::PlatformTexture*>(texture.getPlatformTexture());
    return platform ? platform->m_glName : 0;
}

// Reads level 0 of a GL texture as RGBA bytes through a frame buffer.
Bytes readTexture(u32 name, u32 width, u32 height)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    Bytes out(static_cast<size_t>(width) * height * 4, 0xCD);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return out;
}

// Compressed textures cannot be frame-buffer attachments: draws the texture
// once, texel for pixel (nearest filtering), into an RGBA texture of its size
// and reads that back. GL state is left changed (the tests draw nothing after).
Bytes sampleTexture(u32 name, u32 width, u32 height)
{
    static const char* vs = "#version 100\nattribute vec2 p; varying vec2 uv;\n"
                            "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
    static const char* fs = "#version 100\nprecision mediump float; varying vec2 uv; uniform sampler2D t;\n"
                            "void main() { gl_FragColor = texture2D(t, uv); }\n";
    auto compile = [](GLenum type, const char* source)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs);
    const GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    GLuint target = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "t"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);

    Bytes out(static_cast<size_t>(width) * height * 4, 0xCD);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 out.data());
    glUseProgram(0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glDeleteShader(v);
    glDeleteShader(f);
    glDeleteProgram(program);
    return out;
}

// BGRA bytes as the RGBA bytes GL reads back.
Bytes bgraToRgba(const Bytes& bgra)
{
    Bytes out(bgra.size());
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
    {
        out[i] = bgra[i + 2];
        out[i + 1] = bgra[i + 1];
        out[i + 2] = bgra[i];
        out[i + 3] = bgra[i + 3];
    }
    return out;
}

// An upload buffer (128-byte gap, then the pixels) as the queue hands them over.
Bytes withGap(const Bytes& pixels)
{
    Bytes out(128, 0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Records the texture uploads the adapter makes and forwards them to GL.
struct UploadRecorder
{
    struct Call
    {
        bool compressed;
        GLint level;
        GLsizei width, height;
        GLenum internalFormat, format;
    };
    static inline std::vector<Call>* calls = nullptr;
    static inline bool forward = true;
    static inline decltype(GLFunctions::glTexImage2D) realTexImage = nullptr;
    static inline decltype(GLFunctions::glCompressedTexImage2D) realCompressed = nullptr;

    static void texImage(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                         GLenum type, const void* pixels)
    {
        calls->push_back({false, level, w, h, static_cast<GLenum>(internal), format});
        if (forward)
            realTexImage(target, level, internal, w, h, border, format, type, pixels);
    }
    static void compressed(GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,
                           GLsizei size, const void* pixels)
    {
        calls->push_back({true, level, w, h, internal, 0});
        if (forward)
            realCompressed(target, level, internal, w, h, border, size, pixels);
    }

    std::vector<Call> m_calls;
    explicit UploadRecorder(bool forwardCalls = true)
    {
        calls = &m_calls;
        forward = forwardCalls;
        realTexImage = gGL.glTexImage2D;
        realCompressed = gGL.glCompressedTexImage2D;
        gGL.glTexImage2D = &texImage;
        gGL.glCompressedTexImage2D = &compressed;
    }
    ~UploadRecorder()
    {
        gGL.glTexImage2D = realTexImage;
        gGL.glCompressedTexImage2D = realCompressed;
        calls = nullptr;
    }
};

class GLTextureAdapterTest : public Test::GLAdapterTest
{
protected:
    void flush() { GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock(); }

    void putFile(const char* path, const Bytes& bytes) { m_files.put(Path(path), bytes); }

    std::unique_ptr<Texture> texture(const char* name) { return std::make_unique<Texture>(Path(name)); }
};
} // namespace

TEST_F(GLTextureAdapterTest, CookedFilesUploadAtTheNextFlushAndReadBack)
{
    // 32-bit colour: the file's BGRA bytes come back as the same colours.
    const Bytes bgra = bgraPattern(4, 2, 3);
    putFile("tex/colour.tga.ckd", cookedFile(4, 2, 1, "ARGB", bgra));
    // DXT1 decoded in software (the device here has S3TC: the hook forces
    // the decoder), then the same file uploaded compressed.
    putFile("tex/dxt1.tga.ckd", cookedFile(8, 4, 1, "DXT1", dxt1Blocks()));

    auto colour = texture("tex/colour.tga");
    ASSERT_TRUE(m_adapter->loadTexture(colour.get(), Path("tex/colour.tga.ckd")));
    EXPECT_EQ(colour->getPlatformTexture(), nullptr) << "uploaded only by the flush";
    EXPECT_EQ(colour->getStorageWidth(), 4u);
    EXPECT_EQ(colour->getStorageHeight(), 2u);
    EXPECT_EQ(colour->getPixFormat(), static_cast<u32>(Texture::PF_RGBA));
    EXPECT_FLOAT_EQ(colour->getRatio(), 2.0f);

    m_adapter->setS3TCSupported(false);
    auto decoded = texture("tex/dxt1.tga");
    ASSERT_TRUE(m_adapter->loadTexture(decoded.get(), Path("tex/dxt1.tga.ckd")));
    EXPECT_EQ(decoded->getPixFormat(), static_cast<u32>(Texture::PF_RGBA)) << "decoded on the loading thread";

    m_adapter->setS3TCSupported(true);
    auto compressed = texture("tex/dxt1b.tga");
    ASSERT_TRUE(m_adapter->loadTexture(compressed.get(), Path("tex/dxt1.tga.ckd")));
    EXPECT_EQ(compressed->getPixFormat(), static_cast<u32>(Texture::PF_DXT1));
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 3u);

    flush();
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 0u);
    ASSERT_NE(glNameOf(*colour), 0u);
    EXPECT_EQ(readTexture(glNameOf(*colour), 4, 2), bgraToRgba(bgra));

    Bytes expected(8 * 4 * 4);
    decompressDXTImage(expected.data(), 8, 4, dxt1Blocks().data(), 1);
    ASSERT_NE(glNameOf(*decoded), 0u);
    EXPECT_EQ(readTexture(glNameOf(*decoded), 8, 4), bgraToRgba(expected)) << "software decoding is exact";

    // GL's own decoding may round differently: within 1 per channel.
    ASSERT_NE(glNameOf(*compressed), 0u);
    const Bytes gpu = sampleTexture(glNameOf(*compressed), 8, 4);
    const Bytes want = bgraToRgba(expected);
    for (size_t i = 0; i < gpu.size(); ++i)
        EXPECT_NEAR(gpu[i], want[i], 1) << "byte " << i;
}

TEST_F(GLTextureAdapterTest, FiveQueuedUploadsTakeTwoFlushesLatestFirst)
{
    std::vector<std::unique_ptr<Texture>> textures;
    for (u32 i = 0; i < 5; ++i)
    {
        const std::string name = "tex/q" + std::to_string(i) + ".tga.ckd";
        putFile(name.c_str(), cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, static_cast<u8>(i))));
        textures.push_back(texture(name.c_str()));
        ASSERT_TRUE(m_adapter->loadTexture(textures.back().get(), Path(name.c_str())));
    }
    flush();
    EXPECT_EQ(textures[0]->getPlatformTexture(), nullptr) << "the oldest waits";
    for (u32 i = 1; i < 5; ++i)
        EXPECT_NE(textures[i]->getPlatformTexture(), nullptr) << i;
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 1u);
    flush();
    ASSERT_NE(textures[0]->getPlatformTexture(), nullptr);
    EXPECT_EQ(readTexture(glNameOf(*textures[0]), 2, 2), bgraToRgba(bgraPattern(2, 2, 0)));
}

TEST_F(GLTextureAdapterTest, EachQueuedUploadKeepsTheSizeOfItsOwnData)
{
    // Loaded twice before a flush: the later, larger file runs first and the
    // earlier one last (latest first); each is uploaded at its own size, not
    // at the size the texture took from the later load (which would read the
    // small buffer as a 64 x 64 image, past its end).
    const Bytes small = bgraPattern(2, 2, 21);
    putFile("tex/small.tga.ckd", cookedFile(2, 2, 1, "ARGB", small));
    putFile("tex/large.tga.ckd", cookedFile(64, 64, 1, "ARGB", bgraPattern(64, 64, 4)));
    auto tex = texture("tex/twice.tga");
    ASSERT_TRUE(m_adapter->loadTexture(tex.get(), Path("tex/small.tga.ckd")));
    ASSERT_TRUE(m_adapter->loadTexture(tex.get(), Path("tex/large.tga.ckd")));
    EXPECT_EQ(tex->getStorageWidth(), 64u);
    UploadRecorder recorder;
    flush();
    ASSERT_EQ(recorder.m_calls.size(), 2u);
    EXPECT_EQ(recorder.m_calls[0].width, 64);
    EXPECT_EQ(recorder.m_calls[1].width, 2);
    EXPECT_EQ(recorder.m_calls[1].height, 2);
    ASSERT_NE(glNameOf(*tex), 0u);
    EXPECT_EQ(readTexture(glNameOf(*tex), 2, 2), bgraToRgba(small));
}

TEST_F(GLTextureAdapterTest, CleanupAndDestructionPurgeQueuedUploads)
{
    putFile("tex/a.tga.ckd", cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, 1)));
    auto first = texture("tex/a.tga");
    auto second = texture("tex/b.tga");
    ASSERT_TRUE(m_adapter->loadTexture(first.get(), Path("tex/a.tga.ckd")));
    ASSERT_TRUE(m_adapter->loadTexture(first.get(), Path("tex/a.tga.ckd")));
    ASSERT_TRUE(m_adapter->loadTexture(second.get(), Path("tex/a.tga.ckd")));
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 3u);

    // Flushing the texture's data drops both of its uploads (their buffers
    // are freed: the leak checker sees any that is not).
    first->flushPhysicalData();
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 1u);
    // A destroyed texture leaves no entry pointing at it.
    second.reset();
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 0u);
    flush();
    EXPECT_EQ(first->getPlatformTexture(), nullptr);

    // An uploaded texture cleaned up twice queues one deletion; the flush
    // deletes the GL texture and no unit keeps pointing at the object.
    ASSERT_TRUE(m_adapter->loadTexture(first.get(), Path("tex/a.tga.ckd")));
    flush();
    const u32 name = glNameOf(*first);
    ASSERT_NE(name, 0u);
    first->setAddressModes(GFXTADDRESS_MIRROR, GFXTADDRESS_CLAMP);
    m_adapter->SetTexture(3, first.get(), true);
    const TextureUnitStates::Unit& unit = m_adapter->getTextureUnits().getUnit(3);
    EXPECT_EQ(unit.texture, first->getPlatformTexture());
    EXPECT_EQ(unit.wrapS, static_cast<u32>(GL_MIRRORED_REPEAT));
    EXPECT_EQ(unit.wrapT, static_cast<u32>(GL_CLAMP_TO_EDGE));
    m_adapter->cleanupTexture(first.get());
    m_adapter->cleanupTexture(first.get());
    EXPECT_EQ(first->getPlatformTexture(), nullptr);
    EXPECT_EQ(m_adapter->getPendingTextureCleanupCount(), 1u);
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    flush();
    EXPECT_EQ(m_adapter->getPendingTextureCleanupCount(), 0u);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(m_adapter->getTextureUnits().getUnit(3).texture, nullptr);

    // What the adapter's shutdown runs: queued uploads are freed unused
    // (the leak checker sees any that is not), queued deletions carried out.
    ASSERT_TRUE(m_adapter->loadTexture(first.get(), Path("tex/a.tga.ckd")));
    auto kept = texture("tex/kept.tga");
    ASSERT_TRUE(m_adapter->loadTexture(kept.get(), Path("tex/a.tga.ckd")));
    flush();
    const u32 keptName = glNameOf(*kept);
    m_adapter->cleanupTexture(kept.get());
    ASSERT_TRUE(m_adapter->loadTexture(kept.get(), Path("tex/a.tga.ckd")));
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 1u);
    EXPECT_EQ(m_adapter->getPendingTextureCleanupCount(), 1u);
    m_adapter->releasePendingTextures();
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 0u);
    EXPECT_EQ(m_adapter->getPendingTextureCleanupCount(), 0u);
    EXPECT_EQ(glIsTexture(keptName), GL_FALSE);
    EXPECT_EQ(kept->getPlatformTexture(), nullptr);
}

TEST_F(GLTextureAdapterTest, TextureLoadedOnAnotherThreadUploadsAtTheNextFlush)
{
    const Bytes bgra = bgraPattern(4, 4, 9);
    putFile("tex/thread.tga.ckd", cookedFile(4, 4, 1, "ARGB", bgra));
    auto tex = texture("tex/thread.tga");
    bool loaded = false;
    std::thread loader([&] { loaded = m_adapter->loadTexture(tex.get(), Path("tex/thread.tga.ckd")); });
    loader.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(tex->getPlatformTexture(), nullptr);
    flush();
    ASSERT_NE(glNameOf(*tex), 0u);
    EXPECT_EQ(readTexture(glNameOf(*tex), 4, 4), bgraToRgba(bgra));
}

TEST_F(GLTextureAdapterTest, AnotherThreadsLoadsUploadFourPerFlushLatestFirst)
{
    // Six textures queued by a loading thread: the first flush uploads the
    // four it queued last, the next flush the two first.
    constexpr u32 kQueued = 6;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::string> names;
    for (u32 i = 0; i < kQueued; ++i)
    {
        names.push_back("tex/t" + std::to_string(i) + ".tga.ckd");
        putFile(names.back().c_str(), cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, static_cast<u8>(40 + i))));
        textures.push_back(texture(names.back().c_str()));
    }
    u32 loadedCount = 0;
    std::thread loader(
        [&]
        {
            for (u32 i = 0; i < kQueued; ++i)
                loadedCount += m_adapter->loadTexture(textures[i].get(), Path(names[i].c_str())) ? 1u : 0u;
        });
    loader.join();
    ASSERT_EQ(loadedCount, kQueued);
    for (const auto& t : textures)
        EXPECT_EQ(t->getPlatformTexture(), nullptr) << "nothing reaches GL off the graphics thread";
    flush();
    for (u32 i = 0; i < kQueued; ++i)
        EXPECT_EQ(textures[i]->getPlatformTexture() != nullptr, i >= 2) << "texture " << i;
    flush();
    for (u32 i = 0; i < kQueued; ++i)
    {
        ASSERT_NE(glNameOf(*textures[i]), 0u) << i;
        EXPECT_EQ(readTexture(glNameOf(*textures[i]), 2, 2), bgraToRgba(bgraPattern(2, 2, static_cast<u8>(40 + i))));
    }

    // Loads and flushes at the same time: every flush uploads at most four,
    // and every texture arrives with its own pixels.
    constexpr u32 kStreamed = 24;
    std::vector<std::unique_ptr<Texture>> streamed;
    for (u32 i = 0; i < kStreamed; ++i)
        streamed.push_back(texture(("tex/s" + std::to_string(i)).c_str()));
    std::atomic<bool> done{false};
    std::thread streamer(
        [&]
        {
            for (u32 i = 0; i < kStreamed; ++i)
                // Each texture's state is checked once the thread is done.
                static_cast<void>(m_adapter->loadTexture(streamed[i].get(), Path(names[i % kQueued].c_str())));
            done = true;
        });
    // Flush until the loader is done and its queue drained, however slowly
    // the loader runs (a loaded machine may take many frames).
    u32 uploaded = 0;
    for (u32 round = 0; uploaded < kStreamed; ++round)
    {
        const bool loaderFinished = done;
        flush();
        u32 now = 0;
        for (const auto& t : streamed)
            now += t->getPlatformTexture() != nullptr ? 1u : 0u;
        EXPECT_LE(now - uploaded, 4u) << "flush " << round;
        uploaded = now;
        if (loaderFinished && m_adapter->getPendingTextureUploadCount() == 0)
            break;
        std::this_thread::yield();
    }
    streamer.join();
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 0u);
    for (u32 i = 0; i < kStreamed; ++i)
    {
        ASSERT_NE(glNameOf(*streamed[i]), 0u) << i;
        EXPECT_EQ(readTexture(glNameOf(*streamed[i]), 2, 2),
                  bgraToRgba(bgraPattern(2, 2, static_cast<u8>(40 + i % kQueued))))
            << i;
    }
}

TEST_F(GLTextureAdapterTest, BlankTexturesAreFilledThroughLockAndUnlock)
{
    auto tex = texture("blank");
    m_adapter->createTexture(tex.get(), 3, 2, 5, Texture::PF_DXT5, 0, true);
    ASSERT_NE(glNameOf(*tex), 0u);
    EXPECT_EQ(tex->getPixFormat(), static_cast<u32>(Texture::PF_RGBA)) << "format and mip count are ignored";
    EXPECT_EQ(tex->getMipLevelCount(), 0u);
    EXPECT_EQ(tex->getStorageWidth(), 3u);
    EXPECT_FLOAT_EQ(tex->getScaleU(), 1.0f / 3.0f);

    LOCKED_TEXTURE locked;
    m_adapter->lockTexture(tex.get(), &locked, 0);
    ASSERT_NE(locked.m_bits, nullptr);
    EXPECT_EQ(locked.m_pitch, 12u);
    const Bytes bgra = bgraPattern(3, 2, 5);
    std::memcpy(locked.m_bits, bgra.data(), bgra.size());
    m_adapter->unlockTexture(tex.get());
    EXPECT_EQ(readTexture(glNameOf(*tex), 3, 2), bgraToRgba(bgra));

    // A texture that came with mip levels is locked (and uploaded) at its
    // full size: the buffer holds what the unlock reads.
    const Bytes levels = bgraPattern(4, 4, 1);
    Bytes chain = withGap(levels);
    chain.resize(chain.size() + 16 + 4, 0);
    auto mipped = texture("mipped");
    mipped->setStorageSize(4, 4);
    m_adapter->loadFromMemory(chain.data(), Size(4, 4), mipped.get(), Texture::PF_RGBA, true, 3);
    mipped->setPixFormat(Texture::PF_RGBA);
    m_adapter->lockTexture(mipped.get(), &locked, 0);
    ASSERT_NE(locked.m_bits, nullptr);
    EXPECT_EQ(locked.m_pitch, 16u);
    std::memset(locked.m_bits, 0x40, 64);
    m_adapter->unlockTexture(mipped.get());
    EXPECT_EQ(readTexture(glNameOf(*mipped), 4, 4), Bytes(64, 0x40));
}

TEST_F(GLTextureAdapterTest, LoadFromMemoryWithoutUploadCopies32BitPixels)
{
    // As the generic single-colour textures use it: raw pixels, no gap.
    const Bytes bgra = bgraPattern(4, 3, 11);
    auto tex = texture("mono");
    m_adapter->loadFromMemory(bgra.data(), Size(4, 3), tex.get(), Texture::PF_RGBA, false, 1);
    ASSERT_NE(glNameOf(*tex), 0u);
    EXPECT_EQ(readTexture(glNameOf(*tex), 4, 3), bgraToRgba(bgra));

    // The adapter's generic textures are made that way at init.
    const Texture* white = m_adapter->getWhiteOpaqueTexture();
    ASSERT_NE(white, nullptr);
    ASSERT_NE(glNameOf(*white), 0u);
    EXPECT_EQ(readTexture(glNameOf(*white), 16, 16), Bytes(16 * 16 * 4, 0xFF));

    // Other formats do nothing on that path.
    auto alpha = texture("alpha");
    m_adapter->loadFromMemory(bgra.data(), Size(4, 3), alpha.get(), Texture::PF_A8, false, 1);
    EXPECT_EQ(alpha->getPlatformTexture(), nullptr);
}

TEST_F(GLTextureAdapterTest, UploadLevelsAndRefusals)
{
    struct Case
    {
        const char* what;
        u32 format, width, height, mips;
        u8 cookedFlags;
        bool s3tc;
        // Expected uploads: compressed flag, GL level, width, height.
        std::vector<UploadRecorder::Call> uploads;
        int errors, warnings;
        // Minification filter of the uploaded texture (0: not checked):
        // mip-mapped only when the uploaded levels reach 1 x 1.
        GLint minFilter = 0; // 0: not checked
    };
    const GLenum bgra = GL_BGRA_EXT;
    const std::vector<Case> cases = {
        {"32-bit chain",
         1,
         4,
         2,
         3,
         0,
         false,
         {{false, 0, 4, 2, 0, bgra}, {false, 1, 2, 1, 0, bgra}, {false, 2, 1, 1, 0, bgra}},
         0,
         0,
         GL_LINEAR_MIPMAP_LINEAR},
        {"alpha", 12, 5, 3, 1, 0, false, {{false, 0, 5, 3, GL_ALPHA, GL_ALPHA}}, 0, 0, GL_LINEAR},
        {"DXT5 compressed",
         4,
         8,
         8,
         2,
         0,
         true,
         {{true, 0, 8, 8, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0}, {true, 1, 4, 4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0}},
         0,
         0,
         GL_LINEAR},
        {"DXT3 decoded", 3, 4, 4, 1, 0, false, {{false, 0, 4, 4, 0, bgra}}, 0, 0},
        // The top level goes on every device from 1024 x 1024 on: level 1
        // becomes GL level 0.
        {"top level dropped", 12, 1024, 1024, 2, 2, false, {{false, 0, 512, 512, GL_ALPHA, GL_ALPHA}}, 0, 0, GL_LINEAR},
        {"smaller: kept",
         12,
         512,
         512,
         2,
         2,
         false,
         {{false, 0, 512, 512, GL_ALPHA, GL_ALPHA}, {false, 1, 256, 256, GL_ALPHA, GL_ALPHA}},
         0,
         0},
        {"no drop flag",
         12,
         1024,
         1024,
         2,
         0,
         false,
         {{false, 0, 1024, 1024, GL_ALPHA, GL_ALPHA}, {false, 1, 512, 512, GL_ALPHA, GL_ALPHA}},
         0,
         0},
        {"16 bits per pixel: no GL format", 13, 4, 4, 1, 0, false, {}, 1, 0},
        {"unknown format", 7, 4, 4, 1, 0, false, {}, 1, 0},
        {"PVRTC without the extension", 21, 8, 8, 4, 0, false, {}, 0, 1},
    };
    for (const Case& c : cases)
    {
        m_adapter->setS3TCSupported(c.s3tc);
        const u64 bytes = computeTextureMipChainSize(c.format, c.width, c.height, c.mips);
        Bytes data(128 + bytes, 0x5A);
        auto tex = texture(c.what);
        TextureCookedHeader header;
        header.m_cookedFlags = c.cookedFlags;
        tex->setGenericParams(header);
        ZOR::Test::LogLineCapture log;
        UploadRecorder recorder(false);
        m_adapter->loadFromMemory(data.data(), Size(static_cast<f32>(c.width), static_cast<f32>(c.height)), tex.get(),
                                  static_cast<Texture::PixFormat>(c.format), true, c.mips);
        EXPECT_EQ(log.errors, c.errors) << c.what << "\n" << log.lines;
        EXPECT_EQ(log.warnings, c.warnings) << c.what << "\n" << log.lines;
        EXPECT_EQ(tex->getPlatformTexture() != nullptr, !c.uploads.empty()) << c.what;
        if (c.minFilter != 0 && glNameOf(*tex) != 0)
        {
            glBindTexture(GL_TEXTURE_2D, glNameOf(*tex));
            GLint filter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            EXPECT_EQ(filter, c.minFilter) << c.what;
        }
        ASSERT_EQ(recorder.m_calls.size(), c.uploads.size()) << c.what;
        for (size_t i = 0; i < c.uploads.size(); ++i)
        {
            const UploadRecorder::Call& got = recorder.m_calls[i];
            const UploadRecorder::Call& want = c.uploads[i];
            EXPECT_EQ(got.compressed, want.compressed) << c.what << " upload " << i;
            EXPECT_EQ(got.level, want.level) << c.what << " upload " << i;
            EXPECT_EQ(got.width, want.width) << c.what << " upload " << i;
            EXPECT_EQ(got.height, want.height) << c.what << " upload " << i;
            if (want.internalFormat != 0)
            {
                EXPECT_EQ(got.internalFormat, want.internalFormat) << c.what << " upload " << i;
            }
            EXPECT_EQ(got.format, want.format) << c.what << " upload " << i;
        }
    }
}

TEST_F(GLTextureAdapterTest, DamagedFilesAndNullTexturesAreRefused)
{
    ZOR::Test::LogLineCapture log;
    auto tex = texture("bad");
    // Missing file, wrong signature, DDS claiming more pixels than present.
    EXPECT_FALSE(m_adapter->loadTexture(tex.get(), Path("tex/none.tga.ckd")));
    Bytes wrong = cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, 0));
    wrong[5] = 'Y';
    putFile("tex/wrong.tga.ckd", wrong);
    EXPECT_FALSE(m_adapter->loadTexture(tex.get(), Path("tex/wrong.tga.ckd")));
    putFile("tex/short.tga.ckd", cookedFile(64, 64, 1, "DXT5", Bytes(100, 0)));
    EXPECT_FALSE(m_adapter->loadTexture(tex.get(), Path("tex/short.tga.ckd")));
    EXPECT_EQ(m_adapter->getPendingTextureUploadCount(), 0u);
    EXPECT_EQ(tex->getPlatformTexture(), nullptr);

    // Null textures: refused (the data stays with the caller), no crash.
    putFile("tex/ok.tga.ckd", cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, 0)));
    EXPECT_FALSE(m_adapter->loadTexture(nullptr, Path("tex/ok.tga.ckd")));
    u8* data = allocateTextureUploadBuffer(16);
    ASSERT_NE(data, nullptr);
    std::memcpy(data, cookedFile(2, 2, 1, "ARGB", bgraPattern(2, 2, 0)).data() + TextureCookedHeader::SIZE, 128 + 16);
    EXPECT_EQ(m_adapter->loadTextureFromPlatformRawData(nullptr, data, 128 + 16), 0u);
    freeTextureUploadBuffer(data);
    const Bytes pixels = withGap(bgraPattern(2, 2, 0));
    m_adapter->loadFromMemory(pixels.data(), Size(2, 2), nullptr, Texture::PF_RGBA, true, 1);
    m_adapter->createTexture(nullptr, 4, 4, 1, Texture::PF_RGBA, 0, false);
    LOCKED_TEXTURE locked;
    m_adapter->lockTexture(nullptr, &locked, 0);
    m_adapter->lockTexture(tex.get(), &locked, 0); // no platform texture: nothing
    EXPECT_EQ(locked.m_bits, nullptr);
    m_adapter->unlockTexture(nullptr);
    m_adapter->cleanupTexture(nullptr);
    m_adapter->cleanupTextureInternal(nullptr);
    EXPECT_GT(log.errors, 0);
}

TEST(TextureUnitDirtyWord, UnitChangesReachTheAdapterWord)
{
    u32 word = 0x10000u;
    TextureUnitStates units;
    units.setDirtyWord(&word);
    BasePlatformTexture* some = reinterpret_cast<BasePlatformTexture*>(uintptr_t{32});
    units.setTextureBind(2, some, true);
    units.setTextureAdressingMode(5, 0, 1);
    units.setSamplerState(15, 9, 0);
    EXPECT_EQ(word, 0x10000u | (1u << 2) | (1u << 5) | (1u << 15));
    // Asking a unit for what it already holds marks nothing: no new bind.
    word = 0;
    units.setTextureBind(2, some, true);
    units.setTextureAdressingMode(5, 0, 1);
    EXPECT_EQ(word, 0u);
    units.setTextureBind(2, some, false);
    EXPECT_EQ(word, 1u << 2);
    word = 0x10000u | (1u << 2) | (1u << 5) | (1u << 15);
    // A refused unit marks nothing; clearing the states' own bits leaves the
    // word to its owner.
    units.setTextureBind(16, nullptr, true);
    units.clearDirty(0xFFFF);
    EXPECT_EQ(word, 0x10000u | (1u << 2) | (1u << 5) | (1u << 15));

    // A deleted texture is forgotten by every unit bound to it, which are marked.
    BasePlatformTexture* gone = reinterpret_cast<BasePlatformTexture*>(uintptr_t{64});
    BasePlatformTexture* other = reinterpret_cast<BasePlatformTexture*>(uintptr_t{128});
    units.setTextureBind(1, gone, true);
    units.setTextureBind(7, gone, false);
    units.setTextureBind(8, other, false);
    word = 0;
    units.clearDirty(0xFFFF);
    units.forgetTexture(gone);
    EXPECT_EQ(units.getUnit(1).texture, nullptr);
    EXPECT_EQ(units.getUnit(7).texture, nullptr);
    EXPECT_EQ(units.getUnit(8).texture, other);
    EXPECT_EQ(word, (1u << 1) | (1u << 7));
    EXPECT_EQ(units.getDirtyMask(), (1u << 1) | (1u << 7));
}
