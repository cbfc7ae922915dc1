// What the upload does with each pixel format (GL formats, levels and their
// source bytes, the top-level drop) and the per-unit texture state that draw
// calls record.
#include "LogLineCapture.h"
#include "adapters/GFXAdapter_OpenGLES2/GLTextureFormat.h"
#include "adapters/GFXAdapter_OpenGLES2/TextureUnitStates.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
BasePlatformTexture* fakeTexture(uintptr_t n)
{
    return reinterpret_cast<BasePlatformTexture*>(n * 16);
}
} // namespace

TEST(TextureUpload, GLFormatsPerPixelFormat)
{
    struct Case
    {
        u32 pixFormat;
        bool s3tc;
        bool valid, compressed, decode;
        u32 internalFormat, format;
    };
    const Case cases[] = {
        {1, false, true, false, false, GL_RGBA, GL_BGRA_EXT},
        {12, false, true, false, false, GL_ALPHA, GL_ALPHA},
        {14, true, true, false, false, GL_ALPHA, GL_ALPHA},
        {21, false, true, true, false, 0x8C02, 0x8C02},
        {2, true, true, true, false, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT},
        {3, true, true, true, false, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
        {4, true, true, true, false, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
        {2, false, true, false, true, GL_RGBA, GL_BGRA_EXT},
        {4, false, true, false, true, GL_RGBA, GL_BGRA_EXT},
        {13, false, false, false, false, 0, 0},
        {0, false, false, false, false, 0, 0},
        {7, true, false, false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        const GLTextureFormat gl = glTextureFormatFor(c.pixFormat, c.s3tc);
        EXPECT_EQ(gl.valid, c.valid) << c.pixFormat << " s3tc " << c.s3tc;
        EXPECT_EQ(gl.compressed, c.compressed) << c.pixFormat << " s3tc " << c.s3tc;
        EXPECT_EQ(gl.decodeDXT, c.decode) << c.pixFormat << " s3tc " << c.s3tc;
        EXPECT_EQ(gl.internalFormat, c.internalFormat) << c.pixFormat << " s3tc " << c.s3tc;
        EXPECT_EQ(gl.format, c.format) << c.pixFormat << " s3tc " << c.s3tc;
        EXPECT_EQ(gl.type, c.valid && !c.compressed ? static_cast<u32>(GL_UNSIGNED_BYTE) : 0u) << c.pixFormat;
    }
}

TEST(TextureUpload, LevelsAndTheirSourceBytes)
{
    TextureUploadLevel levels[MAX_TEXTURE_UPLOAD_LEVELS];
    // 8 x 4 DXT1, three levels: blocks 2 x 1, 1 x 1, 1 x 1.
    ASSERT_EQ(planTextureUpload(2, 8, 4, 3, false, levels), 3u);
    const u32 sizes[] = {16, 8, 8};
    const u64 offsets[] = {128, 144, 152};
    const u32 widths[] = {8, 4, 2};
    const u32 heights[] = {4, 2, 1};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(levels[i].size, sizes[i]) << i;
        EXPECT_EQ(levels[i].offset, offsets[i]) << i;
        EXPECT_EQ(levels[i].width, widths[i]) << i;
        EXPECT_EQ(levels[i].height, heights[i]) << i;
        EXPECT_EQ(levels[i].glLevel, i);
        EXPECT_FALSE(levels[i].dropped);
    }

    // A dropped top level is skipped in the source; 1024 x 1024 becomes GL level 0.
    ASSERT_EQ(planTextureUpload(1, 2048, 2048, 12, true, levels), 12u);
    EXPECT_TRUE(levels[0].dropped);
    EXPECT_FALSE(levels[1].dropped);
    EXPECT_EQ(levels[1].glLevel, 0u);
    EXPECT_EQ(levels[1].width, 1024u);
    EXPECT_EQ(levels[1].offset, 128u + 4u * 2048 * 2048);
    EXPECT_EQ(levels[11].glLevel, 10u);
    EXPECT_EQ(levels[11].width, 1u);

    // A single level is never dropped; a count of 0 is one level; past the
    // most levels GL takes, the first ones are kept.
    ASSERT_EQ(planTextureUpload(1, 4, 4, 1, true, levels), 1u);
    EXPECT_FALSE(levels[0].dropped);
    EXPECT_EQ(planTextureUpload(1, 4, 4, 0, false, levels), 1u);
    ASSERT_EQ(planTextureUpload(1, 4, 4, MAX_TEXTURE_UPLOAD_LEVELS + 1, false, levels), MAX_TEXTURE_UPLOAD_LEVELS);
    EXPECT_EQ(levels[2].width, 1u);
    EXPECT_EQ(levels[MAX_TEXTURE_UPLOAD_LEVELS - 1].offset, 128u + 64 + 16 + 4 * (MAX_TEXTURE_UPLOAD_LEVELS - 3));
}

TEST(TextureUnitStates, SettersMapToGLValuesAndMarkTheirUnit)
{
    TextureUnitStates units;
    for (u32 i = 0; i < TextureUnitStates::UNIT_COUNT; ++i)
    {
        EXPECT_EQ(units.getUnit(i).wrapS, static_cast<u32>(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(units.getUnit(i).filter[1], static_cast<u32>(GL_LINEAR));
    }
    EXPECT_EQ(units.getDirtyMask(), 0u);

    units.setTextureAdressingMode(3, 5, 1);
    EXPECT_EQ(units.getUnit(3).wrapS, static_cast<u32>(GL_REPEAT));
    EXPECT_EQ(units.getUnit(3).wrapT, static_cast<u32>(GL_MIRRORED_REPEAT));
    units.setTextureAdressingMode(4, 2, 0);
    EXPECT_EQ(units.getUnit(4).wrapS, static_cast<u32>(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(units.getUnit(4).wrapT, static_cast<u32>(GL_REPEAT));
    EXPECT_EQ(units.getDirtyMask(), (1u << 3) | (1u << 4));

    units.setTextureBind(15, fakeTexture(1), false);
    EXPECT_EQ(units.getUnit(15).texture, fakeTexture(1));
    EXPECT_EQ(units.getUnit(15).filter[0], static_cast<u32>(GL_NEAREST));
    EXPECT_EQ(units.getUnit(15).filter[1], static_cast<u32>(GL_NEAREST));
    units.setTextureBind(15, fakeTexture(2), true);
    EXPECT_EQ(units.getUnit(15).filter[0], static_cast<u32>(GL_LINEAR));

    struct Case
    {
        u32 type;
        i32 value;
        u32 wrapS, wrapT, filter0, filter1;
    };
    const Case cases[] = {
        {0, 1, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_LINEAR, GL_LINEAR},
        {0, 0, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR},
        {1, -3, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},
        {2, 0, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_LINEAR},
        {3, 0, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST},
        {2, 7, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_NEAREST},
        {4, 1, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_NEAREST}, // unknown type: no change
    };
    units.setTextureAdressingMode(6, 0, 0);
    for (const Case& c : cases)
    {
        units.clearDirty(1u << 6);
        units.setSamplerState(6, c.type, c.value);
        const TextureUnitStates::Unit& unit = units.getUnit(6);
        EXPECT_EQ(unit.wrapS, c.wrapS) << "type " << c.type << " value " << c.value;
        EXPECT_EQ(unit.wrapT, c.wrapT) << "type " << c.type << " value " << c.value;
        EXPECT_EQ(unit.filter[0], c.filter0) << "type " << c.type << " value " << c.value;
        EXPECT_EQ(unit.filter[1], c.filter1) << "type " << c.type << " value " << c.value;
        EXPECT_TRUE(units.getDirtyMask() & (1u << 6)) << "type " << c.type << " still marks the unit";
    }

    // Forgetting the textures keeps the dirty bits.
    const u32 dirty = units.getDirtyMask();
    units.invalidateSamplers();
    EXPECT_EQ(units.getUnit(15).texture, nullptr);
    EXPECT_EQ(units.getDirtyMask(), dirty);

    // A unit past the last is refused: no state and no dirty bit changes.
    ZOR::Test::LogLineCapture log;
    units.setTextureBind(16, fakeTexture(3), true);
    units.setTextureAdressingMode(40, 1, 1);
    units.setSamplerState(0xFFFFFFFF, 0, 1);
    EXPECT_EQ(log.errors, 3);
    EXPECT_EQ(units.getDirtyMask(), dirty);
    EXPECT_EQ(units.getUnit(0).wrapS, static_cast<u32>(GL_CLAMP_TO_EDGE));
}
