#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimTrack.h"
#include "engine/file/FileManager.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using namespace ZOR;

namespace
{
using TrackBytes = std::string;

// Offsets in track_v40_plain.anm (see make_track_fixtures.py): version 4,
// last frame 4, template keys 44, then the position keys.
constexpr size_t PASFieldOffset = 52;
constexpr size_t PlainPASFieldSize = 4 + 4 * 12;
// Then depth keys 28, ranges 12, polyline keys 16, bone lists (count, two
// 8-byte records), frame events.
constexpr size_t BoneListsOffset = PASFieldOffset + PlainPASFieldSize + 28 + 12 + 16;
constexpr size_t FirstMarkerTypeOffset = BoneListsOffset + 4 + 16 + 4 + 8;

TrackBytes readTrackFixture(const char* name)
{
    std::ifstream in(Test::testDataFolder() + "/animation/" + name, std::ios::binary);
    return TrackBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TrackBytes u32be(u32 v)
{
    TrackBytes out(4, '\0');
    ByteOrder::storeBE(out.data(), v);
    return out;
}

void putU32(TrackBytes& bytes, size_t offset, u32 v)
{
    ByteOrder::storeBE(bytes.data() + offset, v);
}

void putU16(TrackBytes& bytes, size_t offset, u16 v)
{
    ByteOrder::storeBE(bytes.data() + offset, v);
}

// Reads bytes into track; true when the archive was accepted.
bool readTrack(const TrackBytes& bytes, AnimTrack& track, bool compressed)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    track.serialize(archive, compressed);
    return !archive.hasFailed();
}

// Reads bytes that end right before an unreadable page, so that any read
// past the end of the file faults instead of passing unseen (the packed
// keys are unpacked by a library the sanitizers do not watch).
class GuardedBytes
{
public:
    explicit GuardedBytes(const TrackBytes& bytes)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t dataPages = bytes.size() / page + 1;
        m_mapped = (dataPages + 1) * page;
        void* base = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(base, MAP_FAILED);
        m_base = static_cast<u8*>(base);
        EXPECT_EQ(mprotect(m_base + dataPages * page, page, PROT_NONE), 0);
        m_data = m_base + dataPages * page - bytes.size();
        std::memcpy(m_data, bytes.data(), bytes.size());
        m_size = bytes.size();
    }
    ~GuardedBytes() { munmap(m_base, m_mapped); }

    bool read(AnimTrack& track, bool compressed)
    {
        // The archive reads the bytes in place; its release of them is skipped.
        s_begin = m_base;
        s_end = m_base + m_mapped;
        s_previousFree = Memory::m_freeFunction;
        Memory::m_freeFunction = &freeOutside;
        bool accepted = false;
        {
            ArchiveMemory archive;
            archive.adoptBuffer(m_data, static_cast<i32>(m_size));
            archive.setReading(true);
            track.serialize(archive, compressed);
            accepted = !archive.hasFailed();
        }
        Memory::m_freeFunction = s_previousFree;
        return accepted;
    }

private:
    static void freeOutside(void* block)
    {
        if (static_cast<u8*>(block) >= s_begin && static_cast<u8*>(block) < s_end)
            return;
        s_previousFree(block);
    }

    static inline u8* s_begin = nullptr;
    static inline u8* s_end = nullptr;
    static inline Memory::FreeFunction s_previousFree = nullptr;
    u8* m_base = nullptr;
    u8* m_data = nullptr;
    size_t m_mapped = 0;
    size_t m_size = 0;
};

