// Text benchmark. Figures are ratios against a baseline measured in the same
// run, interleaved with it:
// - layout: a text area parsing, measuring and breaking into lines a 5 KB
//   text full of markup (colour, size, mark and line-end tags), against the
//   font's getTextSize of the same text without the markup;
// - steady frame: the update of that area when nothing changed (no parse,
//   no line pass, no allocation: counted), against the update of an empty
//   area.
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/FontTextArea.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace ZOR;

namespace
{
// Every printable ASCII character 6 wide and 9 high on one page.
void makeFont(FontTemplate& font)
{
    font.m_info.outline = 0;
    font.m_info.size = 10;
    font.m_common.lineHeight = 10;
    font.m_common.scaleW = 64;
    font.m_common.scaleH = 128;
    font.m_pages.push_back(FontTemplate::Page{0, Path("fixed.png")});
    for (i32 code = 32; code < 127; ++code)
        font.m_chars.push_back(FontTemplate::Char{code, (code % 8) * 8, (code / 8) * 8, 5, 8, 0, 1, 6, 0, 0});
    font.buildCharMap();
}

// About 5 KB of words, every few of them styled; `plain` gets the same text
// without the tags.
std::string makeText(std::string& plain)
{
    static const char* const Words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs", "!"};
    std::string marked;
    plain.clear();
    for (u32 i = 0; marked.size() < 5 * 1024; ++i)
    {
        const char* word = Words[i % 9];
        if (i % 7 == 0)
            marked += "[C:FFFF0000]";
        if (i % 11 == 0)
            marked += "[S:20]";
        if (i % 13 == 0)
            marked += "[m:1]";
        marked += word;
        plain += word;
        if (i % 7 == 3)
            marked += "[C:]";
        if (i % 11 == 5)
            marked += "[S:]";
        const char* gap = i % 17 == 16 ? "\n" : " ";
        marked += gap;
        plain += gap;
    }
    return marked;
}

void setUp(FontTextArea& area, const FontTemplate& font)
{
    FontTextArea::Style style;
    style.m_font = &font;
    style.m_size = 10.0f;
    area.m_screenSpace = true;
    area.setStyle(style);
    area.setArea(Vec2d(480.0f, -1.0f));
}

void BM_TextLayout(benchmark::State& state)
{
    String8::createThreadsData();
    FontTemplate font;
    makeFont(font);
    std::string plain;
    const std::string marked = makeText(plain);
    // Two texts so that every call lays out anew.
    const String8 texts[2] = {String8(marked.c_str()), String8((marked + " ").c_str())};
    const String8 plainText(plain.c_str());
    FontTextArea area;
    setUp(area, font);
    u32 turn = 0;
    f32 sink = 0.0f;
    auto ours = [&]
    {
        area.setText(texts[turn++ & 1]);
        area.Update(0.0f);
        sink += static_cast<f32>(area.getLines().size());
    };
    auto baseline = [&]
    {
        f32 w = 0.0f, h = 0.0f;
        font.getTextSize(plainText, 0, 0, 0, 0.0f, w, h);
        sink += w + h;
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    benchmark::DoNotOptimize(sink);
    const double layouts = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["layout_us"] = totals.ours * 1e6 / layouts;
    state.counters["text_bytes"] = static_cast<double>(marked.size());
    state.counters["lines"] = static_cast<double>(area.getLines().size());
    state.counters["allocs_per_layout"] = static_cast<double>(totals.allocations) / layouts;
    String8::deleteThreadsData();
}

void BM_TextSteadyFrame(benchmark::State& state)
{
    String8::createThreadsData();
    FontTemplate font;
    makeFont(font);
    std::string plain;
    const String8 text(makeText(plain).c_str());
    FontTextArea area;
    setUp(area, font);
    area.setText(text);
    area.Update(0.0f);
    FontTextArea empty;
    setUp(empty, font);
    empty.Update(0.0f);
    const u32 parses = area.getParseCount();
    const u32 passes = area.getLinePassCount();
    auto ours = [&]
    {
        area.setText(text);
        area.Update(1.0f / 60.0f);
    };
    auto baseline = [&] { empty.Update(1.0f / 60.0f); };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["frame_ns"] = totals.ours * 1e9 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["rebuilds_per_frame"] =
        static_cast<double>(area.getParseCount() - parses + area.getLinePassCount() - passes) / frames;
    String8::deleteThreadsData();
}
} // namespace

BENCHMARK(BM_TextLayout)->UseRealTime();
BENCHMARK(BM_TextSteadyFrame)->UseRealTime();

ZOR_BENCH_MAIN({5, true})
