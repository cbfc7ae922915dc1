// Bundle read benchmark. One 64 MiB bundle (10,000 small files and 100 large
// ones, stored raw) is written with the cooking library into a temporary
// folder, beside one plain file holding the same bytes in the same order.
// Every file is then read whole, in bundle order, through a bundle handle
// (its 128 KiB forward cache and packed files) and, as the baseline, straight
// from the plain file with one read per file. Reported, from the same run:
// - "ratio": bundle time / plain-file time (goal: within 1.2);
// - "reads_per_128KiB": underlying reads of the bundle per 128 KiB read
//   (about 1: small files are served from the cache, large ones drain it and
//   are read directly); "plain_reads_per_128KiB" is the baseline's figure;
// - "open_ms": opening the bundle (boot header and 10,100-entry file table),
//   done once per bundle and kept out of the ratio.
// BM_ReadCompressedEntries: 1,000 zlib-compressed entries of 8 to 64 KiB
// (text-like content, about 4:1) read whole through the same bundle handle
// (open in content mode, which reads and inflates), in bundle order, against
// one zlib `uncompress` call per entry on the same compressed bytes held in
// memory, into a buffer kept from one entry to the next; which goes first
// alternates. "ratio" (bundle / uncompress), "bundle_ms", "uncompress_ms",
// "allocs_per_entry" (engine allocations of the bundle side).
#include "core/file/DeviceFolders.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/BundleManager.h"

#include "BenchSupport.h"
#include "cook/BundleWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace ZOR;

namespace
{
using Bench::timed;

constexpr u32 SmallCount = 10000;
constexpr u32 LargeCount = 100;
constexpr u32 LargeSize = 512 * 1024;
constexpr u64 BundleBytes = 64ull * 1024 * 1024;
constexpr double CacheBlock = 128.0 * 1024.0;

// Counts the underlying reads of every platform file.
u64 g_reads = 0;
size_t countingRead(void* dst, size_t size, size_t count, FILE* stream)
{
    ++g_reads;
    return std::fread(dst, size, count, stream);
}

struct FileEntry
{
    Path path;
    u32 size = 0;
    u64 offset = 0; // position of its bytes in the bundle file
};

// A new temporary folder (its name from the mkdtemp pattern) standing for
// the device's folders, with the string threads' data, for the life of a
// fixture; m_folder ends with '/', and is empty when the folder could not be
// made. The fixture removes its files before the folder goes.
struct TempDeviceFolder
{
    explicit TempDeviceFolder(const char* pattern)
    {
        String8::createThreadsData();
        std::string name = pattern;
        if (mkdtemp(name.data()) == nullptr)
            return;
        m_folder = name + "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());
    }
    ~TempDeviceFolder()
    {
        if (!m_folder.empty())
            rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }
    TempDeviceFolder(const TempDeviceFolder&) = delete;
    TempDeviceFolder& operator=(const TempDeviceFolder&) = delete;

