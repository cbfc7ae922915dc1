// Reads arbitrary bytes as the game manager's cooked configuration. A
// configuration read completely is written back and read again to the same
// shape, and a manager sizes its player slots and identities from it.
#include "FuzzTemplate.h"
#include "core/string/String8.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
class GivenConfigManager : public GameManager
{
public:
    explicit GivenConfigManager(const GameManagerConfig_Template* config) : m_given(config) { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return m_given; }
    const GameManagerConfig_Template* m_given;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const char* path = "config/gameconfig.tpl";
    std::unique_ptr<GameManagerConfig_Template> config =
        Fuzz::readTemplateFile<GameManagerConfig_Template>(data, size, path);
    if (!config)
        return 0;
    check(config->playerIDInfos.size() <= size);
    check(config->nameList.size() * 4u <= size);

    std::unique_ptr<GameManagerConfig_Template> again = Fuzz::rereadTemplateFile(*config, path);
    check(again->playerIDInfos.size() == config->playerIDInfos.size());
    check(again->maxPlayers == config->maxPlayers);

    // Slot counts from data are bounded before a manager is sized by them.
    if (config->maxLocalPlayers > 64 || config->maxPlayers > 64)
        return 0;
    GivenConfigManager manager(config.get());
    manager.loadTemplate();
    manager.init();
    for (u32 i = 0; i < manager.getPlayerSlotCount(); ++i)
        (void)manager.getPlayerIDInfoFromPlayerIndex(i);
    (void)manager.getDRCPlayer();
    manager.destroyInternal();
    return 0;
}
