#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/UI/FeedbackFXManager.h"

#include <initializer_list>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
StringID id(const char* name)
{
    return StringID(name);
}

vector<StringID> ids(std::initializer_list<const char*> names)
{
    vector<StringID> out;
    for (const char* name : names)
        out.push_back(StringID(name));
    return out;
}

template <typename T>
std::string writeFeedbackFields(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    object.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

template <typename T>
bool readFeedbackFields(T& object, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

class FeedbackFXTest : public ::testing::Test
{
protected:
    FeedbackFXTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
    }

    // A control named after its place in the table, owned by ownerTag.
    FXControl& entry(const char* actor, const char* material, const char* action, const char* name,
                     const char* ownerTag = nullptr, std::initializer_list<const char*> fx = {})
    {
        FXControl& control = m_config.m_feedbackTable[id(actor)].m_actions[id(material)].m_controls[id(action)];
        control.m_name = id(name);
        if (ownerTag)
            control.m_ownerTag = id(ownerTag);
        for (const char* name : fx)
            control.m_fxNames.push_back(id(name));
        return control;
    }
    void addFxTemplate(const char* name, f32 paramValue)
    {
        FxDescriptor_Template tpl;
        tpl.m_name = id(name);
        tpl.getMaterial().getSerializedParam().m_values[0] = paramValue;
        m_config.m_fxTemplates.push_back(tpl);
    }
    FxDescriptor_Template& fxTemplate(u32 index) { return m_config.m_fxTemplates[index]; }

    FeedbackFXManager_Template m_config;
    FeedbackFXManager m_manager;
};

TEST_F(FeedbackFXTest, SpecificTagsComeBeforeFallbacks)
{
    struct Entry
    {
        const char* actor;
        const char* material;
        const char* action;
    };
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        std::vector<const char*> actorTags;
        std::vector<const char*> materialTags;
        const char* expected; // "actor/material" of the answer, null for none
    };
    const Case cases[] = {
        {"both specific first", {{"a1", "m1", "hit"}, {"a0", "m0", "hit"}}, {"a0", "a1"}, {"m0", "m1"}, "a0/m0"},
        {"both fallbacks last", {{"a1", "m1", "hit"}}, {"a0", "a1"}, {"m0", "m1"}, "a1/m1"},
        {"specific actor before specific material",
         {{"a0", "m1", "hit"}, {"a1", "m0", "hit"}},
         {"a0", "a1"},
         {"m0", "m1"},
         "a0/m1"},
        {"later specific tags first",
         {{"a0", "m0", "hit"}, {"a2", "m0", "hit"}, {"a0", "m2", "hit"}},
         {"a0", "a2", "a1"},
         {"m0", "m2", "m1"},
         "a0/m2"},
        // a0 knows the action (with m9) and m0 knows it (with a9): the pair
        // passes the filter without an entry, and the search goes on.
        {"filter passes, no entry",
         {{"a0", "m9", "hit"}, {"a9", "m0", "hit"}, {"a1", "m1", "hit"}},
         {"a0", "a1"},
         {"m0", "m1"},
         "a1/m1"},
        {"one-element lists try only the fallbacks",
         {{"a0", "m0", "hit"}, {"a1", "m1", "hit"}},
         {"a1"},
         {"m1"},
         "a1/m1"},
        {"one-element lists never try other tags", {{"a0", "m0", "hit"}}, {"a1"}, {"m1"}, nullptr},
        {"other action", {{"a0", "m0", "slide"}}, {"a0", "a1"}, {"m0", "m1"}, nullptr},
        {"no actor tag", {{"a0", "m0", "hit"}}, {}, {"m0"}, nullptr},
        {"no material tag", {{"a0", "m0", "hit"}}, {"a0"}, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_config.m_feedbackTable.clear();
        for (const Entry& e : c.entries)
            entry(e.actor, e.material, e.action, (std::string(e.actor) + "/" + e.material).c_str());
        m_manager.initWithConfig(&m_config);
        vector<StringID> actorTags;
        for (const char* tag : c.actorTags)
            actorTags.push_back(id(tag));
        vector<StringID> materialTags;
        for (const char* tag : c.materialTags)
            materialTags.push_back(id(tag));
        const FXControl* control = m_manager.getFeedback(actorTags, id("hit"), materialTags);
        if (!c.expected)
        {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->m_name, id(c.expected));
    }
    // An invalid action never matches.
    EXPECT_EQ(m_manager.getFeedback(ids({"a0", "a1"}), StringID(StringID::InvalidId), ids({"m0", "m1"})), nullptr);
}

TEST_F(FeedbackFXTest, ControlsAreInitialisedAndTheTableIsTheManagersOwn)
{
    FXControl& control = entry("a", "m", "hit", "dust");
    control.m_soundNames.push_back(StringID(StringID::InvalidId));
    control.m_fxNames.push_back(id("dust"));
    control.m_spareId2 = id("spare");
    m_manager.initWithConfig(&m_config);
    const FXControl* found = m_manager.getFeedback(ids({"a"}), id("hit"), ids({"m"}));
    ASSERT_NE(found, nullptr);
    // Only invalid sound names: no sound bit.
    EXPECT_EQ(found->getContentFlags(), FXControl::Content_Fx | FXControl::Content_Spare2);
    EXPECT_NE(found, &control);
    EXPECT_EQ(control.getContentFlags(), 0u);
}

TEST(FXControl, DefaultsAndCookedOrder)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    FXControl defaults;
    EXPECT_TRUE(defaults.m_useActorBase && defaults.m_speedLinked && defaults.m_followAlpha && defaults.m_spareFlag1);
    EXPECT_FALSE(defaults.m_stopOnAnimChange || defaults.m_oncePerAnim || defaults.m_useCustomPrimitiveParam ||
                 defaults.m_singleInstance || defaults.m_alwaysSetAngle || defaults.m_keepSoundsOnStop ||
                 defaults.m_spareFlag2);
    EXPECT_EQ(defaults.m_boneAngleMode, 0u);
    EXPECT_EQ(defaults.m_boneIndex, 0xFFFFFFFFu);
    EXPECT_FALSE(defaults.m_name.isValid() || defaults.m_ownerTag.isValid() || defaults.m_boneName.isValid());

    // The cooked fields by position: name, eight flags, bone, angle mode,
    // three id lists, two spare ids, owner tag, three flags (each flag 4 bytes).
    BigEndianBytes bytes;
    bytes.u32be(1);                                   // the binary serializer's data version
    bytes.u32be(11);                                  // name
    for (u32 flag : {1u, 0u, 1u, 0u, 0u, 1u, 0u, 1u}) // stopOnTargetChange .. followAlpha
        bytes.u32be(flag);
    bytes.u32be(22).u32be(2);                    // boneName, boneAngleMode
    bytes.u32be(2).u32be(31).u32be(0xFFFFFFFF);  // soundNames
    bytes.u32be(1).u32be(41);                    // fxNames
    bytes.u32be(0);                              // fluidNames
    bytes.u32be(51).u32be(0xFFFFFFFF).u32be(61); // spareId1, spareId2, ownerTag
    bytes.u32be(0).u32be(1).u32be(1);            // spareFlag1, keepSoundsOnStop, spareFlag2
    FXControl control;
    ASSERT_TRUE(readFeedbackFields(control, bytes.data));
    EXPECT_EQ(control.m_name.getId(), 11u);
    EXPECT_TRUE(control.m_stopOnAnimChange);
    EXPECT_FALSE(control.m_oncePerAnim);
    EXPECT_TRUE(control.m_useCustomPrimitiveParam);
    EXPECT_FALSE(control.m_useActorBase);
    EXPECT_TRUE(control.m_speedLinked);
    EXPECT_TRUE(control.m_followAlpha);
    EXPECT_EQ(control.m_boneName.getId(), 22u);
    EXPECT_EQ(control.m_boneAngleMode, 2u);
    ASSERT_EQ(control.m_soundNames.size(), 2u);
    EXPECT_EQ(control.m_fxNames[0].getId(), 41u);
    EXPECT_EQ(control.m_fluidNames.size(), 0u);
    EXPECT_EQ(control.m_spareId1.getId(), 51u);
    EXPECT_EQ(control.m_ownerTag.getId(), 61u);
    EXPECT_FALSE(control.m_spareFlag1);
    EXPECT_TRUE(control.m_keepSoundsOnStop);
    EXPECT_TRUE(control.m_spareFlag2);
    control.init();
    EXPECT_EQ(control.getContentFlags(), FXControl::Content_Sound | FXControl::Content_Fx | FXControl::Content_Spare1);
    EXPECT_EQ(writeFeedbackFields(control), bytes.data);
}

