// Textures of the OpenGL ES 2 adapter: cooked texture files read on any
// thread into upload buffers (DXT decoded there when the device lacks S3TC),
// the upload and clean-up queues that the frame-start flush runs on the
// graphics thread, blank textures filled through lock and unlock, and the
// per-unit texture state of the draw calls.
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "adapters/GFXAdapter_OpenGLES2/GLTextureFormat.h"
#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/Texture.h"
#include "engine/file/FileManager.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace ZOR
{
namespace
{
// The device's performance tier (1 lowest to 4; -1 unknown): tiers 1 and 2
// drop the top mip level of textures that allow it.
i32 graphicsTier()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getDeviceInfo().graphicsTier : -1;
}

bool sizeAccepted(u32 width, u32 height)
{
    return width != 0 && height != 0 && width <= DDSSurfaceDesc::MAX_DIMENSION &&
           height <= DDSSurfaceDesc::MAX_DIMENSION;
}
} // namespace

u32 GFXAdapter_OpenGLES2::bgraInternalFormat() const
{
    return m_bgraIntoRGBA ? GL_RGBA : GL_BGRA_EXT;
}

void GFXAdapter_OpenGLES2::initTextureSupport()
{
    m_s3tcSupported = OpenGLExtensionIsSupported("GL_EXT_texture_compression_s3tc");
    m_pvrtcSupported = OpenGLExtensionIsSupported("GL_IMG_texture_compression_pvrtc");
    // Where BGRA pixels may go into RGBA storage the texture keeps the RGBA
    // internal format; the plain BGRA extension wants BGRA storage.
    m_bgraIntoRGBA = OpenGLExtensionIsSupported("GL_APPLE_texture_format_BGRA8888");
    m_textureUnits.setDirtyWord(&m_stateDirty);
    invalidateSamplers();
}

// ---------------------------------------------------------------------------
// Loading (any thread)

bool GFXAdapter_OpenGLES2::loadTexture(Texture* texture, const Path& cookedPath)
{
    if (texture == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: loadTexture without a texture");
        return false;
    }
    FileManager* files = FileManager::getptr();
    File* file = files ? files->openFile(cookedPath, FileManager::OpenMode_Read) : nullptr;
    if (file == nullptr)
        return false;
    TextureCookedHeader header;
    if (!readCookedTextureHeader(*file, header))
    {
        files->closeFile(file);
        return false;
    }
    texture->setGenericParams(header);
    const u64 bytes = file->getLength() - header.m_dataOffset;
    DDSSurfaceDesc surface;
    u8* data = readTexturePlatformData(*file, header, surface);
    files->closeFile(file);
    if (data == nullptr)
        return false;
    if (loadTextureFromPlatformRawData(texture, data, bytes) == 0)
    {
        freeTextureUploadBuffer(data);
        return false;
    }
    return true;
}

u32 GFXAdapter_OpenGLES2::loadTextureFromPlatformRawData(Texture* texture, unsigned char*& data, u64 size)
{
    if (texture == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: texture data without a texture, not queued");
        return 0;
    }
    DDSSurfaceDesc surface;
    if (!readDDSSurfaceDesc(data, size, surface))
        return 0;
    // DXT is decoded here, on the loading thread, so that the graphics
    // thread only uploads.
    if (!prepareTexturePlatformData(data, surface, m_s3tcSupported))
        return 0;
    setTextureSize(texture, Size(static_cast<f32>(surface.width), static_cast<f32>(surface.height)));
    texture->setStorageSize(surface.width, surface.height);
    texture->setPixFormat(surface.pixFormat);
    texture->setMipLevelCount(surface.mipLevels);
    updateCachedScaleValues(texture);
    textureGLES2 entry;
    entry.m_data = data;
    entry.m_texture = texture;
    entry.m_width = surface.width;
    entry.m_height = surface.height;
    entry.m_pixFormat = surface.pixFormat;
    entry.m_mipCount = surface.mipLevels;
    bool queued = false;
    {
        ScopeLock<Mutex> guard(m_textureUploadLock);
        queued = m_textureUploads.push_back(entry);
        if (queued)
            texture->setQueuedUploadCount(texture->getQueuedUploadCount() + 1);
    }
    if (!queued)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue a texture upload");
        return 0;
    }
    return 2;
}

// ---------------------------------------------------------------------------
// Uploads (graphics thread)

void GFXAdapter_OpenGLES2::bindTextureForUpload(u32 name)
{
    gGL.glBindTexture(GL_TEXTURE_2D, name);
    forgetTextureBindings();
    // Whichever unit is active now holds this texture: every unit binds its
    // own again at the next draw.
    m_textureUnits.markAllUnits();
    markStateDirty(DirtyTextureUnits);
}