    std::string m_folder;
};

struct Fixture : TempDeviceFolder
{
    Fixture() : TempDeviceFolder("/tmp/zor_bench_bundles_XXXXXX")
    {
        if (m_folder.empty())
            return;

        // Small sizes spread around the average that fills 64 MiB with the
        // large files.
        const u64 smallTotal = BundleBytes - static_cast<u64>(LargeCount) * LargeSize;
        const u32 smallAverage = static_cast<u32>(smallTotal / SmallCount);
        std::mt19937 random(20261214);
        std::vector<u8> content(LargeSize);
        Cook::BundleWriter writer;
        writer.setCompression(false);
        char name[64];
        for (u32 i = 0; i < SmallCount + LargeCount; ++i)
        {
            const bool large = i >= SmallCount;
            const u32 size = large ? LargeSize : smallAverage - 500 + static_cast<u32>(random() % 1001);
            for (u32 b = 0; b < size; ++b)
                content[b] = static_cast<u8>(random());
            std::snprintf(name, sizeof(name), large ? "bench/large/file%03u.bin" : "bench/small/file%05u.bin",
                          large ? i - SmallCount : i);
            FileEntry entry;
            entry.path = Path(name);
            entry.size = size;
            m_files.push_back(entry);
            writer.addFile(entry.path, content.data(), size);
        }

        Path bundleFile("benchbundles");
        BundleManager::FmtBundleFilename(bundleFile);
        m_bundlePath = bundleFile;
        char bundleName[Path::TextBufferSize];
        bundleFile.toBuffer(bundleName);
        m_bundleFile = m_folder + bundleName;
        std::vector<u8> bundle;
        if (!writer.write(bundle) || !Cook::writeBytes(m_bundleFile, bundle))
            return;

        // Bundle order, and the plain file with the same bytes in that order.
        SharableBundleHeader header;
        BundleFile handle;
        u32 build = 0;
        if (!handle.openBundle(m_bundlePath, BundleType_Default, &header, true, build))
            return;
        for (FileEntry& entry : m_files)
        {
            FilesPosition position;
            handle.fileGetPosition(entry.path, &position);
            entry.offset = position.offset;
        }
        std::sort(m_files.begin(), m_files.end(),
                  [](const FileEntry& a, const FileEntry& b) { return a.offset < b.offset; });
        std::vector<u8> plain;
        plain.reserve(BundleBytes);
        for (const FileEntry& entry : m_files)
        {
            plain.insert(plain.end(), bundle.begin() + static_cast<std::ptrdiff_t>(entry.offset),
                         bundle.begin() + static_cast<std::ptrdiff_t>(entry.offset + entry.size));
            m_totalBytes += entry.size;
        }
        m_plainPath = Path("benchplain.bin");
        m_plainFile = m_folder + "benchplain.bin";
        m_ok = Cook::writeBytes(m_plainFile, plain);
    }
    ~Fixture()
    {
        if (!m_bundleFile.empty())
            std::remove(m_bundleFile.c_str());
        if (!m_plainFile.empty())
            std::remove(m_plainFile.c_str());
    }

