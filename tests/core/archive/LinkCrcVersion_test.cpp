#include "ArchiveBytes.h"
#include "core/archive/ArchiveLinker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/CRC.h"
#include "core/archive/Versioning.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
// Bit-by-bit CRC-32/BZIP2, written straight from its parameters, to check
// the table-driven one against.
u32 referenceCrc(const u8* bytes, size_t length)
{
    u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= static_cast<u32>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

u32 crcOf(const char* text)
{
    return CRC::compute32(reinterpret_cast<const u8*>(text), static_cast<i32>(std::strlen(text)));
}

} // namespace

TEST(CRC, KnownValues)
{
    EXPECT_EQ(crcOf("123456789"), 0xFC891918u);
    EXPECT_NE(crcOf("123456789"), 0xCBF43926u); // not the reflected CRC of zlib
    EXPECT_EQ(crcOf(""), 0u);
    const u8 one = 0x61;
    EXPECT_EQ(CRC::compute32(&one, 0), 0u);
    EXPECT_EQ(CRC::compute32(&one, -5), 0u);
    EXPECT_EQ(CRC::compute32(nullptr, 4), 0u);
}

TEST(CRC, MatchesTheBitwiseDefinition)
{
    std::vector<std::vector<u8>> inputs = {
        {0x00}, {0xFF}, {'a'}, {'a', 'b', 'c'}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF},
    };
    std::vector<u8> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<u8>(i);
    inputs.push_back(all);
    std::mt19937 random(1234);
    std::vector<u8> noise(1000);
    for (u8& b : noise)
        b = static_cast<u8>(random());
    inputs.push_back(noise);

    for (const std::vector<u8>& input : inputs)
        EXPECT_EQ(CRC::compute32(input.data(), static_cast<i32>(input.size())),
                  referenceCrc(input.data(), input.size()))
            << "length " << input.size();
}

TEST(CRC, ConcurrentFirstUseAgrees)
{
    const u8 text[] = "123456789";
    u32 results[4] = {};
    std::vector<std::thread> threads;
    for (u32& result : results)
        threads.emplace_back([&result, &text] { result = CRC::compute32(text, 9); });
    for (std::thread& t : threads)
        t.join();
    for (u32 result : results)
        EXPECT_EQ(result, 0xFC891918u);
}

TEST(ArchiveLinker, LinkKeyIsTheCrcOfTheAddressBytes)
{
    EXPECT_EQ(ArchiveLinker::computeLinkKey(nullptr), 0u);
    int object = 0;
    const void* address = &object;
    u8 raw[8] = {};
    std::memcpy(raw, &address, sizeof(address));
    EXPECT_EQ(ArchiveLinker::computeLinkKey(&object), referenceCrc(raw, 8));
}

TEST(ArchiveLinker, LinksAreWrittenAsKeysAndResolvedWhenRead)
{
    struct Node
    {
        int value;
        Node* next;
    };
    Node a{1, nullptr}, b{2, nullptr};
    a.next = &b;
    b.next = &a;
    const u32 keyA = ArchiveLinker::computeLinkKey(&a);
    const u32 keyB = ArchiveLinker::computeLinkKey(&b);
    ASSERT_NE(keyA, keyB);

    // Writing: each node registers itself, then writes its pointer.
    ArchiveMemory archive;
    archive.createLinker();
    Node* nothing = nullptr;
    archive.registerLink(&a);
    archive.serializeLink(a.next, true);
    archive.registerLink(&b);
    archive.serializeLink(b.next, true);
    archive.serializeLink(nothing, true);

    std::vector<u8> expected;
    for (u32 key : {keyA, keyB, keyB, keyA, 0u})
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<u8>(key >> shift));
    EXPECT_EQ(bytesOf(archive), expected);

    // Reading into other objects; the pointer to the second node comes before
    // it is registered, so it is kept as a key and resolved afterwards.
    ArchiveMemory reader(expected.data(), static_cast<i32>(expected.size()));
    reader.createLinker();
    ASSERT_TRUE(reader.getLinker()->isReading());
    Node c{0, nullptr}, d{0, nullptr};
    Node* empty = &c;
    reader.registerLink(&c);
    reader.serializeLink(c.next, false);
    reader.registerLink(&d);
    reader.serializeLink(d.next, true);
    reader.serializeLink(empty, true);
    EXPECT_EQ(ArchiveMemory::getLinkKeyFromPointer(c.next), keyB);
    c.next = static_cast<Node*>(reader.getLinker()->getLink(ArchiveMemory::getLinkKeyFromPointer(c.next)));
    EXPECT_EQ(c.next, &d);
    EXPECT_EQ(d.next, &c);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(reader.getLinker()->getLinkCount(), 2u);
    EXPECT_FALSE(reader.hasFailed());
}

