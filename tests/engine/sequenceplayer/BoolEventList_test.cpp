#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/sequenceplayer/seq_utilities/BoolEventList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
std::vector<i32> boolEventFrames(const BoolEventList& list)
{
    std::vector<i32> frames;
    for (u32 i = 0; i < list.size(); ++i)
        frames.push_back(list.getAt(i).m_frame);
    return frames;
}

BoolEventList boolEventKeys(std::vector<i32> frames)
{
    BoolEventList list;
    for (u32 i = 0; i < frames.size(); ++i)
        list.addKey(frames[i], i % 2 == 0);
    return list;
}

std::string boolEventBytes(BoolEventList& list)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        list.Serialize(&writer, ESerialize_Data_Save);
    }
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool boolEventRead(const std::string& bytes, BoolEventList& list)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&archive, false);
    list.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}
} // namespace

// Read keys are numbered on from the list's next number, in list order;
// the same data read again into the same list numbers them further on.
// Added keys stay at the end whatever their frame; a cut list fails.
TEST(BoolEventList, ReadKeysAreNumberedAndWrittenBackAsRead)
{
    BoolEventList written;
    written.addKey(10, true);
    written.addKey(20, false);
    written.addKey(30, true);
    const std::string bytes = boolEventBytes(written);

    BoolEventList read;
    ASSERT_TRUE(boolEventRead(bytes, read));
    ASSERT_EQ(read.size(), 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(read.getAt(i).m_id, i);
    EXPECT_EQ(read.getNextId(), 3u);
    EXPECT_FALSE(read.getAt(1).m_value);
    EXPECT_EQ(boolEventBytes(read), bytes);
    ASSERT_TRUE(boolEventRead(bytes, read));
    EXPECT_EQ(read.getAt(0).m_id, 3u);
    EXPECT_EQ(read.getAt(2).m_id, 5u);

    read.addKey(5, false);
    EXPECT_EQ(boolEventFrames(read), (std::vector<i32>{10, 20, 30, 5}));
    EXPECT_EQ(read.getAt(3).m_id, 6u);
    read.clear();
    EXPECT_EQ(read.size(), 0u);
    EXPECT_EQ(read.getNextId(), 0u);

    BoolEventList cut;
    EXPECT_FALSE(boolEventRead(bytes.substr(0, bytes.size() - 2), cut));
}

// Time inserted or removed on the owner's timeline moves the keys after it;
// keys inside removed time go, the others keep their order.
TEST(BoolEventList, InsertedAndRemovedTimeMovesTheKeys)
{
    struct Case
    {
        std::vector<i32> frames;
        bool insert;
        i32 pos, length;
        std::vector<i32> expected;
    };
    const Case cases[] = {
        {{5, 10, 14, 15, 20}, false, 10, 5, {5, 10, 15}},
        {{5, 10}, true, 10, 5, {5, 15}},
        {{20, 3, 12}, false, 10, 5, {15, 3}},
        {{2147483640}, true, 0, 100, {2147483647}},
    };
    for (const Case& c : cases)
    {
        BoolEventList list = boolEventKeys(c.frames);
        if (c.insert)
            list.insertTimeAtPos(c.pos, c.length);
        else
            list.removeTimeAtPos(c.pos, c.length);
        EXPECT_EQ(boolEventFrames(list), c.expected) << (c.insert ? "insert " : "remove ") << c.pos << "+" << c.length;
    }
}

// The value at a frame: the last key at or before it, walking in list order
// and stopping at the first later key, so a key appended with an earlier
// frame (15 after 20) is not reached below the frame of the key before it.
TEST(BoolEventList, TheValueAtAFrameIsTheLastKeyPassedInListOrder)
{
    BoolEventList list;
    list.addKey(10, true);
    list.addKey(20, false);
    list.addKey(15, false);
    const struct
    {
        i32 frame;
        bool applies, value;
    } cases[] = {{9, false, false}, {10, true, true}, {19, true, true}, {20, true, false}};
    for (const auto& c : cases)
    {
        bool value = !c.value;
        EXPECT_EQ(list.getValueAt(c.frame, value), c.applies) << c.frame;
        if (c.applies)
        {
            EXPECT_EQ(value, c.value) << c.frame;
        }
    }
}
} // namespace ZOR
