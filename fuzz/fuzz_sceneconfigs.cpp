// Reads arbitrary bytes as a scene-configuration container. An accepted
// container is written back, read again to the same bytes, and merged into
// a copy of itself; a refused one leaves the map empty.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/scene/SceneConfigs.h"
#include "gameplay/SceneConfigManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
void write(SceneConfigManager::SgsKey& key, ArchiveMemory& out)
{
    check(SceneConfigManager::serialize(out, key));
    out.rewindForReading();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    ArchiveMemory archive(data, static_cast<i32>(size));
    SceneConfigManager::SgsKey key;
    if (!SceneConfigManager::serialize(archive, key))
    {
        check(key.getMap().size() == 0);
        return 0;
    }
    for (auto it = key.getMap().begin(); it != key.getMap().end(); ++it)
    {
        if (const SceneConfig* config = (*it).second)
            for (const GameModeParameters* parameters : config->getGameModeParameters())
                check(parameters != nullptr);
    }

    ArchiveMemory first;
    write(key, first);
    SceneConfigManager::SgsKey copy;
    check(SceneConfigManager::serialize(first, copy));
    check(copy.getMap().size() == key.getMap().size());
    ArchiveMemory second;
    write(copy, second);
    Fuzz::checkSameBytes(first, second);

    // Every key of copy replaces key's entry: each configuration is deleted
    // once, by key.
    key.takeEntriesOf(copy);
    check(copy.getMap().size() == 0);
    ArchiveMemory merged;
    write(key, merged);
    Fuzz::checkSameBytes(first, merged);
    return 0;
}
