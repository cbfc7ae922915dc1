#include "core/file/FileServer.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

using namespace ZOR;

TEST(Singletons, InitCreatesTheManagersAndDestroyReleasesThemAndThePools)
{
    Singletons& registry = Singletons::get();
    ASSERT_EQ(&registry, Singletons::m_this);
    EXPECT_FALSE(registry.isInitialized());

    String8::createThreadsData();
    registry.init();
    EXPECT_TRUE(registry.isInitialized());
    ASSERT_NE(registry.getIdServer(), nullptr);
    ASSERT_NE(registry.getFileServer(), nullptr);
    EXPECT_EQ(TemplateSingleton<IdServer>::getptr(), registry.getIdServer());
    EXPECT_EQ(TemplateSingleton<FileServer>::getptr(), registry.getFileServer());

    // A new file server: no root, no cooked folder, no platform.
    EXPECT_EQ(registry.getFileServer()->getRootPath().getLen(), 0u);
    EXPECT_TRUE(registry.getFileServer()->getCookedFolder().isEmpty());
    EXPECT_FALSE(registry.getFileServer()->getPlatform().isValid());

    // A second init keeps the managers it made.
    IdServer* idServer = registry.getIdServer();
    registry.init();
    EXPECT_EQ(registry.getIdServer(), idServer);

    registry.preDestroy();
    EXPECT_TRUE(registry.isInitialized());
    registry.destroy();
    EXPECT_FALSE(registry.isInitialized());
    EXPECT_EQ(registry.getIdServer(), nullptr);
    EXPECT_EQ(registry.getFileServer(), nullptr);
    EXPECT_EQ(TemplateSingleton<IdServer>::getptr(), nullptr);
    EXPECT_EQ(TemplateSingleton<FileServer>::getptr(), nullptr);
    EXPECT_FALSE(String8::threadsDataExist());

    // Destroying an uninitialised registry does nothing.
    registry.destroy();
    EXPECT_FALSE(registry.isInitialized());

    // The scheduler that init made is the application's to destroy, not the
    // registry's.
    Scheduler::destroySingleton();
}

TEST(Singletons, FastDestroyOnlyClearsTheFlag)
{
    Singletons& registry = Singletons::get();
    registry.init();
    FileServer* fileServer = registry.getFileServer();
    registry.fastDestroy();
    EXPECT_FALSE(registry.isInitialized());
    EXPECT_EQ(TemplateSingleton<FileServer>::getptr(), fileServer);
    registry.fastDestroy(); // nothing when not initialised

    // Release for the leak checker: initialise again over the kept managers.
    registry.init();
    EXPECT_EQ(registry.getFileServer(), fileServer);
    registry.destroy();
    Scheduler::destroySingleton();
}
