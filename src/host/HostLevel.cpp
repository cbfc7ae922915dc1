#include "host/HostLevel.h"

#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "appFramework/ApplicationFramework.h"
#include "appFramework/hooks/MapLoadingHooks.h"
#include "common/Init.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/View.h"
#include "engine/file/BundleManager.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/CameraSubjectComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Managers/Player.h"
#include "host/EmbeddedFiles.h"
#include "platform/shell/ShellApplication.h"
#include "platform/shell/ShellOptions.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace ZOR
{
namespace HostLevel
{
namespace
{
// The actors of the scene that carry a camera-subject component become the
// camera's player subjects (the game's characters register themselves; the
// host stands in for them).
void registerCameraSubjects(const Scene* scene)
{
    if (!scene)
        return;
    for (u32 i = 0; i < scene->getPickableCount(); ++i)
    {
        const Pickable* pickable = scene->getPickableAt(i);
        if (!pickable || !pickable->IsClassCRC(Actor::GetClassCRCStatic()))
            continue;
        if (static_cast<const Actor*>(pickable)->GetComponent<CameraSubjectComponent>() == nullptr)
            continue;
        ZOR_LOG_INFO("[HOST] camera subject %s", pickable->getUserFriendly().cStr());
        CameraControllerManager::registerSubject(1, pickable->getRef(), 0.0f, true, true, false, true);
    }
}

// Activates the loaded world once the world manager has finalized it.
class ActivateOnLoad : public Interface_WorldEventsListener
{
public:
    void onWorldRootSceneLoaded(Scene* rootScene) override
    {
        World* world = rootScene ? rootScene->getWorld() : nullptr;
        if (world && !world->isActive())
        {
            ZOR_LOG_INFO("[HOST] world %s is live: activating it", world->getName().cStr());
            world->setActive(true);
        }
        registerCameraSubjects(rootScene);
    }
    void onSceneDelete(const Scene*) override {}
    void onPickableSceneEnabled(const Scene*, Pickable*) override {}
    void onPickableSceneDisabled(const Scene*, Pickable*) override {}
};

// The folder of the packed shader groups in a data folder.
constexpr const char* ShaderFolder = "enginedata/shaders_dev/compiled/ios/";

struct HostState
{
    std::string commandLine;
    std::string map; // the map the host was asked for
    std::string failure;
    std::FILE* out = stdout;
    ActivateOnLoad listener;
    bool listening = false;
};

HostState& state()
{
    static HostState s_state;
    return s_state;
}

void beforeDestroy()
{
    // A bundle found damaged during the run fails it too (no frame written).
    failOnDamagedBundles();
    dumpState(state().out);
    if (state().listening)
    {
        if (WorldManager* manager = WorldManager::getptr())
            manager->removeWorldEventsListener(&state().listener);
        state().listening = false;
    }
}

const char* rangeName(const Pickable& pickable)
{
    const WorldUpdateElement* element = pickable.getWorldUpdateElement();
    if (!element)
        return "none";
    switch (element->getRangeState())
    {
    case RangeState_Out:
        return "out";
    case RangeState_Resource:
        return "resource";
    case RangeState_Update:
        return "update";
    }
    return "?";
}

std::string pathText(const Path& path)
{
    char buffer[Path::TextBufferSize];
    path.toBuffer(buffer);
    return buffer;
}

// A name as the dump shows it: without the date and time stamp
// ("_MM-DD_HH-MM") that names made unique by the name generator carry, so
// that two runs of one script print the same dump.
std::string withoutTimeStamp(const char* name)
{
    std::string text(name);
    static const char stampForm[] = "_00-00_00-00";
    const size_t length = sizeof(stampForm) - 1;
    for (size_t at = 0; at + length <= text.size(); ++at)
    {
        bool stamp = true;
        for (size_t i = 0; i < length && stamp; ++i)
        {
            const char c = text[at + i];
            stamp = stampForm[i] == '0' ? c >= '0' && c <= '9' : c == stampForm[i];
        }
        if (stamp)
            return text.erase(at, length);
    }
    return text;
}
} // namespace

bool unpack(DataSet set, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    const auto write = [&](const EmbeddedFile& file)
    {
        const fs::path target = fs::path(folder) / file.name;
        // Some files lie in sub-folders (the packed shader groups).
        fs::create_directories(target.parent_path(), error);
        std::ofstream stream(target, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file.data), static_cast<std::streamsize>(file.size));
        stream.close();
        if (!stream)
        {
            std::fprintf(stderr, "zor_host: cannot write the built-in data's %s\n", target.c_str());
            return false;
        }
        return true;
    };
    // The shader groups are embedded once, with the showcase level.
    for (u32 i = 0; i < g_defaultLevelCount; ++i)
    {
        const EmbeddedFile& file = g_defaultLevel[i];
        if ((set == DataSet::Showcase || std::string(file.name).rfind(ShaderFolder, 0) == 0) && !write(file))
            return false;
    }
    if (set == DataSet::Game)
    {
        for (u32 i = 0; i < g_gameDataCount; ++i)
        {
            if (!write(g_gameData[i]))
                return false;
        }
    }
    return true;
}

const char* showcaseMap()
{
    return g_defaultLevelMap;
}

bool hasShaderGroups(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(folder) / ShaderFolder, error), end; !error && it != end;
         it.increment(error))
    {
        if (it->path().extension() == ".fxb")
            return true;
    }
    return false;
}

