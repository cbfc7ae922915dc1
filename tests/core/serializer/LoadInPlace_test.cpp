#include "BigEndianBytes.h"
#include "LogLineCapture.h"
#include "SerializerTestObjects.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ZOR
{
namespace
{
using namespace SerializerTest;

class SmallRoot : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SmallRoot, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    String8 m_text;
    vector<Vec2d> m_first;
    vector<Vec2d> m_second;
};

void SmallRoot::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("text", m_text);
    serializer->Serialize("first", m_first, flags);
    serializer->Serialize("second", m_second, flags);
}

// The counting pass: the stream and the counted total.
std::vector<u8> countPass(SmallRoot& root, u32& total)
{
    ArchiveMemory archive;
    CSerializerLoadInPlace counter;
    EXPECT_EQ(counter.getKindFlags(), 0x19u);
    counter.Init(&archive, false, nullptr);
    root.Serialize(&counter, ESerialize_Data_Save);
    counter.close();
    total = counter.getMemCount().get();
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

struct Loaded
{
    SmallRoot* root = nullptr;
    u8* block = nullptr;
    u32 cursor = 0;
    bool failed = false;
    ~Loaded()
    {
        if (root)
            root->~SmallRoot();
        Memory::free(block);
    }
};

void loadPass(const std::vector<u8>& bytes, Loaded& out)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerLoadInPlace loader;
    loader.Init(&archive, false, nullptr);
    out.block = loader.getBlock();
    out.root = loader.allocRoot<SmallRoot>();
    if (out.root)
        out.root->Serialize(&loader, ESerialize_Data_Save);
    out.cursor = loader.getCursor();
    loader.close();
    out.failed = loader.hasFailed();
}

TEST(LoadInPlace, StreamLayoutAndCounts)
{
    // Data version, block size, "sizeof" of the root, then the fields.
    SmallRoot root;
    root.m_text = "abc";
    u32 total = 0;
    const std::vector<u8> bytes = countPass(root, total);
    const u32 rootSize = sizeof(SmallRoot);
    EXPECT_EQ(total, rootSize + 4); // the root, then "abc" and its terminator
    const std::vector<u8> expected = {
        0,
        0,
        0,
        1, // data version
        static_cast<u8>(total >> 24),
        static_cast<u8>(total >> 16),
        static_cast<u8>(total >> 8),
        static_cast<u8>(total), // block size
        static_cast<u8>(rootSize >> 24),
        static_cast<u8>(rootSize >> 16),
        static_cast<u8>(rootSize >> 8),
        static_cast<u8>(rootSize), // sizeof
        0,
        0,
        0,
        3,
        'a',
        'b',
        'c', // text
        0,
        0,
        0,
        0, // first
        0,
        0,
        0,
        0, // second
    };
    EXPECT_EQ(bytes, expected);

    // Read in place: the three characters and a terminator follow the root.
    Loaded loaded;
    loadPass(bytes, loaded);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_FALSE(loaded.failed);
    EXPECT_EQ(static_cast<void*>(loaded.root), static_cast<void*>(loaded.block));
    EXPECT_EQ(loaded.root->m_text.cStr(), reinterpret_cast<char*>(loaded.block) + rootSize);
    EXPECT_EQ(std::memcmp(loaded.block + rootSize, "abc", 4), 0);
    EXPECT_TRUE(loaded.root->m_first.isLoadInPlace());
    EXPECT_EQ(loaded.root->m_first.size(), 0u);
}

TEST(LoadInPlace, EmptyMembersCountOnlyTheRoot)
{
    SmallRoot root;
    u32 total = 0;
    const std::vector<u8> bytes = countPass(root, total);
    EXPECT_EQ(total, sizeof(SmallRoot));
    Loaded loaded;
    loadPass(bytes, loaded);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_FALSE(loaded.failed);
    EXPECT_EQ(loaded.cursor, total);
    EXPECT_FALSE(loaded.root->m_text.hasBuffer());
    EXPECT_TRUE(loaded.root->m_text.isLoadInPlace());
    EXPECT_EQ(loaded.root->m_first.size(), 0u);
}

TEST(LoadInPlace, VectorsTakeConsecutivePieces)
{
    SmallRoot root;
    root.m_first.push_back(Vec2d(1, 2));
    root.m_first.push_back(Vec2d(3, 4));
    root.m_first.push_back(Vec2d(5, 6));
    root.m_second.push_back(Vec2d(7, 8));
    u32 total = 0;
    const std::vector<u8> bytes = countPass(root, total);
    EXPECT_EQ(total, sizeof(SmallRoot) + 24 + 8);

    Loaded loaded;
    loadPass(bytes, loaded);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_FALSE(loaded.failed);
    EXPECT_EQ(loaded.cursor, total);
    const u8* first = reinterpret_cast<const u8*>(loaded.root->m_first.data());
    const u8* second = reinterpret_cast<const u8*>(loaded.root->m_second.data());
    EXPECT_EQ(first, loaded.block + sizeof(SmallRoot));
    EXPECT_EQ(second, first + 24);
    EXPECT_EQ(loaded.root->m_first[2], Vec2d(5, 6));
    EXPECT_EQ(loaded.root->m_second[0], Vec2d(7, 8));
}