TrackBytes writeTrack(AnimTrack& track, bool compressed)
{
    ArchiveMemory archive;
    track.serialize(archive, compressed);
    EXPECT_FALSE(archive.hasFailed());
    return TrackBytes(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool isEmpty(const AnimTrack& track)
{
    return track.m_pasKeys.empty() && track.m_zalKeys.empty() && track.m_bonesLists.empty() &&
           track.m_frameEvents.empty() && track.m_templateKeys.empty() && track.m_polylineKeys.empty() &&
           track.m_resourceIds.empty() && track.m_rootPositions.empty() && track.m_soundEvents.empty();
}

// The plain fixture with its position-key field replaced by a packed one.
TrackBytes withPackedKeys(u32 rawSize, u32 packedSize, const TrackBytes& block)
{
    const TrackBytes plain = readTrackFixture("track_v40_plain.anm");
    return plain.substr(0, PASFieldOffset) + u32be(rawSize) + u32be(packedSize) + block +
           plain.substr(PASFieldOffset + PlainPASFieldSize);
}

// An LZO1X stream of one literal run (4 to 238 bytes) and the end marker.
TrackBytes literalBlock(const TrackBytes& raw)
{
    return TrackBytes(1, static_cast<char>(17 + raw.size())) + raw + TrackBytes("\x11\x00\x00", 3);
}

// The 48 bytes of the fixture's four position keys.
TrackBytes fixtureKeyBytes()
{
    return readTrackFixture("track_v40_plain.anm").substr(PASFieldOffset + 4, 48);
}

// Records the largest allocation asked for while it lives, and refuses any
// above Refused bytes.
class AllocationWatch
{
public:
    static constexpr u64 Refused = u64(64) << 20;

    AllocationWatch() : m_malloc(Memory::m_mallocFunction), m_mallocCategory(Memory::m_mallocCategoryFunction)
    {
        s_largest = 0;
        s_previousMalloc = m_malloc;
        s_previousMallocCategory = m_mallocCategory;
        Memory::m_mallocFunction = &watchMalloc;
        Memory::m_mallocCategoryFunction = &watchMallocCategory;
    }
    ~AllocationWatch()
    {
        Memory::m_mallocFunction = m_malloc;
        Memory::m_mallocCategoryFunction = m_mallocCategory;
    }
    static u64 largest() { return s_largest; }

private:
    static void* watchMalloc(u64 size)
    {
        s_largest = std::max(s_largest, size);
        return size > Refused ? nullptr : s_previousMalloc(size);
    }
    static void* watchMallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        s_largest = std::max(s_largest, size);
        return size > Refused ? nullptr : s_previousMallocCategory(size, category);
    }

    static inline u64 s_largest = 0;
    static inline Memory::MallocFunction s_previousMalloc = nullptr;
    static inline Memory::MallocCategoryFunction s_previousMallocCategory = nullptr;
    Memory::MallocFunction m_malloc;
    Memory::MallocCategoryFunction m_mallocCategory;
};

class AnimTrackArchiveTest : public ::testing::Test
{
protected:
    // The track reader registers its paths with the animation manager.
    AnimManager m_manager;
};
} // namespace