TEST_F(FeedbackFXTest, ConfigurationReadsBackFromItsCookedForm)
{
    entry("a", "m", "hit", "hit control", "wood", {"dust"});
    entry("a", "m2", "slide", "slide control");
    addFxTemplate("dust", 1.0f);
    SoundDescriptor_Template thud;
    thud.m_name = id("thud");
    thud.m_soundGUID = id("guid-thud");
    m_config.m_soundTemplates.push_back(thud);
    FeedbackFXManager_Template::buses bus;
    bus.m_tag = id("wood");
    bus.m_category = id("soft");
    m_config.m_categories.push_back(bus);

    FeedbackFXManager_Template copy;
    ASSERT_TRUE(readFeedbackFields(copy, writeFeedbackFields(m_config)));
    EXPECT_TRUE(copy.onTemplateLoaded(false));
    EXPECT_TRUE(copy.m_soundTemplates[0].isLoaded());
    EXPECT_EQ(copy.m_soundTemplates[0].getEventId(), 0u); // no sound configuration
    m_manager.initWithConfig(&copy);
    const FXControl* control = m_manager.getFeedback(ids({"a"}), id("slide"), ids({"m2"}));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->m_name, id("slide control"));
    EXPECT_EQ(m_manager.getSDTemplate(id("thud")), &copy.m_soundTemplates[0]);
    EXPECT_EQ(m_manager.getSDTemplate(id("boom")), nullptr);
    EXPECT_EQ(m_manager.getFXTemplate(id("dust")), &copy.m_fxTemplates[0]);
    EXPECT_EQ(m_manager.getCustomCategory(ids({"wood", "any"})), id("soft"));
    copy.onTemplateDelete(false);
    EXPECT_FALSE(copy.m_soundTemplates[0].isLoaded());
}

