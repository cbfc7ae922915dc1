// Reads arbitrary bytes as a cooked action map, or as the input
// configuration that lists the maps. A map read completely is written back
// and read again to the same shape, copied with per-player state for two
// players and matched against an idle pad and an idle touch screen.
#include "FuzzTemplate.h"
#include "core/string/String8.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZTouchInputDevice.h"
#include "engine/zinput/iOS/ZPadiOS_common.h"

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
    const char* path = "input/map.tpl";
    if (std::unique_ptr<ZInputConfig_Template> config = Fuzz::readTemplateFile<ZInputConfig_Template>(data, size, path))
        check(config->configFiles.size() * 16u <= size);

    std::unique_ptr<ZInputManager_Template> map = Fuzz::readTemplateFile<ZInputManager_Template>(data, size, path);
    if (!map)
        return 0;
    std::unique_ptr<ZInputManager_Template> again = Fuzz::rereadTemplateFile(*map, path);
    check(again->actions.size() == map->actions.size());

    vector<ZAction, MemoryId::mId_Vector> actions;
    if (!actions.resize(map->actions.size()))
        return 0;
    for (u32 i = 0; i < map->actions.size(); ++i)
    {
        check(again->actions[i].inputs.size() == map->actions[i].inputs.size());
        if (!actions[i].copyForPlayers(map->actions[i], 2))
            return 0;
    }
    ZPad_iOS pad(1);
    ZTouchInputDevice touch(0);
    pad.Update();
    touch.Update();
    for (u32 frame = 1; frame <= 3; ++frame)
    {
        pad.ProcessActions(actions, frame);
        touch.ProcessActions(actions, frame);
    }
    // A device of a player the state was not sized for matches nothing.
    ZPad_iOS stranger(7);
    stranger.Update();
    stranger.ProcessActions(actions, 4);
    return 0;
}
