// The game's persistent records: option equality, earned items, copies
// between level records and the count of earned collectibles.

#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <vector>

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
WikiItem item(u32 firstId, const char* map, i32 status)
{
    WikiItem made;
    made.m_ids[0] = firstId;
    made.m_ids[1] = firstId + 1;
    made.m_status = status;
    made.m_mapPath = Path(map);
    return made;
}

TEST(MenuOptionSave, EqualityLeavesOutOnlyTheSavedFlag)
{
    struct Case
    {
        const char* what;
        void (*change)(MenuOptionSave&);
        bool equal;
    };
    const Case cases[] = {
        {"nothing", [](MenuOptionSave&) {}, true},
        {"saved flag", [](MenuOptionSave& o) { o.m_saved = true; }, true},
        {"subtitles", [](MenuOptionSave& o) { o.m_subtitles = false; }, false},
        {"veteran", [](MenuOptionSave& o) { o.m_veteran = true; }, false},
        {"spare option", [](MenuOptionSave& o) { o.m_spareOption = true; }, false},
        {"spare word 0", [](MenuOptionSave& o) { o.m_spareWord0 = 1; }, false},
        {"spare word 1", [](MenuOptionSave& o) { o.m_spareWord1 = 7; }, false},
        {"reserved text", [](MenuOptionSave& o) { o.m_reservedTexts[2] = String8("x"); }, false},
        {"empty text set", [](MenuOptionSave& o) { o.m_reservedTexts[1] = String8(""); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MenuOptionSave base;
        MenuOptionSave changed;
        c.change(changed);
        EXPECT_EQ(base == changed, c.equal);
        EXPECT_EQ(changed == base, c.equal);
        const MenuOptionSave copy(changed);
        EXPECT_TRUE(copy == changed);
        EXPECT_EQ(copy.m_saved, changed.m_saved);
    }
}

TEST(PersistentLevel, EarnedItemsMatchByFirstIdAndMap)
{
    LKF_PersistentGameData_Level level;
    level.setWikiEarned(item(10, "world/map_a.isc", WikiItem::New));
    level.setWikiEarned(item(10, "world/map_a.isc", WikiItem::Read));
    ASSERT_EQ(level.m_wikiEarned.size(), 1u);
    EXPECT_EQ(level.m_wikiEarned[0].m_status, WikiItem::Read);

    level.setWikiEarned(item(11, "world/map_a.isc", WikiItem::New));
    level.setWikiEarned(item(10, "world/map_b.isc", WikiItem::New));
    EXPECT_EQ(level.m_wikiEarned.size(), 3u);
    EXPECT_TRUE(level.m_collectiblesEarned.empty());

    level.setCollectibleWikiEarned(item(10, "world/map_a.isc", WikiItem::New));
    EXPECT_EQ(level.m_collectiblesEarned.size(), 1u);
    EXPECT_EQ(level.m_wikiEarned.size(), 3u);
}

TEST(PersistentLevel, SetFromCopiesAllButTheLevelType)
{
    LKF_PersistentGameData_Level source;
    source.m_levelId = StringID("map_a");
    source.m_lastCheckpointText = String8("root|checkpoint_2");
    source.m_checkpointActorData.Reference(StringID("door")) = ArchiveMemory(reinterpret_cast<const u8*>("abc"), 3);
    source.m_foundBits = 0x5;
    source.m_medals = 0x30;
    source.m_completed = true;
    source.m_visited = true;
    source.m_levelType = 0;
    source.m_counters[10] = 4;
    source.setWikiEarned(item(1, "world/map_a.isc", WikiItem::New));
    source.setCollectibleWikiEarned(item(2, "world/map_a.isc", WikiItem::New));

    LKF_PersistentGameData_Level target;
    target.m_levelType = 3;
    target.setFrom(&source);
    EXPECT_EQ(target.m_levelId, source.m_levelId);
    EXPECT_TRUE(target.m_lastCheckpointText == source.m_lastCheckpointText);
    EXPECT_EQ(target.m_checkpointActorData.size(), 1u);
    EXPECT_EQ(target.m_foundBits, 0x5u);
    EXPECT_EQ(target.m_medals, 0x30u);
    EXPECT_TRUE(target.m_completed);
    EXPECT_TRUE(target.m_visited);
    EXPECT_EQ(target.m_counters[10], 4u);
    EXPECT_EQ(target.m_wikiEarned.size(), 1u);
    EXPECT_EQ(target.m_collectiblesEarned.size(), 1u);
    EXPECT_EQ(target.m_levelType, 3u);

    EXPECT_EQ(target.getDiffMedals(&target), 0u);
    source.m_medals = 0x3F;
    EXPECT_EQ(target.getDiffMedals(&source), 0x0Fu);
}

TEST(PersistentUniverse, AllItemsEarnedCountsLevelsOfTypeZeroOnly)
{
    LKF_PersistentGameData_Universe universe;
    LKF_PersistentGameData_Level* a = universe.getGameLevel(StringID("map_a"));
    LKF_PersistentGameData_Level* b = universe.getGameLevel(StringID("map_b"));
    LKF_PersistentGameData_Level* c = universe.getGameLevel(StringID("map_c"));
    ASSERT_TRUE(a && b && c);
    a->m_levelType = 0;
    b->m_levelType = 0;
    c->m_levelType = 2;
    // Duplicates in a list count.
    a->m_collectiblesEarned.push_back(item(1, "world/map_a.isc", WikiItem::New));
    a->m_collectiblesEarned.push_back(item(1, "world/map_a.isc", WikiItem::New));
    b->m_collectiblesEarned.push_back(item(5, "world/map_b.isc", WikiItem::New));
    c->m_collectiblesEarned.push_back(item(6, "world/map_c.isc", WikiItem::New));
    EXPECT_EQ(universe.getAllItemEarned(), 3u);
    EXPECT_EQ(universe.getLevel(StringID("map_a")), a);
    EXPECT_EQ(a->m_levelId, StringID("map_a"));
}
// The diaries' record as the binary serializer writes it, without the data
// version word the serializer starts with.
std::vector<u8> diaryBytes(CharactersDiariesSave& record)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary serializer(&archive, false);
        record.Serialize(&serializer, 0);
    }
    return std::vector<u8>(archive.getData() + 4, archive.getData() + archive.getLength());
}

