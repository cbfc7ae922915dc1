#pragma once

// The game's own data (data/game/game.json, with the default level it
// includes), cooked by the project's cook once per test program into a
// temporary folder, and installed as the application's package the way the
// host installs its data folder: the file server's cooked names, the bundle
// manager with the global file table and the data's bundle, the file manager
// over them, a template database reading the cooked templates, the alias
// table read from the data, and a resource manager whose loading thread's
// work the test runs on its own thread (loadResources). The world manager
// then reads the real scene files, their actors their real templates, and
// the world update streams their resources in.
//
// There is no graphics device: the graphics adapter is the recording one,
// which takes a cooked texture as loaded once its header reads (the device
// upload is all it leaves out).

#include "core/types.h"

#include <memory>
#include <string>

namespace ZOR
{
class AliasManager;
class BundleManager;
class FileManager;
class FileManager_ZOR;
class FileServer;
class GFXAdapter;
class GFXAdapter_Recording;
class LKF_GameManagerConfig_Template;
class ResourceManager;
class TemplateDatabase;

namespace PlaythroughTest
{
// The folder holding the cooked bundle and file table, cooked at the first
// call; empty when the cook failed (the failure is reported to the test
// running then, and again to each later one).
const std::string& cookedGameFolder();

class CookedGame
{
public:
    // Installs the data for an application whose home (holding Documents
    // and Library) is that folder.
    explicit CookedGame(const std::string& home);
    ~CookedGame();
    CookedGame(const CookedGame&) = delete;
    CookedGame& operator=(const CookedGame&) = delete;

    // False (the reason reported) when the data could not be cooked or
    // mounted.
    bool isMounted() const { return m_mounted; }
    // Reads the game's configuration (the template the alias "gameconfig"
    // names) into config, as the template database reads templates. False
    // (reported) when the alias, the file or its class is not the game's
    // configuration.
    bool readConfiguration(LKF_GameManagerConfig_Template& config) const;
    // The resource loading thread's turn, taken here: the loads and unloads
    // the world update asked for are done and handed back.
    void loadResources();

private:
    // The registry's entries these replace, put back when they go.
    struct Registry
    {
        FileServer* server = nullptr;
        BundleManager* bundles = nullptr;
        FileManager* files = nullptr;
        GFXAdapter* graphics = nullptr;
        ResourceManager* resources = nullptr;
        TemplateDatabase* templates = nullptr;
        AliasManager* aliases = nullptr;
    };

    Registry m_previous;
    std::unique_ptr<FileServer> m_server;
    std::unique_ptr<BundleManager> m_bundles;
    std::unique_ptr<FileManager_ZOR> m_files;
    std::unique_ptr<GFXAdapter_Recording> m_graphics;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<TemplateDatabase> m_templates;
    std::unique_ptr<AliasManager> m_aliases;
    bool m_mounted = false;
};
} // namespace PlaythroughTest
} // namespace ZOR
