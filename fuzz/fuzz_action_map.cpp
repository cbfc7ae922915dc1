// Reads arbitrary bytes as a cooked action map, or as the input
// configuration that lists the maps. A map read completely is written back
// and read again to the same shape, copied with per-player state for two
// players and matched against an idle pad and an idle touch screen.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZTouchInputDevice.h"
#include "engine/zinput/iOS/ZPadiOS_common.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
template <class T>
std::unique_ptr<T> readTemplate(const u8* data, i32 size)
{
    ArchiveMemory archive(data, size);
    TemplateObj* loaded =
        TemplateDatabase::readTemplate(archive, Path("input/map.tpl"), TemplateDatabase::classInfoOf<T>(), nullptr);
    return std::unique_ptr<T>(static_cast<T*>(loaded));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const i32 length = static_cast<i32>(size);
    if (std::unique_ptr<ZInputConfig_Template> config = readTemplate<ZInputConfig_Template>(data, length))
        check(config->configFiles.size() * 16u <= size);

    std::unique_ptr<ZInputManager_Template> map = readTemplate<ZInputManager_Template>(data, length);
    if (!map)
        return 0;
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(ZInputManager_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    map->Serialize(&writer, ESerialize_Data_Load);
    std::unique_ptr<ZInputManager_Template> again =
        readTemplate<ZInputManager_Template>(archive.getData(), archive.getLength());
    check(again != nullptr);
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