CharactersDiariesSave diaries(std::initializer_list<std::initializer_list<u32>> lists)
{
    CharactersDiariesSave record;
    for (const auto& list : lists)
    {
        ListPageRead pages;
        for (u32 page : list)
            pages.m_pagesRead.push_back(page);
        record.m_characterLists.push_back(pages);
    }
    return record;
}

TEST(CharactersDiariesSave, BinaryFormIsBigEndianCountsWithoutGroupBytes)
{
    CharactersDiariesSave empty;
    EXPECT_EQ(diaryBytes(empty), (std::vector<u8>{0, 0, 0, 0}));

    CharactersDiariesSave two = diaries({{1, 3}, {}});
    const std::vector<u8> expected = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0};
    EXPECT_EQ(diaryBytes(two), expected);

    // Read back: the lists and the order of their pages come back exactly.
    CharactersDiariesSave stored = diaries({{2, 1, 0x01020304u}, {}, {7}});
    ArchiveMemory output;
    {
        CSerializerObjectBinary writer(&output, false);
        stored.Serialize(&writer, 0);
    }
    ArchiveMemory input(output.getData(), output.getLength());
    CSerializerObjectBinary reader(&input, false);
    CharactersDiariesSave loaded;
    loaded.Serialize(&reader, 0);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_TRUE(loaded == stored);
}

TEST(CharactersDiariesSave, EqualityIsOrderSensitiveAndCountsLists)
{
    EXPECT_TRUE(diaries({{1, 2}}) == diaries({{1, 2}}));
    EXPECT_FALSE(diaries({{1, 2}}) == diaries({{2, 1}}));
    EXPECT_FALSE(diaries({{}, {}, {}, {}, {}}) == diaries({}));
    CharactersDiariesSave copy(diaries({{4}, {5, 6}}));
    EXPECT_TRUE(copy == diaries({{4}, {5, 6}}));
}

TEST(CharactersDiariesSave, ShortRecordsArePaddedToOneListPerCharacter)
{
    CharactersDiariesSave none;
    EXPECT_TRUE(none.padToCharacterCount());
    EXPECT_EQ(none.m_characterLists.size(), 5u);
    CharactersDiariesSave two = diaries({{3}, {1, 2}});
    EXPECT_TRUE(two.padToCharacterCount());
    ASSERT_EQ(two.m_characterLists.size(), 5u);
    EXPECT_EQ(two.m_characterLists[1].m_pagesRead.size(), 2u); // kept
    EXPECT_TRUE(two.m_characterLists[4].m_pagesRead.empty());
    CharactersDiariesSave six = diaries({{}, {}, {}, {}, {}, {9}});
    EXPECT_FALSE(six.padToCharacterCount());
    EXPECT_EQ(six.m_characterLists.size(), 6u);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
// A binary serializer that also records sizes.
class SizedBinarySerializer : public CSerializerObjectBinary
{
public:
    explicit SizedBinarySerializer(ArchiveMemory* archive)
        : CSerializerObjectBinary(KindFlags | ESerializerKind_SizeRecord)
    {
        Init(archive, false);
    }
};

std::vector<u8> wikiBytes(WikiItem item)
{
    ArchiveMemory output;
    {
        CSerializerObjectBinary writer(&output, false);
        item.Serialize(&writer, 0);
    }
    return std::vector<u8>(output.getData(), output.getData() + output.getLength());
}

void expectSameRecord(const WikiItem& loaded, const WikiItem& stored)
{
    EXPECT_EQ(loaded.m_idCount, stored.m_idCount);
    for (u32 i = 0; i < WikiItem::MaxIds; ++i)
        EXPECT_EQ(loaded.m_ids[i], stored.m_ids[i]);
    EXPECT_EQ(loaded.m_status, stored.m_status);
    EXPECT_TRUE(loaded.m_mapPath == stored.m_mapPath);
    EXPECT_FALSE(loaded.m_isCollectible);
}
} // namespace