void fail(const std::string& reason)
{
    HostState& host = state();
    if (!host.failure.empty())
        return;
    host.failure = reason;
    ShellApplication::requestTerminate();
}

const std::string& failure()
{
    return state().failure;
}

void failOnDamagedBundles()
{
    BundleManager* bundles = Singletons::m_this ? Singletons::m_this->m_bundleManager : nullptr;
    if (!bundles)
        return;
    const String8 problem = bundles->getOpenProblem();
    if (problem.isEmpty())
        return;
    // The folder the damaged file lies in: the data folder, or another one
    // (the built-in fallback, the home's Documents).
    std::string folder = bundles->getOpenProblemFolder().cStr();
    std::string data = ShellPlatform::options().dataFolder;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    if (folder.empty() || folder == data)
        fail(std::string(problem.cStr()) + ", in the data folder " + ShellPlatform::options().dataFolder);
    else
        fail(std::string(problem.cStr()) + ", in the folder " + folder);
}

void install(const std::string& map, std::FILE* out)
{
    HostState& host = state();
    host.out = out;
    host.map = map;
    host.commandLine = map.empty() ? std::string() : "map=" + map;
    MapLoadingHooks hooks;
    hooks.loadMap = &loadMap;
    hooks.beforeDestroy = &beforeDestroy;
    hooks.startCommandLine = [] { return state().commandLine.c_str(); };
    setMapLoadingHooks(hooks);
}

void loadMap(const String8& map)
{
    // What the run must have to show anything: whole shader groups and the
    // map it names.
    if (const GFXAdapter* adapter = GFXAdapter::getptr())
    {
        const String8& problem = const_cast<GFXAdapter*>(adapter)->getShaderManager().getLoadProblem();
        if (!problem.isEmpty())
        {
            fail(std::string(problem.cStr()) + ", in the data folder " + ShellPlatform::options().dataFolder);
            return;
        }
    }
    failOnDamagedBundles();
    if (!state().failure.empty())
        return;
    // The start-up forgets a map option whose cooked file it does not find.
    if (map.getLen() == 0 && !state().map.empty())
    {
        fail("the map " + state().map + " is not in the data");
        return;
    }
    // With the game's manager and configuration the map is the manager's
    // map-load request: the boot screen takes it and the loading screen
    // loads the map.
    if (map.getLen() != 0 && LKF_GS_Init::requestStartMap(Path(map)))
    {
        ZOR_LOG_INFO("[HOST] map %s requested from the game manager", map.cStr());
        return;
    }
    WorldManager* manager = WorldManager::getptr();
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (map.getLen() == 0 && game != nullptr && game->getGameConfig() != nullptr)
    {
        ZOR_LOG_INFO("[HOST] no map named: the game boots to its main menu");
        return;
    }
    if (map.getLen() == 0 || !manager)
    {
        fail("the data holds no game configuration and no map was named (--map PATH)");
        return;
    }
    if (!state().listening)
    {
        manager->addWorldEventsListener(&state().listener);
        state().listening = true;
    }
    LoadWorldInfo info;
    info.path = Path(map);
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    if (!manager->createAndLoadWorld(info))
        ZOR_LOG_ERROR("[HOST] map %s: the world could not be created", map.cStr());
    else
        ZOR_LOG_INFO("[HOST] loading map %s", map.cStr());
}