    std::string m_bundleFile;
    std::string m_plainFile;
    Path m_bundlePath;
    Path m_plainPath;
    std::vector<FileEntry> m_files;
    u64 m_totalBytes = 0;
    bool m_ok = false;
};

// Every file read whole through its packed file; false when a read fails.
bool readBundle(const Fixture& fixture, std::vector<u8>& buffer, double& openSeconds, u64& checksum)
{
    SharableBundleHeader header;
    BundleFile handle;
    u32 build = 0;
    bool opened = false;
    openSeconds +=
        timed([&] { opened = handle.openBundle(fixture.m_bundlePath, BundleType_Default, &header, true, build); });
    if (!opened)
        return false;
    bool ok = true;
    for (const FileEntry& entry : fixture.m_files)
    {
        Filepack* file = handle.fileOpen(entry.path, FilepackMode_Content);
        ok = file && file->read(buffer.data(), entry.size) && ok;
        checksum += buffer[0];
        delete file;
    }
    benchmark::DoNotOptimize(checksum);
    return ok;
}

bool readPlain(const Fixture& fixture, std::vector<u8>& buffer, u64& checksum)
{
    hwFile file;
    if (!file.open(fixture.m_plainPath, File::Mode_Read, 0))
        return false;
    bool ok = true;
    for (const FileEntry& entry : fixture.m_files)
    {
        ok = file.read(buffer.data(), entry.size) && ok;
        checksum += buffer[0];
    }
    benchmark::DoNotOptimize(checksum);
    return ok;
}

void BM_ReadBundleAgainstPlainFile(benchmark::State& state)
{
    Fixture fixture;
    if (!fixture.m_ok)
    {
        state.SkipWithError("bundle not written");
        return;
    }
    hwFile::Stdio stdio = hwFile::getStdio();
    stdio.read = &countingRead;
    hwFile::setStdio(&stdio);

    std::vector<u8> buffer(LargeSize);
    double bundleSeconds = 0.0;
    double plainSeconds = 0.0;
    double openSeconds = 0.0;
    u64 bundleReads = 0;
    u64 plainReads = 0;
    u64 checksum = 0;
    bool ok = true;
    u32 round = 0;
    for (auto _ : state)
    {
        // Both files were just written: both sit in the page cache alike.
        // Which one goes first alternates so that neither gains from it.
        auto readPlainTimed = [&]
        {
            const u64 before = g_reads;
            plainSeconds += timed([&] { ok = readPlain(fixture, buffer, checksum) && ok; });
            plainReads += g_reads - before;
        };
        auto readBundleTimed = [&]
        {
            const u64 before = g_reads;
            double open = 0.0;
            bundleSeconds += timed([&] { ok = readBundle(fixture, buffer, open, checksum) && ok; }) - open;
            openSeconds += open;
            bundleReads += g_reads - before;
        };
        if (round++ % 2 == 0)
        {
            readPlainTimed();
            readBundleTimed();
        }
        else
        {
            readBundleTimed();
            readPlainTimed();
        }
    }
    hwFile::setStdio(nullptr);
    if (!ok)
    {
        state.SkipWithError("a read failed");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double blocks = static_cast<double>(fixture.m_totalBytes) / CacheBlock * iterations;
    state.counters["ratio"] = plainSeconds > 0.0 ? bundleSeconds / plainSeconds : 0.0;
    state.counters["reads_per_128KiB"] = static_cast<double>(bundleReads) / blocks;
    state.counters["plain_reads_per_128KiB"] = static_cast<double>(plainReads) / blocks;
    state.counters["open_ms"] = openSeconds * 1000.0 / iterations;
}
benchmark::internal::Benchmark* const g_readBundle =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_ReadBundleAgainstPlainFile", BM_ReadBundleAgainstPlainFile),
                          3)
        ->Unit(benchmark::kMillisecond);
constexpr u32 CompressedCount = 1000;

// The compressed bundle and, for the baseline, every entry's stored
// (compressed) bytes and content size, in bundle order.
struct CompressedFixture : TempDeviceFolder
{
    CompressedFixture() : TempDeviceFolder("/tmp/zor_bench_zbundle_XXXXXX")
    {
        if (m_folder.empty())
            return;
        std::mt19937 random(5150);
        static const char* const words[] = {"actor ", "scene ",    "frieze ", "template ", "0.25 ",
                                            "1024 ",  "position ", "\n",      "material ", "texture.png "};
        Cook::BundleWriter writer;
        char name[64];
        std::vector<u8> content;
        for (u32 i = 0; i < CompressedCount; ++i)
        {
            const u32 size = 8 * 1024 + static_cast<u32>(random() % (56 * 1024));
            content.clear();
            while (content.size() < size)
            {
                // Words with random numbers between them: about 4:1 in zlib.
                const char* word = words[random() % 10];
                content.insert(content.end(), word, word + std::strlen(word));
                content.push_back(static_cast<u8>('0' + random() % 10));
            }
            content.resize(size);
            std::snprintf(name, sizeof(name), "bench/z/file%04u.txt", i);
            m_paths.push_back(Path(name));
            writer.addFile(m_paths.back(), content.data(), size);
        }
        Path bundleFile("benchzbundle");
        BundleManager::FmtBundleFilename(bundleFile);
        m_bundlePath = bundleFile;
        char bundleName[Path::TextBufferSize];
        bundleFile.toBuffer(bundleName);
        m_bundleFile = m_folder + bundleName;
        if (!writer.writeToFile(m_bundleFile))
            return;
        // Bundle order, and each entry's stored bytes.
        SharableBundleHeader header;
        BundleFile handle;
        u32 build = 0;
        if (!handle.openBundle(m_bundlePath, BundleType_Default, &header, true, build))
            return;
        std::vector<std::pair<u64, u32>> byOffset;
        for (u32 i = 0; i < m_paths.size(); ++i)
        {
            FilesPosition position;
            handle.fileGetPosition(m_paths[i], &position);
            byOffset.emplace_back(position.offset, i);
        }
        std::sort(byOffset.begin(), byOffset.end());
        std::vector<Path> ordered;
        for (const auto& [offset, index] : byOffset)
        {
            ordered.push_back(m_paths[index]);
            Filepack* file = handle.fileOpen(m_paths[index], FilepackMode_Stored);
            if (file == nullptr || !file->isCompressed() || file->getBuffer() == nullptr)
            {
                delete file;
                return;
            }
            m_stored.emplace_back(file->getBuffer(), file->getBuffer() + file->getCompressedSize());
            m_sizes.push_back(static_cast<u32>(file->getLength()));
            m_largest = std::max(m_largest, m_sizes.back());
            m_storedBytes += file->getCompressedSize();
            m_contentBytes += m_sizes.back();
            delete file;
        }
        m_paths = ordered;
        m_ok = true;
    }
    ~CompressedFixture()
    {
        if (!m_bundleFile.empty())
            std::remove(m_bundleFile.c_str());
    }

