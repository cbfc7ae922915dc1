#include "SanitizerGlobals.h"

#include <algorithm>
#include <cstdlib>

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

// Compiled without sanitizers: it runs inside the runtime's registration, from
// every module's constructors, and reads the tables the runtime does.
namespace ZOR::Test
{
bool isCheckRecord(const SanitizerGlobal& global)
{
    // Compared a character at a time, stopping at the first difference: the
    // table has hundreds of thousands of entries, and a library call per name
    // (through the runtime's own interceptor) cost a tenth of a test's start.
    static constexpr char prefix[] = "*.Lubsan_";
    const char* name = global.name;
    if (name == nullptr)
        return false;
    for (const char* expected = prefix; *expected != '\0'; ++expected, ++name)
        if (*name != *expected)
            return false;
    return true;
}

uintptr_t forEachProgramGlobalRun(SanitizerGlobal* globals, uintptr_t count, SanitizerRegisterGlobals runtime,
                                  SanitizerCheckRecord record)
{
    uintptr_t passed = 0;
    uintptr_t start = 0;
    for (uintptr_t i = 0; i <= count; ++i)
    {
        if (i < count)
        {
            if (!isCheckRecord(globals[i]))
                continue;
            if (record != nullptr)
                record(globals[i]);
        }
        if (i > start)
        {
            runtime(globals + start, i - start);
            passed += i - start;
        }
        start = i + 1;
    }
    return passed;
}

uintptr_t sortAndJoinRanges(AddressRange* ranges, uintptr_t count)
{
    if (count == 0)
        return 0;
    std::sort(ranges, ranges + count, [](const AddressRange& a, const AddressRange& b) { return a.beg < b.beg; });
    uintptr_t joined = 0;
    for (uintptr_t i = 1; i < count; ++i)
    {
        if (ranges[i].beg <= ranges[joined].end)
            ranges[joined].end = std::max(ranges[joined].end, ranges[i].end);
        else
            ranges[++joined] = ranges[i];
    }
    return joined + 1;
}

uintptr_t forEachScannedPart(AddressRange segment, const AddressRange* skips, uintptr_t count, uintptr_t minimumSkip,
                             ScannedPart part, void* context)
{
    uintptr_t parts = 0;
    uintptr_t from = segment.beg;
    for (uintptr_t i = 0; i < count; ++i)
    {
        const uintptr_t beg = std::max(skips[i].beg, segment.beg);
        const uintptr_t end = std::min(skips[i].end, segment.end);
        if (beg >= end || skips[i].end - skips[i].beg < minimumSkip)
            continue;
        if (beg > from)
        {
            part(AddressRange{from, beg}, context);
            ++parts;
        }
        from = std::max(from, end);
    }
    if (segment.end > from)
    {
        part(AddressRange{from, segment.end}, context);
        ++parts;
    }
    return parts;
}

namespace
{
SanitizerRegisterGlobals runtimeEntry(const char* name)
{
    return reinterpret_cast<SanitizerRegisterGlobals>(dlsym(RTLD_NEXT, name));
}

// The ranges known to hold only check records or global tables, in the order
// the tables were registered. Kept in a mapping of their own, outside the heap
// the leak checker reads; past its capacity the rest is simply scanned.
constexpr uintptr_t kSkipCapacity = uintptr_t(1) << 22;
constexpr uintptr_t kMinimumSkip = 64 * 1024;
AddressRange* g_skips = nullptr;
uintptr_t g_skipCount = 0;

void noteSkip(uintptr_t beg, uintptr_t end)
{
    if (g_skips == nullptr)
        return;
    if (g_skipCount > 0 && g_skips[g_skipCount - 1].end == beg)
        g_skips[g_skipCount - 1].end = end;
    else if (g_skipCount > 0 && g_skips[g_skipCount - 1].beg == end)
        g_skips[g_skipCount - 1].beg = beg;
    else if (g_skipCount < kSkipCapacity)
        g_skips[g_skipCount++] = AddressRange{beg, end};
}

// Set at exit, just before the leak check: from then on the program's modules
// are listed with the skipped ranges cut out of the program's writable
// segments. The list is built in fixed storage, since the checker walks the
// modules while every other thread is stopped.
bool g_leakScanView = false;
uintptr_t g_joinedSkips = 0;
constexpr int kViewCapacity = 1024;
ElfW(Phdr) g_view[kViewCapacity];

struct ViewBuilder
{
    const ElfW(Phdr) * segment;
    uintptr_t loadBias;
    int size;
};

void addViewPart(AddressRange part, void* context)
{
    ViewBuilder& builder = *static_cast<ViewBuilder*>(context);
    if (builder.size >= kViewCapacity)
    {
        ++builder.size;
        return;
    }
    ElfW(Phdr)& header = g_view[builder.size++];
    header = *builder.segment;
    const uintptr_t offset = part.beg - builder.loadBias - builder.segment->p_vaddr;
    header.p_vaddr += offset;
    header.p_paddr += offset;
    header.p_offset += offset;
    header.p_memsz = part.end - part.beg;
    header.p_filesz = offset < builder.segment->p_filesz
                          ? std::min<uintptr_t>(builder.segment->p_filesz - offset, header.p_memsz)
                          : 0;
}

using ModuleCallback = int (*)(dl_phdr_info*, size_t, void*);

struct ModuleWalk
{
    ModuleCallback callback;
    void* data;
};

// Hands a module to the caller, the program itself with its skipped ranges cut
// out (or as it is, when the cut would not fit the storage).
int listModule(dl_phdr_info* info, size_t size, void* walkData)
{
    const ModuleWalk& walk = *static_cast<ModuleWalk*>(walkData);
    const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    if (!program || g_joinedSkips == 0)
        return walk.callback(info, size, walk.data);
    ViewBuilder builder{nullptr, info->dlpi_addr, 0};
    for (int i = 0; i < info->dlpi_phnum && builder.size <= kViewCapacity; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        builder.segment = &header;
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) == 0 || header.p_memsz == 0)
        {
            if (builder.size < kViewCapacity)
                g_view[builder.size] = header;
            ++builder.size;
            continue;
        }
        const uintptr_t beg = info->dlpi_addr + header.p_vaddr;
        forEachScannedPart(AddressRange{beg, beg + header.p_memsz}, g_skips, g_joinedSkips, kMinimumSkip, addViewPart,
                           &builder);
    }
    if (builder.size > kViewCapacity)
        return walk.callback(info, size, walk.data);
    dl_phdr_info view = *info;
    view.dlpi_phdr = g_view;
    view.dlpi_phnum = static_cast<ElfW(Half)>(builder.size);
    return walk.callback(&view, size, walk.data);
}