void GFXAdapter_OpenGLES2::loadFromMemory(const void* data, const Size& size, Texture* texture,
                                          Texture::PixFormat format, bool upload, u32 mipCount)
{
    if (texture == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: loadFromMemory without a texture");
        return;
    }
    queueTextureCleanup(texture);
    if (data == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: loadFromMemory without pixels");
        return;
    }
    const u32 width = static_cast<u32>(size.m_width);
    const u32 height = static_cast<u32>(size.m_height);
    if (!sizeAccepted(width, height))
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: texture size %u x %u refused", width, height);
        return;
    }
    if (!upload)
    {
        // Only 32-bit pixels, taken as they stand (no header gap), into a
        // blank texture.
        if (format != Texture::PF_RGBA)
            return;
        createTexture(texture, width, height, 1, format, 0, false);
        LOCKED_TEXTURE locked;
        lockTexture(texture, &locked, 0);
        if (locked.m_bits == nullptr)
            return;
        const u8* source = static_cast<const u8*>(data);
        for (u32 y = 0; y < height; ++y)
            std::memcpy(static_cast<u8*>(locked.m_bits) + static_cast<u64>(y) * locked.m_pitch,
                        source + static_cast<u64>(y) * width * 4, static_cast<u64>(width) * 4);
        unlockTexture(texture);
        return;
    }

    const GLTextureFormat gl = glTextureFormatFor(format, m_s3tcSupported);
    if (!gl.valid)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: pixel format %u has no GL format, texture not uploaded", format);
        return;
    }
    if (format == Texture::PF_PVRTC4 && !m_pvrtcSupported)
    {
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: PVRTC is not supported by this device, %u x %u texture skipped", width,
                        height);
        return;
    }
    const u32 levels = mipCount ? mipCount : 1;
    const bool dropTop =
        dropsTopMipLevel(levels, texture->getCookedFlags(), width, height, static_cast<u32>(graphicsTier()));
    TextureUploadLevel plan[MAX_TEXTURE_UPLOAD_LEVELS];
    const u32 planned = planTextureUpload(format, width, height, levels, dropTop, plan);
    if (planned < levels)
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: %u mip levels, only the first %u are uploaded", levels, planned);
    // Mip-mapped filtering only when the uploaded levels reach 1 x 1: an
    // incomplete chain would leave the texture unusable (it samples black).
    const u32 uploaded = dropTop ? planned - 1 : planned;
    const bool fullChain = uploaded > 1 && plan[planned - 1].width == 1 && plan[planned - 1].height == 1;

    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    PlatformTexture* platform = new (MemoryId::mId_Texture) PlatformTexture;
    if (platform == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for a texture object");
        gGL.glDeleteTextures(1, &name);
        return;
    }
    platform->m_glName = name;
    texture->setPlatformTexture(platform);
    bindTextureForUpload(name);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, fullChain ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const u8* base = static_cast<const u8*>(data);
    const u32 internalFormat = gl.format == GL_BGRA_EXT ? bgraInternalFormat() : gl.internalFormat;
    for (u32 i = 0; i < planned; ++i)
    {
        const TextureUploadLevel& level = plan[i];
        if (level.dropped)
            continue;
        const u8* pixels = base + level.offset;
        const GLsizei w = static_cast<GLsizei>(level.width);
        const GLsizei h = static_cast<GLsizei>(level.height);
        if (gl.decodeDXT)
        {
            const u64 bytes = static_cast<u64>(4) * level.width * level.height;
            u8* decoded = static_cast<u8*>(Memory::alignedMallocCategory(bytes, 16, MemoryId::mId_Texture));
            if (decoded == nullptr)
            {
                ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to decode a %u x %u level", level.width, level.height);
                break;
            }
            decompressDXTImage(decoded, w, h, pixels, dxtMethodForPixFormat(format));
            gGL.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level.glLevel), static_cast<GLint>(internalFormat), w, h,
                             0, gl.format, GL_UNSIGNED_BYTE, decoded);
            Memory::alignedFree(decoded);
        }
        else if (gl.compressed)
        {
            gGL.glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level.glLevel), gl.internalFormat, w, h, 0,
                                       static_cast<GLsizei>(level.size), pixels);
        }
        else
        {
            gGL.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level.glLevel), static_cast<GLint>(internalFormat), w, h,
                             0, gl.format, gl.type, pixels);
        }
    }
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GFXAdapter_OpenGLES2::createTexture(Texture* texture, u32 width, u32 height, u32, Texture::PixFormat, u32, bool)
{
    if (texture == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: createTexture without a texture");
        return;
    }
    if (!sizeAccepted(width, height))
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: blank texture of %u x %u refused", width, height);
        return;
    }
    // A texture created again lets its previous GL object go.
    queueTextureCleanup(texture);
    PlatformTexture* platform = new (MemoryId::mId_Texture) PlatformTexture;
    if (platform == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for a texture object");
        return;
    }
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    bindTextureForUpload(name);
    // The initial texels are undefined: GL allocates the storage alone.
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    platform->m_glName = name;
    texture->setPlatformTexture(platform);
    setTextureSize(texture, Size(static_cast<f32>(width), static_cast<f32>(height)));
    texture->setStorageSize(width, height);
    texture->setMipLevelCount(0);
    texture->setPixFormat(Texture::PF_RGBA);
    updateCachedScaleValues(texture);
}