TEST_F(AnimTrackArchiveTest, ReadsTheIndependentlyWrittenFixture)
{
    AnimTrack track;
    ASSERT_TRUE(readTrack(readTrackFixture("track_v40_plain.anm"), track, false));

    EXPECT_EQ(track.m_lastFrame, 20.0f);
    ASSERT_EQ(track.m_templateKeys.size(), 2u);
    EXPECT_EQ(track.m_templateKeys[1].m_frame, 10.0f);
    ASSERT_EQ(track.m_templateKeys[1].m_templates.size(), 2u);
    EXPECT_EQ(track.m_templateKeys[1].m_templates[1].m_bankId, StringID(0x4444u));
    EXPECT_EQ(track.m_templateKeys[1].m_templates[1].m_templateId, StringID(0x5555u));

    ASSERT_EQ(track.m_pasKeys.size(), 4u);
    const AnimTrackBonePAS& key = track.m_pasKeys[2];
    EXPECT_EQ(key.m_frame, 20);
    EXPECT_EQ(key.m_angle, -8192);
    EXPECT_EQ(key.m_posX, 0);
    EXPECT_EQ(key.m_posY, 8192);
    EXPECT_EQ(key.m_scaleX, 16384);
    EXPECT_EQ(key.m_scaleY, -16384);
    // Depth before alpha in the file.
    ASSERT_EQ(track.m_zalKeys.size(), 3u);
    EXPECT_EQ(track.m_zalKeys[1].m_frame, 10);
    EXPECT_EQ(track.m_zalKeys[1].m_z, -0.5f);
    EXPECT_EQ(track.m_zalKeys[2].m_alpha, 51);
    EXPECT_EQ(track.m_angleRange, 4.0f);
    EXPECT_EQ(track.m_positionRange, 10.0f);
    EXPECT_EQ(track.m_scaleRange, 2.0f);

    ASSERT_EQ(track.m_polylineKeys.size(), 1u);
    EXPECT_EQ(track.m_polylineKeys[0].m_polylines[0], StringID(0xABCu));
    ASSERT_EQ(track.m_bonesLists.size(), 2u);
    EXPECT_EQ(track.m_bonesLists[1].m_firstPAS, 3);
    EXPECT_EQ(track.m_bonesLists[1].m_pasCount, 1);
    EXPECT_EQ(track.m_bonesLists[1].m_firstZAL, 2);
    EXPECT_EQ(track.m_bonesLists[1].m_zalCount, 1);

    ASSERT_EQ(track.m_frameEvents.size(), 2u);
    EXPECT_EQ(track.m_frameEvents[1].m_frame, 9.0f);
    ASSERT_EQ(track.m_frameEvents[0].m_events.size(), 2u);
    ASSERT_EQ(track.m_frameEvents[1].m_events.size(), 3u);
    const auto* fx = track.m_frameEvents[0].m_events[0]->DynamicCast<AnimFXEvent>(AnimFXEvent::GetClassCRCStatic());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->m_name, StringID(0x100u));
    EXPECT_EQ(fx->m_pos.x, 1.0f);
    EXPECT_EQ(fx->m_pos.y, 2.0f);
    EXPECT_EQ(fx->m_boneIndex, 0);
    EXPECT_EQ(fx->m_fxAction, 0u);
    const auto* gameplay =
        track.m_frameEvents[0].m_events[1]->DynamicCast<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->m_boneIndex, -1);
    EXPECT_EQ(gameplay->m_gameplayValue, 7u);
    EXPECT_EQ(track.m_frameEvents[1].m_events[0]->getAnimEvtType(), AnimMarkerEvent::Type_Animation);
    const auto* polyline =
        track.m_frameEvents[1].m_events[1]->DynamicCast<AnimPolylineEvent>(AnimPolylineEvent::GetClassCRCStatic());
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->m_polylineName, StringID(0xABCu));
    const auto* partition =
        track.m_frameEvents[1].m_events[2]->DynamicCast<AnimPartitionEvent>(AnimPartitionEvent::GetClassCRCStatic());
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(partition->m_partitionValue, 0.75f);

    ASSERT_EQ(track.m_soundEvents.size(), 1u);
    EXPECT_EQ(track.m_soundEvents[0].m_soundName, StringID(0x600u));
    EXPECT_EQ(track.m_soundEvents[0].m_soundValue1, 2u);
    ASSERT_EQ(track.m_rootPositions.size(), 2u);
    EXPECT_EQ(track.m_rootPositions[1].y, 0.5f);
    EXPECT_EQ(track.m_boxMin.y, -2.0f);
    EXPECT_EQ(track.m_boxMax.x, 3.0f);
    EXPECT_EQ(track.m_scissorMin.x, 1.0f);
    EXPECT_EQ(track.m_scissorMax.y, 0.0f);
    EXPECT_EQ(track.m_trackId, StringID(0x7A7A0001u));
    ASSERT_EQ(track.m_resourceIds.size(), 1u);
    EXPECT_EQ(track.m_resourceIds[0], StringID(0x7A7A0002u));
    EXPECT_EQ(track.m_sourceTime, 0x0102030405060708ull);
    EXPECT_EQ(track.m_flags, AnimTrack::Flag_UsesAlpha | AnimTrack::Flag_DefaultFacingRight);
}

TEST_F(AnimTrackArchiveTest, FixturesWriteBackByteIdentically)
{
    const TrackBytes plain = readTrackFixture("track_v40_plain.anm");
    AnimTrack track;
    ASSERT_TRUE(readTrack(plain, track, false));
    EXPECT_EQ(writeTrack(track, false), plain);

    // The packed fixture holds the same keys: written plain it is the plain
    // fixture.
    AnimTrack unpacked;
    ASSERT_TRUE(readTrack(readTrackFixture("track_v40_lzo.anm"), unpacked, true));
    EXPECT_EQ(writeTrack(unpacked, false), plain);
}

