#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLowLevelIOBlocking.h"
#include "cook/SoundPackageWriter.h"
#include "platform/soundengine/SoundEngine.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using namespace ZOR::SoundEngine;

namespace
{
std::vector<u8> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<u8>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void set32(std::vector<u8>& bytes, size_t at, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        bytes[at + i] = u8(value >> (8 * i));
}

std::vector<u8> text(const char* value)
{
    return std::vector<u8>(value, value + std::strlen(value));
}

// The same contents as tests/data/audio/make_sound_package.py.
Cook::SoundPackage samplePackage()
{
    char voice[] = "voice.wem";
    const u64 external = CAkFilePackageLUT::GetExternalID(voice);
    Cook::SoundPackage package;
    package.blockSize = 16;
    package.languages = {{"French(France)", 2}, {"English(US)", 1}};
    package.banks = {{GetIDFromString("music"), 0, text("BANK:music")},
                     {GetIDFromString("bootstrap"), 0, text("BANK:bootstrap")}};
    package.streams = {{77, 2, text("VO:french")}, {1234, 0, text("STREAM:1234")}, {77, 1, text("VO:english")}};
    package.externals = {{external, 2, text("EXT:french")}, {external, 1, text("EXT:english")}};
    return package;
}

// A stream manager with the package device over a temporary folder.
class SoundPackages : public ::testing::Test
{
protected:
    SoundPackages()
    {
        Stage::reset();
        char pattern[] = "/tmp/zor_sound_XXXXXX";
        m_folder = mkdtemp(pattern);
        EXPECT_EQ(MemoryMgr::Init(MemoryMgr::Settings{100}), Result_Success);
        StreamMgr::Settings stream;
        StreamMgr::GetDefaultSettings(stream);
        StreamMgr::Create(stream);
        StreamMgr::DeviceSettings device;
        StreamMgr::GetDefaultDeviceSettings(device);
        EXPECT_EQ(m_device.Init(device, false), Result_Success);
        EXPECT_EQ(m_device.AddBasePath((m_folder + "/").c_str()), Result_Success);
    }
    ~SoundPackages() override
    {
        m_device.Term();
        StreamMgr::Destroy();
        MemoryMgr::Term();
        std::string command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        Stage::reset();
    }

    // Reads a file of the packages as the engine would: open, read, close.
    std::string readThrough(u32 id, const StreamMgr::FileSystemFlags& flags)
    {
        StreamMgr::FileDesc desc;
        bool sync = true;
        if (m_device.Open(id, StreamMgr::OpenMode_Read, &flags, sync, desc) != Result_Success)
            return "<none>";
        std::string bytes(size_t(desc.fileSize), '\0');
        StreamMgr::Transfer transfer;
        transfer.filePosition = u64(desc.sector) * desc.blockSize;
        transfer.requestedSize = u32(desc.fileSize);
        EXPECT_EQ(m_device.Read(desc, bytes.data(), transfer), Result_Success);
        m_device.Close(desc);
        return bytes;
    }