// With index keys, objects are numbered in the order they first appear,
// registered or referred to (a reference ahead of its registration takes
// the number the registration then uses), whatever their addresses.
TEST(ArchiveLinker, IndexKeysNumberObjectsInStreamOrder)
{
    struct Node
    {
        Node* next;
    };
    auto write = [](Node* first, Node* second)
    {
        ArchiveMemory archive;
        archive.createLinker();
        archive.getLinker()->useIndexKeys();
        archive.registerLink(first);
        archive.serializeLink(first->next, false);
        archive.registerLink(second);
        archive.serializeLink(second->next, false);
        Node* none = nullptr;
        archive.serializeLink(none, false);
        archive.registerLink(first);
        return bytesOf(archive);
    };
    Node a{nullptr}, b{nullptr};
    a.next = &b;
    b.next = &a;
    std::vector<u8> expected;
    for (u32 key : {1u, 2u, 2u, 1u, 0u, 1u})
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<u8>(key >> shift));
    EXPECT_EQ(write(&a, &b), expected);
    // Other objects in the same arrangement: the same bytes.
    Node c{nullptr}, d{nullptr};
    c.next = &d;
    d.next = &c;
    EXPECT_EQ(write(&d, &c), expected);
}

// Two objects whose address bytes differ by a multiple of the CRC's
// generator have the same address CRC: with address keys the second one
// takes the key of the first, and a link to the first reads back as the
// second. Index keys keep them apart.
TEST(ArchiveLinker, ObjectsWhoseAddressesShareACrcKeepTheirOwnLinksWithIndexKeys)
{
    // The message 50 78 97 AB 07 00 00 00, read most significant bit first,
    // is (x^32 + 0x04C11DB7) * (x^6 + x^4 + 1) * x^24, a multiple of the
    // generator. The CRC is linear in its message apart from constants, so
    // XOR-ing these bytes into an address's bytes keeps its CRC. Little-endian
    // they are the offset 0x7AB977850, 8-byte aligned; from the base below,
    // both addresses lie where the sanitizers leave memory to the program.
    const u8 message[8] = {0x50, 0x78, 0x97, 0xAB, 0x07, 0x00, 0x00, 0x00};
    uPtr offset = 0;
    std::memcpy(&offset, message, sizeof(offset));
    const uPtr first = uPtr(0x560000000000);
    const uPtr second = first ^ offset;
    const uPtr page = static_cast<uPtr>(sysconf(_SC_PAGESIZE));
    if (offset % alignof(std::max_align_t) != 0 || second - second % page == first)
        GTEST_SKIP() << "the offset does not fit this machine";
    // The page of each address, given back at the end.
    struct Page
    {
        void* at = nullptr;
        size_t size = 0;
        ~Page()
        {
            if (at)
                munmap(at, size);
        }
    } pages[2];
    for (int i = 0; i < 2; ++i)
    {
        void* wanted = reinterpret_cast<void*>(i == 0 ? first : second - second % page);
        void* got =
            mmap(wanted, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (got == MAP_FAILED)
            GTEST_SKIP() << "could not map a page at " << wanted;
        pages[i].at = got;
        pages[i].size = page;
        if (got != wanted)
            GTEST_SKIP() << "the system placed the page elsewhere than " << wanted;
    }
    struct Node
    {
        int value;
    };
    Node* a = new (reinterpret_cast<void*>(first)) Node{1};
    Node* b = new (reinterpret_cast<void*>(second)) Node{2};
    auto crcOfAddress = [](const void* object)
    {
        u8 raw[8] = {};
        std::memcpy(raw, &object, sizeof(object));
        return CRC::compute32(raw, 8);
    };
    ASSERT_EQ(crcOfAddress(a), crcOfAddress(b));
    ASSERT_EQ(ArchiveLinker::computeLinkKey(a), crcOfAddress(a));

    struct Case
    {
        bool indexKeys;
        int firstReadsAs; // 0: the first object read, 1: the second
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}})
    {
        SCOPED_TRACE(c.indexKeys ? "index keys" : "address keys");
        ArchiveMemory writer;
        writer.createLinker();
        if (c.indexKeys)
            writer.getLinker()->useIndexKeys();
        writer.registerLink(a);
        writer.registerLink(b);
        writer.serializeLink(a, false);
        writer.serializeLink(b, false);
        const std::vector<u8> bytes = bytesOf(writer);

        ArchiveMemory reader(bytes.data(), static_cast<i32>(bytes.size()));
        reader.createLinker();
        Node read[2] = {};
        Node* toFirst = nullptr;
        Node* toSecond = nullptr;
        reader.registerLink(&read[0]);
        reader.registerLink(&read[1]);
        reader.serializeLink(toFirst, true);
        reader.serializeLink(toSecond, true);
        EXPECT_FALSE(reader.hasFailed());
        EXPECT_EQ(toFirst, &read[c.firstReadsAs]);
        EXPECT_EQ(toSecond, &read[1]);
    }
}

