#include "ArchiveBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/math/Margin.h"
#include "core/math/Transform2d.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{
// Big-endian words, built with shifts, independent of the archive.
void putU32(std::vector<u8>& out, u32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<u8>(v >> shift));
}

void putF32(std::vector<u8>& out, f32 f)
{
    u32 bits;
    std::memcpy(&bits, &f, sizeof(bits));
    putU32(out, bits);
}

std::vector<u8> stream(std::initializer_list<f32> floats)
{
    std::vector<u8> out;
    putU32(out, 1); // data version
    for (f32 f : floats)
        putF32(out, f);
    return out;
}

// Writes value with a binary serializer, checks the bytes, reads them back
// into a fresh object and returns it.
template <typename T>
T roundTrip(T& value, const std::vector<u8>& expected)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    value.Serialize(&writer, 0x80);
    EXPECT_EQ(bytesOf(archive), expected);

    ArchiveMemory input(expected.data(), static_cast<i32>(expected.size()));
    CSerializerObjectBinary reader(&input, false);
    T back{};
    back.Serialize(&reader, 0x40);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(input.getBytesLeft(), 0);
    return back;
}
} // namespace

TEST(SerializeForms, AABBIsItsTwoCorners)
{
    AABB box(Vec2d(1, 2), Vec2d(3, 4));
    EXPECT_EQ(roundTrip(box, stream({1, 2, 3, 4})), box);
    EXPECT_EQ(AABB::getObjName(), nullptr);
}

TEST(SerializeForms, MarginIsLeftRightTopBottom)
{
    Margin margin;
    margin.m_left = 1;
    margin.m_right = 2;
    margin.m_top = 3;
    margin.m_bottom = 4;
    EXPECT_EQ(roundTrip(margin, stream({1, 2, 3, 4})), margin);
    EXPECT_EQ(Margin::getObjName(), nullptr);
}

TEST(SerializeForms, Transform2dIsSixFloats)
{
    Transform2d t(matrix2d(Vec2d(1, 2), Vec2d(3, 4)), Vec2d(5, 6));
    EXPECT_EQ(roundTrip(t, stream({1, 2, 3, 4, 5, 6})), t);
}

TEST(SerializeForms, ArchiveMemberIsLengthThenBytes)
{
    ArchiveMemory inner;
    const u8 text[] = {'a', 'b'};
    inner.serializeInternalWrite(text, 2);
    std::vector<u8> expected;
    putU32(expected, 1);
    putU32(expected, 2);
    expected.push_back('a');
    expected.push_back('b');
    ArchiveMemory back = roundTrip(inner, expected);
    EXPECT_EQ(bytesOf(back), (std::vector<u8>{'a', 'b'}));
    EXPECT_EQ(back.getCapacity(), 2);
}

TEST(SerializeForms, TruncatedArchiveMemberFailsTheReader)
{
    std::vector<u8> bytes;
    putU32(bytes, 1);
    putU32(bytes, 1000); // 1000 bytes announced, 1 present
    bytes.push_back('x');
    ArchiveMemory input(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&input, false);
    ArchiveMemory member;
    member.Serialize(&reader, 0x40);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_TRUE(member.hasFailed());
    EXPECT_EQ(member.getLength(), 0);
}

TEST(SerializeForms, SizeRecordsPrecedeTheGroups)
{
    // The load-in-place kind records each structure's size in memory first;
    // a Transform2d records its own and its matrix's.
    ArchiveMemory archive;
    CSerializerLoadInPlace writer;
    writer.Init(&archive, false);
    const i32 head = archive.getLength();
    Transform2d t(matrix2d(Vec2d(1, 0), Vec2d(0, 1)), Vec2d(7, 8));
    t.Serialize(&writer, 0x80);
    AABB box(Vec2d(-1, -2), Vec2d(1, 2));
    box.Serialize(&writer, 0x80);

    std::vector<u8> expected;
    putU32(expected, sizeof(Transform2d));
    putU32(expected, sizeof(matrix2d));
    for (f32 f : {1.0f, 0.0f, 0.0f, 1.0f, 7.0f, 8.0f})
        putF32(expected, f);
    putU32(expected, sizeof(AABB));
    for (f32 f : {-1.0f, -2.0f, 1.0f, 2.0f})
        putF32(expected, f);
    const std::vector<u8> all = bytesOf(archive);
    EXPECT_EQ(std::vector<u8>(all.begin() + head, all.end()), expected);
    EXPECT_EQ(sizeof(Transform2d), 24u);
    EXPECT_EQ(sizeof(AABB), 16u);
    // Only the root counts its size (aligned to 4).
    EXPECT_EQ(writer.getMemCount().get(), 24u);
}
