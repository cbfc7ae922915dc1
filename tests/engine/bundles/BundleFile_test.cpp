#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"

#include "BundleTestSupport.h"
#include "LogLineCapture.h"
#include "TestData.h"

#include <atomic>
#include <fstream>
#include <thread>

using namespace ZOR;
using namespace BundleTest;

namespace
{
struct OpenedBundle
{
    SharableBundleHeader header;
    BundleFile* bundle = new BundleFile();
    CountingFile* file = nullptr;
    bool ok = false;

    explicit OpenedBundle(std::vector<u8> bytes)
    {
        file = new CountingFile(std::move(bytes));
        u32 build = 0;
        ok = bundle->openBundle(Path("test_ios.ipk"), 0, &header, true, build, file);
        if (!ok)
            file = nullptr; // deleted by the failed open
    }
    ~OpenedBundle() { delete bundle; }
};

std::vector<u8> written(Cook::BundleWriter& writer)
{
    std::vector<u8> bytes;
    EXPECT_TRUE(writer.write(bytes));
    return bytes;
}

std::string readWhole(File& file)
{
    std::string text(static_cast<size_t>(file.getLength()), '\0');
    EXPECT_TRUE(file.read(text.data(), static_cast<u32>(text.size())));
    return text;
}

u32 baseOffsetOf(const std::vector<u8>& bytes)
{
    return ByteOrder::loadBE<u32>(bytes.data() + 12);
}
} // namespace

TEST(BundleFile, WrittenBundleReadsBackRawAndCompressed)
{
    Cook::BundleWriter writer;
    writer.getBootHeader().dataBuildNumber = 77;
    writer.getBootHeader().engineSignature = 0xABCD;
    const std::vector<u8> text = repetitive(5000);
    const std::vector<u8> random = noisy(3000, 1);
    addFile(writer, "cache/zor_cooked/ios/world/level.isc.ckd", text, 1234);
    addFile(writer, "cache/zor_cooked/ios/sound/noise.wav.ckd", random, 99);
    addFile(writer, "empty.txt", {});
    OpenedBundle opened(written(writer));
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.header.dataBuildNumber, 77u);
    EXPECT_EQ(opened.bundle->getEngineSignature(), 0xABCDu);

    const Path level("cache/zor_cooked/ios/world/level.isc.ckd");
    const Path noise("cache/zor_cooked/ios/sound/noise.wav.ckd");
    EXPECT_EQ(opened.bundle->fileGetSize(level), 5000u);
    EXPECT_LT(opened.bundle->fileGetCompressedSize(level), 5000u); // repetitive: stored compressed
    EXPECT_NE(opened.bundle->fileGetCompressedSize(level), 0u);
    EXPECT_EQ(opened.bundle->fileGetCompressedSize(noise), 0u); // noise: stored raw
    EXPECT_EQ(opened.bundle->fileGetLastTimeWriteAccess(level), 1234u);

    struct Case
    {
        const Path* path;
        const std::vector<u8>* content;
    };
    for (const Case& c : {Case{&level, &text}, Case{&noise, &random}})
    {
        Filepack* file = opened.bundle->fileOpen(*c.path, FilepackMode_Content);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->getPosition(), 0u);
        EXPECT_EQ(readWhole(*file), std::string(c.content->begin(), c.content->end()));
        delete file;
    }
    Filepack* empty = opened.bundle->fileOpen(Path("empty.txt"), FilepackMode_Content);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getLength(), 0u);
    delete empty;

    // Positions: baseOffset plus the stored offset.
    FilesPosition position;
    ASSERT_TRUE(opened.bundle->fileGetPosition(noise, &position));
    EXPECT_EQ(position.offset, opened.bundle->getBaseOffset() + opened.header.fileGetPosition(noise));
    EXPECT_EQ(position.size, 3000u);
    EXPECT_FALSE(position.compressed);
    ASSERT_TRUE(opened.bundle->fileGetPosition(level, &position));
    EXPECT_TRUE(position.compressed);
}