TEST_F(FeedbackFXTest, CustomCategoriesSkipTheLastTag)
{
    FeedbackFXManager_Template::buses records[3];
    records[0].m_tag = id("stone");
    records[0].m_category = id("hard");
    records[1].m_tag = id("wood");
    records[1].m_category = id("soft");
    records[2].m_tag = id("wood");
    records[2].m_category = id("softer"); // a later record for a tag wins
    for (const auto& record : records)
        m_config.m_categories.push_back(record);
    m_manager.initWithConfig(&m_config);
    EXPECT_EQ(m_manager.getCustomCategory(ids({"wood"})), StringID(StringID::InvalidId));
    EXPECT_EQ(m_manager.getCustomCategory(ids({"wood", "stone"})), id("softer"));
    EXPECT_EQ(m_manager.getCustomCategory(ids({"stone", "wood", "x"})), id("softer"));
    EXPECT_EQ(m_manager.getCustomCategory(ids({"stone", "glass", "x"})), id("hard"));
    EXPECT_EQ(m_manager.getCustomCategory(ids({})), StringID(StringID::InvalidId));
}

TEST_F(FeedbackFXTest, DescriptorPoolsLendToActorsAndTakeBack)
{
    addFxTemplate("dust", 1.0f);
    m_manager.initWithConfig(&m_config);
    const FxDescriptor_Template* dust = m_manager.getFXTemplate(id("dust"));
    const Actor* first = reinterpret_cast<const Actor*>(0x1000);
    const Actor* second = reinterpret_cast<const Actor*>(0x2000);

    EXPECT_EQ(m_manager.getNewFxDescriptor(nullptr, dust), nullptr);
    EXPECT_EQ(m_manager.getNewFxDescriptor(first, nullptr), nullptr);
    std::vector<FxDescriptor*> lent;
    for (u32 i = 0; i < FeedbackFXManager::PoolSize; ++i)
    {
        FxDescriptor* descriptor = m_manager.getNewFxDescriptor(i % 2 ? second : first, dust);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->getTemplate(), dust);
        lent.push_back(descriptor);
    }
    EXPECT_EQ(m_manager.getNewFxDescriptor(first, dust), nullptr); // the 129th
    m_manager.releaseFxDescriptors(second, lent[1]);               // only that one
    EXPECT_EQ(m_manager.getDescriptorCount(second), 63u);
    EXPECT_EQ(lent[1]->getTemplate(), nullptr);
    m_manager.releaseFxDescriptors(first, lent[1]); // not the first actor's: nothing
    EXPECT_EQ(m_manager.getDescriptorCount(first), 64u);
    m_manager.releaseFxDescriptors(second, nullptr); // all of its own
    EXPECT_EQ(m_manager.getDescriptorCount(second), 0u);
    EXPECT_EQ(m_manager.getDescriptorCount(first), 64u);
    EXPECT_EQ(m_manager.getNewFxDescriptor(first, dust), lent[1]); // the first free element

    SoundDescriptor_Template thud;
    SoundComponent* component = reinterpret_cast<SoundComponent*>(0x3000);
    SoundDescriptor* sound = m_manager.getNewSoundDescriptor(first, &thud, component);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getTemplate(), &thud);
    EXPECT_EQ(sound->getOwner(), component);
    EXPECT_EQ(m_manager.getNewSoundDescriptor(first, nullptr, component), nullptr);
    m_manager.releaseSoundDescriptors(first, nullptr);
    EXPECT_EQ(sound->getTemplate(), nullptr);
    EXPECT_EQ(m_manager.getDescriptorCount(first), 65u); // its FX elements stay
}

