#include <gtest/gtest.h>

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UITextManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

using namespace ZOR;

namespace
{
class InvertedButtons : public SystemAdapter
{
public:
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("now"); }
    bool isBackAndSelectButtonsInverted() const override { return true; }
};

ActorIcon icon(u32 name, const char* path, f32 size)
{
    ActorIcon out;
    out.name = StringID(name);
    out.actorPath = Path(path);
    out.iconSize = size;
    return out;
}

class UITextManagerTest : public ::testing::Test
{
protected:
    UITextManagerTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_savedLocalisation = Singletons::m_this->m_localisationManager;
        m_savedSystem = Singletons::m_this->m_systemAdapter;
    }
    ~UITextManagerTest() override
    {
        Singletons::m_this->m_localisationManager = m_savedLocalisation;
        Singletons::m_this->m_systemAdapter = m_savedSystem;
    }
    LocalisationManager* m_savedLocalisation = nullptr;
    SystemAdapter* m_savedSystem = nullptr;
};
} // namespace

TEST_F(UITextManagerTest, IconsAreFoundByNameAndSwappedWhenBackAndSelectAreInverted)
{
    UITextManager_Template config;
    config.actorIcons.push_back(icon(UITextManager::MenuValid, "valid.act", 32.0f));
    config.actorIcons.push_back(icon(UITextManager::MenuBack, "back.act", 16.0f));
    config.actorIcons.push_back(icon(UITextManager::MenuValid, "second.act", 8.0f));
    config.actorIcons.push_back(icon(UITextManager::MenuNext, "next.act", 4.0f)); // no MENU_PREV
    config.actorIcons.push_back(icon(StringID::InvalidId, "never.act", 1.0f));

    UITextManager plain;
    plain.setTemplates(&config, nullptr);
    ASSERT_NE(plain.getActorIcon(StringID(UITextManager::MenuValid)), nullptr);
    EXPECT_STREQ(plain.getActorIcon(StringID(UITextManager::MenuValid))->actorPath.getBasename(), "valid.act");
    EXPECT_EQ(plain.getActorIcon(StringID(StringID::InvalidId)), nullptr);
    EXPECT_EQ(plain.getActorIcon(StringID("unknown")), nullptr);

    InvertedButtons system;
    Singletons::m_this->m_systemAdapter = &system;
    UITextManager inverted;
    inverted.setTemplates(&config, nullptr);
    // Both MENU_VALID entries take MENU_BACK's actor; MENU_BACK takes the first
    // MENU_VALID's; MENU_NEXT has no partner and keeps its own.
    EXPECT_STREQ(config.actorIcons[0].actorPath.getBasename(), "back.act");
    EXPECT_EQ(config.actorIcons[0].iconSize, 16.0f);
    EXPECT_STREQ(config.actorIcons[2].actorPath.getBasename(), "back.act");
    EXPECT_STREQ(config.actorIcons[1].actorPath.getBasename(), "valid.act");
    EXPECT_EQ(config.actorIcons[1].iconSize, 32.0f);
    EXPECT_STREQ(config.actorIcons[3].actorPath.getBasename(), "next.act");
    EXPECT_EQ(config.actorIcons[0].name, StringID(UITextManager::MenuValid));
}

TEST_F(UITextManagerTest, EffectsHiddenInJapaneseAreNotOfferedThere)
{
    FontEffectList_Template list;
    FontEffect_Template wave;
    wave.name = StringID("wave");
    wave.hiddenInJapanese = 1;
    list.effects.push_back(wave);
    FontEffect_Template later = wave;
    later.hiddenInJapanese = 0;
    list.effects.push_back(later);

    LocalisationManager texts;
    Singletons::m_this->m_localisationManager = &texts;
    UITextManager manager;
    manager.setTemplates(nullptr, &list);
    texts.setLanguages(ZOR_LANGUAGE_FRENCH);
    EXPECT_EQ(manager.getFontEffect(StringID("wave")), &list.effects[0]);
    texts.setLanguages(ZOR_LANGUAGE_JAPANESE);
    // The first entry of the name ends the search: the later one is not used.
    EXPECT_EQ(manager.getFontEffect(StringID("wave")), nullptr);
    EXPECT_EQ(manager.getFontEffect(StringID("none")), nullptr);
    EXPECT_EQ(UITextManager().getFontEffect(StringID("wave")), nullptr);
}

TEST_F(UITextManagerTest, PresetsKeepTheirCookedFieldOrder)
{
    FontEffectList_Template list;
    FontEffect_Template effect;
    effect.name = StringID(0x01020304u);
    effect.hiddenInJapanese = 1;
    effect.effectType = 3;
    effect.rotationSpeed = 2.0f;
    list.effects.push_back(effect);
    CSerializerObjectBinary writer(new ArchiveMemory(), true);
    list.Serialize(&writer, 0x40);
    const ArchiveMemory& archive = *writer.getArchive();
    // The effect count, then name, hiddenInJapanese and effectType in that
    // order (the record holds effectType first).
    ASSERT_GE(archive.getLength(), 24);
    const u8* bytes = archive.getData();
    auto word = [&](u32 at)
    { return (u32(bytes[at]) << 24) | (u32(bytes[at + 1]) << 16) | (u32(bytes[at + 2]) << 8) | bytes[at + 3]; };
    u32 at = 4;
    while (at + 4 <= u32(archive.getLength()) && word(at) != 0x01020304u)
        at += 4;
    ASSERT_LT(at + 12, u32(archive.getLength()));
    EXPECT_EQ(word(at - 4), 1u); // count
    EXPECT_EQ(word(at + 4), 1u); // hiddenInJapanese
    EXPECT_EQ(word(at + 8), 3u); // effectType
    // rotationSpeed (2.0f) closes the record.
    EXPECT_EQ(word(u32(archive.getLength()) - 4), 0x40000000u);
}