TEST(BundleFile, AbsentFilesAnswerTheAbsenceValues)
{
    Cook::BundleWriter writer;
    OpenedBundle opened(written(writer));
    ASSERT_TRUE(opened.ok); // baseOffset 56 + the count: no files
    const Path absent("nothing/here.txt");
    EXPECT_EQ(opened.bundle->fileGetSize(absent), 0u);
    EXPECT_EQ(opened.bundle->fileGetCompressedSize(absent), 0xFFFFFFFFu);
    EXPECT_EQ(opened.header.fileGetPosition(absent), 0xFFFFFFFFu);
    EXPECT_EQ(opened.bundle->fileGetLastTimeWriteAccess(absent), 0u);
    EXPECT_EQ(opened.bundle->fileOpen(absent, 0), nullptr);
    FilesPosition position;
    EXPECT_FALSE(opened.bundle->fileGetPosition(absent, &position));
    EXPECT_EQ(position.offset, FilesPosition::UnknownOffset);
}

TEST(BundleFile, CompressedFileModes)
{
    Cook::BundleWriter writer;
    addFile(writer, "a.bin", repetitive(40000));
    OpenedBundle opened(written(writer));
    ASSERT_TRUE(opened.ok);
    const u32 stored = opened.bundle->fileGetCompressedSize(Path("a.bin"));

    Filepack* kept = opened.bundle->fileOpen(Path("a.bin"), FilepackMode_Stored);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getCompressedSize(), stored);
    EXPECT_EQ(kept->getPosition(), stored);
    EXPECT_TRUE(kept->uncompress());
    EXPECT_EQ(kept->getCompressedSize(), 0u);
    kept->seek(0, 0);
    const std::vector<u8> expected = repetitive(40000);
    EXPECT_EQ(readWhole(*kept), std::string(expected.begin(), expected.end()));

    ArchiveMemory archive;
    EXPECT_TRUE(kept->fullReadInArchive(archive));
    EXPECT_TRUE(archive.isReading());
    ASSERT_EQ(archive.getLength(), 40000);
    EXPECT_EQ(std::memcmp(archive.getData(), expected.data(), expected.size()), 0);
    delete kept;
}

// A stored stream that does not inflate to the recorded size fails the file
// instead of handing out partial content as inflated.
TEST(BundleFile, InflateErrorFailsTheFile)
{
    Cook::BundleWriter writer;
    addFile(writer, "a.bin", repetitive(20000));
    std::vector<u8> bytes = written(writer);
    // Corrupt the middle of the stored stream.
    const u32 base = baseOffsetOf(bytes);
    bytes[base + 10] ^= 0xFF;
    bytes[base + 11] ^= 0xFF;
    OpenedBundle opened(bytes);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.bundle->fileOpen(Path("a.bin"), FilepackMode_Content), nullptr);
    Filepack* kept = opened.bundle->fileOpen(Path("a.bin"), FilepackMode_Stored);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->uncompress());
    EXPECT_TRUE(kept->isCompressed());
    delete kept;
}