void GFXAdapter_OpenGLES2::generateTexture(Texture*) {}

void GFXAdapter_OpenGLES2::lockTexture(Texture* texture, LOCKED_TEXTURE* locked, u32)
{
    if (texture == nullptr || locked == nullptr)
        return;
    PlatformTexture* platform = dynamic_cast<PlatformTexture*>(texture->getPlatformTexture());
    if (platform == nullptr)
        return;
    // The buffer holds level 0, the size unlockTexture uploads from it.
    u32 size = 0;
    u32 pitch = 0;
    ComputeTextureMipLevelSizeAndPitch(texture->getPixFormat(), texture->getStorageWidth(), texture->getStorageHeight(),
                                       0, &size, &pitch);
    // malloc's blocks are 16-byte aligned on this platform; the platform
    // texture frees the pixels with Memory::free.
    u8* pixels = static_cast<u8*>(Memory::mallocCategory(size, MemoryId::mId_Texture));
    if (pixels == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to lock a texture of %u bytes", size);
        return;
    }
    Memory::free(platform->m_pendingPixels);
    platform->m_pendingPixels = pixels;
    locked->m_pitch = pitch;
    locked->m_bits = pixels;
}

void GFXAdapter_OpenGLES2::unlockTexture(Texture* texture)
{
    if (texture == nullptr)
        return;
    PlatformTexture* platform = dynamic_cast<PlatformTexture*>(texture->getPlatformTexture());
    if (platform == nullptr)
        return;
    bindTextureForUpload(platform->m_glName);
    if (platform->m_pendingPixels != nullptr)
    {
        const u32 format = texture->getPixFormat();
        const GLTextureFormat gl = glTextureFormatFor(format, false);
        if (gl.valid && !gl.compressed)
        {
            const u32 internalFormat = gl.format == GL_BGRA_EXT ? bgraInternalFormat() : gl.internalFormat;
            gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat),
                             static_cast<GLsizei>(texture->getStorageWidth()),
                             static_cast<GLsizei>(texture->getStorageHeight()), 0, gl.format, GL_UNSIGNED_BYTE,
                             platform->m_pendingPixels);
            gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        }
        else
        {
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: locked pixels of format %u cannot be uploaded", format);
        }
        Memory::free(platform->m_pendingPixels);
        platform->m_pendingPixels = nullptr;
    }
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    platform->m_wrapName = 0;
}

// ---------------------------------------------------------------------------
// Release

void GFXAdapter_OpenGLES2::purgeTextureUploads(Texture* texture)
{
    ScopeLock<Mutex> guard(m_textureUploadLock);
    for (u32 i = m_textureUploads.size(); i-- > 0;)
    {
        if (m_textureUploads[i].m_texture != texture)
            continue;
        freeTextureUploadBuffer(m_textureUploads[i].m_data);
        m_textureUploads.removeAt(i);
    }
    texture->setQueuedUploadCount(0);
}

void GFXAdapter_OpenGLES2::queueTextureCleanup(Texture* texture)
{
    BasePlatformTexture* platform = texture->getPlatformTexture();
    if (platform == nullptr)
        return;
    bool queued = false;
    {
        ScopeLock<Mutex> guard(m_textureCleanupLock);
        queued = m_textureCleanups.push_back(platform);
    }
    if (!queued)
    {
        // The GL name cannot be deleted off the graphics thread: it stays
        // allocated; the object goes with the texture as before.
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to queue a texture deletion");
        return;
    }
    texture->detachPlatformTexture();
}

void GFXAdapter_OpenGLES2::cleanupTexture(Texture* texture)
{
    if (texture == nullptr)
        return;
    // Uploads still queued for it would otherwise reach a texture that is
    // flushed or gone.
    purgeTextureUploads(texture);
    queueTextureCleanup(texture);
}

void GFXAdapter_OpenGLES2::cleanupBaseTexture(Texture* texture)
{
    cleanupTexture(texture);
}

