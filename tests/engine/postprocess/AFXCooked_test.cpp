// Cooked forms of the post-effect blocks (each block its own object group,
// its switch first, its fields in cooked order, the weight never cooked),
// and the after-effect record's texture slots.

#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/Primitives/AFTERFX.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ZOR
{
namespace
{
// The serializer's data version (1) comes first in an archive.
const std::string s_dataVersion("\0\0\0\1", 4);

struct Bytes : BigEndianBytes
{
    Bytes& b(bool v) { return static_cast<Bytes&>(u32be(v ? 1u : 0u)); }
    Bytes& f(f32 v) { return static_cast<Bytes&>(f32be(v)); }
    Bytes& u(u32 v) { return static_cast<Bytes&>(u32be(v)); }
    Bytes& v2(f32 x, f32 y) { return f(x).f(y); }
    // Colours are cooked blue, green, red, alpha.
    Bytes& c(f32 r, f32 g, f32 bl, f32 a) { return f(bl).f(g).f(r).f(a); }
};

template <typename Block>
std::string write(Block& block)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    block.Serialize(&writer, ESerialize_Data_Load);
    EXPECT_FALSE(writer.hasFailed());
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()))
        .substr(4);
}

template <typename Block>
bool read(const std::string& fields, Block& block)
{
    const std::string bytes = s_dataVersion + fields;
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    block.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

struct Case
{
    const char* name;
    // The default block's cooked bytes.
    std::string defaults;
    // Cooked bytes with every field away from its default.
    std::string cooked;
    // Writes the defaults, reads 'cooked' into a fresh block, checks it and
    // writes it again; returns the bytes written the first and the last time.
    std::function<void(const Case&)> run;
};

template <typename Block>
void roundTrip(const Case& c, const std::function<void(const Block&)>& check)
{
    Block fresh;
    EXPECT_EQ(write(fresh), c.defaults) << c.name << ": defaults";
    Block loaded;
    loaded.m_weight = 0.25f;
    ASSERT_TRUE(read(c.cooked, loaded)) << c.name;
    EXPECT_TRUE(loaded.m_use) << c.name;
    EXPECT_EQ(loaded.m_weight, 0.25f) << c.name << ": the weight is not cooked";
    check(loaded);
    EXPECT_EQ(write(loaded), c.cooked) << c.name << ": written back";
    for (size_t cut : {c.cooked.size() - 1, size_t(2)})
    {
        ZOR::Test::LogLineCapture quiet;
        Block truncated;
        EXPECT_FALSE(read(c.cooked.substr(0, cut), truncated)) << c.name << " cut at " << cut;
    }
}

TEST(AFXCooked, EveryBlockReadsAndWritesItsFieldsInCookedOrder)
{
    const Case cases[] = {
        {"blur", Bytes().b(false).f(8).u(1).data, Bytes().b(true).f(3).u(2).data,
         [](const Case& c)
         {
             roundTrip<AFX_BlurParam>(c,
                                      [](const AFX_BlurParam& p)
                                      {
                                          EXPECT_EQ(p.m_size, 3.0f);
                                          EXPECT_EQ(p.m_quality, 2u);
                                      });
         }},
        {"glow", Bytes().b(false).f(1).u(8).u(1).b(false).f(0).f(1).data,
         Bytes().b(true).f(2).u(4).u(3).b(true).f(0.25f).f(3).data,
         [](const Case& c)
         {
             roundTrip<AFX_GlowParam>(c,
                                      [](const AFX_GlowParam& p)
                                      {
                                          EXPECT_EQ(p.m_intensity, 2.0f);
                                          EXPECT_EQ(p.m_size, 4u);
                                          EXPECT_EQ(p.m_quality, 3u);
                                          EXPECT_TRUE(p.m_useRange);
                                          EXPECT_EQ(p.m_rangeStart, 0.25f);
                                          EXPECT_EQ(p.m_rangeEnd, 3.0f);
                                      });
         }},
        {"colour setting", Bytes().b(false).f(1).f(0).f(1).f(0).c(1, 1, 1, 1).data,
         Bytes().b(true).f(0.5f).f(0.1f).f(2).f(-0.5f).c(1, 0.5f, 0, 0.75f).data,
         [](const Case& c)
         {
             roundTrip<AFX_ColorSettingParam>(c,
                                              [](const AFX_ColorSettingParam& p)
                                              {
                                                  EXPECT_EQ(p.m_saturation, 0.5f);
                                                  EXPECT_EQ(p.m_brightness, 0.1f);
                                                  EXPECT_EQ(p.m_contrast, 2.0f);
                                                  EXPECT_EQ(p.m_contrastOffset, -0.5f);
                                                  EXPECT_EQ(p.m_tint, Color(1.0f, 0.5f, 0.0f, 0.75f));
                                              });
         }},
        {"refraction", Bytes().b(false).data, Bytes().b(true).data,
         [](const Case& c) { roundTrip<AFX_RefractionParam>(c, [](const AFX_RefractionParam&) {}); }},
        {"tile", Bytes().b(false).f(2).data, Bytes().b(true).f(5).data,
         [](const Case& c)
         { roundTrip<AFX_TileParam>(c, [](const AFX_TileParam& p) { EXPECT_EQ(p.m_count, 5.0f); }); }},
        {"mosaic", Bytes().b(false).f(2).data, Bytes().b(true).f(7).data,
         [](const Case& c)
         { roundTrip<AFX_MosaicParam>(c, [](const AFX_MosaicParam& p) { EXPECT_EQ(p.m_pixelSize, 7.0f); }); }},
        {"negative", Bytes().b(false).data, Bytes().b(true).data,
         [](const Case& c) { roundTrip<AFX_NegatifParam>(c, [](const AFX_NegatifParam&) {}); }},
        {"kaleidoscope", Bytes().b(false).f(1).v2(0, 1).v2(1, 1).v2(1, 0).data,
         Bytes().b(true).f(3).v2(0.1f, 0.2f).v2(0.3f, 0.4f).v2(0.5f, 0.6f).data,
         [](const Case& c)
         {
             roundTrip<AFX_KaleiParam>(c,
                                       [](const AFX_KaleiParam& p)
                                       {
                                           EXPECT_EQ(p.m_amount, 3.0f);
                                           EXPECT_EQ(p.m_pointA.x, 0.1f);
                                           EXPECT_EQ(p.m_pointB.y, 0.4f);
                                           EXPECT_EQ(p.m_pointC.x, 0.5f);
                                       });
         }},
        {"fish-eye", Bytes().b(false).f(2).f(1).data, Bytes().b(true).f(4).f(0.5f).data,
         [](const Case& c)
         {
             roundTrip<AFX_EyeFishParam>(c,
                                         [](const AFX_EyeFishParam& p)
                                         {
                                             EXPECT_EQ(p.m_strength, 4.0f);
                                             EXPECT_EQ(p.m_scale, 0.5f);
                                         });
         }},
        {"mirror", Bytes().b(false).f(0).f(0).data, Bytes().b(true).f(-0.5f).f(0.25f).data,
         [](const Case& c)
         {
             roundTrip<AFX_MirrorParam>(c,
                                        [](const AFX_MirrorParam& p)
                                        {
                                            EXPECT_EQ(p.m_axisX, -0.5f);
                                            EXPECT_EQ(p.m_axisY, 0.25f);
                                        });
         }},
        {"old television", Bytes().b(false).f(0.5f).b(false).f(0.5f).f(2).f(0.2f).data,
         Bytes().b(true).f(0.75f).b(true).f(0.25f).f(4).f(0.5f).data,
         [](const Case& c)
         {
             roundTrip<AFX_OldTVParam>(c,
                                       [](const AFX_OldTVParam& p)
                                       {
                                           EXPECT_EQ(p.m_intensity, 0.75f);
                                           EXPECT_TRUE(p.m_option);
                                           EXPECT_EQ(p.m_scale, 0.25f);
                                           EXPECT_EQ(p.m_period, 4.0f);
                                           EXPECT_EQ(p.m_grain, 0.5f);
                                           EXPECT_EQ(p.m_texture, nullptr);
                                       });
         }},
        {"noise", Bytes().b(false).f(0.5f).f(1).data, Bytes().b(true).f(0.25f).f(3).data,
         [](const Case& c)
         {
             roundTrip<AFX_NoiseParam>(c,
                                       [](const AFX_NoiseParam& p)
                                       {
                                           EXPECT_EQ(p.m_amount, 0.25f);
                                           EXPECT_EQ(p.m_size, 3.0f);
                                       });
         }},
        // Cooked: centre, strength, radius (radius first in memory).
        {"radial", Bytes().b(false).v2(0, 0).f(1).f(10).data, Bytes().b(true).v2(0.5f, -0.5f).f(2).f(30).data,
         [](const Case& c)
         {
             roundTrip<AFX_RadialParam>(c,
                                        [](const AFX_RadialParam& p)
                                        {
                                            EXPECT_EQ(p.m_center.x, 0.5f);
                                            EXPECT_EQ(p.m_center.y, -0.5f);
                                            EXPECT_EQ(p.m_strength, 2.0f);
                                            EXPECT_EQ(p.m_radius, 30.0f);
                                        });
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.run(c);
    }
}

// Serializers that record sizes put each block's size in memory in front of
// its fields; the fields follow unchanged.
class SizeRecordingSerializer : public CSerializerObjectBinary
{
public:
    SizeRecordingSerializer() : CSerializerObjectBinary(KindFlags | ESerializerKind_SizeRecord) {}
};

TEST(AFXCooked, SizeRecordingSerializersAnnounceTheBlockSize)
{
    AFX_RadialParam radial;
    ArchiveMemory archive;
    SizeRecordingSerializer writer;
    writer.Init(&archive, false);
    radial.Serialize(&writer, ESerialize_Data_Load);
    const std::string bytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
    EXPECT_EQ(bytes, s_dataVersion + Bytes().u(sizeof(AFX_RadialParam)).b(false).v2(0, 0).f(1).f(10).data);
    EXPECT_EQ(AFX_RadialParam::getObjName(), nullptr);
}

TEST(AFTERFXRecord, TextureSlotsHoldFourResourcesAndIgnoreOthers)
{
    AFTERFX fx;
    Resource* const a = reinterpret_cast<Resource*>(uPtr(0x1000));
    Resource* const b = reinterpret_cast<Resource*>(uPtr(0x2000));
    for (u32 i = 0; i < AFTERFX::TextureSlotCount; ++i)
        EXPECT_FALSE(fx.getTexture(i).isValid()) << i;
    fx.setTexture(0, ResourceID(a));
    fx.setTexture(3, ResourceID(b));
    EXPECT_EQ(fx.getTexture(0), ResourceID(a));
    EXPECT_EQ(fx.getTexture(3), ResourceID(b));
    EXPECT_FALSE(fx.getTexture(1).isValid());

    {
        ZOR::Test::LogLineCapture log;
        fx.setTexture(4, ResourceID(a));
        fx.setTexture(0xFFFFFFFFu, ResourceID(a));
        EXPECT_NE(log.lines.find("slot"), std::string::npos);
    }
    EXPECT_EQ(fx.getTexture(3), ResourceID(b)) << "an index past the table writes nothing";
    EXPECT_FALSE(fx.getTexture(4).isValid());

    // destroy leaves the record as it was.
    fx.destroy();
    EXPECT_EQ(fx.getTexture(0), ResourceID(a));
    EXPECT_EQ(fx.m_blendMode, 2u);
    EXPECT_EQ(fx.m_floatParams[7], 1.0f);
}
} // namespace
} // namespace ZOR