TEST(BundleFile, ReadIsClampedToTheContentAndFailuresAreReported)
{
    Cook::BundleWriter writer;
    writer.setCompression(false);
    addFile(writer, "one.txt", bytesOf("first file"));
    addFile(writer, "two.txt", bytesOf("second"));
    OpenedBundle opened(written(writer));
    ASSERT_TRUE(opened.ok);

    Filepack* file = opened.bundle->fileOpen(Path("one.txt"), 0);
    ASSERT_NE(file, nullptr);
    char buffer[64] = {};
    u32 got = 0;
    file->seek(6, 0);
    EXPECT_TRUE(file->read(buffer, sizeof(buffer), &got));
    EXPECT_EQ(got, 4u); // never into the next file's bytes
    EXPECT_STREQ(buffer, "file");
    EXPECT_TRUE(file->read(buffer, 8, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(file->seek(3, 2), 10u); // other origins leave the position

    // A failing underlying read is a failure, not a success with a bogus
    // count. The cache holds the bytes after the first file: reading that
    // file again goes back to the underlying file.
    Filepack* other = opened.bundle->fileOpen(Path("two.txt"), 0);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->read(buffer, 6, &got));
    file->seek(0, 0);
    opened.file->m_failReads = true;
    EXPECT_FALSE(file->read(buffer, 5, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(file->read(buffer, 5));
    opened.file->m_failReads = false;
    file->seek(0, 0);
    EXPECT_TRUE(file->read(buffer, 5, &got));
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(std::string(buffer, 5), "first");
    delete other;
    delete file;
}

TEST(BundleFile, CacheReadsOncePer128KiBAndBypassesLargeReads)
{
    const u32 size = 3 * BundleCache::CacheSize + 1000;
    Cook::BundleWriter writer;
    writer.setCompression(false);
    const std::vector<u8> content = noisy(size, 7);
    addFile(writer, "big.bin", content);
    OpenedBundle opened(written(writer));
    ASSERT_TRUE(opened.ok);

    Filepack* file = opened.bundle->fileOpen(Path("big.bin"), 0);
    ASSERT_NE(file, nullptr);
    std::vector<u8> out(size);
    const u32 readsBefore = opened.file->m_reads;
    for (u32 at = 0; at < size; at += 7)
    {
        const u32 n = size - at < 7 ? size - at : 7;
        ASSERT_TRUE(file->read(out.data() + at, n));
    }
    EXPECT_EQ(out, content);
    // The data area starts at baseOffset: the bytes span at most 5 aligned blocks.
    const u64 first = opened.bundle->getBaseOffset() / BundleCache::CacheSize;
    const u64 last = (opened.bundle->getBaseOffset() + size - 1) / BundleCache::CacheSize;
    EXPECT_EQ(opened.file->m_reads - readsBefore, last - first + 1);

    // Reading backwards empties the cache and seeks.
    const u32 seeksBefore = opened.file->m_seeks;
    file->seek(0, 0);
    u8 byte = 0;
    ASSERT_TRUE(file->read(&byte, 1));
    EXPECT_EQ(byte, content[0]);
    EXPECT_EQ(opened.file->m_seeks, seeksBefore + 1);

    // Exactly the cache size goes through the cache; one byte more drains it
    // and reads the rest directly.
    struct Case
    {
        u32 length;
        u32 reads;
    };
    for (const Case& c : {Case{BundleCache::CacheSize, 1u}, Case{BundleCache::CacheSize + 1, 1u}})
    {
        file->seek(0, 0);
        ASSERT_TRUE(file->read(&byte, 1)); // the cache now holds the first block
        const u32 before = opened.file->m_reads;
        std::vector<u8> chunk(c.length);
        ASSERT_TRUE(file->read(chunk.data(), c.length));
        EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), content.begin() + 1)) << c.length;
        EXPECT_EQ(opened.file->m_reads - before, c.reads) << c.length;
    }
    delete file;
}

TEST(BundleFile, MalformedBundlesFailToOpen)
{
    Cook::BundleWriter writer;
    writer.setCompression(false);
    addFile(writer, "a.txt", bytesOf("hello"));
    const std::vector<u8> good = written(writer);
    const u32 base = baseOffsetOf(good);
    const u32 recordAt = BundleBootHeader::Size + 4; // the first record, after the count

    struct Case
    {
        const char* name;
        std::vector<u8> bytes;
    };
    auto patched = [&](u32 at, u32 value)
    {
        std::vector<u8> bytes = good;
        ByteOrder::storeBE<u32>(bytes.data() + at, value);
        return bytes;
    };
    std::vector<Case> cases = {
        {"wrong magic", patched(0, 0x12345678)},
        {"base offset inside the boot header", patched(12, 40)},
        {"base offset past the file", patched(12, static_cast<u32>(good.size() + 1))},
        {"file count past the table", patched(56, 0x10000000)},
        {"no offsets", patched(recordAt, 0)},
        {"too many offsets", patched(recordAt, 0x7FFFFFFF)},
        {"size past the bundle", patched(recordAt + 4, 6)},
        {"offset past the bundle", patched(recordAt + 24, 1)},
        {"compressed size past the bundle", patched(recordAt + 8, 1000)},
        {"content size no stream of its stored size gives",
         [&]
         {
             std::vector<u8> bytes = patched(recordAt + 8, 1);
             ByteOrder::storeBE<u32>(bytes.data() + recordAt + 4, 0x7FFFFFFF);
             return bytes;
         }()},
        {"truncated boot header", std::vector<u8>(good.begin(), good.begin() + 30)},
        {"truncated table", std::vector<u8>(good.begin(), good.begin() + base - 3)},
    };
    for (const Case& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        OpenedBundle opened(c.bytes);
        EXPECT_FALSE(opened.ok) << c.name;
        EXPECT_FALSE(log.lines.empty()) << c.name;
    }
    OpenedBundle intact(good);
    EXPECT_TRUE(intact.ok);
}

