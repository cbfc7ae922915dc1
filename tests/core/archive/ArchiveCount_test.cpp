#include "LogLineCapture.h"
#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A stored count (big-endian) followed by payload bytes.
std::vector<u8> countThenBytes(u32 count, u32 payload)
{
    std::vector<u8> bytes = {static_cast<u8>(count >> 24), static_cast<u8>(count >> 16), static_cast<u8>(count >> 8),
                             static_cast<u8>(count)};
    bytes.resize(bytes.size() + payload, 0xAB);
    return bytes;
}

struct CountCase
{
    const char* name;
    std::vector<u8> bytes;
    bool failBefore; // the archive failed before the count is read
    u32 minBytes;
    u32 expected;
    bool failed;
    const char* logged; // the line the check logs, nullptr for none of its own
};

std::vector<CountCase> countCases()
{
    return {
        {"records fit with bytes to spare", countThenBytes(2, 10), false, 4, 2, false, nullptr},
        {"records fill the bytes left exactly", countThenBytes(3, 12), false, 4, 3, false, nullptr},
        {"one record past the bytes left", countThenBytes(4, 12), false, 4, 0, true,
         "table: 4 rows do not fit in the 12 bytes left"},
        {"no records and no bytes", countThenBytes(0, 0), false, 4, 0, false, nullptr},
        // In 32 bits the product wraps to 4 and would pass.
        {"a count whose bytes pass 32 bits", countThenBytes(0x40000001u, 4), false, 4, 0, true,
         "table: 1073741825 rows do not fit in the 4 bytes left"},
        {"records of no size always fit", countThenBytes(1000, 0), false, 0, 1000, false, nullptr},
        {"count cut short", {0, 0, 1}, false, 4, 0, true, nullptr},
        {"archive failed before", countThenBytes(1, 40), true, 4, 0, true, nullptr},
    };
}

// The serializer words its refusals as every serializer count check does:
// "cannot fit" where the archive says "do not fit".
std::string serializerLine(const char* archiveLine)
{
    std::string line = archiveLine;
    const std::string archiveWords = "do not fit";
    const std::size_t at = line.find(archiveWords);
    if (at != std::string::npos)
        line.replace(at, archiveWords.size(), "cannot fit");
    return line;
}

void expectLog(const CountCase& c, const ZOR::Test::LogLineCapture& log, bool serializer)
{
    if (c.logged != nullptr)
    {
        const std::string line = serializer ? serializerLine(c.logged) : std::string(c.logged);
        EXPECT_NE(log.lines.find(line), std::string::npos) << log.lines;
    }
    else
    {
        EXPECT_EQ(log.lines.find("fit in the"), std::string::npos) << log.lines;
    }
    // A failure is logged once, whatever failed first.
    EXPECT_EQ(log.errors, c.failed ? 1 : 0) << log.lines;
}
} // namespace

TEST(ArchiveCount, ArchiveFormTakesACountOnlyWhenItsRecordsFit)
{
    for (const CountCase& c : countCases())
    {
        SCOPED_TRACE(c.name);
        ZOR::Test::LogLineCapture log;
        ArchiveMemory archive(c.bytes.data(), static_cast<i32>(c.bytes.size()));
        if (c.failBefore)
            archive.setFailed("damaged before");
        EXPECT_EQ(readRecordCount(archive, c.minBytes, "table", "rows"), c.expected);
        EXPECT_EQ(archive.hasFailed(), c.failed);
        expectLog(c, log, false);
    }
}

TEST(ArchiveCount, SerializerFormTakesACountOnlyWhenItsRecordsFit)
{
    for (const CountCase& c : countCases())
    {
        SCOPED_TRACE(c.name);
        ZOR::Test::LogLineCapture log;
        // The serializer reads its version word first.
        std::vector<u8> bytes = {0, 0, 0, 1};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        if (c.failBefore)
            serializer.setFailed("damaged before");
        EXPECT_EQ(readRecordCount(serializer, "rows", c.minBytes, "table", "rows"), c.expected);
        EXPECT_EQ(serializer.hasFailed(), c.failed);
        expectLog(c, log, true);
        // The count is read in any case: a valid one leaves the records.
        if (!c.failed)
        {
            EXPECT_EQ(serializer.getBytesLeft(), c.bytes.size() - 4);
        }
    }
}

TEST(ArchiveCount, LaterCountIsCheckedAgainstTheBytesLeftThen)
{
    // A count read before other fields: the records that follow those
    // fields must fit in what is left after them.
    const std::vector<u8> bytes = countThenBytes(2, 4 + 16);
    for (u32 minBytes : {8u, 9u})
    {
        SCOPED_TRACE(minBytes);
        ZOR::Test::LogLineCapture log;
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        u32 count = 0;
        u32 field = 0;
        archive.serialize(count);
        archive.serialize(field);
        const bool fits = minBytes == 8;
        EXPECT_EQ(checkRecordCount(archive, count, minBytes, "record", "offsets"), fits ? 2u : 0u);
        EXPECT_EQ(archive.hasFailed(), !fits);
        if (!fits)
        {
            EXPECT_NE(log.lines.find("record: 2 offsets do not fit in the 16 bytes left"), std::string::npos)
                << log.lines;
        }
    }
}
