// The AI manager's depth layers and AI data, and the faction answers.
#include "BlockWatch.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "gameplay/Managers/AIManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
// AI data that counts its destructions.
struct CountedData : AIData
{
    explicit CountedData(u32 faction) { m_faction = faction; }
    ~CountedData() override { ++s_destroyed; }
    static inline u32 s_destroyed = 0;
};

class AIManagerTest : public ::testing::Test
{
protected:
    AIManagerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        CountedData::s_destroyed = 0;
    }
    ~AIManagerTest() override
    {
        m_manager.reset();
        m_actors.clear();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    ActorRef actor()
    {
        m_actors.push_back(std::make_unique<Actor>());
        return m_actors.back()->getRef();
    }
    u32 listed(f32 z)
    {
        SafeArray<Actor*> out;
        m_manager->getActorsFromLayer(DepthRange(z), out);
        return out.size();
    }

    std::unique_ptr<IdServer> m_ids;
    std::vector<std::unique_ptr<Actor>> m_actors;
    std::unique_ptr<AIManager> m_manager = std::make_unique<AIManager>();
};

TEST_F(AIManagerTest, LayersAreWholeDepthsAndLiveWhileTheyHoldActors)
{
    const ActorRef a = actor();
    const ActorRef b = actor();
    const ActorRef c = actor();
    AIData* first = m_manager->addActor(a, DepthRange(2.4f));
    EXPECT_EQ(first->m_faction, 0u);
    EXPECT_EQ(m_manager->addActor(a, DepthRange(2.4f)), first) << "added twice, one entry";
    m_manager->addActor(b, DepthRange(1.6f));
    m_manager->addActor(c, DepthRange(2.5f));
    EXPECT_EQ(listed(2.0f), 2u);
    EXPECT_EQ(listed(3.0f), 1u);
    EXPECT_EQ(m_manager->getLayerCount(), 2u);

    // An actor that is gone is not listed but keeps its entry.
    m_actors[1].reset();
    EXPECT_EQ(listed(2.0f), 1u);
    EXPECT_NE(m_manager->getAIData(b, DepthRange(2.0f)), nullptr);

    m_manager->removeActor(c, DepthRange(3.4f));
    EXPECT_EQ(m_manager->getLayerCount(), 1u);
    EXPECT_EQ(listed(3.0f), 0u);
    EXPECT_EQ(m_manager->getAIData(c, DepthRange(3.0f)), nullptr);
    m_manager->removeActor(c, DepthRange(3.0f)); // nothing there: nothing done
}

TEST_F(AIManagerTest, NewDataIsAllocatedInTheAIDataCategory)
{
    std::unique_ptr<AIData> data;
    {
        ZOR::Test::BlockWatch watch;
        data.reset(m_manager->allocateAiData());
        EXPECT_EQ(ZOR::Test::BlockWatch::categoryOf(sizeof(AIData)), 18u);
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_faction, 0u);
}

TEST_F(AIManagerTest, ChangingDepthCarriesTheDataAcrossLayers)
{
    const ActorRef a = actor();
    m_manager->addActor(a, DepthRange(1.2f))->m_faction = 5;
    m_manager->changeDepth(a, DepthRange(1.2f), DepthRange(0.8f));
    EXPECT_EQ(m_manager->getLayerCount(), 1u);
    m_manager->changeDepth(a, DepthRange(1.2f), DepthRange(3.0f));
    EXPECT_EQ(m_manager->getAIData(a, DepthRange(1.0f)), nullptr);
    ASSERT_NE(m_manager->getAIData(a, DepthRange(3.0f)), nullptr);
    EXPECT_EQ(m_manager->getAIData(a, DepthRange(3.0f))->m_faction, 5u);
    EXPECT_EQ(m_manager->getLayerCount(), 1u);

    // Not registered at the source: registered at the target with new data.
    const ActorRef b = actor();
    m_manager->changeDepth(b, DepthRange(7.0f), DepthRange(3.0f));
    ASSERT_NE(m_manager->getAIData(b, DepthRange(3.0f)), nullptr);
    EXPECT_EQ(m_manager->getAIData(b, DepthRange(3.0f))->m_faction, 0u);
}

TEST_F(AIManagerTest, ReplacedDataIsDeletedUnlessItIsTheDataStored)
{
    const ActorRef a = actor();
    auto* old = new CountedData(1);
    auto* replacement = new CountedData(2);
    m_manager->addActor(a, DepthRange(0.0f), old);
    EXPECT_EQ(m_manager->addActor(a, DepthRange(0.0f), old), old);
    EXPECT_EQ(CountedData::s_destroyed, 0u);
    EXPECT_EQ(m_manager->addActor(a, DepthRange(0.0f), replacement), replacement);
    EXPECT_EQ(CountedData::s_destroyed, 1u);
    EXPECT_EQ(m_manager->getAIData(a, DepthRange(0.0f))->m_faction, 2u);
    m_manager.reset();
    EXPECT_EQ(CountedData::s_destroyed, 2u);
}

// The game's manager is destroyed through the base's pointer.
struct GameAIManager : AIManager
{
    ~GameAIManager() override { ++s_destroyed; }
    AIData* allocateAiData() override { return new CountedData(9); }
    static inline u32 s_destroyed = 0;
};

TEST_F(AIManagerTest, TheGamesManagerIsDestroyedThroughTheInstance)
{
    GameAIManager::s_destroyed = 0;
    AIManager::s_instance = new GameAIManager();
    EXPECT_EQ(AIManager::s_instance->addActor(actor(), DepthRange(0.0f))->m_faction, 9u);
    AIManager::destroy();
    EXPECT_EQ(AIManager::s_instance, nullptr);
    EXPECT_EQ(GameAIManager::s_destroyed, 1u);
    EXPECT_EQ(CountedData::s_destroyed, 1u);
}

// A second creation keeps the manager that holds the actors' data.
TEST_F(AIManagerTest, ASecondCreationKeepsTheManagerAndItsActors)
{
    AIManager::create();
    AIManager* first = AIManager::s_instance;
    ASSERT_NE(first, nullptr);
    const ActorRef a = actor();
    first->addActor(a, DepthRange(0.0f))->m_faction = 4;
    AIManager::create();
    EXPECT_EQ(AIManager::s_instance, first);
    ASSERT_NE(AIManager::s_instance->getAIData(a, DepthRange(0.0f)), nullptr);
    EXPECT_EQ(AIManager::s_instance->getAIData(a, DepthRange(0.0f))->m_faction, 4u);
    AIManager::destroy();
}

TEST(FactionManager, NoPairOfFactionsInteracts)
{
    EXPECT_EQ(FactionManager::s_template, nullptr);
    for (u32 a : {0u, 1u, 7u})
    {
        for (u32 b : {0u, 1u, 7u})
        {
            EXPECT_EQ(FactionManager_Template::getInteractions(a, b), 0u);
            for (u32 i = 0; i < FactionManager_Template::Interaction_Count; ++i)
                EXPECT_FALSE(FactionManager_Template::hasInteraction(
                    a, b, static_cast<FactionManager_Template::Interaction>(i)));
        }
    }
}
} // namespace
