#include "ComponentTestSupport.h"

#include "core/serializer/CSerializerLoadInPlace.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/components/DummyComponent.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/actors/components/LanguageFilterComponent.h"
#include "engine/actors/components/MusicComponent.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/actors/components/SaveActorStateComponent.h"
#include "engine/actors/components/TpControlerComponent.h"
#include "engine/actors/components/UIMenuSoundComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/sound/SoundComponent.h"

using namespace ZOR;
using namespace ZOR::componentstest;

TEST(EngineComponentClasses, EveryPairIsCreatedByClassIdFromTheFactories)
{
    ObjectFactory components("components");
    ObjectFactory templates("templates");
    registerEngineComponentClasses(components, templates);
    struct Case
    {
        const char* component;
        u32 componentId;
        const char* tpl;
        u32 templateId;
    };
    const Case cases[] = {
        {"PersistentDataComponent", 0xDF1A0961u, "PersistentDataComponent_Template", 0x9CE4936Eu},
        {"SaveActorStateComponent", 0x24448311u, "SaveActorStateComponent_Template", 0x562E6CBEu},
        {"KeepAliveComponent", 0, "KeepAliveComponent_Template", 0},
        {"LanguageFilterComponent", 0, "LanguageFilterComponent_Template", 0},
        {"TpControlerComponent", 0, "TpControlerComponent_Template", 0},
        {"DummyComponent", 0, "DummyComponent_Template", 0},
        {"ApplyScreenRatioComponent", 0, "ApplyScreenRatioComponent_Template", 0},
        {"ApplyScreenRatioWithScaleComponent", 0, "ApplyScreenRatioWithScaleComponent_Template", 0},
        {"ApplyScreenRatioBackgroundScreenComponent", 0, "ApplyScreenRatioBackgroundScreenComponent_Template", 0},
        {"Is2DNoScreenRatioComponent", 0, "Is2DNoScreenRatioComponent_Template", 0},
        {"SetChildren2DNoScreenRatioComponent", 0, "SetChildren2DNoScreenRatioComponent_Template", 0},
        {"WikiScreenRatioComponent", 0, "WikiScreenRatioComponent_Template", 0},
        {"PhysComponent", 0, "PhysComponent_Template", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.component);
        const u32 componentId = c.componentId != 0 ? c.componentId : classIdOf(c.component);
        const u32 templateId = c.templateId != 0 ? c.templateId : classIdOf(c.tpl);
        EXPECT_EQ(componentId, classIdOf(c.component));
        EXPECT_EQ(templateId, classIdOf(c.tpl));
        IRTTIObject* tplObject = templates.CreateObject<IRTTIObject>(templateId);
        ASSERT_NE(tplObject, nullptr);
        EXPECT_STREQ(tplObject->GetObjectClassName(), c.tpl);
        EXPECT_TRUE(tplObject->IsClassCRC(ActorComponent_Template::GetClassCRCStatic()));
        EXPECT_TRUE(tplObject->IsClassCRC(TemplateObjBase::GetClassCRCStatic()));
        ActorComponent* made = static_cast<ActorComponent_Template*>(tplObject)->createComponent();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObjectClassCRC(), componentId);
        EXPECT_EQ(static_cast<ActorComponent_Template*>(tplObject)->getComponentClassCRC(), componentId);
        EXPECT_TRUE(made->IsClassCRC(ActorComponent::GetClassCRCStatic()));
        IRTTIObject* byId = components.CreateObject<IRTTIObject>(componentId);
        ASSERT_NE(byId, nullptr);
        EXPECT_STREQ(byId->GetObjectClassName(), c.component);
        delete byId;
        delete made;
        delete tplObject;
    }
}

class LanguageFilterTest : public ComponentWorld
{
protected:
    LanguageFilterTest()
    {
        m_previous = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = &m_localisation;
        cookTemplate("world/sign.tpl", {new LanguageFilterComponent_Template()});
    }
    ~LanguageFilterTest() override { Singletons::m_this->m_localisationManager = m_previous; }
    LocalisationManager m_localisation;
    LocalisationManager* m_previous = nullptr;
};

