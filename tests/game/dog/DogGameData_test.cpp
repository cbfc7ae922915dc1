// The dog of the game's own data (data/game/game.json): its actor template,
// cooked as the build cooks it and read back through the runtime's template
// reader, carries every component the dog's controller needs to start, and
// its animated component knows the animations the dog's movement and waiting
// actions ask for by name. A dog short of one of its three sibling components
// never starts (its controller waits for them); an action whose animation is
// unknown to the component never sees it play, and the walk only moves the
// dog while its animation plays.

#include "LKF/Player/Dog/DOGController.h"
#include "TestData.h"
#include "cook/LevelCooker.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZOR
{
namespace
{
constexpr const char* DogTemplatePath = "world/game/actors/dog.tpl";

class DogGameData : public ::testing::Test
{
protected:
    DogGameData() { String8::createThreadsData(); }
    // The game's factories the cook handed the engine go with the case.
    ~DogGameData() override
    {
        m_template.reset();
        Cook::releaseGameFactories();
        String8::deleteThreadsData();
    }

    // The game's description cooked whole; the dog's template read back, or
    // null with the failure reported.
    const Actor_Template* cookDogTemplate()
    {
        const std::string description = ZOR::Test::testDataFolder() + "/../../data/game/game.json";
        std::string text;
        std::string error;
        EXPECT_TRUE(Cook::resolveIncludes(description, text, error)) << error;
        Cook::LevelDescription level;
        EXPECT_TRUE(Cook::cookLevelDescription(text, "game", level, error)) << error;
        for (const Cook::CookedFile& file : level.files)
        {
            if (file.path != DogTemplatePath)
                continue;
            ArchiveMemory archive;
            archive.serializeInternalWrite(file.bytes.data(), static_cast<i32>(file.bytes.size()));
            archive.rewindForReading();
            m_template.reset(TemplateDatabase::readTemplate(archive, Path(DogTemplatePath),
                                                            TemplateDatabase::classInfoOf<Actor_Template>(), nullptr));
            EXPECT_NE(m_template, nullptr) << "the cooked dog template does not read back";
            return static_cast<const Actor_Template*>(m_template.get());
        }
        ADD_FAILURE() << DogTemplatePath << " is not among the cooked files";
        return nullptr;
    }

    template <typename T>
    static const T* componentOf(const Actor_Template& actor)
    {
        for (const ActorComponent_Template* component : actor.getComponentTemplates())
        {
            if (component != nullptr && component->IsClassCRC(T::GetClassCRCStatic()))
                return static_cast<const T*>(component);
        }
        return nullptr;
    }

    std::unique_ptr<TemplateObj> m_template;
};

TEST_F(DogGameData, TheDogActorCarriesWhatItsControllerNeedsToStart)
{
    const Actor_Template* dog = cookDogTemplate();
    ASSERT_NE(dog, nullptr);
    EXPECT_NE(componentOf<DOGController_Template>(*dog), nullptr);
    EXPECT_NE(componentOf<AnimatedComponent_Template>(*dog), nullptr) << "animated component";
    EXPECT_NE(componentOf<StickToPolylinePhysComponent_Template>(*dog), nullptr) << "movement physics";
    EXPECT_NE(componentOf<FXControllerComponent_Template>(*dog), nullptr) << "FX controller";
    // Each template makes its component, as the actor's load does.
    for (const ActorComponent_Template* component : dog->getComponentTemplates())
    {
        ASSERT_NE(component, nullptr);
        ActorComponent* made = component->createComponent();
        ASSERT_NE(made, nullptr) << component->GetObjectClassName();
        EXPECT_EQ(made->GetObjectClassCRC(), component->getComponentClassCRC()) << component->GetObjectClassName();
        delete made;
    }
}

TEST_F(DogGameData, TheDogKnowsTheAnimationsOfItsWalkAndItsWaits)
{
    const Actor_Template* dog = cookDogTemplate();
    ASSERT_NE(dog, nullptr);
    const AnimatedComponent_Template* anim = componentOf<AnimatedComponent_Template>(*dog);
    ASSERT_NE(anim, nullptr);
    struct Expected
    {
        u32 id;
        const char* name;
        // A turn or a fidget is waited for to its end: it must not loop.
        bool loops;
    };
    const Expected expected[] = {
        {DogAnim::Idle, "IDLE", true},
        {DogAnim::Walk, "WALK", true},
        {DogAnim::WalkTong, "WALK_TONG", true},
        {DogAnim::Trot, "TROT", true},
        {DogAnim::SitIdle, "SIT_IDLE", true},
        {DogAnim::Tired, "TIRED", true},
        {DogAnim::Uturn, "UTURN", false},
        {DogAnim::SitUturn, "SITUTURN", false},
        {DogAnim::TiredUturn, "TIREDUTURN", false},
        {DogAnim::Smell, "SMELL", false},
        {DogAnim::BarkNoLoop, "BARKNOLOOP", false},
        {DogAnim::EarWhitle, "EARWHITLE", false},
        {DogAnim::WantToPlay2, "WANT_TO_PLAY2", false},
    };
    for (const Expected& each : expected)
    {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(StringID(each.name).getId(), each.id);
        const SubAnim_Template* found = nullptr;
        for (const SubAnim_Template& sub : anim->m_subAnimSetTemplate.m_subAnims)
        {
            if (sub.m_name.getId() == each.id)
                found = &sub;
        }
        ASSERT_NE(found, nullptr) << "no sub-animation";
        EXPECT_EQ(found->m_loop, each.loops);
        bool node = false;
        for (const auto* nodeTemplate : anim->m_treeTemplate.m_nodeTemplates)
            node = node || (nodeTemplate != nullptr && nodeTemplate->m_nodeName.getId() == each.id);
        EXPECT_TRUE(node) << "no tree node";
    }
}
} // namespace
} // namespace ZOR
