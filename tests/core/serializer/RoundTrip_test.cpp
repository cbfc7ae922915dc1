#include "ArchiveBytes.h"
#include "BigEndianBytes.h"
#include "LogLineCapture.h"
#include "SerializerTestObjects.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
using namespace SerializerTest;
using Bytes = std::vector<u8>;

Bytes writeRoot(TestRoot& root, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    root.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return bytesOf(archive);
}

std::string pathText(const Path& path)
{
    String8 text;
    path.toString8(text);
    return text.cStr();
}

// Everything the tree holds, compared field by field.
void expectSameTree(const TestRoot& a, const TestRoot& b, bool withSafeArray = true)
{
    EXPECT_EQ(a.m_enabled, b.m_enabled);
    EXPECT_EQ(a.m_letter, b.m_letter);
    EXPECT_EQ(a.m_byte, b.m_byte);
    EXPECT_EQ(a.m_short, b.m_short);
    EXPECT_EQ(a.m_ushort, b.m_ushort);
    EXPECT_EQ(a.m_int, b.m_int);
    EXPECT_EQ(a.m_big, b.m_big);
    EXPECT_EQ(a.m_double, b.m_double);
    EXPECT_EQ(a.m_mode, b.m_mode);
    EXPECT_STREQ(a.m_title.cStr(), b.m_title.cStr());
    EXPECT_EQ(pathText(a.m_file), pathText(b.m_file));
    EXPECT_EQ(a.m_file.getStringID(), b.m_file.getStringID());
    EXPECT_TRUE(a.m_target == b.m_target);
    EXPECT_EQ(a.m_id, b.m_id);
    EXPECT_EQ(a.m_ref, b.m_ref);
    EXPECT_EQ(a.m_angle, b.m_angle);
    EXPECT_EQ(a.m_offset, b.m_offset);
    EXPECT_EQ(a.m_position, b.m_position);
    EXPECT_EQ(a.m_tint, b.m_tint);
    EXPECT_EQ(a.m_packed, b.m_packed);
    EXPECT_TRUE(a.m_transform == b.m_transform);
    EXPECT_TRUE(a.m_ids == b.m_ids);
    EXPECT_TRUE(a.m_weights == b.m_weights);
    EXPECT_TRUE(a.m_tags == b.m_tags);
    ASSERT_EQ(a.m_files.size(), b.m_files.size());
    for (u32 i = 0; i < a.m_files.size(); ++i)
        EXPECT_EQ(pathText(a.m_files[i]), pathText(b.m_files[i]));
    EXPECT_TRUE(a.m_points == b.m_points);
    EXPECT_EQ(b.m_empty.size(), 0u);
    if (withSafeArray)
    {
        EXPECT_TRUE(a.m_small == b.m_small);
    }
    ASSERT_EQ(a.m_counts.size(), b.m_counts.size());
    for (auto it = a.m_counts.begin(); it != a.m_counts.end(); ++it)
    {
        const u32* value = b.m_counts.getValue((*it).first);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, (*it).second);
    }
    ASSERT_EQ(a.m_pointById.size(), b.m_pointById.size());
    for (auto it = a.m_pointById.begin(); it != a.m_pointById.end(); ++it)
    {
        const TestPoint* value = b.m_pointById.getValue((*it).first);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(*value == (*it).second);
    }

    ASSERT_NE(b.m_shape, nullptr);
    ASSERT_EQ(b.m_shape->GetObjectClassCRC(), TestCircle::GetClassCRCStatic());
    const auto* ca = static_cast<const TestCircle*>(a.m_shape);
    const auto* cb = static_cast<const TestCircle*>(b.m_shape);
    EXPECT_EQ(ca->m_name, cb->m_name);
    EXPECT_EQ(ca->m_radius, cb->m_radius);
    EXPECT_EQ(ca->m_color, cb->m_color);

    ASSERT_EQ(a.m_shapes.size(), b.m_shapes.size());
    for (u32 i = 0; i < a.m_shapes.size(); ++i)
    {
        ASSERT_EQ(a.m_shapes[i]->GetObjectClassCRC(), b.m_shapes[i]->GetObjectClassCRC());
        EXPECT_EQ(a.m_shapes[i]->m_scale, b.m_shapes[i]->m_scale);
    }
    const auto* pa = static_cast<const TestPolygon*>(a.m_shapes[0]);
    const auto* pb = static_cast<const TestPolygon*>(b.m_shapes[0]);
    EXPECT_TRUE(pa->m_points == pb->m_points);
    EXPECT_EQ(pa->m_fill, pb->m_fill);
    EXPECT_STREQ(pb->m_caption.cStr(), "roof");

    ASSERT_NE(b.m_owned, nullptr);
    EXPECT_TRUE(*a.m_owned == *b.m_owned);

    ASSERT_EQ(b.m_shapeById.size(), 2u);
    TestShape* const* keyed = b.m_shapeById.getValue(2);
    ASSERT_NE(keyed, nullptr);
    ASSERT_TRUE((*keyed)->IsClassCRC(TestPolygon::GetClassCRCStatic()));
    EXPECT_STREQ(static_cast<const TestPolygon*>(*keyed)->m_caption.cStr(), "keyed");
}

