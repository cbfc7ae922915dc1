// Software DXT decoding (the path taken when the device cannot take
// compressed textures): a 1024 x 1024 image of random DXT1 (method:1) or
// DXT5 (method:4) blocks decoded by decompressDXTImage, against a memcpy of
// the decoded size (4 MiB) in the same run, interleaved, which goes first
// alternating. Counters: "ratio" (decode / memcpy), "decode_us", "memcpy_us",
// "decode_MB_per_s" (decoded bytes).

#include "BenchSupport.h"

#include "adapters/GFXAdapter_OpenGLES2/DXTDecoding.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

using namespace ZOR;

namespace
{
constexpr int Side = 1024;
constexpr size_t DecodedBytes = size_t(Side) * Side * 4;

void BM_DecodeDXTVsMemcpy(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    const size_t blockBytes = method == 1 ? 8 : 16;
    std::vector<u8> blocks(size_t(Side / 4) * (Side / 4) * blockBytes);
    std::mt19937 random(31337);
    for (u8& b : blocks)
        b = static_cast<u8>(random());
    std::vector<u8> decoded(DecodedBytes);
    std::vector<u8> source(DecodedBytes, 0x5A);
    std::vector<u8> copy(DecodedBytes);
    const auto decode = [&]
    {
        decompressDXTImage(decoded.data(), Side, Side, blocks.data(), method);
        benchmark::DoNotOptimize(decoded.data());
        benchmark::ClobberMemory();
    };
    const auto memcpyBaseline = [&]
    {
        std::memcpy(copy.data(), source.data(), DecodedBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    decode();
    memcpyBaseline();
    const Bench::Interleaved totals = Bench::runInterleaved(state, decode, memcpyBaseline);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["decode_us"] = totals.ours * 1e6 / runs;
    state.counters["memcpy_us"] = totals.baseline * 1e6 / runs;
    state.counters["decode_MB_per_s"] = totals.ours > 0 ? runs * DecodedBytes / totals.ours / 1e6 : 0;
}
BENCHMARK(BM_DecodeDXTVsMemcpy)->ArgName("method")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
