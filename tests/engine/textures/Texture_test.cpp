#include "../../core/file/FileTestSupport.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/boot/PrefetchFactory.h"
#include "engine/display/DisplayPrefetch.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/Texture.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;

namespace
{
// A header laid out by hand, little-endian, field by field.
std::string headerBytes(u16 w, u16 h, u16 d, u32 opaque, u32 second)
{
    std::string b;
    auto le = [&b](u64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    };
    le(w, 2);
    le(h, 2);
    le(d, 2);
    le(0xA1, 1); // the single 8-bit value
    le(opaque, 4);
    le(second, 4);
    le(0xB2, 1);
    le(0xC3, 1);
    le(0x04030201u, 4); // format word
    return b;
}

bool readHeader(const std::string& bytes, TextureCookedHeader& out)
{
    return TextureCookedHeader::read(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()), out);
}
} // namespace

TEST(TextureCookedHeaderTest, HandLaidHeaderSetsTheTexturesParameters)
{
    String8::createThreadsData();
    const std::string bytes = headerBytes(64, 32, 2, 1024, 4096);
    ASSERT_EQ(bytes.size(), TextureCookedHeader::CookedSize);
    TextureCookedHeader header;
    ASSERT_TRUE(readHeader(bytes + "pixels follow", header));
    EXPECT_EQ(header.m_width, 64u);
    EXPECT_EQ(header.m_height, 32u);
    EXPECT_EQ(header.m_depth, 2u);
    EXPECT_EQ(header.m_opaquePixelCount, 1024u);
    EXPECT_EQ(header.m_secondPixelCount, 4096u);
    EXPECT_EQ(header.m_format, 0x04030201u);

    u8 written[TextureCookedHeader::CookedSize];
    header.write(written);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written), sizeof(written)), bytes);

    {
        Texture texture(Path("t.tga"));
        EXPECT_EQ(texture.getFormat(), 66051u) << "bytes 3, 2, 1, 0 until a header is read";
        EXPECT_FLOAT_EQ(texture.getSecondRatio(), 0.25f);
        texture.setGenericParams(header);
        EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), 1024.0f / 4096.0f);
        EXPECT_FLOAT_EQ(texture.getSecondRatio(), 1.0f);
        EXPECT_EQ(texture.getHeaderValue0(), 0xA1u);
        EXPECT_EQ(texture.getHeaderValue1(), 0xB2u);
        EXPECT_EQ(texture.getHeaderValue2(), 0xC3u);
        EXPECT_EQ(texture.getFormat(), 0x04030201u);
    }
    String8::deleteThreadsData();
}

TEST(TextureCookedHeaderTest, BadHeadersAreRefusedAndLeaveTheOutputAlone)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
    };
    const std::string whole = headerBytes(8, 8, 1, 64, 0);
    const Case cases[] = {
        {"complete", whole, true},
        {"one byte short", whole.substr(0, whole.size() - 1), false},
        {"empty", std::string(), false},
        {"opaque count above the pixels", headerBytes(8, 8, 1, 65, 0), false},
        {"second count above the pixels", headerBytes(8, 8, 1, 0, 0xFFFFFFFFu), false},
        {"no pixels: counts are not ratios", headerBytes(0, 8, 1, 500, 500), true},
        {"largest dimensions", headerBytes(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu), true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        TextureCookedHeader header;
        header.m_width = 77;
        EXPECT_EQ(readHeader(c.bytes, header), c.ok) << c.what;
        EXPECT_EQ(log.lines().empty(), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_EQ(header.m_width, 77u) << c.what;
        }
    }
    TextureCookedHeader header;
    EXPECT_FALSE(TextureCookedHeader::read(nullptr, 100, header));
}

TEST(RenderTargetTest, TakesItsSizeAndValuesFromTheInfo)
{
    String8::createThreadsData();
    {
        ResourceManager manager;
        RenderTargetInfo info;
        info.m_width = 320;
        info.m_height = 200;
        info.m_value3 = 7;
        info.m_value4 = 8;
        info.m_value5 = 9;
        RenderTarget* target = new RenderTarget(info);
        EXPECT_EQ(target->getWidth(), 320u);
        EXPECT_EQ(target->getHeight(), 200u);
        EXPECT_EQ(target->getFirstValue(), 8u);
        EXPECT_EQ(target->getSecondValue(), 7u);
        EXPECT_EQ(target->getRenderTargetValue(), 9u);
        EXPECT_TRUE(target->getPath().isEmpty());
        EXPECT_EQ(target->getClientCount(), 1);
        EXPECT_EQ(target->getLoadCount(), 1);
        EXPECT_TRUE(target->tryLoadFile()) << "born loaded: no file is read";
        EXPECT_TRUE(target->IsClassCRC(Texture::GetClassCRCStatic()));
        target->release();

        Texture plain(Path("plain.tga"));
        EXPECT_EQ(plain.getFirstValue(), 1u);
        EXPECT_EQ(plain.getSecondValue(), 0u);
        EXPECT_EQ(plain.getWidth(), 1u);
        EXPECT_TRUE(plain.IsClassCRC(Resource::GetClassCRCStatic()));
        PrefetchFactory::Params params;
        EXPECT_FALSE(PrefetchTexture(Path("plain.tga"), params));
    }
    String8::deleteThreadsData();
}