TEST(SerializerRoundTrip, WriteReadWriteIsByteIdentical)
{
    TestRoot source;
    fillRoot(source);
    const Bytes first = writeRoot(source, ESerialize_Data_Save);

    TestRoot read;
    {
        ArchiveMemory archive(first.data(), static_cast<i32>(first.size()));
        CSerializerObjectBinary serializer(&archive, false);
        read.Serialize(&serializer, ESerialize_Data_Save);
        ASSERT_FALSE(serializer.hasFailed());
        EXPECT_EQ(archive.getBytesLeft(), 0);
    }
    expectSameTree(source, read);
    EXPECT_EQ(writeRoot(read, ESerialize_Data_Save), first);
}

TEST(SerializerRoundTrip, SaveWrittenWith80ReadWith40)
{
    // Saves and clones: fields guarded by 0xC0 survive, the others keep their
    // defaults; the bytes of both sides line up.
    TestRoot source;
    fillRoot(source);
    source.m_runtimeOnly = 0;
    source.m_cookedOnly = 0;
    TestRoot copy;
    ASSERT_TRUE(BinaryClone(&source, &copy, ESerialize_Data_Save, ESerialize_Data_Load));
    expectSameTree(source, copy);
}

// Every prefix of a valid stream is refused cleanly: the read reports the
// failure, never over-reads (ASan) and never allocates beyond what the data
// can describe.
TEST(SerializerRoundTrip, EveryTruncationFailsCleanly)
{
    TestRoot source;
    fillRoot(source);
    const Bytes full = writeRoot(source, ESerialize_Data_Save);
    ZOR::Test::LogLineCapture log;
    for (size_t cut = 0; cut < full.size(); ++cut)
    {
        // The prefix lives in a block of exactly its size.
        std::vector<u8> prefix(full.begin(), full.begin() + static_cast<long>(cut));
        ArchiveMemory archive(prefix.data(), static_cast<i32>(prefix.size()));
        CSerializerObjectBinary serializer(&archive, false);
        TestRoot read;
        read.Serialize(&serializer, ESerialize_Data_Save);
        EXPECT_TRUE(serializer.hasFailed()) << "prefix of " << cut << " bytes";
    }
    EXPECT_GT(log.errors, 0);
}

// Corrupt counts and ids in a valid stream: each must fail without crash
// and without a huge allocation.
TEST(SerializerRoundTrip, CorruptStreamsFailCleanly)
{
    TestRoot source;
    fillRoot(source);
    const Bytes full = writeRoot(source, ESerialize_Data_Save);
    ZOR::Test::LogLineCapture log(ZOR::Test::LogLineCapture::Keep::CountsOnly);
    u64 largest = 0;
    static u64* s_largest = nullptr;
    s_largest = &largest;
    auto* previous = Memory::m_mallocCategoryFunction;
    Memory::m_mallocCategoryFunction = [](u64 size, MemoryId::ZOR_ALLOCATOR_IDS category) -> void*
    {
        if (size > *s_largest)
            *s_largest = size;
        return Memory::defaultMallocCategory(size, category);
    };
    int failures = 0;
    for (size_t at = 4; at + 4 <= full.size(); at += 1)
    {
        for (u32 value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00100000u})
        {
            Bytes corrupt = full;
            patchU32BE(corrupt, at, value);
            ArchiveMemory archive(corrupt.data(), static_cast<i32>(corrupt.size()));
            CSerializerObjectBinary serializer(&archive, false);
            TestRoot read;
            read.Serialize(&serializer, ESerialize_Data_Save);
            failures += serializer.hasFailed() ? 1 : 0;
        }
    }
    Memory::m_mallocCategoryFunction = previous;
    EXPECT_GT(failures, 0);
    // No allocation beyond a small multiple of the stream's size.
    EXPECT_LT(largest, 64u * full.size() + 4096u);
}

// A chain of objects, each owning the next: data decides how deep it goes.
class Chain : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Chain, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~Chain() override
    {
        // Unlinked one by one so that a long chain does not recurse.
        while (Chain* next = m_next)
        {
            m_next = next->m_next;
            next->m_next = nullptr;
            delete next;
        }
    }
    Chain* m_next = nullptr;
};

void Chain::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("next", m_next, flags);
}

u32 chainLength(const Chain& chain)
{
    u32 length = 1;
    for (const Chain* c = chain.m_next; c; c = c->m_next)
        ++length;
    return length;
}