TEST(ArchiveLinker, UnknownKeysResolveToNullAndLaterRegistrationsWin)
{
    // Keys: 7 registered twice, then a link to 7, a link to 8 (unknown), and
    // a registration under key 0, which must not bind anything.
    const u8 bytes[] = {0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    ArchiveMemory reader(bytes, sizeof(bytes));
    reader.createLinker();
    int first = 1, second = 2, zero = 0;
    reader.registerLink(&first);
    reader.registerLink(&second);
    int* toSeven = nullptr;
    int* toEight = &first;
    reader.serializeLink(toSeven, true);
    reader.serializeLink(toEight, true);
    reader.registerLink(&zero);
    int* toZero = &first;
    reader.serializeLink(toZero, true);
    EXPECT_EQ(toSeven, &second);
    EXPECT_EQ(toEight, nullptr);
    EXPECT_EQ(toZero, nullptr);
    EXPECT_EQ(reader.getLinker()->getLink(0), nullptr);
    EXPECT_FALSE(reader.hasFailed());
}

TEST(ArchiveLinker, LinksWithoutALinkerStayInStep)
{
    // Registering on an archive that has no linker yet makes one, so the key
    // is written and a reader finds it where it expects it.
    ArchiveMemory writer;
    int object = 0;
    writer.registerLink(&object);
    ASSERT_NE(writer.getLinker(), nullptr);
    EXPECT_EQ(writer.getLength(), 4);

    // Resolving with no linker gives null rather than a crash.
    const u8 bytes[] = {0, 0, 0, 9};
    ArchiveMemory reader(bytes, sizeof(bytes));
    int* pointer = &object;
    reader.serializeLink(pointer, true);
    EXPECT_EQ(pointer, nullptr);
}

TEST(ArchiveLinker, TruncatedKeysBindNothing)
{
    const u8 bytes[] = {0, 0, 1};
    ArchiveMemory reader(bytes, sizeof(bytes));
    reader.createLinker();
    int object = 0;
    reader.registerLink(&object);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(reader.getLinker()->getLinkCount(), 0u);
}

TEST(Versioning, WritesAndChecksTheVersionWord)
{
    ArchiveMemory archive;
    EXPECT_TRUE(Versioning::serializeVersion(archive, 7));
    EXPECT_EQ(bytesOf(archive), (std::vector<u8>{0, 0, 0, 7}));

    struct Case
    {
        u32 expected;
        bool result;
    };
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{0, false}})
    {
        archive.rewindForReading();
        EXPECT_EQ(Versioning::serializeVersion(archive, c.expected), c.result) << c.expected;
        EXPECT_EQ(archive.getPosition(), 4); // consumed either way
    }
    EXPECT_EQ(Versioning::getEngineVersion(), 0u);
}

TEST(Versioning, TruncatedVersionNeverMatches)
{
    const u8 bytes[] = {0, 0};
    ArchiveMemory archive(bytes, sizeof(bytes));
    EXPECT_FALSE(Versioning::serializeVersion(archive, 0));
    EXPECT_TRUE(archive.hasFailed());
}