// Runs at exit just before the leak check, which the runtime registered at its
// initialisation, before any constructor of the program.
void prepareLeakScan()
{
    g_joinedSkips = sortAndJoinRanges(g_skips, g_skipCount);
    g_leakScanView = true;
}

// From this file's constructor or the first table registered, whichever runs
// first.
void start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    void* storage = mmap(nullptr, kSkipCapacity * sizeof(AddressRange), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (storage == MAP_FAILED)
        return;
    g_skips = static_cast<AddressRange*>(storage);
    std::atexit(prepareLeakScan);
}

[[gnu::constructor]] void startWithTheProgram()
{
    start();
}

void noteTable(SanitizerGlobal* globals, uintptr_t count)
{
    start();
    noteSkip(reinterpret_cast<uintptr_t>(globals), reinterpret_cast<uintptr_t>(globals + count));
}

void noteCheckRecord(const SanitizerGlobal& record)
{
    noteSkip(record.beg, record.beg + record.sizeWithRedzone);
}
} // namespace
} // namespace ZOR::Test

// The module list, for the runtime's leak check and everyone else: as it is,
// except during the leak check at exit (see prepareLeakScan).
extern "C" int dl_iterate_phdr(ZOR::Test::ModuleCallback callback, void* data)
{
    static const auto next =
        reinterpret_cast<int (*)(ZOR::Test::ModuleCallback, void*)>(dlsym(RTLD_NEXT, "dl_iterate_phdr"));
    if (!ZOR::Test::g_leakScanView)
        return next(callback, data);
    ZOR::Test::ModuleWalk walk{callback, data};
    return next(ZOR::Test::listModule, &walk);
}

extern "C" void __asan_register_globals(ZOR::Test::SanitizerGlobal* globals, uintptr_t count)
{
    static const auto runtime = ZOR::Test::runtimeEntry("__asan_register_globals");
    ZOR::Test::noteTable(globals, count);
    ZOR::Test::forEachProgramGlobalRun(globals, count, runtime, ZOR::Test::noteCheckRecord);
}

extern "C" void __asan_unregister_globals(ZOR::Test::SanitizerGlobal* globals, uintptr_t count)
{
    static const auto runtime = ZOR::Test::runtimeEntry("__asan_unregister_globals");
    ZOR::Test::forEachProgramGlobalRun(globals, count, runtime);
}