TEST(SerializerRoundTrip, NestingIsBoundedWhenReading)
{
    // Each level is a "read" true; the last one a false. A chain as deep as
    // the limit allows reads back whole.
    const auto chainStream = [](u32 levels)
    {
        Bytes bytes = {0, 0, 0, 1};
        for (u32 i = 1; i < levels; ++i)
            bytes.insert(bytes.end(), {0, 0, 0, 1});
        bytes.insert(bytes.end(), {0, 0, 0, 0});
        return bytes;
    };
    const u32 deepest = CSerializerObject::MaxObjectDepth;
    {
        const Bytes bytes = chainStream(deepest);
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        Chain root;
        root.Serialize(&serializer, ESerialize_Data_Load);
        EXPECT_FALSE(serializer.hasFailed());
        EXPECT_EQ(chainLength(root), deepest);
        EXPECT_EQ(archive.getBytesLeft(), 0);
    }
    // Far deeper nesting fails cleanly instead of exhausting the stack.
    {
        const Bytes bytes = chainStream(200000);
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        ZOR::Test::LogLineCapture log;
        Chain root;
        root.Serialize(&serializer, ESerialize_Data_Load);
        EXPECT_TRUE(serializer.hasFailed());
        EXPECT_EQ(log.errors, 1);
        EXPECT_LE(chainLength(root), deepest + 1);
    }
    // Writing is not limited: the tree is in memory already.
    Chain deep;
    Chain* last = &deep;
    for (u32 i = 1; i < deepest + 10; ++i)
        last = last->m_next = new Chain();
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    deep.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_FALSE(writer.hasFailed());
    EXPECT_EQ(archive.getLength(), static_cast<i32>(4 + 4 * (deepest + 10)));
}

TEST(SerializerRoundTrip, CountOfEmptyStructuresIsBoundedByTheirEncoding)
{
    // Structures whose fields are not stored in a pass write nothing: many of
    // them may follow a few bytes, within a limit.
    vector<TestPoint> points;
    points.resize(1000);
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    writer.Serialize("points", points, ESerialize_Checkpoint_Save);
    EXPECT_EQ(archive.getLength(), 8);
    writer.rewindForReading();
    vector<TestPoint> read;
    writer.Serialize("points", read, ESerialize_Checkpoint_Load);
    EXPECT_FALSE(writer.hasFailed());
    EXPECT_EQ(read.size(), 1000u);

    // The same count of structures that do write data cannot fit.
    archive.clear();
    writer.Init(&archive, false);
    u32 count = 1000;
    EXPECT_TRUE(writer.WriteArrayCount("points", count));
    writer.rewindForReading();
    ZOR::Test::LogLineCapture log;
    writer.Serialize("points", read, ESerialize_Data_Load);
    EXPECT_TRUE(writer.hasFailed());
    EXPECT_EQ(read.size(), 0u);
}

// Load in place: the tree written by a counting pass and read back into one
// block holds the same values; the block is the only allocation and the
// pieces handed out add up to the counted total.
struct AllocationCount
{
    static inline int s_count = 0;
    static inline int s_loadInPlace = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++s_count;
        if (category == MemoryId::mId_LoadInPlace)
            ++s_loadInPlace;
        return Memory::defaultMallocCategory(size, category);
    }
};

TEST(SerializerRoundTrip, LoadInPlaceIntoOneBlock)
{
    TestRoot source;
    fillRoot(source, false); // a SafeArray of one element lives inside its owner

    ArchiveMemory written;
    u32 counted = 0;
    {
        CSerializerLoadInPlace counter;
        counter.Init(&written, false, nullptr);
        source.Serialize(&counter, ESerialize_Data_Save);
        counter.close();
        counted = counter.getMemCount().get();
        EXPECT_FALSE(counter.hasFailed());
    }
    ASSERT_GE(counted, sizeof(TestRoot));

    ArchiveMemory reading(written.getData(), written.getLength());
    auto* previous = Memory::m_mallocCategoryFunction;
    AllocationCount::s_count = 0;
    AllocationCount::s_loadInPlace = 0;
    Memory::m_mallocCategoryFunction = &AllocationCount::mallocCategory;
    CSerializerLoadInPlace loader;
    loader.Init(&reading, false, nullptr);
    u8* block = loader.getBlock();
    TestRoot* root = loader.allocRoot<TestRoot>();
    ASSERT_NE(root, nullptr);
    root->Serialize(&loader, ESerialize_Data_Save);
    const int allocations = AllocationCount::s_count;
    Memory::m_mallocCategoryFunction = previous;

    EXPECT_EQ(loader.getBlockSize(), counted);
    EXPECT_EQ(loader.getCursor(), counted);
    loader.close();
    EXPECT_FALSE(loader.hasFailed());
    EXPECT_EQ(AllocationCount::s_loadInPlace, 1);
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(static_cast<void*>(root), static_cast<void*>(block));

    expectSameTree(source, *root);
    EXPECT_TRUE(root->m_title.isLoadInPlace());
    EXPECT_TRUE(root->m_ids.isLoadInPlace());
    const auto inBlock = [&](const void* p) { return p >= block && p < block + counted; };
    EXPECT_TRUE(inBlock(root->m_title.cStr()));
    EXPECT_TRUE(inBlock(root->m_shapes[0]));
    EXPECT_TRUE(inBlock(static_cast<TestPolygon*>(root->m_shapes[0])->m_points.data()));
    EXPECT_TRUE(inBlock(root->m_owned));
    EXPECT_TRUE(inBlock(root->m_shape));

    // The block belongs to the loader's caller: released as a whole.
    root->m_ownsObjects = false;
    root->~TestRoot();
    Memory::free(block);
}
} // namespace
} // namespace ZOR