TEST_F(AnimTrackArchiveTest, PackedKeysRoundTripByteIdentically)
{
    AnimTrack track;
    ASSERT_TRUE(readTrack(readTrackFixture("track_v40_plain.anm"), track, false));
    // Many keys that repeat a pattern compress well.
    ASSERT_TRUE(track.m_pasKeys.resize(300));
    for (u32 i = 0; i < 300; ++i)
        track.m_pasKeys[i] = AnimTrackBonePAS{
            static_cast<u16>(i), static_cast<i16>((i % 7) * 100), 5, -5, 16384, static_cast<i16>(16384 - (i % 3))};

    const TrackBytes packed = writeTrack(track, true);
    const u32 rawSize = ByteOrder::loadBE<u32>(packed.data() + PASFieldOffset);
    const u32 packedSize = ByteOrder::loadBE<u32>(packed.data() + PASFieldOffset + 4);
    EXPECT_EQ(rawSize, 300u * 12u);
    EXPECT_GT(packedSize, 0u);
    EXPECT_LT(packedSize, rawSize);

    AnimTrack reread;
    ASSERT_TRUE(readTrack(packed, reread, true));
    ASSERT_EQ(reread.m_pasKeys.size(), 300u);
    EXPECT_EQ(reread.m_pasKeys[299].m_frame, 299);
    EXPECT_EQ(reread.m_pasKeys[299].m_angle, 500);
    EXPECT_EQ(reread.m_pasKeys[299].m_scaleY, 16384 - 2);
    EXPECT_EQ(writeTrack(reread, true), packed);
    EXPECT_EQ(writeTrack(reread, false), writeTrack(track, false));
}

TEST_F(AnimTrackArchiveTest, PackedFormFallsBackToPlainKeys)
{
    // Four keys do not pack below their 48 bytes; no keys pack to nothing.
    // Either way the packed size is 0 and the plain list follows.
    for (u32 keyCount : {4u, 0u})
    {
        SCOPED_TRACE(keyCount);
        AnimTrack track;
        ASSERT_TRUE(readTrack(readTrackFixture("track_v40_plain.anm"), track, false));
        if (keyCount == 0)
        {
            track.m_pasKeys.clear();
            for (AnimTrackBonesList& bone : track.m_bonesLists)
                bone.m_pasCount = 0;
        }
        const TrackBytes packed = writeTrack(track, true);
        EXPECT_EQ(ByteOrder::loadBE<u32>(packed.data() + PASFieldOffset), keyCount * 12);
        EXPECT_EQ(ByteOrder::loadBE<u32>(packed.data() + PASFieldOffset + 4), 0u);
        EXPECT_EQ(ByteOrder::loadBE<u32>(packed.data() + PASFieldOffset + 8), keyCount);
        AnimTrack reread;
        ASSERT_TRUE(readTrack(packed, reread, true));
        EXPECT_EQ(writeTrack(reread, false), writeTrack(track, false));
    }
}

TEST_F(AnimTrackArchiveTest, AResourcePathReadAgainReplacesTheRegisteredOne)
{
    const TrackBytes plain = readTrackFixture("track_v40_plain.anm");
    AnimTrack first;
    ASSERT_TRUE(readTrack(plain, first, false));

    // Another track naming the same resource id under another file name.
    TrackBytes renamed = plain;
    const size_t name = renamed.find("hero.skl");
    ASSERT_NE(name, TrackBytes::npos);
    renamed.replace(name, 8, "hero.pbk");
    AnimTrack second;
    ASSERT_TRUE(readTrack(renamed, second, false));

    EXPECT_EQ(writeTrack(first, false), renamed);
    // A rejected archive registers nothing.
    AnimTrack rejected;
    EXPECT_FALSE(readTrack(plain.substr(0, plain.size() - 1), rejected, false));
    EXPECT_EQ(writeTrack(first, false), renamed);
}

TEST_F(AnimTrackArchiveTest, NeedsRecookWhenTheSourceWasWrittenSinceCooking)
{
    // Write times of the files known by name; every other file reads 0.
    class WriteTimes : public FileManager
    {
    public:
        u64 getLastTimeWriteAccess(const Path& path) override
        {
            return path == Path("anim/hero/walk.anm") ? m_time : 0;
        }
        u64 m_time = 0;
    };

    AnimTrack track;
    ASSERT_TRUE(readTrack(readTrackFixture("track_v40_plain.anm"), track, false));
    EXPECT_FALSE(track.needRecook()); // no file manager to ask
    WriteTimes files;
    files.m_time = track.m_sourceTime;
    EXPECT_FALSE(track.needRecook());
    files.m_time = track.m_sourceTime + 1;
    EXPECT_TRUE(track.needRecook());
}