TEST(LoadInPlace, CloseWritesTheSizeOnce)
{
    SmallRoot root;
    root.m_text = "xy";
    ArchiveMemory archive;
    CSerializerLoadInPlace counter;
    counter.Init(&archive, false, nullptr);
    root.Serialize(&counter, ESerialize_Data_Save);
    counter.close();
    EXPECT_TRUE(counter.isClosed());
    EXPECT_EQ(archive.getPosition(), 8); // just after the size word
    const i32 length = archive.getLength();
    // Changing the slot by hand, then closing again: the second close writes nothing.
    archive.getData()[7] = 0x55;
    counter.close();
    EXPECT_EQ(archive.getData()[7], 0x55);
    EXPECT_EQ(archive.getLength(), length);
}

TEST(LoadInPlace, CursorMustStayWithinTheCountedTotal)
{
    SmallRoot root;
    root.m_text = "abcdef";
    root.m_first.push_back(Vec2d(1, 1));
    u32 total = 0;
    std::vector<u8> bytes = countPass(root, total);

    // A block size below what the tree needs: the piece that passes the
    // end is refused and the load fails with a log line.
    {
        std::vector<u8> smaller = bytes;
        const u32 shrunk = total - 8;
        patchU32BE(smaller, 4, shrunk);
        ZOR::Test::LogLineCapture errors;
        Loaded loaded;
        loadPass(smaller, loaded);
        EXPECT_TRUE(loaded.failed);
        EXPECT_LE(loaded.cursor, shrunk);
        EXPECT_GE(errors.errors, 1);
        ASSERT_NE(loaded.root, nullptr);
        EXPECT_EQ(loaded.root->m_first.size(), 0u);
    }
    // A block size above what the tree uses: the rest of the block is left
    // unused and the load succeeds.
    {
        std::vector<u8> larger = bytes;
        larger[7] = static_cast<u8>(larger[7] + 16);
        ZOR::Test::LogLineCapture errors;
        Loaded loaded;
        loadPass(larger, loaded);
        EXPECT_FALSE(loaded.failed);
        EXPECT_EQ(loaded.cursor, total);
        EXPECT_EQ(errors.errors, 0);
        ASSERT_NE(loaded.root, nullptr);
        EXPECT_STREQ(loaded.root->m_text.cStr(), "abcdef");
    }
    // A block too small for the root itself.
    {
        std::vector<u8> tiny = bytes;
        tiny[4] = tiny[5] = tiny[6] = 0;
        tiny[7] = 4;
        ZOR::Test::LogLineCapture errors;
        Loaded loaded;
        loadPass(tiny, loaded);
        EXPECT_EQ(loaded.root, nullptr);
        EXPECT_TRUE(loaded.failed);
    }
}

TEST(LoadInPlace, TruncatedStreamsFailCleanly)
{
    SmallRoot root;
    root.m_text = "hello";
    root.m_first.push_back(Vec2d(1, 2));
    root.m_second.push_back(Vec2d(3, 4));
    u32 total = 0;
    const std::vector<u8> bytes = countPass(root, total);
    ZOR::Test::LogLineCapture errors;
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Loaded loaded;
        loadPass(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), loaded);
        EXPECT_TRUE(loaded.failed) << cut;
    }
}

// A root whose constructor makes its owned member: the counting pass counts
// the member, the reading pass reads into the member the constructor made
// and takes no piece for it. The load must not fail for the unused bytes.
class RootWithMember : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RootWithMember, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    RootWithMember() : m_point(new TestPoint()) {}
    ~RootWithMember() override { delete m_point; }
    TestPoint* m_point;
};

void RootWithMember::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("point", m_point, flags);
}

TEST(LoadInPlace, MemberMadeByTheConstructorIsReadWhereItIs)
{
    RootWithMember source;
    *source.m_point = makePoint(1.0f, 2.0f, 3, "");
    ArchiveMemory written;
    u32 total = 0;
    {
        CSerializerLoadInPlace counter;
        counter.Init(&written, false);
        source.Serialize(&counter, ESerialize_Data_Save);
        counter.close();
        total = counter.getMemCount().get();
    }
    EXPECT_GE(total, sizeof(RootWithMember) + sizeof(TestPoint));

    ArchiveMemory reading(written.getData(), written.getLength());
    CSerializerLoadInPlace loader;
    loader.Init(&reading, false);
    u8* block = loader.getBlock();
    RootWithMember* root = loader.allocRoot<RootWithMember>();
    ASSERT_NE(root, nullptr);
    TestPoint* made = root->m_point;
    root->Serialize(&loader, ESerialize_Data_Load);
    EXPECT_EQ(loader.getCursor(), sizeof(RootWithMember));
    loader.close();
    EXPECT_FALSE(loader.hasFailed());
    EXPECT_EQ(root->m_point, made);
    EXPECT_EQ(root->m_point->weight, 3u);
    root->~RootWithMember();
    Memory::free(block);
}

