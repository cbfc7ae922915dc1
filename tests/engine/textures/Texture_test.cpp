#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"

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
// A cooked texture file laid out by hand, big-endian, every field a distinct
// value so that a field read from the wrong offset shows.
std::string fileBytes(u16 w, u16 h, u16 d, u32 opaqueSum, u32 secondSum, u32 dataOffset = 56,
                      const char* signature = "TEX")
{
    std::string b;
    auto be = [&b](u64 v, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    };
    be(0x11121314u, 4);
    b.append(signature, 3);
    b.push_back('\0');
    be(dataOffset, 4);
    be(0x21222324u, 4);
    be(w, 2);
    be(h, 2);
    be(d, 2);
    be(0x3132, 2);
    be(0xA2, 1); // cooked flags: bit 1 set
    be(0x414243, 3);
    be(0x51525354u, 4);
    be(0x61626364u, 4);
    be(opaqueSum, 4);
    be(secondSum, 4);
    be(0x71727374u, 4);
    be(0x01, 1); // doubles u
    be(0x00, 1);
    be(0x8182, 2);
    be(0x04030201u, 4); // format word
    b.append("DDS surface");
    return b;
}

bool readHeader(const std::string& bytes, TextureCookedHeader& out)
{
    return TextureCookedHeader::read(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()), out);
}
} // namespace

TEST(TextureCookedHeaderTest, HandLaidFileSetsTheTexturesParameters)
{
    String8::createThreadsData();
    const std::string bytes = fileBytes(64, 32, 2, 1024, 4096);
    TextureCookedHeader header;
    ASSERT_TRUE(readHeader(bytes, header));
    EXPECT_EQ(header.m_word0, 0x11121314u);
    EXPECT_EQ(header.m_dataOffset, 56u);
    EXPECT_EQ(header.m_word12, 0x21222324u);
    EXPECT_EQ(header.m_width, 64u);
    EXPECT_EQ(header.m_height, 32u);
    EXPECT_EQ(header.m_depth, 2u);
    EXPECT_EQ(header.m_cookedFlags, 0xA2u);
    EXPECT_EQ(header.m_word28, 0x51525354u);
    EXPECT_EQ(header.m_word32, 0x61626364u);
    EXPECT_EQ(header.m_opaqueSum, 1024u);
    EXPECT_EQ(header.m_secondSum, 4096u);
    EXPECT_EQ(header.m_word44, 0x71727374u);
    EXPECT_EQ(header.m_doubleU, 1u);
    EXPECT_EQ(header.m_doubleV, 0u);
    EXPECT_EQ(header.m_format, 0x04030201u);

    u8 written[TextureCookedHeader::SIZE];
    header.write(written);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written), sizeof(written)),
              bytes.substr(0, TextureCookedHeader::SIZE));

    {
        Texture texture(Path("t.tga"));
        EXPECT_EQ(texture.getFormat(), 66051u) << "bytes 3, 2, 1, 0 until a header is read";
        EXPECT_FLOAT_EQ(texture.getSecondRatio(), 0.25f);
        texture.setGenericParams(header);
        EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), 1024.0f / 4096.0f);
        EXPECT_FLOAT_EQ(texture.getSecondRatio(), 1.0f);
        EXPECT_EQ(texture.getCookedFlags(), 0xA2u);
        EXPECT_EQ(texture.getDoubleUFlag(), 1u);
        EXPECT_EQ(texture.getDoubleVFlag(), 0u);
        EXPECT_EQ(texture.getFormat(), 0x04030201u);
    }
    {
        // A default header is a valid, empty file: fixtures start from it.
        TextureCookedHeader fresh;
        u8 bytesOut[TextureCookedHeader::SIZE];
        fresh.write(bytesOut);
        TextureCookedHeader back;
        EXPECT_TRUE(TextureCookedHeader::read(bytesOut, sizeof(bytesOut), back));
    }
    String8::deleteThreadsData();
}

TEST(TextureCookedHeaderTest, BadFilesAreRefusedAndLeaveTheOutputAlone)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
    };
    const std::string whole = fileBytes(8, 8, 1, 64, 0);
    const u32 size = static_cast<u32>(whole.size());
    const Case cases[] = {
        {"complete", whole, true},
        {"header alone, no platform data", fileBytes(8, 8, 1, 64, 0).substr(0, 56), true},
        {"one byte short of the header", whole.substr(0, 55), false},
        {"empty", std::string(), false},
        {"signature in the other byte order", fileBytes(8, 8, 1, 64, 0, 56, "XET"), false},
        {"signature of another kind", fileBytes(8, 8, 1, 64, 0, 56, "TEx"), false},
        {"platform data inside the header", fileBytes(8, 8, 1, 64, 0, 55), false},
        {"platform data at the end: empty", fileBytes(8, 8, 1, 64, 0, size), true},
        {"platform data past the end", fileBytes(8, 8, 1, 64, 0, size + 1), false},
        {"platform data offset all ones", fileBytes(8, 8, 1, 64, 0, 0xFFFFFFFFu), false},
        {"sums above the pixel count are averages, not errors", fileBytes(8, 8, 1, 500, 0xFFFFFFFFu), true},
    };
    for (const Case& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        TextureCookedHeader header;
        header.m_width = 77;
        EXPECT_EQ(readHeader(c.bytes, header), c.ok) << c.what;
        EXPECT_EQ(log.lineList().empty(), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_EQ(header.m_width, 77u) << c.what;
        }
    }
    TextureCookedHeader header;
    EXPECT_FALSE(TextureCookedHeader::read(nullptr, 100, header));
}

TEST(TextureCookedHeaderTest, PixelCountIsTheProductOfAllThreeDimensions)
{
    String8::createThreadsData();
    struct Case
    {
        u16 w, h, d;
        u32 opaqueSum;
        f32 expected;
    };
    const Case cases[] = {
        {4, 4, 4, 32, 0.5f},
        {0, 64, 1, 512, 0.5f}, // no pixels: the default stays
        // 65535 cubed wraps to 196607 in 32 bits, which would make this 1.
        {0xFFFF, 0xFFFF, 0xFFFF, 196607, 196607.0f / 281462092005375.0f},
    };
    for (const Case& c : cases)
    {
        Texture texture(Path("t.tga"));
        TextureCookedHeader header;
        header.m_width = c.w;
        header.m_height = c.h;
        header.m_depth = c.d;
        header.m_opaqueSum = c.opaqueSum;
        texture.setGenericParams(header);
        EXPECT_FLOAT_EQ(texture.getOpaqueRatio(), c.expected) << c.w << "x" << c.h << "x" << c.d;
    }
    String8::deleteThreadsData();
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
