// The mobile SDK's database through its scrambling file system ("demo")
// against the same database through SQLite's default file system, in the same
// run, interleaved:
// - writes: one transaction replacing N rows of 64-byte values (journal and
//   database pages written, synced and the journal deleted);
// - reads: a new connection reading every row of a 2,000-row table (every
//   page read through the file system, none from a warm page cache).
// The ratio is demo / default: the cost of scrambling every byte and of the
// journal's write buffer.
#include "common/Init.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DemoVfs.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ZOR;

namespace
{
struct MsdkDbBenchSetup
{
    MsdkDbBenchSetup()
    {
        char pattern[] = "/tmp/zor_bench_msdkdb_XXXXXX";
        folder = mkdtemp(pattern);
        // A throwaway key of the game's shape (32 hexadecimal digits).
        if (MobileSDKAPI::Init::s_sqliteKey == nullptr)
            MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
        DemoVfs_Register();
        demo = open((folder + "/demo.db").c_str(), "demo");
        plain = open((folder + "/plain.db").c_str(), nullptr);
    }
    ~MsdkDbBenchSetup()
    {
        sqlite3_close(demo);
        sqlite3_close(plain);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static sqlite3* open(const char* path, const char* vfs)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, vfs) !=
            SQLITE_OK)
            std::abort();
        exec(db, "PRAGMA temp_store=MEMORY; CREATE TABLE IF NOT EXISTS kv(id VARCHAR(64) PRIMARY KEY, value BLOB)");
        return db;
    }

    static void exec(sqlite3* db, const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }

    // One transaction replacing rows 0 to count - 1.
    static void writeRows(sqlite3* db, int count, int round)
    {
        exec(db, "BEGIN");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(id, value) VALUES(?, ?)", -1, &statement, nullptr);
        char value[64];
        for (int i = 0; i < count; ++i)
        {
            const std::string key = "key" + std::to_string(i);
            for (size_t b = 0; b < sizeof(value); ++b)
                value[b] = static_cast<char>('a' + (i + round + static_cast<int>(b)) % 26);
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(statement, 2, value, sizeof(value), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE)
                std::abort();
        }
        sqlite3_finalize(statement);
        exec(db, "COMMIT");
    }

    static long long readAll(const std::string& path, const char* vfs)
    {
        sqlite3* db = open(path.c_str(), vfs);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, value FROM kv", -1, &statement, nullptr);
        long long bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(statement, 0) + sqlite3_column_bytes(statement, 1);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return bytes;
    }

    std::string folder;
    sqlite3* demo = nullptr;
    sqlite3* plain = nullptr;
};

void BM_MsdkDbWriteVsDefaultVfs(benchmark::State& state)
{
    MsdkDbBenchSetup setup;
    const int rows = static_cast<int>(state.range(0));
    int round = 0;
    auto ours = [&] { MsdkDbBenchSetup::writeRows(setup.demo, rows, round); };
    auto baseline = [&] { MsdkDbBenchSetup::writeRows(setup.plain, rows, round++); };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["demo_us"] = totals.ours * 1e6 / runs;
    state.counters["default_us"] = totals.baseline * 1e6 / runs;
}

void BM_MsdkDbReadVsDefaultVfs(benchmark::State& state)
{
    MsdkDbBenchSetup setup;
    MsdkDbBenchSetup::writeRows(setup.demo, 2000, 0);
    MsdkDbBenchSetup::writeRows(setup.plain, 2000, 0);
    long long sink = 0;
    auto ours = [&] { sink += MsdkDbBenchSetup::readAll(setup.folder + "/demo.db", "demo"); };
    auto baseline = [&] { sink -= MsdkDbBenchSetup::readAll(setup.folder + "/plain.db", nullptr); };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    if (sink != 0)
        state.SkipWithError("the two databases read differently");
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["demo_us"] = totals.ours * 1e6 / runs;
    state.counters["default_us"] = totals.baseline * 1e6 / runs;
}
} // namespace

BENCHMARK(BM_MsdkDbWriteVsDefaultVfs)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MsdkDbReadVsDefaultVfs)->Unit(benchmark::kMicrosecond);

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