    std::string m_bundleFile;
    Path m_bundlePath;
    std::vector<Path> m_paths;
    std::vector<std::vector<u8>> m_stored;
    std::vector<u32> m_sizes;
    u32 m_largest = 0;
    u64 m_storedBytes = 0;
    u64 m_contentBytes = 0;
    bool m_ok = false;
};

void BM_ReadCompressedEntries(benchmark::State& state)
{
    CompressedFixture fixture;
    if (!fixture.m_ok)
    {
        state.SkipWithError("compressed bundle not written");
        return;
    }
    SharableBundleHeader header;
    BundleFile handle;
    u32 build = 0;
    if (!handle.openBundle(fixture.m_bundlePath, BundleType_Default, &header, true, build))
    {
        state.SkipWithError("the bundle did not open");
        return;
    }
    std::vector<u8> buffer(fixture.m_largest);
    u64 checksum = 0;
    bool ok = true;
    const auto throughBundle = [&]
    {
        for (u32 i = 0; i < fixture.m_paths.size(); ++i)
        {
            Filepack* file = handle.fileOpen(fixture.m_paths[i], FilepackMode_Content);
            ok = file != nullptr && file->read(buffer.data(), fixture.m_sizes[i]) && ok;
            checksum += buffer[0];
            delete file;
        }
        benchmark::DoNotOptimize(checksum);
    };
    const auto uncompressAll = [&]
    {
        for (u32 i = 0; i < fixture.m_stored.size(); ++i)
        {
            uLongf length = fixture.m_sizes[i];
            ok = uncompress(buffer.data(), &length, fixture.m_stored[i].data(), fixture.m_stored[i].size()) == Z_OK &&
                 length == fixture.m_sizes[i] && ok;
            checksum += buffer[0];
        }
        benchmark::DoNotOptimize(checksum);
    };
    // Warm-up: the bundle's pages and the cache.
    throughBundle();
    uncompressAll();
    const Bench::Interleaved totals = Bench::runInterleaved(state, throughBundle, uncompressAll);
    if (!ok)
    {
        state.SkipWithError("an entry did not read or inflate whole");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["bundle_ms"] = totals.ours * 1e3 / runs;
    state.counters["uncompress_ms"] = totals.baseline * 1e3 / runs;
    state.counters["allocs_per_entry"] = static_cast<double>(totals.allocations) / runs / CompressedCount;
    state.counters["compression"] = fixture.m_storedBytes > 0 ? static_cast<double>(fixture.m_contentBytes) /
                                                                    static_cast<double>(fixture.m_storedBytes)
                                                              : 0;
}
benchmark::internal::Benchmark* const g_compressed =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_ReadCompressedEntries", BM_ReadCompressedEntries), 10)
        ->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 3, .aggregatesOnly = false})
