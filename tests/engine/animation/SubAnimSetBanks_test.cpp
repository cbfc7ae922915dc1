#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimPatchList.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ZOR
{
namespace
{
TextureBankPath bankPath(const char* name, const char* bank, const char* texture)
{
    TextureBankPath b;
    b.m_name = StringID(name);
    b.m_bankPath = Path(bank);
    if (texture)
        b.m_texturePaths.m_paths[0] = Path(texture);
    return b;
}

bool holds(const ResourceContainer& container, const ResourceID& id)
{
    for (u32 i = 0; i < container.getResources().size(); ++i)
    {
        if (container.getResources()[i] == id)
            return true;
    }
    return false;
}

// A set linked to an actor's container through a resource manager; the
// patch banks it requested are given their data by hand.
class SubAnimSetBanksTest : public ::testing::Test
{
protected:
    ~SubAnimSetBanksTest() override
    {
        m_set.clear();
        m_container.clear();
        m_template.onTemplateDelete();
        m_manager.synchronize();
    }

    // Gives the patch bank of path templates of those names, in order.
    AnimPatchBank* attachBank(const char* path, std::initializer_list<const char*> templates)
    {
        const ResourceID id = m_manager.findResource(Path(path), Resource::ResourceType_AnimPatchBank);
        if (!id.isValid())
            return nullptr;
        AnimPatchBank* bank = new AnimPatchBank();
        for (const char* name : templates)
        {
            bank->m_templateIndexByName.set(StringID(name).getId(), static_cast<i32>(bank->m_templates.size()));
            bank->m_templates.push_back(new AnimTemplate());
        }
        static_cast<AnimPatchBankResource*>(id.getResource())->setPatchBank(bank);
        return bank;
    }

    Path bankOf(const char* name)
    {
        TextureBankResourceID bank;
        if (!m_set.getTextureBankResource(StringID(name), bank))
            return Path();
        return bank.m_patchBank.getResource()->getPath();
    }

    ResourceManager m_manager;
    ResourceContainer m_container;
    SubAnimSet_Template m_template;
    SubAnimSet m_set;
};

TEST_F(SubAnimSetBanksTest, LocalBanksComeFirstAndLookUpsFollowBankChangesAndRedirects)
{
    m_template.m_package.m_textureBanks.push_back(bankPath("body", "anim/body.pbk", "anim/body.png"));
    m_template.m_package.m_textureBanks.push_back(bankPath("hat", "anim/hat.pbk", "anim/hat.png"));
    m_template.m_package.m_textureBanks.push_back(bankPath("hat_night", "anim/hat_night.pbk", "anim/hat_night.png"));
    m_template.m_package.m_textureBanks.push_back(bankPath("bare", "anim/bare.pbk", nullptr));
    m_template.m_package.m_textureBanks.push_back(bankPath("nothing", "", "anim/nothing.png"));
    m_template.m_bankIdChanges.resize(1);
    m_template.m_bankIdChanges[0].m_name = StringID("night");
    m_template.m_bankIdChanges[0].m_redirects.push_back({StringID("hat"), StringID("hat_night")});
    m_template.postSerialize(nullptr);
    m_set.setTemplate(&m_template);
    m_set.m_localPackage.m_textureBanks.push_back(bankPath("body", "anim/body_local.pbk", "anim/body_local.png"));

    m_set.linkSubAnimToTrack(&m_container);
    EXPECT_EQ(m_set.m_containerId, m_container.getId());
    EXPECT_EQ(m_set.m_bankContainer, nullptr);
    // body (local), hat, hat_night and bare: the template's body and the bank
    // without a path are not built.
    EXPECT_EQ(m_set.m_textureBanks.size(), 4u);
    EXPECT_EQ(bankOf("body"), Path("anim/body_local.pbk"));
    EXPECT_FALSE(m_manager.findResource(Path("anim/body.pbk"), Resource::ResourceType_AnimPatchBank).isValid());
    EXPECT_EQ(bankOf("hat"), Path("anim/hat.pbk"));
    // A material without its first texture does not count as built.
    EXPECT_EQ(bankOf("bare"), Path());
    EXPECT_EQ(bankOf("nothing"), Path());
    // Patch banks and textures are in the actor's container.
    const ResourceID hatTexture = m_manager.findResource(Path("anim/hat.png"), Resource::ResourceType_Texture);
    ASSERT_TRUE(hatTexture.isValid());
    EXPECT_TRUE(holds(m_container, hatTexture));
    EXPECT_TRUE(holds(m_container, m_manager.findResource(Path("anim/hat.pbk"), Resource::ResourceType_AnimPatchBank)));
    EXPECT_EQ(m_container.getResourceCount(), 7u); // four patch banks, three textures

    AnimTemplate* found = nullptr;
    const GFX_MATERIAL* material = nullptr;
    // Not loaded yet.
    EXPECT_FALSE(m_set.getAnimTemplate(TemplateRef{StringID("hat"), StringID("brim")}, found));

    AnimPatchBank* hat = attachBank("anim/hat.pbk", {"brim"});
    AnimPatchBank* hatNight = attachBank("anim/hat_night.pbk", {"brim", "feather"});
    AnimPatchBank* body = attachBank("anim/body_local.pbk", {"arm"});
    ASSERT_TRUE(hat && hatNight && body);
    TextureBankResourceID hatBank, hatNightBank;
    ASSERT_TRUE(m_set.getTextureBankResource(StringID("hat"), hatBank));
    ASSERT_TRUE(m_set.getTextureBankResource(StringID("hat_night"), hatNightBank));

    ASSERT_TRUE(m_set.getAnimTemplateAndMaterial(TemplateRef{StringID("hat"), StringID("brim")}, found, material));
    EXPECT_EQ(found, hat->m_templates[0]);
    EXPECT_EQ(material, hatBank.m_material);
    // The patch lists find templates the same way.
    const AnimTemplate* listed = nullptr;
    const GFX_MATERIAL* listedMaterial = nullptr;
    ASSERT_TRUE(SubAnimSetTemplateLookup().findTemplate(m_set, TemplateRef{StringID("hat"), StringID("brim")}, listed,
                                                        listedMaterial));
    EXPECT_EQ(listed, hat->m_templates[0]);
    EXPECT_EQ(listedMaterial, hatBank.m_material);
    ASSERT_TRUE(m_set.getAnimTemplate(TemplateRef{StringID("body"), StringID("arm")}, found));
    EXPECT_EQ(found, body->m_templates[0]);
    EXPECT_FALSE(m_set.getAnimTemplate(TemplateRef{StringID("hat"), StringID("arm")}, found));
    EXPECT_FALSE(m_set.getAnimTemplate(TemplateRef{StringID("cape"), StringID("brim")}, found));

    // The bank change renames the bank, then the redirect the template.
    m_set.addBankIdChange(StringID("night"));
    ASSERT_TRUE(m_set.getAnimTemplateAndMaterial(TemplateRef{StringID("hat"), StringID("brim")}, found, material));
    EXPECT_EQ(found, hatNight->m_templates[0]);
    EXPECT_EQ(material, hatNightBank.m_material);
    m_set.m_templateIdRedirects[StringID("brim")] = StringID("feather");
    ASSERT_TRUE(m_set.getAnimTemplate(TemplateRef{StringID("hat"), StringID("brim")}, found));
    EXPECT_EQ(found, hatNight->m_templates[1]);

    // Rebuilding finds the loaded banks again, the local one first.
    m_set.refreshTextureBank();
    EXPECT_EQ(m_set.m_textureBanks.size(), 4u);
    EXPECT_EQ(bankOf("body"), Path("anim/body_local.pbk"));
    ASSERT_TRUE(m_set.getAnimTemplate(TemplateRef{StringID("hat"), StringID("brim")}, found));
    EXPECT_EQ(found, hatNight->m_templates[1]);

    m_set.clear();
    EXPECT_TRUE(m_set.m_textureBanks.empty());
    EXPECT_FALSE(m_set.getAnimTemplate(TemplateRef{StringID("body"), StringID("arm")}, found));
}

TEST_F(SubAnimSetBanksTest, APackageOfItsOwnHoldsTheBanksWhenTheTemplateAsksForIt)
{
    m_template.m_separateBankContainer = true;
    m_template.m_package.m_textureBanks.push_back(bankPath("body", "anim/body.pbk", "anim/body.png"));
    m_template.m_package.m_tracks.resize(1);
    m_template.m_package.m_tracks[0].m_name = StringID("walk");
    m_template.m_package.m_tracks[0].m_trackPath = Path("anim/walk.anm");
    m_set.setTemplate(&m_template);

    m_set.linkSubAnimToTrack(&m_container);
    ASSERT_NE(m_set.m_bankContainer, nullptr);
    EXPECT_EQ(m_manager.getResourceContainer(m_set.m_bankContainer->getId()), m_set.m_bankContainer);
    const ResourceID body = m_manager.findResource(Path("anim/body.pbk"), Resource::ResourceType_AnimPatchBank);
    ASSERT_TRUE(body.isValid());
    EXPECT_EQ(m_container.getResourceCount(), 0u);
    EXPECT_EQ(m_set.m_bankContainer->getResourceCount(), 2u); // patch bank and texture

    const u32 id = m_set.m_bankContainer->getId();
    m_set.clear();
    EXPECT_EQ(m_set.m_bankContainer, nullptr);
    EXPECT_EQ(m_manager.getResourceContainer(id), nullptr);
}

TEST(BankIdChange, ChangesApplyInTheOrderAddedAndALaterRedirectOfAnIdWins)
{
    SubAnimSet_Template set;
    set.m_bankIdChanges.resize(3);
    set.m_bankIdChanges[0].m_name = StringID("night");
    set.m_bankIdChanges[0].m_redirects.push_back({StringID("hat"), StringID("hat_dusk")});
    set.m_bankIdChanges[0].m_redirects.push_back({StringID("hat"), StringID("hat_night")});
    set.m_bankIdChanges[1].m_name = StringID("rain");
    set.m_bankIdChanges[1].m_redirects.push_back({StringID("hat"), StringID("hood")});
    set.m_bankIdChanges[1].m_redirects.push_back({StringID("body"), StringID("coat")});
    set.m_bankIdChanges[2].m_name = StringID("snow");
    set.postSerialize(nullptr);
    EXPECT_EQ(set.getBankIdChangeIndex(StringID("rain")), 1);
    EXPECT_EQ(set.getBankIdChangeIndex(StringID("fog")), -1);

    struct Case
    {
        const char* what;
        std::initializer_list<u32> applied;
        const char* id;
        bool renamed;
        const char* expected;
    };
    const Case cases[] = {
        {"the later redirect of one id", {0}, "hat", true, "hat_night"},
        {"first added wins", {1, 0}, "hat", true, "hood"},
        {"first added wins the other way", {0, 1}, "hat", true, "hat_night"},
        {"a change that does not rename lets the next one", {2, 0, 1}, "body", true, "coat"},
        {"no change renames", {0, 2}, "body", false, "body"},
        {"nothing applied", {}, "hat", false, "hat"},
    };
    for (const Case& c : cases)
    {
        SafeArray<u32> applied;
        for (u32 index : c.applied)
            applied.push_back(index);
        StringID id(c.id);
        EXPECT_EQ(set.processBankIdChange(applied, id), c.renamed) << c.what;
        EXPECT_EQ(id, StringID(c.expected)) << c.what;
    }
    set.onTemplateDelete();
}

TEST(AnimResourcePackage, SwappedInBanksComeFirstAndReplaceThoseOfTheirName)
{
    AnimResourcePackage package;
    package.m_textureBanks.push_back(bankPath("body", "anim/body.pbk", nullptr));
    package.m_textureBanks.push_back(bankPath("hat", "anim/hat.pbk", nullptr));
    package.m_textureBanks.push_back(bankPath("cape", "anim/cape.pbk", nullptr));
    vector<TextureBankPath, MemoryId::mId_Animation> list;
    list.push_back(bankPath("hat", "anim/hat_night.pbk", nullptr));
    list.push_back(bankPath("boots", "anim/boots.pbk", nullptr));
    package.addTextureBankPath(list);
    const char* expected[][2] = {{"hat", "anim/hat_night.pbk"},
                                 {"boots", "anim/boots.pbk"},
                                 {"body", "anim/body.pbk"},
                                 {"cape", "anim/cape.pbk"}};
    ASSERT_EQ(package.m_textureBanks.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(package.m_textureBanks[i].m_name, StringID(expected[i][0])) << i;
        EXPECT_EQ(package.m_textureBanks[i].m_bankPath, Path(expected[i][1])) << i;
    }
}

TEST_F(SubAnimSetBanksTest, PatchBanksMustFitTheSkeleton)
{
    m_template.m_package.m_skeletonPath = Path("anim/hero.skl");
    m_template.m_package.m_textureBanks.push_back(bankPath("body", "anim/body.pbk", "anim/body.png"));
    m_template.m_package.fillSkeletonAndAnimResources(&m_container);
    m_set.setTemplate(&m_template);
    m_set.linkSubAnimToTrack(&m_container);

    // Banks not loaded yet are not checked.
    EXPECT_TRUE(m_set.computePatchBankBoneInMainSkeleton(false));
    AnimPatchBank* body = attachBank("anim/body.pbk", {"arm"});
    ASSERT_NE(body, nullptr);
    body->m_skeletonId = Path("anim/other.skl").getStringID();
    EXPECT_FALSE(m_set.computePatchBankBoneInMainSkeleton(false));
    EXPECT_FALSE(m_set.m_patchBonesOk);

    // The local package's skeleton is the one the bank is matched against.
    m_set.m_localPackage.m_skeletonPath = Path("anim/other.skl");
    m_set.m_localPackage.fillSkeletonAndAnimResources(&m_container);
    EXPECT_TRUE(m_set.computePatchBankBoneInMainSkeleton(false));
    EXPECT_TRUE(m_set.m_patchBonesOk);
}

TEST_F(SubAnimSetBanksTest, AnEmptyShaderOverrideWithoutAnEarlierOneChangesNoMaterial)
{
    m_template.m_package.m_textureBanks.push_back(bankPath("body", "anim/body.pbk", "anim/body.png"));
    m_set.setTemplate(&m_template);
    m_set.linkSubAnimToTrack(&m_container);
    ASSERT_EQ(m_set.m_textureBanks.size(), 1u);
    GFX_MATERIAL* material = m_set.m_textureBanks.getAt(0).m_material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getShaderTemplate(), &GFXMaterialShader_Template::defaultTpl);
    material->getMatParams().m_floats[0] = 7.0f;
    m_set.setMaterialShaderOverride(Path());
    EXPECT_EQ(m_set.m_textureBanks.getAt(0).m_material, material);
    EXPECT_EQ(material->getMatParams().m_floats[0], 7.0f);
}
} // namespace
} // namespace ZOR
