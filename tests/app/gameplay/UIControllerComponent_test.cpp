// The controller picture: a label cooked in file order, label actors
// spawned while the picture is active (one per label, through the spawner)
// and destroyed when it goes inactive, and labels whose bone cannot be found
// left where they are.

#include "../../engine/components/ComponentTestSupport.h"

#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/UIControllerComponent.h"

#include <cstring>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Hands out loaded test actors and keeps them.
class LabelPools : public ActorSpawnPoolManager
{
public:
    ~LabelPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        TestActor* actor = new TestActor();
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    mutable std::vector<TestActor*> m_spawned;
};

TEST(UIControllerLabels, CookedInFileOrder)
{
    String8::createThreadsData();
    UIControllerComponent_Template::ControllerTextObject label;
    label.m_bone = StringID(0x11223344u);
    label.m_locId = LocalisationId(7);
    label.m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    label.m_anchor = 5;
    label.m_hAlignment = 2;
    label.m_vAlignment = 1;
    // bone, text id, colour (4 floats), horizontal, vertical, anchor.
    const u8 expected[] = {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0,    0,    0,    0,    0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 5};
    const std::string bytes = writeFields(label, ESerialize_Data_Save);
    // The fields close the record.
    ASSERT_GE(bytes.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - sizeof(expected), expected, sizeof(expected)), 0);
    String8::deleteThreadsData();
}

class UIControllerTest : public ComponentWorld
{
protected:
    UIControllerTest()
    {
        m_template.m_labelActorPath = Path("ui/label.act");
        m_template.m_labels.resize(2);
        m_template.m_labels[0].m_bone = StringID("A_button");
        m_template.m_labels[1].m_bone = StringID("B_button");
        m_actor = new TestActor();
        m_actor->setIs2D(true);
        m_actor->addComponent(m_picture);
        m_picture->setActor(m_actor);
        m_picture->setTemplate(&m_template);
        m_picture->getLabelSpawner().setSpawnPools(&m_pools);
        m_actor->setScene(&m_scene);
        m_actor->setEnabled(false);
        m_picture->onActorLoaded(Pickable::HotReloadType_None);
        m_picture->onFinalizeLoad();
    }
    ~UIControllerTest() override
    {
        m_picture->getLabelSpawner().clear();
        for (TestActor* actor : m_pools.m_spawned)
            if (actor->getScene() != nullptr)
                actor->getScene()->unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (TestActor* actor : m_pools.m_spawned)
            delete actor;
        delete m_actor;
    }

    UIControllerComponent_Template m_template;
    UIControllerComponent* m_picture = new UIControllerComponent();
    TestActor* m_actor = nullptr;
    LabelPools m_pools;
};

TEST_F(UIControllerTest, LabelsLiveWhileThePictureIsActive)
{
    EXPECT_TRUE(m_picture->getSpawnedLabels().empty());
    m_actor->setEnabled(true); // the world activates it
    const ActorSpawnPoolManager::Pool* pool = m_pools.getPool(Path("ui/label.act"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->maxCount, 8u);
    ASSERT_EQ(m_picture->getSpawnedLabels().size(), 2u);
    for (const UIControllerComponent::SpawnedText& label : m_picture->getSpawnedLabels())
        EXPECT_TRUE(label.m_waitingForSpawn);

    // Loaded labels leave the waiting state and enter the picture's scene;
    // the picture has no animation, so no bone places them.
    m_picture->Update(0.016f);
    std::vector<TestActor*> labels;
    for (const UIControllerComponent::SpawnedText& label : m_picture->getSpawnedLabels())
    {
        EXPECT_FALSE(label.m_waitingForSpawn);
        auto* actor = static_cast<TestActor*>(label.m_actor.getActor());
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->getScene(), &m_scene);
        EXPECT_EQ(actor->getParentBind(), nullptr);
        labels.push_back(actor);
    }

    m_actor->setEnabled(false);
    m_actor->onBecomeInactive();
    EXPECT_TRUE(m_picture->getSpawnedLabels().empty());
    for (TestActor* label : labels)
        EXPECT_EQ(label->m_destructionRequests, 1u);
    EXPECT_FALSE(m_picture->getLabelSpawner().isRegistered());
    EXPECT_TRUE(pool->requests.empty());
}
} // namespace
