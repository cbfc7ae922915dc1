// Reads arbitrary bytes as a cooked pad rumble table. A table read
// completely is written back and read again to the same bytes, and its
// rumbles are played without an input adapter (nothing happens).
#include "FuzzTemplate.h"
#include "core/string/String8.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const char* path = "gameconfig/rumbles.tpl";
    std::unique_ptr<PadRumbleManager_Template> table =
        Fuzz::readTemplateFile<PadRumbleManager_Template>(data, size, path);
    if (!table)
        return 0;
    // Each rumble takes 12 bytes.
    check(table->rumbles.size() * 12u <= size);
    ArchiveMemory first;
    Fuzz::writeTemplateFile(*table, first);
    std::unique_ptr<PadRumbleManager_Template> again = Fuzz::readTemplateFile<PadRumbleManager_Template>(
        first.getData(), static_cast<size_t>(first.getLength()), path);
    check(again != nullptr);
    ArchiveMemory second;
    Fuzz::writeTemplateFile(*again, second);
    Fuzz::checkSameBytes(first, second);

    PadRumbleManager manager;
    manager.setRumbles(table->rumbles);
    for (const PadRumble& rumble : table->rumbles)
        manager.startRumble(rumble.name, 0);
    return 0;
}