void GFXAdapter_OpenGLES2::cleanupTextureInternal(BasePlatformTexture* platformTexture)
{
    if (platformTexture == nullptr)
        return;
    // No unit may keep pointing at the deleted object.
    m_textureUnits.forgetTexture(platformTexture);
    if (PlatformTexture* platform = dynamic_cast<PlatformTexture*>(platformTexture))
    {
        if (platform->m_glName != 0 && m_initialized)
        {
            const GLuint name = platform->m_glName;
            gGL.glDeleteTextures(1, &name);
            // GL unbinds it from every unit; its name may come back.
            forgetTextureBindings();
        }
        platform->m_glName = 0;
    }
    delete platformTexture;
}

// ---------------------------------------------------------------------------
// Queues

void GFXAdapter_OpenGLES2::flushPendingTextures()
{
    if (!m_initialized)
        return;
    for (u32 i = 0; i < MaxTextureUploadsPerFlush; ++i)
    {
        textureGLES2 entry;
        {
            ScopeLock<Mutex> guard(m_textureUploadLock);
            if (m_textureUploads.empty())
                break;
            entry = m_textureUploads.back();
            m_textureUploads.pop_back();
            if (Texture* texture = entry.m_texture)
                texture->setQueuedUploadCount(texture->getQueuedUploadCount() - 1);
        }
        // No lock is held while uploading: a loading thread is never blocked
        // by an upload.
        if (Texture* texture = entry.m_texture)
            loadFromMemory(entry.m_data, Size(static_cast<f32>(entry.m_width), static_cast<f32>(entry.m_height)),
                           texture, static_cast<Texture::PixFormat>(entry.m_pixFormat), true, entry.m_mipCount);
        freeTextureUploadBuffer(entry.m_data);
    }
    ScopeLock<Mutex> guard(m_textureCleanupLock);
    for (u32 i = 0; i < m_textureCleanups.size(); ++i)
        cleanupTextureInternal(m_textureCleanups[i]);
    m_textureCleanups.clear();
}

void GFXAdapter_OpenGLES2::releasePendingTextures()
{
    {
        ScopeLock<Mutex> guard(m_textureUploadLock);
        for (u32 i = 0; i < m_textureUploads.size(); ++i)
        {
            freeTextureUploadBuffer(m_textureUploads[i].m_data);
            if (Texture* texture = m_textureUploads[i].m_texture)
                texture->setQueuedUploadCount(0);
        }
        m_textureUploads.clear();
    }
    ScopeLock<Mutex> guard(m_textureCleanupLock);
    for (u32 i = 0; i < m_textureCleanups.size(); ++i)
        cleanupTextureInternal(m_textureCleanups[i]);
    m_textureCleanups.clear();
}

u32 GFXAdapter_OpenGLES2::getPendingTextureUploadCount()
{
    ScopeLock<Mutex> guard(m_textureUploadLock);
    return m_textureUploads.size();
}

u32 GFXAdapter_OpenGLES2::getPendingTextureCleanupCount()
{
    ScopeLock<Mutex> guard(m_textureCleanupLock);
    return m_textureCleanups.size();
}

// ---------------------------------------------------------------------------
// Per-unit texture state

void GFXAdapter_OpenGLES2::SetTextureBind(u32 unit, BasePlatformTexture* texture, bool linear)
{
    m_textureUnits.setTextureBind(unit, texture, linear);
}

void GFXAdapter_OpenGLES2::setTextureAdressingMode(u32 unit, GFX_TEXADRESSMODE u, GFX_TEXADRESSMODE v)
{
    m_textureUnits.setTextureAdressingMode(unit, u, v);
}

void GFXAdapter_OpenGLES2::setSamplerState(u32 unit, GFX_SAMPLERSTATETYPE type, i32 value)
{
    m_textureUnits.setSamplerState(unit, type, value);
}

void GFXAdapter_OpenGLES2::invalidateSamplers()
{
    m_textureUnits.invalidateSamplers();
}

void GFXAdapter_OpenGLES2::SetTexture(u32 unit, const Texture* texture, bool linear)
{
    SetTextureBind(unit, texture ? texture->getPlatformTexture() : nullptr, linear);
    if (texture != nullptr)
        setTextureAdressingMode(unit, static_cast<GFX_TEXADRESSMODE>(texture->getAddressModeU()),
                                static_cast<GFX_TEXADRESSMODE>(texture->getAddressModeV()));
}

void GFXAdapter_OpenGLES2::bindTexture(u32 unit, Texture* texture, bool linear, GFX_TEXADRESSMODE u,
                                       GFX_TEXADRESSMODE v)
{
    SetTextureBind(unit, texture ? texture->getPlatformTexture() : nullptr, linear);
    setTextureAdressingMode(unit, u, v);
}

void GFXAdapter_OpenGLES2::bindTexture(u32 unit, BasePlatformTexture* texture, bool linear, GFX_TEXADRESSMODE u,
                                       GFX_TEXADRESSMODE v)
{
    SetTextureBind(unit, texture, linear);
    setTextureAdressingMode(unit, u, v);
}
} // namespace ZOR