TEST_F(LanguageFilterTest, KeepsOrStopsTheActorByLanguage)
{
    struct Case
    {
        const char* name;
        i32 mode;
        std::vector<u32> languages;
        i32 current;
        bool startPaused;
        bool running;
    };
    const Case cases[] = {
        {"listed, only listed", 0, {1, 3}, 3, false, true},
        {"not listed, only listed", 0, {1, 3}, 0, false, false},
        {"empty list, only listed", 0, {}, 0, false, false},
        {"no language set, only listed", 0, {0}, 18, false, false},
        {"listed, all but listed", 1, {1, 3}, 1, false, false},
        {"not listed, all but listed", 1, {1, 3}, 2, false, true},
        {"empty list, all but listed", 1, {}, 17, false, true},
        {"kept but starts paused", 0, {5}, 5, true, false},
        {"unknown language value never matches", 0, {99}, 4, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_localisation.setLanguages(static_cast<ZOR_LANGUAGE>(c.current));
        LanguageFilterComponent* source = new LanguageFilterComponent();
        source->m_filterMode = static_cast<LanguageFilterComponent::FilterMode>(c.mode);
        for (u32 language : c.languages)
            source->m_languages.push_back(language);
        // Through the cooked form of the placed actor's component.
        LanguageFilterComponent* filter = new LanguageFilterComponent();
        ASSERT_TRUE(readFields(*filter, writeFields(*source, ESerialize_Data_Load), ESerialize_Data_Load));
        delete source;
        TestActor* actor = loadActor("world/sign.tpl", {filter});
        actor->m_startPausedAnswer = c.startPaused;
        actor->setIsRunning(false);
        actor->onFinalizeLoad(false);
        EXPECT_EQ(actor->isRunning(), c.running);
    }
}

TEST_F(LanguageFilterTest, CookedLayoutAndDamagedCount)
{
    LanguageFilterComponent source;
    source.m_filterMode = LanguageFilterComponent::AllButListed;
    source.m_languages.push_back(2);
    const std::string bytes = writeFields(source, ESerialize_Data_Load);
    EXPECT_EQ(bytes, std::string("\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\2", 16));
    std::string damaged = bytes;
    damaged[8] = '\x40';
    LanguageFilterComponent read;
    EXPECT_FALSE(readFields(read, damaged, ESerialize_Data_Load));
}

namespace
{
class TouchPad : public InputAdapter
{
public:
    TouchPad() : InputAdapter(false) {}
    bool IsTPPressed() const override { return m_pressed; }
    bool IsTPJustPressed() const override { return m_justPressed; }
    bool IsTPJustReleased() const override { return m_justReleased; }
    int GetTPPosX() override { return 300; }
    int GetTPPosY() override { return 200; }
    bool m_pressed = false;
    bool m_justPressed = false;
    bool m_justReleased = false;
};
} // namespace

class TpControlerTest : public ComponentWorld
{
protected:
    TpControlerTest()
    {
        m_components.RegisterObject<GraphicComponent>(GraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<GraphicComponent_Template>(GraphicComponent_Template::GetClassCRCStatic());
    }
};

TEST_F(TpControlerTest, PlacesAtLoadFollowsThePadAndFadesTheGraphic)
{
    cookTemplate("world/cursor.tpl", {new GraphicComponent_Template(), new TpControlerComponent_Template()});
    {
        // The base adapter has no pad: only the load placement happens.
        InputAdapter noPad(false);
        TestActor* actor = loadActor("world/cursor.tpl");
        EXPECT_EQ(actor->getScale(), Vec2d(90.0f, 90.0f));
        EXPECT_EQ(actor->getLocalInitialPos(), Vec2d(100.0f, 100.0f));
        EXPECT_EQ(actor->get2DPos(), Vec2d(100.0f, 100.0f));
        actor->GetComponent<TpControlerComponent>()->Update(0.1f);
        EXPECT_EQ(actor->get2DPos(), Vec2d(100.0f, 100.0f));
        EXPECT_FALSE(actor->GetComponent<GraphicComponent>()->isFading());
    }
    TouchPad pad;
    TestActor* actor = loadActor("world/cursor.tpl");
    TpControlerComponent* tp = actor->GetComponent<TpControlerComponent>();
    GraphicComponent* graphic = actor->GetComponent<GraphicComponent>();
    pad.m_justPressed = true;
    pad.m_pressed = true;
    tp->Update(0.1f);
    EXPECT_EQ(actor->get2DPos(), Vec2d(100.0f, 100.0f)); // the first match wins
    EXPECT_TRUE(graphic->isFading());
    EXPECT_EQ(graphic->getFadeTargetAlpha(), 0.0f);
    pad.m_justPressed = false;
    tp->Update(0.1f);
    EXPECT_EQ(actor->get2DPos(), Vec2d(300.0f, 200.0f));
    pad.m_pressed = false;
    pad.m_justReleased = true;
    tp->Update(0.1f);
    EXPECT_EQ(graphic->getFadeTargetAlpha(), 1.0f);
}

TEST_F(ComponentWorld, MenuSoundTemplateKeepsItsPagesAndFindsTheSoundComponent)
{
    UIMenuSoundComponent_Template* source = new UIMenuSoundComponent_Template();
    for (u32 page = 0; page < 2; ++page)
    {
        UIMenuPageSoundConfig config;
        config.m_pageId = StringID(100 + page);
        for (u32 i = 0; i < 3; ++i)
        {
            UIMenuActionSound sound;
            sound.m_id0 = StringID(page * 10 + i);
            sound.m_id1 = StringID(7);
            config.m_actionSounds.push_back(sound);
        }
        source->m_pageSounds.push_back(config);
    }
    source->m_pageSounds.push_back(UIMenuPageSoundConfig()); // an empty page
    cookTemplate("ui/menu.tpl", {new SoundComponent_Template(), source});
    TestActor* menu = loadActor("ui/menu.tpl");
    UIMenuSoundComponent* component = menu->GetComponent<UIMenuSoundComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getSoundComponent(), menu->GetComponent<SoundComponent>());
    const auto* tpl = static_cast<const UIMenuSoundComponent_Template*>(component->getTemplate());
    ASSERT_EQ(tpl->m_pageSounds.size(), 3u);
    EXPECT_EQ(tpl->m_pageSounds[1].m_pageId, StringID(101u));
    ASSERT_EQ(tpl->m_pageSounds[1].m_actionSounds.size(), 3u);
    EXPECT_EQ(tpl->m_pageSounds[1].m_actionSounds[2].m_id0, StringID(12u));
    EXPECT_EQ(tpl->m_pageSounds[1].m_actionSounds[2].m_id1, StringID(7u));
    EXPECT_FALSE(tpl->m_pageSounds[1].m_actionSounds[2].m_id2.isValid());
    EXPECT_TRUE(tpl->m_pageSounds[2].m_actionSounds.empty());

    cookTemplate("ui/quiet.tpl", {new UIMenuSoundComponent_Template()});
    TestActor* quiet = loadActor("ui/quiet.tpl");
    ASSERT_NE(quiet->GetComponent<UIMenuSoundComponent>(), nullptr);
    EXPECT_EQ(quiet->GetComponent<UIMenuSoundComponent>()->getSoundComponent(), nullptr);
}

TEST(MenuSoundLoadInPlace, PagesAndRecordsAreReadIntoOneBlockAndReleasedCleanly)
{
    ThreadInfo::registerThreadEngineIndex(0);
    String8::createThreadsData();
    {
        UIMenuSoundComponent_Template source;
        for (u32 page = 0; page < 2; ++page)
        {
            UIMenuPageSoundConfig config;
            config.m_pageId = StringID(100 + page);
            for (u32 i = 0; i < 3; ++i)
            {
                UIMenuActionSound sound;
                sound.m_id2 = StringID(page * 10 + i);
                config.m_actionSounds.push_back(sound);
            }
            source.m_pageSounds.push_back(config);
        }
        ArchiveMemory archive;
        CSerializerLoadInPlace counter;
        counter.Init(&archive, false, nullptr);
        source.Serialize(&counter, ESerialize_Data_Load);
        counter.close();

        archive.rewindForReading();
        CSerializerLoadInPlace loader;
        loader.Init(&archive, false, nullptr);
        u8* block = loader.getBlock();
        UIMenuSoundComponent_Template* loaded = loader.allocRoot<UIMenuSoundComponent_Template>();
        ASSERT_NE(loaded, nullptr);
        loaded->Serialize(&loader, ESerialize_Data_Load);
        EXPECT_FALSE(loader.hasFailed());
        loader.close();
        ASSERT_EQ(loaded->m_pageSounds.size(), 2u);
        EXPECT_TRUE(loaded->m_pageSounds.isLoadInPlace());
        EXPECT_EQ(loaded->m_pageSounds[1].m_pageId, StringID(101u));
        ASSERT_EQ(loaded->m_pageSounds[1].m_actionSounds.size(), 3u);
        EXPECT_EQ(loaded->m_pageSounds[1].m_actionSounds[2].m_id2, StringID(12u));
        EXPECT_FALSE(loaded->m_pageSounds[1].m_actionSounds[2].m_id0.isValid());
        // Releasing the template frees nothing of the block; the block goes last.
        loaded->~UIMenuSoundComponent_Template();
        Memory::free(block);
    }
    String8::deleteThreadsData();
    ThreadInfo::unregisterThreadEngineIndex();
}
