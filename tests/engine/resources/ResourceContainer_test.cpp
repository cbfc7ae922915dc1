#include "ResourceTestSupport.h"

#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using ResourceTest::MemoryFileManager;
using ResourceTest::Raw;

class ResourceContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files.put(Path("a.anm"), "a");
        m_files.put(Path("b.anm"), "b");
        for (ResourceContainer* container : {&m_parent, &m_child, &m_grandParent})
            m_manager.registerResourceContainer(container, "");
        // Released data goes at the next synchronize.
        m_manager.setUnloadDelay(ResourceManager::StateMode_Default, 0.0f);
    }

    void TearDown() override
    {
        // Unlinking gives back what the parents' loads gave the children.
        for (ResourceContainer* container : {&m_grandParent, &m_parent, &m_child})
            container->removeChildren();
        for (ResourceContainer* container : {&m_grandParent, &m_parent, &m_child})
        {
            while (container->getLoadCount() != 0)
                container->unloadResources();
            container->clear();
            m_manager.unregisterResourceContainer(container);
        }
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(m_manager.getPendingCount(), 0u) << "a reference was not given back";
    }

    void frame()
    {
        m_manager.synchronize();
        if (m_manager.getQueuedCount() != 0)
            m_manager.processPendingLoading();
        m_manager.synchronize();
    }

    MemoryFileManager m_files;
    ResourceManager m_manager;
    ResourceContainer m_grandParent;
    ResourceContainer m_parent;
    ResourceContainer m_child;
};

TEST_F(ResourceContainerTest, NewResourceTakesOneLoadPerUnitOfLoadCount)
{
    m_parent.loadResources();
    m_parent.loadResources();
    const ResourceID id = m_parent.addResourceFromFile(Raw, Path("a.anm"));
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(id.getResource()->getLoadCount(), 2);
    EXPECT_EQ(id.getResource()->getClientCount(), 1);
    // Unsupported kinds add nothing.
    EXPECT_FALSE(m_parent.addResourceFromFile(Resource::ResourceType_Unsupported5, Path("x.wav")).isValid());
    EXPECT_EQ(m_parent.getResourceCount(), 1u);

    // A second holder of the same resource by id.
    m_child.addResourceFromResId(id);
    m_child.addResourceFromResId(ResourceID::Invalid);
    EXPECT_EQ(id.getResource()->getClientCount(), 2);
    EXPECT_EQ(m_child.getResourceCount(), 1u);

    m_parent.removeResource(id);
    EXPECT_EQ(id.getResource()->getLoadCount(), 0);
    EXPECT_EQ(id.getResource()->getClientCount(), 1);
    EXPECT_EQ(m_parent.getResourceCount(), 0u);
    m_parent.removeResource(id); // not held any more: nothing happens
    EXPECT_EQ(id.getResource()->getClientCount(), 1);
}

TEST_F(ResourceContainerTest, ChildrenLoadWithTheirParent)
{
    const ResourceID id = m_child.addResourceFromFile(Raw, Path("a.anm"));
    m_parent.addChild(&m_child);
    EXPECT_TRUE(m_parent.hasChild(&m_child));
    EXPECT_EQ(m_child.getParentCount(), 1u);
    EXPECT_EQ(id.getResource()->getLoadCount(), 0) << "linking to an unloaded parent loads nothing";

    m_parent.loadResources();
    EXPECT_EQ(m_child.getLoadCount(), 1u);
    EXPECT_EQ(id.getResource()->getLoadCount(), 1);
    EXPECT_FALSE(m_parent.isLoaded());
    frame();
    m_parent.updateLoaded();
    EXPECT_TRUE(m_child.isLoaded());
    EXPECT_TRUE(m_parent.isLoaded());

    vector<ResourceID, MemoryId::mId_Vector> contained;
    m_parent.getContainedResources(contained);
    ASSERT_EQ(contained.size(), 1u);
    EXPECT_EQ(contained[0], id);

    // Down to load count 0: not loaded any more, though the data stays for
    // the unload delay.
    m_parent.unloadResources();
    EXPECT_FALSE(m_parent.isLoaded());
    EXPECT_FALSE(m_child.isLoaded());
    EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
    m_parent.updateLoaded();
    EXPECT_FALSE(m_parent.isLoaded()) << "load count 0 leaves the flag alone";

    m_parent.removeChild(&m_child);
    EXPECT_FALSE(m_parent.hasChild(&m_child));
    EXPECT_EQ(m_child.getParentCount(), 0u);
}

TEST_F(ResourceContainerTest, UnloadedChildClearsEveryAncestor)
{
    m_grandParent.addChild(&m_parent);
    m_grandParent.loadResources();
    m_parent.loadResources();
    EXPECT_TRUE(m_grandParent.isLoaded());
    EXPECT_TRUE(m_parent.isLoaded());

    m_child.addResourceFromFile(Raw, Path("b.anm"));
    m_parent.addChild(&m_child);
    EXPECT_FALSE(m_parent.isLoaded());
    EXPECT_FALSE(m_grandParent.isLoaded());
    EXPECT_EQ(m_child.getLoadCount(), 2u) << "one unit per unit of the parent's load count";

    frame();
    m_grandParent.updateLoaded();
    EXPECT_TRUE(m_grandParent.isLoaded());

    m_parent.unloadResources();
    m_parent.removeChild(&m_child);
    EXPECT_EQ(m_child.getLoadCount(), 0u);
}

TEST_F(ResourceContainerTest, ClearKeepsTheLoadCount)
{
    m_parent.addResourceFromFile(Raw, Path("a.anm"));
    m_parent.addChild(&m_child);
    m_parent.loadResources();
    EXPECT_EQ(m_child.getLoadCount(), 1u);
    m_parent.clear();
    EXPECT_EQ(m_parent.getResourceCount(), 0u);
    EXPECT_EQ(m_parent.getChildCount(), 0u);
    EXPECT_EQ(m_child.getParentCount(), 0u);
    EXPECT_EQ(m_child.getLoadCount(), 0u);
    EXPECT_EQ(m_parent.getLoadCount(), 1u);
    m_parent.loadResources();
    const ResourceID id = m_parent.addResourceFromFile(Raw, Path("b.anm"));
    EXPECT_EQ(id.getResource()->getLoadCount(), 2);
}

TEST_F(ResourceContainerTest, UnbalancedUnloadIsRefused)
{
    const ResourceID id = m_parent.addResourceFromFile(Raw, Path("a.anm"));
    m_parent.unloadResources();
    EXPECT_EQ(m_parent.getLoadCount(), 0u);
    EXPECT_EQ(id.getResource()->getLoadCount(), 0);
}
} // namespace
} // namespace ZOR