    std::string m_folder;
    CAkFilePackageLowLevelIOBlocking m_device;
};

TEST_F(SoundPackages, TheWriterMatchesTheIndependentFixture)
{
    const std::vector<u8> fixture = readFile(ZOR::Test::testDataFolder() + "/audio/sample.pck");
    ASSERT_FALSE(fixture.empty());
    std::string error;
    EXPECT_EQ(Cook::writeSoundPackage(samplePackage(), error), fixture) << error;

    // Refusals of the writer.
    Cook::SoundPackage duplicate = samplePackage();
    duplicate.streams.push_back({1234, 0, text("again")});
    EXPECT_TRUE(Cook::writeSoundPackage(duplicate, error).empty());
    Cook::SoundPackage wide = samplePackage();
    wide.banks[0].id = 1ull << 40;
    EXPECT_TRUE(Cook::writeSoundPackage(wide, error).empty());
}

TEST_F(SoundPackages, FilesAreFoundByIdAndLanguage)
{
    writeFile(m_folder + "/sample.pck", readFile(ZOR::Test::testDataFolder() + "/audio/sample.pck"));
    ASSERT_EQ(StreamMgr::SetCurrentLanguage("French(France)"), Result_Success);
    u32 id = 0;
    ASSERT_EQ(m_device.LoadFilePackage("sample.pck", id), Result_Success);
    EXPECT_EQ(id, GetIDFromString("sample.pck"));
    EXPECT_EQ(m_device.findPackage(id)->lut.getCurLanguage(), 2u);

    StreamMgr::FileSystemFlags bank{0, StreamMgr::CodecBank, false};
    StreamMgr::FileSystemFlags stream{0, 2, false};
    StreamMgr::FileSystemFlags voice{0, 2, true};
    StreamMgr::FileSystemFlags external{StreamMgr::CompanyExternal, 2, true};
    const struct
    {
        u32 id;
        StreamMgr::FileSystemFlags flags;
        const char* expected;
    } cases[] = {
        {GetIDFromString("bootstrap"), bank, "BANK:bootstrap"},
        {GetIDFromString("music"), bank, "BANK:music"},
        {1234, stream, "STREAM:1234"},
        {1234, bank, "<none>"}, // banks are looked up in the bank table only
        {77, voice, "VO:french"},
        {77, stream, "<none>"}, // language 0 has no file 77
    };
    for (const auto& c : cases)
        EXPECT_EQ(readThrough(c.id, c.flags), c.expected) << c.id;

    // The table is chosen by the codec alone: a bank request of any company
    // searches the bank table, a non-bank one the streamed-file table.
    const CAkFilePackageLUT& lut = m_device.findPackage(id)->lut;
    const struct
    {
        u32 id;
        StreamMgr::FileSystemFlags flags;
        u32 size; // 0: not found
    } lookups[] = {
        {GetIDFromString("music"), {StreamMgr::CompanyExternal, StreamMgr::CodecBank, false}, 10},
        {GetIDFromString("music"), {2, StreamMgr::CodecBank, false}, 10},
        {1234, {StreamMgr::CompanyExternal, StreamMgr::CodecBank, false}, 0},
        {1234, {StreamMgr::CompanyExternal, 2, false}, 11},
    };
    for (const auto& c : lookups)
    {
        CAkFilePackageLUT::FileEntry entry;
        EXPECT_EQ(lut.LookupFile(c.id, &c.flags, entry), c.size != 0) << c.id << " company " << c.flags.companyID;
        EXPECT_EQ(entry.fileSize, c.size) << c.id << " company " << c.flags.companyID;
    }

    // Banks by name (the name without extension), externals by their name's
    // 64-bit id.
    StreamMgr::FileDesc desc;
    bool sync = false;
    EXPECT_EQ(m_device.Open("BootStrap.bnk", StreamMgr::OpenMode_Read, &bank, sync, desc), Result_Success);
    EXPECT_EQ(desc.fileSize, 14);
    EXPECT_TRUE(sync);
    EXPECT_EQ(m_device.Open("Voice.WEM", StreamMgr::OpenMode_Read, &external, sync, desc), Result_Success);
    EXPECT_EQ(desc.fileSize, i64(std::strlen("EXT:french")));

    // The language follows the stream manager's.
    ASSERT_EQ(StreamMgr::SetCurrentLanguage("English(US)"), Result_Success);
    EXPECT_EQ(readThrough(77, voice), "VO:english");
    // A language the package lacks: only language 0 is found, and the load
    // answers 22 but keeps the package.
    ASSERT_EQ(StreamMgr::SetCurrentLanguage("German"), Result_Success);
    EXPECT_EQ(readThrough(77, voice), "<none>");
    EXPECT_EQ(readThrough(1234, stream), "STREAM:1234");
    writeFile(m_folder + "/again.pck", readFile(ZOR::Test::testDataFolder() + "/audio/sample.pck"));
    EXPECT_EQ(m_device.LoadFilePackage("again.pck", id), Result_InvalidLanguage);
    EXPECT_EQ(m_device.getPackageCount(), 2u);
    EXPECT_EQ(m_device.UnloadFilePackage(id), Result_Success);
    EXPECT_EQ(m_device.UnloadFilePackage(id), Result_Fail);
}

TEST_F(SoundPackages, DamagedHeadersAreRefused)
{
    const std::vector<u8> good = readFile(ZOR::Test::testDataFolder() + "/audio/sample.pck");
    ASSERT_GT(good.size(), 0x60u);
    const u32 mapSize = 0x30;
    const struct
    {
        const char* what;
        size_t at;
        u32 value;
    } cases[] = {
        {"tag", 0, 0x4B504B42},
        {"header size 0", 4, 0},
        {"header size past the file's end", 4, 0xFFFFFFF0},
        {"version 0", 8, 0},
        {"table sizes that wrap in 32 bits", 16, 0xFFFFFFF0},
        {"a language map larger than the header", 12, 0x7FFFFFFF},
        {"more languages than the map holds", 28, 0x10000000},
        {"a language name outside the map", 28 + 4, mapSize + 100},
        {"more banks than the table holds", 28 + mapSize, 0x0CCCCCCD},
        {"more externals than the table holds", 28 + mapSize + 0x2C + 0x40, 0x0AAAAAAB},
    };
    for (const auto& c : cases)
    {
        std::vector<u8> bytes = good;
        set32(bytes, c.at, c.value);
        writeFile(m_folder + "/bad.pck", bytes);
        u32 id = 7;
        EXPECT_NE(m_device.LoadFilePackage("bad.pck", id), Result_Success) << c.what;
        EXPECT_EQ(id, 0u) << c.what;
        EXPECT_EQ(m_device.getPackageCount(), 0u) << c.what;
    }
    // A header cut short by the end of the file.
    std::vector<u8> cut(good.begin(), good.begin() + 0x40);
    writeFile(m_folder + "/bad.pck", cut);
    u32 id = 0;
    EXPECT_NE(m_device.LoadFilePackage("bad.pck", id), Result_Success);
    // A name with no end inside the map: its NUL overwritten by the padding.
    std::vector<u8> unterminated = good;
    std::memset(unterminated.data() + 28 + 20, 'x', mapSize - 20);
    writeFile(m_folder + "/bad.pck", unterminated);
    EXPECT_NE(m_device.LoadFilePackage("bad.pck", id), Result_Success);
    EXPECT_EQ(m_device.getPackageCount(), 0u);
}

TEST_F(SoundPackages, AFileBeyondItsPackageIsNotOpened)
{
    std::vector<u8> bytes = readFile(ZOR::Test::testDataFolder() + "/audio/sample.pck");
    // The first stream entry (file 77, English) claims 4 GiB.
    set32(bytes, 28 + 0x30 + 0x2C + 4 + 8, 0xFFFFFFF0);
    writeFile(m_folder + "/big.pck", bytes);
    ASSERT_EQ(StreamMgr::SetCurrentLanguage("English(US)"), Result_Success);
    u32 id = 0;
    ASSERT_EQ(m_device.LoadFilePackage("big.pck", id), Result_Success);
    EXPECT_EQ(readThrough(77, StreamMgr::FileSystemFlags{0, 2, true}), "<none>");
    EXPECT_EQ(readThrough(1234, StreamMgr::FileSystemFlags{0, 2, false}), "STREAM:1234");
}

TEST_F(SoundPackages, LooseFilesComeFromTheBasePaths)
{
    const std::string english = m_folder + "/English(US)";
    ASSERT_EQ(mkdir(english.c_str(), 0755), 0);
    writeFile(m_folder + "/1234.wem", text("loose stream"));
    writeFile(english + "/1234.bnk", text("english bank"));
    EXPECT_EQ(readThrough(1234, StreamMgr::FileSystemFlags{0, 2, false}), "loose stream");
    EXPECT_EQ(readThrough(1234, StreamMgr::FileSystemFlags{0, StreamMgr::CodecBank, true}), "english bank");
    EXPECT_EQ(readThrough(1234, StreamMgr::FileSystemFlags{2, 2, false}), "<none>");

    const std::string longName(260, 'a');
    StreamMgr::FileDesc desc;
    bool sync = true;
    EXPECT_EQ(m_device.Open(longName.c_str(), StreamMgr::OpenMode_Read, nullptr, sync, desc), Result_InvalidParameter);
    EXPECT_EQ(m_device.getLocation().OpenByName(longName.c_str(), StreamMgr::OpenMode_Read, nullptr, desc),
              Result_InvalidParameter);
    // A base path too long for any file, and one that is no folder.
    EXPECT_EQ(m_device.AddBasePath(std::string(250, 'b').c_str()), Result_Fail);
    EXPECT_EQ(m_device.AddBasePath("/no/such/folder/"), Result_Fail);
    EXPECT_EQ(m_device.getLocation().getBasePaths().front(), "/no/such/folder/");
}

// A file opened for writing takes each transfer at its position; a closed
// file takes none. The device describes itself by its asynchronous-open flag
// only.
TEST_F(SoundPackages, TheDeviceWritesAtTheTransfersPosition)
{
    StreamMgr::FileDesc desc;
    bool sync = true;
    ASSERT_EQ(m_device.Open("written.bin", StreamMgr::OpenMode_WriteOverwrite, nullptr, sync, desc), Result_Success);
    StreamMgr::Transfer transfer;
    transfer.filePosition = 4;
    transfer.requestedSize = 3;
    EXPECT_EQ(m_device.Write(desc, "xyz", transfer), Result_Success);
    transfer.filePosition = 0;
    transfer.requestedSize = 2;
    EXPECT_EQ(m_device.Write(desc, "ab", transfer), Result_Success);
    // Flushed by each write: the bytes are in the file before it closes.
    const std::vector<u8> expected = {'a', 'b', 0, 0, 'x', 'y', 'z'};
    EXPECT_EQ(readFile(m_folder + "/written.bin"), expected);
    EXPECT_EQ(m_device.Close(desc), Result_Success);
    EXPECT_EQ(m_device.Write(desc, "ab", transfer), Result_Fail);

    EXPECT_EQ(m_device.GetDeviceData(), 0u);
    StreamMgr::DeviceDesc device;
    device.deviceID = 7;
    device.canWrite = true;
    m_device.GetDeviceDesc(device);
    EXPECT_EQ(device.deviceID, 7);
    EXPECT_TRUE(device.canWrite);
    EXPECT_FALSE(device.canRead);
}

TEST_F(SoundPackages, AShortReadReportsWhatCame)
{
    const std::string path = m_folder + "/short.bin";
    writeFile(path, text("12345"));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    u32 read = 99;
    EXPECT_EQ(CAkFileHelpers::ReadBlocking(file, buffer, 2, 8, read), Result_Fail);
    EXPECT_EQ(read, 3u);
    EXPECT_STREQ(buffer, "345");
    EXPECT_EQ(CAkFileHelpers::ReadBlocking(file, buffer, 0, 5, read), Result_Success);
    EXPECT_EQ(read, 5u);
    std::fclose(file);
    FILE* none = nullptr;
    EXPECT_EQ(CAkFileHelpers::OpenFile(path.c_str(), StreamMgr::OpenMode(4), none), Result_InvalidParameter);
    EXPECT_EQ(CAkFileHelpers::OpenFile((m_folder + "/absent").c_str(), StreamMgr::OpenMode_Read, none),
              Result_FileNotFound);
}

TEST(SoundPackageIds, ExternalIdsAreFnv1OverTheLowerCasedName)
{
    char upper[] = "ABC", lower[] = "abc", empty[] = "", a[] = "a";
    EXPECT_EQ(CAkFilePackageLUT::GetExternalID(upper), CAkFilePackageLUT::GetExternalID(lower));
    EXPECT_STREQ(upper, "abc");
    EXPECT_EQ(CAkFilePackageLUT::GetExternalID(empty), 0xCBF29CE484222325ull);
    EXPECT_EQ(CAkFilePackageLUT::GetExternalID(a), 0xAF63BD4C8601B7BEull);
    // Bank ids: the name cut at its last dot.
    EXPECT_EQ(CAkFilePackageLUT::GetSoundBankID("Music.bnk"), GetIDFromString("music"));
    EXPECT_EQ(CAkFilePackageLUT::GetSoundBankID("folder.old/bank"), GetIDFromString("folder"));
}
} // namespace