void dumpState(std::FILE* out)
{
    WorldManager* manager = WorldManager::getptr();
    const u32 worldCount = manager ? manager->getWorldCount() : 0;
    std::fprintf(out, "state: %u world(s)\n", worldCount);
    for (u32 w = 0; w < worldCount; ++w)
    {
        const World* world = manager->getWorldAt(w);
        if (!world)
            continue;
        std::fprintf(out, "world \"%s\" %s: %s%s, %u scene(s)\n", world->getName().cStr(),
                     pathText(world->getPath()).c_str(), world->isActive() ? "active" : "inactive",
                     world->isFinalized() ? ", finalized" : "", world->getSceneCount());
        for (u32 s = 0; s < world->getSceneCount(); ++s)
        {
            const Scene* scene = world->getSceneAt(s);
            if (!scene)
                continue;
            const u32 count = scene->getPickableCount();
            std::fprintf(out, "  scene \"%s\" %s: %u pickable(s)\n", withoutTimeStamp(scene->getName().cStr()).c_str(),
                         pathText(scene->getPath()).c_str(), count);
            for (u32 p = 0; p < count; ++p)
            {
                const Pickable* pickable = scene->getPickableAt(p);
                if (!pickable)
                    continue;
                const Vec3d pos = pickable->getPos();
                std::fprintf(out, "    %s \"%s\" #%u range %s%s pos (%.3f, %.3f, %.3f)", pickable->GetObjectClassName(),
                             pickable->getUserFriendly().cStr(), pickable->getInstanceNumber(), rangeName(*pickable),
                             pickable->hasStatus(Pickable::Status_Active) ? " active" : "", pos.x, pos.y, pos.z);
                // A label shows what it says, a menu's picks included.
                const UITextBox* label = pickable->IsClassCRC(Actor::GetClassCRCStatic())
                                             ? static_cast<const Actor*>(pickable)->GetComponent<UITextBox>()
                                             : nullptr;
                if (label != nullptr)
                    std::fprintf(out, " text \"%s\"", label->getText().cStr());
                std::fputc('\n', out);
            }
        }
    }
    // The game, when it runs with its configuration: its screens, its
    // players, its main character and the dog.
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr && game->getGameConfig() != nullptr)
    {
        const GameScreen* screen = game->getCurrentGameScreen();
        std::fprintf(out, "game screen: %s\n", screen != nullptr ? screen->GetObjectClassName() : "none");
        for (const LKF_GameScreen* each : game->getGameScreens())
        {
            if (each != nullptr)
                std::fprintf(out, "  screen %s:%s%s\n", each->GetObjectClassName(), each->isReady() ? " ready" : "",
                             each->isActive() ? " active" : "");
        }
        if (const auto* menu = dynamic_cast<const LKF_GS_MainMenu_Mobile*>(screen))
            std::fprintf(out, "main menu state: %d\n", static_cast<int>(menu->getState()));
        const auto printActor = [out](const char* what, const Actor* actor)
        {
            if (actor == nullptr)
            {
                std::fprintf(out, "%s: none\n", what);
                return;
            }
            const Vec3d pos = actor->getPos();
            const World* world = actor->getWorld();
            std::fprintf(out, "%s \"%s\" in %s%s range %s%s pos (%.3f, %.3f, %.3f)\n", what,
                         actor->getUserFriendly().cStr(), world != nullptr ? world->getName().cStr() : "no world",
                         world != nullptr && world->isLoading() ? " (loading)" : "", rangeName(*actor),
                         actor->hasStatus(Pickable::Status_PhysicalReady) ? " ready" : "", pos.x, pos.y, pos.z);
        };
        for (u32 i = 0; i < game->getMaxPlayers(); ++i)
        {
            const Player* player = game->getPlayer(i);
            if (player != nullptr && (player->isActive() || !player->getRegisteredActors().empty()))
                std::fprintf(out, "  player %u%s: %s, controller %d, %u actor(s)\n", i,
                             i == game->getMainIndexPlayer() ? " (main)" : "",
                             player->isActive() ? "active" : "inactive", static_cast<int>(player->getControllerId()),
                             static_cast<u32>(player->getRegisteredActors().size()));
        }
        printActor("player", game->getMainActivePlayer().getActor());
        const Actor* checkpoint = game->getCurrentCheckpoint();
        std::fprintf(out, "checkpoint: %s\n", checkpoint != nullptr ? checkpoint->getUserFriendly().cStr() : "none");
        printActor("dog", game->getDog());
        if (const Actor* dog = game->getDog())
        {
            if (const DOGController* controller = dog->GetComponent<DOGController>())
                std::fprintf(out, "dog activity: %u\n", static_cast<u32>(controller->getActivity()));
        }
        // The mobile SDK's preferences, kept in the home's Documents folder
        // from one run to the next: the play time it books at each pause.
        if (MobileSDKAPI::Init::IsInitialized())
        {
            std::string playtime;
            const bool known = MobileSDKAPI::Init::s_UserPreferences.GetValue(MSDK_GLOBAL_PLAYTIME, playtime);
            std::fprintf(out, "mobile SDK preference %s: %s\n", MSDK_GLOBAL_PLAYTIME,
                         known ? playtime.c_str() : "none");
        }
    }
    // The main view's camera, which the camera controller manager drives.
    const View* mainView = View::m_views.empty() ? nullptr : View::m_views[0];
    if (mainView && mainView->getCamera())
    {
        const Vec3d eye = mainView->getCamera()->getPosition();
        std::fprintf(out, "camera pos (%.3f, %.3f, %.3f)\n", eye.x, eye.y, eye.z);
    }
    // The touches the engine's touch screen received (script or window).
    const InputAdapter* input = InputAdapter::getptr();
    const TouchScreenAdapter* touchScreen = input ? input->getTouchScreenAdapter() : nullptr;
    if (touchScreen && touchScreen->getTotalTouchCount() > 0)
    {
        const TouchData& last = touchScreen->getLastTouch();
        std::fprintf(out, "touch screen: %llu touch(es), last at (%.1f, %.1f) %s\n",
                     static_cast<unsigned long long>(touchScreen->getTotalTouchCount()), last.rawPos.x, last.rawPos.y,
                     last.state == TouchData::State_Ended ? "released" : "pressed");
    }
    else
    {
        std::fprintf(out, "touch screen: 0 touch(es)\n");
    }
    std::fflush(out);
}
} // namespace HostLevel
} // namespace ZOR
