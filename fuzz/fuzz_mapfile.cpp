// Reads arbitrary bytes as the cheat map list "mapfile.txt" (entries "path"
// or "path>label" separated by ';' or line feeds). Every entry has a name, no
// entry is empty, and parsing the same text again gives the same list.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "gameplay/CheatManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    const char* text = reinterpret_cast<const char*>(data);
    CheatManager::MapList list;
    CheatManager::parseMapList(text, static_cast<u32>(size), list);
    check(list.size() <= size);
    // A label alone names an entry: its path may be empty, its name never.
    for (const CheatManager::MapListItem& item : list)
        check(!item.name.isEmpty());
    CheatManager::MapList again;
    CheatManager::parseMapList(text, static_cast<u32>(size), again);
    check(again.size() == list.size());
    for (u32 i = 0; i < list.size(); ++i)
        check(again[i].name == list[i].name && again[i].path == list[i].path);
    return 0;
}