// The users of an FX template load its material with the first and unload
// it with the last; an unbalanced release leaves the count at 0, so the next
// user loads the material again (below 0 it would get none).
TEST_F(FeedbackFXTest, FxTemplateUsersNeverGoBelowZero)
{
    entry("a", "m", "hit", "hit", "wood", {"dust", "absent"});
    entry("a", "m", "slide", "slide", "wood", {"dust"});
    entry("a", "m", "roll", "roll", "fallback", {"spark"});
    addFxTemplate("dust", 7.0f);
    addFxTemplate("spark", 3.0f);
    m_manager.initWithConfig(&m_config);
    GFXMaterialSerializableParam& dustParams = fxTemplate(0).getMaterial().getParamBlock();

    // The last tag owns nothing here: "fallback" effects are not acquired.
    vector<FxDescriptor_Template*> templates;
    m_manager.acquireAdditionnalFXDescriptors(ids({"wood", "fallback"}), templates);
    ASSERT_EQ(templates.size(), 2u); // "dust" for each of wood's two controls
    EXPECT_EQ(templates[0], &fxTemplate(0));
    EXPECT_EQ(m_manager.getUserCount(id("dust")), 2u);
    EXPECT_EQ(m_manager.getUserCount(id("spark")), 0u);
    EXPECT_EQ(dustParams.m_values[0], 7.0f); // loaded once

    // One tag list: nothing.
    m_manager.acquireAdditionnalFXDescriptors(ids({"wood"}), templates);
    EXPECT_EQ(templates.size(), 2u);

    vector<const GFX_MATERIAL*> materials;
    vector<Path> paths;
    dustParams.m_values[0] = 0.0f;
    m_manager.acquireExtraResources(ids({"wood", "x"}), materials, paths);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], &fxTemplate(0).getMaterial());
    EXPECT_EQ(paths.size(), 0u);
    EXPECT_EQ(dustParams.m_values[0], 0.0f); // still loaded: not again
    EXPECT_EQ(m_manager.getUserCount(id("dust")), 4u);
    m_manager.releaseExtraResources(ids({"wood", "x"}));
    m_manager.releaseAdditionnalFXDescriptors(ids({"wood", "x"}));
    EXPECT_EQ(m_manager.getUserCount(id("dust")), 0u);

    // Unbalanced releases.
    {
        ZOR::Test::LogLineCapture log;
        m_manager.releaseAdditionnalFXDescriptors(ids({"wood", "x"}));
        EXPECT_EQ(m_manager.getUserCount(id("dust")), 0u);
        EXPECT_FALSE(log.lines.empty());
    }
    templates.clear();
    m_manager.acquireAdditionnalFXDescriptors(ids({"wood", "x"}), templates);
    EXPECT_EQ(m_manager.getUserCount(id("dust")), 2u);
    EXPECT_EQ(dustParams.m_values[0], 7.0f); // loaded again
}

TEST_F(FeedbackFXTest, WithoutConfigurationLookupsAnswerNothing)
{
    m_manager.init(); // no alias table: no configuration
    EXPECT_TRUE(m_manager.isInitialized());
    EXPECT_EQ(m_manager.getConfig(), nullptr);
    EXPECT_EQ(m_manager.getFeedback(ids({"a"}), id("hit"), ids({"m"})), nullptr);
    EXPECT_EQ(m_manager.getFXTemplate(id("dust")), nullptr);
    EXPECT_EQ(m_manager.getSDTemplate(id("thud")), nullptr);
    EXPECT_EQ(m_manager.getCustomCategory(ids({"a", "b"})), StringID(StringID::InvalidId));
    vector<FxDescriptor_Template*> templates;
    m_manager.acquireAdditionnalFXDescriptors(ids({"a", "b"}), templates);
    EXPECT_EQ(templates.size(), 0u);
    FxDescriptor_Template loose;
    EXPECT_NE(m_manager.getNewFxDescriptor(reinterpret_cast<const Actor*>(0x10), &loose), nullptr);
}
} // namespace
