#include "adapters/GFXAdapter_OpenGLES2/GLTextureFormat.h"

#include "adapters/GFXAdapter_OpenGLES2/MipLevelSizeAndPitch.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "engine/display/Texture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#ifndef GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG
#define GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG 0x8C02
#endif

namespace ZOR
{
GLTextureFormat glTextureFormatFor(u32 pixFormat, bool s3tcSupported)
{
    GLTextureFormat out;
    switch (pixFormat)
    {
    case Texture::PF_RGBA:
        out.valid = true;
        out.internalFormat = GL_RGBA;
        out.format = GL_BGRA_EXT;
        out.type = GL_UNSIGNED_BYTE;
        break;
    case Texture::PF_A8:
    case Texture::PF_A8_2:
        out.valid = true;
        out.internalFormat = GL_ALPHA;
        out.format = GL_ALPHA;
        out.type = GL_UNSIGNED_BYTE;
        break;
    case Texture::PF_PVRTC4:
        out.valid = true;
        out.compressed = true;
        out.internalFormat = GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
        out.format = GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
        break;
    case Texture::PF_DXT1:
    case Texture::PF_DXT3:
    case Texture::PF_DXT5:
        out.valid = true;
        if (s3tcSupported)
        {
            out.compressed = true;
            out.internalFormat = pixFormat == Texture::PF_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                 : pixFormat == Texture::PF_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                                 : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            out.format = out.internalFormat;
        }
        else
        {
            out.decodeDXT = true;
            out.internalFormat = GL_RGBA;
            out.format = GL_BGRA_EXT;
            out.type = GL_UNSIGNED_BYTE;
        }
        break;
    default:
        break;
    }
    return out;
}

u32 planTextureUpload(u32 pixFormat, u32 width, u32 height, u32 mipCount, bool dropTop,
                      TextureUploadLevel (&levels)[MAX_TEXTURE_UPLOAD_LEVELS])
{
    // The count comes from data: GL takes no level past a 16384 chain's, so
    // the levels before that are kept.
    u32 count = mipCount ? mipCount : 1;
    if (count > MAX_TEXTURE_UPLOAD_LEVELS)
        count = MAX_TEXTURE_UPLOAD_LEVELS;
    // The only level of a texture is never dropped.
    const bool drop = dropTop && count >= 2;
    u64 offset = DDSSurfaceDesc::HEADER_SIZE;
    for (u32 level = 0; level < count; ++level)
    {
        TextureUploadLevel& entry = levels[level];
        entry.offset = offset;
        ComputeTextureMipLevelSizeAndPitch(pixFormat, width, height, level, &entry.size, nullptr);
        entry.width = mipLevelExtent(width, level);
        entry.height = mipLevelExtent(height, level);
        entry.dropped = drop && level == 0;
        entry.glLevel = drop ? (level ? level - 1 : 0) : level;
        offset += entry.size;
    }
    return count;
}
} // namespace ZOR