TEST(WikiItemRecord, RoundTripsIdsStatusAndMapButNotTheKind)
{
    WikiItem stored = item(0x1234, "world/_lkf/episode_1/e1m2/e1m2.isc", WikiItem::Read);
    stored.m_ids[2] = 0xCAFEu;
    stored.m_isCollectible = true;
    const std::vector<u8> bytes = wikiBytes(stored);
    // After the archive's header: count 3 (big-endian) then the three ids.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ((std::vector<u8>(bytes.begin() + 4, bytes.begin() + 12)),
              (std::vector<u8>{0, 0, 0, 3, 0, 0, 0x12, 0x34}));

    ArchiveMemory input(bytes.data(), static_cast<u32>(bytes.size()));
    CSerializerObjectBinary reader(&input, false);
    WikiItem loaded;
    loaded.m_isCollectible = true;
    loaded.Serialize(&reader, 0);
    EXPECT_FALSE(reader.hasFailed());
    expectSameRecord(loaded, stored);
}

TEST(WikiItemRecord, SizeRecordingSerializersAnnounce120)
{
    ArchiveMemory output;
    {
        SizedBinarySerializer writer(&output);
        WikiItem stored = item(7, "world/map_a.isc", WikiItem::New);
        stored.Serialize(&writer, 0);
    }
    ASSERT_GE(output.getLength(), 8);
    EXPECT_EQ((std::vector<u8>(output.getData() + 4, output.getData() + 8)), (std::vector<u8>{0, 0, 0, 120}));

    ArchiveMemory input(output.getData(), output.getLength());
    SizedBinarySerializer reader(&input);
    WikiItem loaded;
    loaded.Serialize(&reader, 0);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(loaded.getOasisId(), 7u);
    EXPECT_EQ(loaded.m_status, WikiItem::New);
}

TEST(WikiItemRecord, ExtraIdsAreDroppedAndTheNextRecordStillReads)
{
    // A record claiming five ids, followed by an ordinary one.
    const WikiItem first = item(0x10, "world/map_a.isc", WikiItem::New);
    const WikiItem second = item(0x20, "world/map_b.isc", WikiItem::Read);
    std::vector<u8> bytes = wikiBytes(first);
    bytes[7] = 5;
    const std::vector<u8> extra = {0, 0, 0, 0x77, 0, 0, 0, 0x78};
    bytes.insert(bytes.begin() + 20, extra.begin(), extra.end());
    const std::vector<u8> tail = wikiBytes(second);
    bytes.insert(bytes.end(), tail.begin() + 4, tail.end()); // without its header

    ArchiveMemory input(bytes.data(), static_cast<u32>(bytes.size()));
    CSerializerObjectBinary reader(&input, false);
    WikiItem loadedFirst;
    WikiItem loadedSecond;
    loadedFirst.Serialize(&reader, 0);
    loadedSecond.Serialize(&reader, 0);
    EXPECT_FALSE(reader.hasFailed());
    expectSameRecord(loadedFirst, first);
    expectSameRecord(loadedSecond, second);
}

TEST(WikiItemRecord, TruncatedRecordFailsWithoutOverrun)
{
    std::vector<u8> bytes = wikiBytes(item(0x10, "world/map_a.isc", WikiItem::New));
    bytes[4] = 0x7F; // an absurd id count
    bytes.resize(24);
    ArchiveMemory input(bytes.data(), static_cast<u32>(bytes.size()));
    CSerializerObjectBinary reader(&input, false);
    WikiItem loaded;
    loaded.Serialize(&reader, 0);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_LE(loaded.m_idCount, WikiItem::MaxIds);
}
} // namespace ZOR