TEST(BundleFile, HandleFlaggedToDeleteGoesWithItsLastFile)
{
    Cook::BundleWriter writer;
    addFile(writer, "a.txt", bytesOf("a"));
    addFile(writer, "b.txt", bytesOf("b"));
    std::vector<u8> bytes = written(writer);
    SharableBundleHeader header;
    BundleFile* bundle = new BundleFile();
    u32 build = 0;
    ASSERT_TRUE(bundle->openBundle(Path("x_ios.ipk"), 0, &header, true, build, new CountingFile(bytes)));
    Filepack* a = bundle->fileOpen(Path("a.txt"), 0);
    Filepack* b = bundle->fileOpen(Path("b.txt"), 0);
    bundle->setToDelete(true);
    bundle->checkNeedDeletion(); // two files open: stays
    EXPECT_EQ(bundle->getOpenFileCount(), 2u);
    delete a;
    EXPECT_EQ(bundle->getOpenFileCount(), 1u);
    delete b; // deletes the handle (ASan reports a leak otherwise)
}

// Packed files are opened and destroyed on several threads while another
// flags the handle for deletion: the handle is deleted exactly once, after
// its last file (ASan reports a double deletion, a use after free or a leak).
TEST(BundleFile, OpenFileTrackingIsThreadSafe)
{
    Cook::BundleWriter writer;
    addFile(writer, "a.txt", bytesOf("abc"));
    std::vector<u8> bytes = written(writer);
    for (int round = 0; round < 20; ++round)
    {
        SharableBundleHeader header;
        BundleFile* bundle = new BundleFile();
        u32 build = 0;
        ASSERT_TRUE(bundle->openBundle(Path("x_ios.ipk"), 0, &header, true, build, new CountingFile(bytes)));
        constexpr int Threads = 4;
        constexpr int FilesPerThread = 100;
        std::atomic<int> opened{0};
        std::atomic<bool> flagged{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
        {
            threads.emplace_back(
                [&]
                {
                    std::vector<Filepack*> files;
                    for (int i = 0; i < FilesPerThread; ++i)
                        files.push_back(new Filepack(bundle, 56, 3, 0, Path("a.txt")));
                    ++opened;
                    while (!flagged.load())
                        std::this_thread::yield();
                    for (Filepack* file : files)
                        delete file;
                });
        }
        while (opened.load() != Threads)
            std::this_thread::yield();
        EXPECT_EQ(bundle->getOpenFileCount(), static_cast<u32>(Threads * FilesPerThread));
        flagged = true;
        // Races the threads' releases: whoever sees nothing open deletes it.
        bundle->requestDeletion();
        for (std::thread& thread : threads)
            thread.join();
    }
}

// A bundle written by a short script beside the tests, not by the project's
// writer: catches a mistake made alike in writer and reader.
TEST(BundleFile, IndependentFixtureReads)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/bundles/fixture_ios.ipk", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OpenedBundle opened(bytes);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.header.dataBuildNumber, 4242u);
    EXPECT_EQ(opened.header.engineSignature, 0x0BADF00Du);
    EXPECT_EQ(opened.header.getFileCount(), 2u); // the path listed twice keeps its last record

    const Path raw("cache/zor_cooked/ios/data/hello.txt.ckd");
    Filepack* file = opened.bundle->fileOpen(raw, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readWhole(*file), "hello, bundle");
    EXPECT_EQ(opened.bundle->fileGetLastTimeWriteAccess(raw), 0x0102030405060708ull);
    delete file;

    // The script stores the path ids of its own hash for this file and the
    // last record of the other (the first has none: the reader computes it).
    // The table is keyed by the stored id, so the file is found only when the
    // id is read as written and is the engine's id of the path.
    const Path packed("cache/zor_cooked/ios/data/packed.bin.ckd");
    EXPECT_EQ(packed.getStringID().getId(), 0x057585E7u); // as the script computed it
    EXPECT_NE(opened.bundle->fileGetCompressedSize(packed), 0u);
    file = opened.bundle->fileOpen(packed, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readWhole(*file), std::string(300, 'z'));
    delete file;
}