TEST(LoadInPlace, GivenBlockIsUsedWithinItsCapacity)
{
    SmallRoot root;
    root.m_text = "given";
    u32 total = 0;
    const std::vector<u8> bytes = countPass(root, total);
    alignas(16) u8 block[256];
    ASSERT_LE(total, sizeof(block));

    struct Case
    {
        u32 capacity;
        bool loads;
    };
    const Case cases[] = {
        {CSerializerLoadInPlace::UnknownBlockSize, true}, // the stored size is trusted
        {total, true},
        {total - 1, false}, // nothing of the block is handed out
    };
    for (const Case& c : cases)
    {
        std::memset(block, 0xEE, sizeof(block));
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        ZOR::Test::LogLineCapture errors;
        CSerializerLoadInPlace loader;
        loader.Init(&archive, false, block, c.capacity);
        SmallRoot* read = loader.allocRoot<SmallRoot>();
        if (!c.loads)
        {
            EXPECT_TRUE(loader.hasFailed());
            EXPECT_EQ(loader.getBlock(), nullptr);
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(block[0], 0xEE);
            EXPECT_EQ(errors.errors, 1);
            continue;
        }
        ASSERT_EQ(static_cast<void*>(read), static_cast<void*>(block)) << c.capacity;
        read->Serialize(&loader, ESerialize_Data_Save);
        loader.close();
        EXPECT_FALSE(loader.hasFailed());
        EXPECT_STREQ(read->m_text.cStr(), "given");
        EXPECT_EQ(errors.errors, 0);
        read->~SmallRoot();
    }
}

TEST(LoadInPlace, EmptyPiecesLeaveTheCursorWhereItIs)
{
    // An empty vector or map takes no piece: the cursor is aligned only for
    // a count above 0, so a following piece of smaller alignment starts
    // right after the string.
    alignas(16) u8 block[64];
    SerializerAlocator allocator;
    allocator.setBlock(block, sizeof(block));
    String8 text;
    ASSERT_TRUE(allocator.allocString8(text, 3));
    EXPECT_EQ(allocator.getCursor(), 4u);
    vector<u64> none;
    EXPECT_TRUE(allocator.allocVector(none, 0));
    EXPECT_TRUE(none.isLoadInPlace());
    EXPECT_EQ(allocator.getCursor(), 4u);
    map<u32, u32> noEntries;
    EXPECT_TRUE(allocator.allocMap(noEntries, 0));
    EXPECT_EQ(allocator.getCursor(), 4u);
    vector<Vec2d> one;
    ASSERT_TRUE(allocator.allocVector(one, 1));
    EXPECT_EQ(reinterpret_cast<u8*>(one.data()), block + 4);
    EXPECT_EQ(allocator.getCursor(), 12u);
    vector<u64> two;
    ASSERT_TRUE(allocator.allocVector(two, 2));
    EXPECT_EQ(reinterpret_cast<u8*>(two.data()), block + 16);
    EXPECT_EQ(allocator.getCursor(), 32u);
}

TEST(LoadInPlace, WithoutBlockTheAllocatorUsesTheHeap)
{
    SerializerAlocator allocator;
    vector<Vec2d> points;
    EXPECT_TRUE(allocator.allocVector(points, 3));
    EXPECT_EQ(points.size(), 3u);
    EXPECT_FALSE(points.isLoadInPlace());
    EXPECT_EQ(points[2], Vec2d(0, 0));
    String8 text;
    EXPECT_TRUE(allocator.allocString8(text, 5));
    EXPECT_FALSE(text.isLoadInPlace());
    TestPoint* point = allocator.allocObj<TestPoint>();
    ASSERT_NE(point, nullptr);
    delete point;
    IRTTIObject* shape =
        allocator.allocObjFromFactory<IRTTIObject>(*shapeFactory().getClassInfo(TestCircle::GetClassCRCStatic()));
    ASSERT_NE(shape, nullptr);
    delete shape;

    SerializerMemCount count;
    count.add(3);
    count.align(8);
    EXPECT_EQ(count.get(), 8u);
    allocator.align(4);
    EXPECT_EQ(allocator.getCursor(), 0u);
}
} // namespace
} // namespace ZOR