TEST_F(AnimTrackArchiveTest, DurationCountsTheLastFrame)
{
    AnimTrack track;
    track.m_lastFrame = 0.0f;
    EXPECT_FLOAT_EQ(track.getDuration(), 1.0f / 60.0f);
    track.m_lastFrame = 59.0f;
    EXPECT_FLOAT_EQ(track.getDuration(), 1.0f);
}

TEST_F(AnimTrackArchiveTest, EveryShortenedFileIsRejectedAndLeavesNothing)
{
    for (const char* name : {"track_v40_plain.anm", "track_v40_lzo.anm"})
    {
        const TrackBytes whole = readTrackFixture(name);
        const bool compressed = TrackBytes(name).find("lzo") != TrackBytes::npos;
        for (size_t length = 0; length < whole.size(); ++length)
        {
            AnimTrack track;
            GuardedBytes cut(whole.substr(0, length));
            EXPECT_FALSE(cut.read(track, compressed)) << name << " cut at " << length;
            EXPECT_TRUE(isEmpty(track)) << name << " cut at " << length;
        }
    }
}

TEST_F(AnimTrackArchiveTest, RejectsInconsistentArchives)
{
    const TrackBytes plain = readTrackFixture("track_v40_plain.anm");
    const TrackBytes keys = fixtureKeyBytes();
    struct Case
    {
        const char* what;
        TrackBytes bytes;
        bool compressed;
    };
    std::vector<Case> cases;

    // Counts far beyond the bytes left (nothing is allocated for them).
    TrackBytes hugeCount = plain;
    putU32(hugeCount, 8, 0x100000u); // template keys
    cases.push_back({"a template key count beyond the bytes left", hugeCount, false});
    TrackBytes hugeKeys = plain;
    putU32(hugeKeys, PASFieldOffset, 0x100000u);
    cases.push_back({"a key count beyond the bytes left", hugeKeys, false});
    TrackBytes hugeMarkers = plain;
    putU32(hugeMarkers, FirstMarkerTypeOffset - 4, 0x100000u);
    cases.push_back({"a marker count beyond the bytes left", hugeMarkers, false});
    TrackBytes pastKeys = plain;
    putU16(pastKeys, BoneListsOffset + 4 + 8 + 2, 2); // bone 1: keys 3 and 4 of 4
    cases.push_back({"position keys past the key list", pastKeys, false});
    TrackBytes pastDepth = plain;
    putU16(pastDepth, BoneListsOffset + 4 + 4, 3); // bone 0: depth keys 3 and 4 of 3
    cases.push_back({"depth keys past the key list", pastDepth, false});
    for (u32 type : {0u, 6u, 0xFFFFFFFFu})
    {
        TrackBytes badType = plain;
        putU32(badType, FirstMarkerTypeOffset, type);
        cases.push_back({"a marker type outside 1..5", badType, false});
    }

    cases.push_back({"a raw size that is no whole number of keys",
                     withPackedKeys(53, 57, literalBlock(keys + TrackBytes("\1\2\3\4\5", 5))), true});
    cases.push_back({"keys unpacking to less than the raw size", withPackedKeys(60, 52, literalBlock(keys)), true});
    cases.push_back({"keys unpacking to more than the raw size", withPackedKeys(36, 52, literalBlock(keys)), true});
    cases.push_back({"a packed size beyond the bytes left", withPackedKeys(48, 0x7FFFFFF0u, literalBlock(keys)), true});
    cases.push_back({"a packed block without its end", withPackedKeys(48, 49, literalBlock(keys).substr(0, 49)), true});
    cases.push_back({"input left after the end of the block",
                     withPackedKeys(48, 53, literalBlock(keys) + TrackBytes(1, '\0')), true});
    cases.push_back(
        {"a raw size no packed block can reach", withPackedKeys(0xFFFFFFF0u, 52, literalBlock(keys)), true});
    cases.push_back({"a packed block for no keys", withPackedKeys(0, 52, literalBlock(keys)), true});

    // The untouched packed fixture is accepted.
    AnimTrack accepted;
    ASSERT_TRUE(readTrack(withPackedKeys(48, 52, literalBlock(keys)), accepted, true));

    for (const Case& c : cases)
    {
        AnimTrack track;
        AllocationWatch watch;
        EXPECT_FALSE(readTrack(c.bytes, track, c.compressed)) << c.what;
        EXPECT_LT(AllocationWatch::largest(), 64u * 1024u) << c.what;
        EXPECT_TRUE(isEmpty(track)) << c.what;
    }
}
