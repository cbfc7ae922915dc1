#include "CookedGame.h"

#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "TempFilePath.h"
#include "TestData.h"
#include "adapters/FileManager_ZOR/FileManager_ZOR.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "cook/LevelCooker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/Texture.h"
#include "engine/file/BundleManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "platform/files/MainBundle.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR::PlaythroughTest
{
namespace
{
// Cooked once per program; the folder goes when the program ends (a forked
// copy of the program leaves by _exit and removes nothing).
struct CookedFolder
{
    CookedFolder()
    {
        const std::string description = Test::testDataFolder() + "/../../data/game/game.json";
        std::vector<std::string> written;
        if (folder.path().empty())
            error = "no temporary folder for the cooked game";
        else if (Cook::cookLevel(description, folder.path(), written, error))
            path = folder.path();
        // The cook handed the engine the game's classes for its own use: the
        // fixtures hand over their own.
        Cook::releaseGameFactories();
    }

    Test::TempFolder folder{"playthrough_game"};
    std::string path; // empty when the cook failed
    std::string error;
};

const CookedFolder& cooked()
{
    static const CookedFolder s_cooked;
    return s_cooked;
}

// The recording adapter, taking a cooked texture as loaded once its header
// reads: the device adapter's load without the pixels and their upload.
class HeaderTextures : public GFXAdapter_Recording
{
public:
    bool loadTexture(Texture* texture, const Path& cookedPath) override
    {
        FileManager* files = FileManager::getptr();
        File* file = files != nullptr ? files->openFile(cookedPath, FileManager::OpenMode_Read) : nullptr;
        if (texture == nullptr || file == nullptr)
            return false;
        TextureCookedHeader header;
        const bool read = readCookedTextureHeader(*file, header);
        files->closeFile(file);
        if (read)
            texture->setGenericParams(header);
        return read;
    }
};
} // namespace

const std::string& cookedGameFolder()
{
    const CookedFolder& folder = cooked();
    EXPECT_FALSE(folder.path.empty()) << "data/game/game.json was not cooked: " << folder.error;
    return folder.path;
}

CookedGame::CookedGame(const std::string& home)
{
    const std::string& folder = cookedGameFolder();
    if (folder.empty())
        return;
    // The package is the cooked folder, as the host installs its data folder,
    // beside the device folders of the application's home.
    const std::string documents = home + "/Documents/";
    const std::string support = home + "/Library/Application Support/";
    DeviceFolders::setFolders(documents.c_str(), support.c_str());
    MainBundle::install(folder.c_str());
    Singletons& registry = *Singletons::m_this;
    m_previous = {registry.m_fileServer,  registry.m_bundleManager,   registry.m_fileManager,
                  registry.m_gfxAdapter,  registry.m_resourceManager, registry.m_templateDatabase,
                  registry.m_aliasManager};
    m_server = std::make_unique<FileServer>();
    m_server->rebuildCookDepot(Platform(Platform::IOS));
    registry.m_fileServer = m_server.get();
    m_bundles = std::make_unique<BundleManager>();
    registry.m_bundleManager = m_bundles.get();
    m_files = std::make_unique<FileManager_ZOR>();
    registry.m_fileManager = m_files.get();
    m_graphics = std::make_unique<HeaderTextures>();
    registry.m_gfxAdapter = m_graphics.get();
    // The templates release their resources when they go: the resource
    // manager outlives the template database.
    m_resources = std::make_unique<ResourceManager>();
    registry.m_resourceManager = m_resources.get();
    m_templates = std::make_unique<TemplateDatabase>();
    m_templates->addLoadFlags(TemplateDatabase::LoadFlag_Binary);
    registry.m_templateDatabase = m_templates.get();
    m_aliases = std::make_unique<AliasManager>();
    registry.m_aliasManager = m_aliases.get();

    const bool fat = m_files->loadSecureFat();
    EXPECT_TRUE(fat) << "the cooked file table does not load";
    const bool bundle =
        fat && m_files->registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None);
    EXPECT_TRUE(bundle) << "the cooked bundle does not mount";
    m_aliases->loadDefault();
    m_mounted = fat && bundle;
}

CookedGame::~CookedGame()
{
    if (!m_server)
        return;
    Singletons& registry = *Singletons::m_this;
    registry.m_aliasManager = m_previous.aliases;
    m_aliases.reset();
    registry.m_templateDatabase = m_previous.templates;
    m_templates.reset();
    loadResources(); // the unloads the templates left
    registry.m_resourceManager = m_previous.resources;
    m_resources.reset();
    registry.m_gfxAdapter = m_previous.graphics;
    m_graphics.reset();
    registry.m_fileManager = m_previous.files;
    m_files.reset();
    registry.m_bundleManager = m_previous.bundles;
    m_bundles.reset();
    registry.m_fileServer = m_previous.server;
    m_server.reset();
    MainBundle::install(nullptr);
    DeviceFolders::clearFolders();
}

void CookedGame::loadResources()
{
    if (!m_resources)
        return;
    m_resources->synchronize();
    // The thread's wait for work is skipped when nothing is queued.
    if (m_resources->getQueuedCount() != 0)
        m_resources->processPendingLoading();
    m_resources->synchronize();
}

bool CookedGame::readConfiguration(LKF_GameManagerConfig_Template& config) const
{
    if (!m_mounted)
        return false;
    const Path path = m_aliases->getContainer().getPath(String8(GameManagerConfig_Template::Alias));
    EXPECT_FALSE(path.isEmpty()) << "no alias \"" << GameManagerConfig_Template::Alias << "\" in the cooked data";
    ArchiveMemory archive;
    const bool read = !path.isEmpty() && TemplateDatabase::loadArchiveFromFile(path, archive);
    EXPECT_TRUE(read) << "the game's configuration is not in the cooked data";
    if (!read)
        return false;
    // A damaged file or one of another class fills nothing: tried on an
    // object of its own first, since the reader leaves a given object as it
    // was on failure.
    const TemplateDatabase::ClassInfo info = TemplateDatabase::classInfoOf<LKF_GameManagerConfig_Template>();
    const std::unique_ptr<TemplateObj> probe(TemplateDatabase::readTemplate(archive, path, info, nullptr));
    EXPECT_NE(probe, nullptr) << "the cooked configuration is not the game's";
    if (probe == nullptr)
        return false;
    archive.rewindForReading();
    return TemplateDatabase::readTemplate(archive, path, info, &config) == &config;
}
} // namespace ZOR::PlaythroughTest
