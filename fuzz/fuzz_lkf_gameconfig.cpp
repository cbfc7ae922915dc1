// Reads arbitrary bytes as the game's cooked game-manager configuration. A
// configuration read completely is written back and read again to the same
// shape, and the game's manager answers its map questions from it.
#include "FuzzTemplate.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "core/string/String8.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
class GivenConfigManager : public LKF_GameManager
{
public:
    explicit GivenConfigManager(const LKF_GameManagerConfig_Template* config)
    {
        LKF_GameManager::m_config = config;
        GameManager::m_config = config;
        GameManager::s_instance = this;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const char* path = "config/game.tpl";
    std::unique_ptr<LKF_GameManagerConfig_Template> config =
        Fuzz::readTemplateFile<LKF_GameManagerConfig_Template>(data, size, path);
    if (!config)
        return 0;
    check(config->m_maps.size() <= size);
    check(config->m_mapIndexByTag.size() <= config->m_maps.size());

    std::unique_ptr<LKF_GameManagerConfig_Template> again = Fuzz::rereadTemplateFile(*config, path);
    check(again->m_maps.size() == config->m_maps.size());
    check(again->m_clueTimes.size() == config->m_clueTimes.size());
    check(again->m_offerEvery == config->m_offerEvery);

    GivenConfigManager manager(config.get());
    for (u32 i = 0; i < config->m_maps.size(); ++i)
    {
        const MapConfig& map = config->m_maps[i];
        check(manager.getMapIndex(map.m_path) <= i);
        // The tag names its first map.
        const u32* first = config->findMapIndexByTag(map.m_tag);
        check(first != nullptr && *first <= i && config->m_maps[*first].m_tag == map.m_tag);
        check(manager.getMapPathFromTag(map.m_tag) == config->m_maps[*first].m_path);
    }
    for (u32 episode = 0; episode <= 5; ++episode)
    {
        (void)manager.areAllLevelsCompleted(static_cast<EpisodeID>(episode));
        (void)manager.getLastMapUnlockedByEpisode(static_cast<EpisodeID>(episode));
    }
    for (u32 i = 0; i <= config->m_clueTimes.size(); ++i)
        (void)config->getClueTimeFrom(i, i % 4);
    return 0;
}
