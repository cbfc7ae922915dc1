#include "ArchiveBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/math/MathTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{

// Big-endian bytes of a float, built with shifts, independent of the archive.
std::vector<u8> floatBytes(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return {static_cast<u8>(bits >> 24), static_cast<u8>(bits >> 16), static_cast<u8>(bits >> 8),
            static_cast<u8>(bits)};
}

void expectBox(const AABB& box, Vec2d min, Vec2d max, f32 tolerance)
{
    EXPECT_NEAR(box.m_min.x, min.x, tolerance);
    EXPECT_NEAR(box.m_min.y, min.y, tolerance);
    EXPECT_NEAR(box.m_max.x, max.x, tolerance);
    EXPECT_NEAR(box.m_max.y, max.y, tolerance);
}
} // namespace

TEST(Color, ArchiveFormIsBlueGreenRedAlpha)
{
    Color color(0.1f, 0.2f, 0.3f, 1.0f);
    ArchiveMemory archive;
    color.serialize(archive);
    std::vector<u8> expected;
    for (f32 v : {0.3f, 0.2f, 0.1f, 1.0f})
    {
        const std::vector<u8> b = floatBytes(v);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(bytesOf(archive), expected);
    EXPECT_EQ((std::vector<u8>(expected.end() - 4, expected.end())), (std::vector<u8>{0x3F, 0x80, 0, 0}));

    archive.rewindForReading();
    Color back;
    back.serialize(archive);
    EXPECT_EQ(back, color);
}

TEST(ColorInteger, ArchiveFormExchangesTheOuterChannels)
{
    struct Case
    {
        u32 value;
        std::vector<u8> bytes;
    };
    const Case cases[] = {
        {0x11223344u, {0x11, 0x44, 0x33, 0x22}}, {0xFF000000u, {0xFF, 0x00, 0x00, 0x00}},
        {0x000000FFu, {0x00, 0xFF, 0x00, 0x00}}, {0x00FF0000u, {0x00, 0x00, 0x00, 0xFF}},
        {0x0000FF00u, {0x00, 0x00, 0xFF, 0x00}},
    };
    for (const Case& c : cases)
    {
        ArchiveMemory archive;
        ColorInteger color(c.value);
        color.serialize(archive);
        EXPECT_EQ(bytesOf(archive), c.bytes) << std::hex << c.value;
        archive.rewindForReading();
        ColorInteger back;
        back.serialize(archive);
        EXPECT_EQ(back.getAsU32(), c.value);
    }
}

TEST(ColorInteger, PackingAndConversion)
{
    const ColorInteger packed(0x10, 0x20, 0x30, 0x40);
    EXPECT_EQ(packed.getAsU32(), 0x40302010u);
    EXPECT_EQ(packed.getRed(), 0x10);
    EXPECT_EQ(packed.getGreen(), 0x20);
    EXPECT_EQ(packed.getBlue(), 0x30);
    EXPECT_EQ(packed.getAlpha(), 0x40);

    struct Case
    {
        Color color;
        ColorInteger packed;
    };
    const Case cases[] = {
        {Color(1, 0.5f, 0, 1), ColorInteger(255, 128, 0, 255)},
        {Color(2, -1, 0.2f, 0), ColorInteger(255, 0, 51, 0)}, // out of range channels are clamped
        {Color(0.1f, 0.8f, 0.5f, 0.25f), ColorInteger(26, 204, 128, 64)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color.toColorInteger(), c.packed) << std::hex << c.packed.getAsU32();

    const Color back(ColorInteger(255, 0, 51, 255));
    EXPECT_EQ(back, Color(1, 0, 0.2f, 1));
}

TEST(Color, NamedColours)
{
    struct Case
    {
        const Color& color;
        Color expected;
    };
    const Case cases[] = {
        {Color::zero(), Color(0, 0, 0, 0)},    {Color::black(), Color(0, 0, 0, 1)},
        {Color::white(), Color(1, 1, 1, 1)},   {Color::red(), Color(1, 0, 0, 1)},
        {Color::green(), Color(0, 1, 0, 1)},   {Color::blue(), Color(0, 0, 1, 1)},
        {Color::yellow(), Color(1, 1, 0, 1)},  {Color::orange(), Color(1, 0.5f, 0, 1)},
        {Color::magenta(), Color(1, 0, 1, 1)}, {Color::grey(), Color(0.5f, 0.5f, 0.5f, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color, c.expected);
    EXPECT_EQ(&Color::white(), &Color::white());
}

TEST(AABB, GrowAndContain)
{
    AABB box(Vec2d(1, 1));
    box.grow(Vec2d(3, -1));
    box.grow(Vec2d(2, 0));
    expectBox(box, Vec2d(1, -1), Vec2d(3, 1), 0);
    box.grow(AABB(Vec2d(-2, 0), Vec2d(0, 5)));
    expectBox(box, Vec2d(-2, -1), Vec2d(3, 5), 0);

    struct Case
    {
        Vec2d point;
        bool inside;
    };
    for (const Case& c : {Case{Vec2d(0, 0), true}, Case{Vec2d(-2, 5), true}, Case{Vec2d(3.01f, 0), false},
                          Case{Vec2d(0, -1.5f), false}})
        EXPECT_EQ(box.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(box.contains(AABB(Vec2d(0, 0), Vec2d(3, 5))));
    EXPECT_FALSE(box.contains(AABB(Vec2d(0, 0), Vec2d(4, 5))));
    EXPECT_TRUE(box.checkOverlap(AABB(Vec2d(3, 5), Vec2d(9, 9))));
    EXPECT_FALSE(box.checkOverlap(AABB(Vec2d(3.5f, 5), Vec2d(9, 9))));
    EXPECT_EQ(box.getCenter(), Vec2d(0.5f, 2));
    EXPECT_EQ(box.getWidth(), 5.0f);
    EXPECT_EQ(box.getHeight(), 6.0f);
}

TEST(AABB, Rotate)
{
    AABB box(Vec2d(0, 0), Vec2d(2, 1));
    box.Rotate(MTH_PIBY2);
    expectBox(box, Vec2d(-1, 0), Vec2d(0, 2), 1e-6f);

    AABB around(Vec2d(0, 0), Vec2d(2, 2));
    around.RotateAround(MTH_PI, Vec2d(1, 1));
    expectBox(around, Vec2d(0, 0), Vec2d(2, 2), 1e-6f);

    // An eighth of a turn of the unit square: its diagonal becomes vertical.
    AABB square(Vec2d(0, 0), Vec2d(1, 1));
    square.Rotate(MTH_PI / 4.0f);
    const f32 h = std::sqrt(0.5f);
    expectBox(square, Vec2d(-h, 0), Vec2d(h, 2 * h), 1e-6f);

    AABB offset(Vec2d(4, 4), Vec2d(6, 5));
    offset.RotateAround(MTH_PIBY2, Vec2d(4, 4));
    expectBox(offset, Vec2d(3, 4), Vec2d(4, 6), 1e-6f);
}

TEST(AABB3d, GrowAndContain)
{
    AABB3d box(Vec3d(0, 0, 0));
    box.grow(Vec3d(1, -2, 3));
    box.grow(AABB3d(Vec3d(-1, 0, 0), Vec3d(0, 0, 5)));
    EXPECT_EQ(box.m_min, Vec3d(-1, -2, 0));
    EXPECT_EQ(box.m_max, Vec3d(1, 0, 5));
    EXPECT_TRUE(box.contains(Vec3d(0, -1, 4)));
    EXPECT_FALSE(box.contains(Vec3d(0, -1, 6)));
    EXPECT_EQ(box.get2D(), AABB(Vec2d(-1, -2), Vec2d(1, 0)));
}
