// The controller picture: a label cooked in file order, label actors
// spawned while the picture is active (one per label, through the spawner)
// and destroyed when it goes inactive, and labels whose bone cannot be found
// left where they are.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/animation/AnimLightComponent.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIControllerComponent.h"

#include "SkeletalRig.h"

#include <cstring>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Hands out loaded test actors, each with a UI text box when asked, and
// keeps them.
class LabelPools : public ActorSpawnPoolManager
{
public:
    ~LabelPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        TestActor* actor = new TestActor();
        if (m_withTextBox)
        {
            auto* text = new UITextBox();
            actor->addComponent(text);
            text->setActor(actor);
            text->setTemplate(&m_textTemplate);
        }
        m_spawned.push_back(actor);
        return actor;
    }
    bool m_withTextBox = false;
    UITextBox_Template m_textTemplate;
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
        m_actor->addComponent(m_anim);
        m_anim->setActor(m_actor);
        m_anim->setTemplate(&m_animTemplate);
        m_actor->addComponent(m_picture);
        m_picture->setActor(m_actor);
        m_picture->setTemplate(&m_template);
        m_picture->getLabelSpawner().setSpawnPools(&m_pools);
        m_actor->setScene(&m_scene);
        m_actor->setEnabled(false);
        m_anim->onActorLoaded(Pickable::HotReloadType_None);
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
    AnimLightComponent_Template m_animTemplate;
    AnimLightComponent* m_anim = new AnimLightComponent();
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
    // the picture's animation has no skeleton, so no bone places them.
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
TEST_F(UIControllerTest, LabelsSitOnTheirBonesWithTheirTexts)
{
    // A_button 2 right and 1 up of the picture's origin in the animation.
    test::SkeletalRig rig({"root", "A_button"});
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}}};
    pose.lastFrame = 30;
    rig.addTrack(pose);
    rig.attach(*m_anim);
    m_anim->Update(0.0f);
    m_template.m_labels[0].m_color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    m_template.m_labels[0].m_hAlignment = 2;
    m_pools.m_withTextBox = true;
    m_actor->setPos(Vec3d(100.0f, 50.0f, 4.0f));
    m_actor->setScale(Vec2d(2.0f, 1.0f));
    m_actor->setEnabled(true);
    // The first update registers the loaded labels in the scene (at their
    // spawn place); from then on every update puts them on their bones.
    m_template.m_labels[0].m_anchor = 5;
    m_picture->Update(0.016f);
    // The label's own layout, which the label's values replace, -1 included
    // (a text area lays -1 out as 0).
    Actor* spawned = m_picture->getSpawnedLabels()[0].m_actor.getActor();
    ASSERT_NE(spawned, nullptr);
    spawned->GetComponent<UITextBox>()->getTextArea().setVAlignment(2);
    m_picture->Update(0.016f);

    const i32 bone = m_anim->getBoneIndex(StringID("A_button"));
    Vec2d bonePos;
    ASSERT_TRUE(bone >= 0 && m_anim->getBonePos(static_cast<u32>(bone), bonePos));
    Actor* a = m_picture->getSpawnedLabels()[0].m_actor.getActor();
    Actor* b = m_picture->getSpawnedLabels()[1].m_actor.getActor();
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // 64 UI units an animation unit, y turned downward, times the scale.
    EXPECT_EQ(a->get2DPos(), Vec2d(100.0f + bonePos.x * 2.0f * 64.0f, 50.0f - bonePos.y * 64.0f));
    EXPECT_EQ(a->getDepth(), 5.0f);
    ASSERT_NE(a->getParentBind(), nullptr);
    const UITextBox* text = a->GetComponent<UITextBox>();
    EXPECT_STREQ(text->getTextArea().getText().cStr(), UIControllerComponent::MissingText);
    EXPECT_EQ(text->getTextArea().getShadowOffset(), Vec2d(2.0f, 2.0f));
    EXPECT_EQ(text->getTextArea().m_anchor, 5);
    EXPECT_EQ(text->getTextArea().getHAlignment(), 2);
    EXPECT_EQ(text->getTextArea().getVAlignment(), -1);
    // No bone "B_button": that label stays where it was spawned, unbound.
    EXPECT_EQ(b->getParentBind(), nullptr);
    m_actor->setEnabled(false);
    m_actor->onBecomeInactive();
}
} // namespace
