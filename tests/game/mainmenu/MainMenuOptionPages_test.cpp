// The options page's sub-pages over the main menu: the language page and its
// two lists, the cloud-save page with a folder-backed cloud container, and
// the main and chapter menu pages. Each page is a menu component on an actor
// whose buttons are item actors bound to it.

#include "MainMenuPageSupport.h"

#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/LKF_iCloudOptionPage.h"
#include "LKF/Mobile/UI/LKF_ChapterMenu.h"
#include "LKF/Mobile/UI/LKF_LanguageMenu.h"
#include "LKF/Mobile/UI/LKF_MainMenu.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/GameFlowEvents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "platform/files/CloudContainer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::MainMenuTest;

namespace OptionPagesTest
{
// Items keep the texts they are given.
using Item = TextButton;
template <typename Page>
using Screen = PageActors<Page, TextButton>;

using OptionsPage = PageWithId<LKF_OptionMobilePage, LKF_GS_MainMenu_Mobile::LKF_Mobile_UI_MENU_OPTION_ID>;
using LanguagePage = PageWithId<LKF_LanguageMenu, LKF_OptionMobilePage::LanguageMenuId>;
using CloudPage = PageWithId<LKF_iCloudOptionPage, LKF_OptionMobilePage::CloudMenuId>;
using VoicesList = PageWithId<UIMenuBasic, LKF_LanguageMenu::VoicesListMenuId>;
using TextsList = PageWithId<UIMenuBasic, LKF_LanguageMenu::TextsListMenuId>;
using ConfirmBox = PageWithId<UIMenuBasic, LKF_iCloudOptionPage::ConfirmBoxMenuId>;
using BannerMenu = PageWithId<UIMenuBasic, LKF_MainMenu::SocialBannerMenuId>;
using ChapterList = PageWithId<UIMenuBasic, LKF_ChapterMenu::ChapterListMenuId>;
using MainPage = PageWithId<LKF_MainMenu, 0x1234ABCDu>;
using ChapterPage = PageWithId<LKF_ChapterMenu, 0x2234ABCDu>;

// The options page opens the language page over itself (and the cloud-save
// page); the language page
// edits the voice and text languages of the edited options in its lists
// (voices only for the languages that have them) and the subtitles, and its
// close hands back to the options page. "menu_back" closes a sub-page, then
// leaves the options.
TEST(MainMenuOptionPages, OptionsOpenTheLanguagePageWhichEditsTheLanguages)
{
    Menu menu;
    Screen<OptionsPage> options(menu, new OptionsPage());
    UIItem* languageButton = options.add(LKF_OptionMobilePage::LanguageButtonId);
    UIItem* cloudButton = options.add(LKF_OptionMobilePage::CloudButtonId);
    options.load();
    Screen<CloudPage> cloud(menu, new CloudPage());
    UIItem* cloudClose = cloud.add(LKF_iCloudOptionPage::CloseButtonId);
    cloud.load();
    Screen<LanguagePage> language(menu, new LanguagePage());
    UIItem* voiceButton = language.add(LKF_LanguageMenu::VoiceButtonId);
    Item* voiceName = language.add(LKF_LanguageMenu::VoiceNameTextId);
    UIItem* textButton = language.add(LKF_LanguageMenu::TextButtonId);
    Item* textName = language.add(LKF_LanguageMenu::TextNameTextId);
    UIItem* subtitles = language.add(LKF_LanguageMenu::SubtitlesButtonId);
    UIItem* close = language.add(LKF_LanguageMenu::CloseButtonId);
    language.load();
    Screen<VoicesList> voices(menu, new VoicesList());
    UIItem* japaneseVoice = voices.add(0x5A5ED3AFu);
    UIItem* englishVoice = voices.add(0x99C4BBA5u);
    voices.load();
    Screen<TextsList> texts(menu, new TextsList());
    UIItem* dutchText = texts.add(0x27541D74u);
    texts.load();

    menu.manager->initEditedOptions();
    MenuOptionSave* edited = menu.manager->getEditedOptions();
    ASSERT_NE(edited, nullptr);
    edited->m_spareWord0 = 1; // French voices
    edited->m_spareWord1 = 3; // German texts
    options.show();
    ASSERT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);

    options.press(languageButton);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_LanguagePage);
    ASSERT_EQ(options.page()->getLanguagePage(), language.page());
    // A second press shows no second menu.
    options.page()->startLanguagePage();
    EXPECT_EQ(options.page()->getLanguagePage(), language.page());

    language.show();
    EXPECT_EQ(voiceName->loc, LocalisationId(2171));
    EXPECT_EQ(textName->loc, LocalisationId(2175));
    EXPECT_NE(language.page()->getMenuType() & UIMenu::MenuType_Unmaskable, 0u);

    // Voices: Japanese has none, the list stays; English is stored.
    language.press(voiceButton);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_VoicesList);
    EXPECT_EQ(language.page()->getLanguageListMenu(), voices.page());
    voices.press(japaneseVoice);
    language.page()->Update(0.0f);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_VoicesList);
    EXPECT_EQ(edited->m_spareWord0, 1u);
    EXPECT_EQ(voices.page()->getValidateItem(true), nullptr);
    voices.press(englishVoice);
    language.page()->Update(0.0f);
    EXPECT_EQ(edited->m_spareWord0, 0u);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_Main);
    EXPECT_EQ(language.page()->getLanguageListMenu(), nullptr);
    EXPECT_EQ(voiceName->loc, LocalisationId(2172));

    // Texts: Dutch is offered.
    language.press(textButton);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_TextsList);
    texts.press(dutchText);
    language.page()->Update(0.0f);
    EXPECT_EQ(edited->m_spareWord1, 12u);
    EXPECT_EQ(textName->loc, LocalisationId(2177));

    // A back action in a list closes only the list.
    language.press(textButton);
    texts.pressBack();
    language.page()->Update(0.0f);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_Main);

    const bool hadSubtitles = edited->m_subtitles;
    language.press(subtitles);
    EXPECT_EQ(edited->m_subtitles, !hadSubtitles);

    // Close: the options page hides the language page at once; a page whose
    // data kept the players running (bit 0x40) gives that up.
    language.page()->addMenuType(UIMenu::MenuType_NoInput);
    language.press(close);
    EXPECT_EQ(language.page()->getState(), LKF_LanguageMenu::State_Closing);
    EXPECT_EQ(options.page()->getLanguagePage(), nullptr);
    EXPECT_EQ(language.page()->getMenuType() & UIMenu::MenuType_NoInput, 0u);
    // Shown again, the options page is in its main state.
    options.show();
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);

    // "menu_back" closes the open sub-page first, then leaves.
    const StringID menuBack(LKF_OptionMobilePage::MenuBackAction);
    options.press(languageButton);
    ASSERT_EQ(options.page()->getLanguagePage(), language.page());
    options.page()->Receive(0, 1.0f, menuBack);
    EXPECT_EQ(options.page()->getLanguagePage(), nullptr);
    options.show();
    options.page()->Receive(0, 1.0f, menuBack);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_Leaving);

    // The cloud-save page opens the same way; its close hands back.
    options.show();
    options.press(cloudButton);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_CloudPage);
    ASSERT_EQ(options.page()->getCloudPage(), cloud.page());
    cloud.show();
    cloud.press(cloudClose);
    EXPECT_EQ(cloud.page()->getState(), LKF_iCloudOptionPage::State_Closing);
    EXPECT_EQ(options.page()->getCloudPage(), nullptr);
    options.show();
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);
    menu.manager->deleteEditedOptions();
}

// A button with an animation component, which plays the animations the page
// asks for.
template <typename Page>
std::pair<Item*, AnimLightComponent*> animatedButton(Screen<Page>& screen, u32 id)
{
    Item* button = screen.add(id);
    auto* anim = new AnimLightComponent();
    button->getActor()->addComponent(anim);
    anim->setActor(button->getActor());
    button->onActorLoaded(Pickable::HotReloadType_None);
    return {button, anim};
}

// The on/off buttons play "ON" or "OFF"; the language buttons play the code
// of the language and a number that is not offered (Portuguese voices, or
// no language at all) leaves the code shown before.
TEST(MainMenuOptionPages, PagesShowTheLanguageCodesAndTheOnOffStates)
{
    Menu menu;
    menu.manager->initEditedOptions();
    MenuOptionSave* edited = menu.manager->getEditedOptions();
    ASSERT_NE(edited, nullptr);
    edited->m_spareWord0 = 11; // Russian voices
    edited->m_spareWord1 = 10; // Polish texts
    edited->m_subtitles = false;
    edited->m_veteran = true;

    Screen<LanguagePage> language(menu, new LanguagePage());
    auto voice = animatedButton(language, LKF_LanguageMenu::VoiceButtonId);
    auto text = animatedButton(language, LKF_LanguageMenu::TextButtonId);
    auto subtitles = animatedButton(language, LKF_LanguageMenu::SubtitlesButtonId);
    Item* voiceName = language.add(LKF_LanguageMenu::VoiceNameTextId);
    Item* textName = language.add(LKF_LanguageMenu::TextNameTextId);
    language.load();
    language.show();
    EXPECT_EQ(voice.second->getLastAnimSet(), StringID("RUS"));
    EXPECT_EQ(voiceName->loc, LocalisationId(2176));
    EXPECT_EQ(text.second->getLastAnimSet(), StringID("POL"));
    EXPECT_EQ(textName->loc, LocalisationId(2180));
    EXPECT_EQ(subtitles.second->getLastAnimSet(), StringID("OFF"));
    edited->m_spareWord0 = 8;
    edited->m_spareWord1 = 6;
    language.show();
    EXPECT_EQ(voice.second->getLastAnimSet(), StringID("RUS"));
    EXPECT_EQ(voiceName->loc, LocalisationId(2176));
    EXPECT_EQ(text.second->getLastAnimSet(), StringID("POL"));
    language.press(subtitles.first);
    EXPECT_EQ(subtitles.second->getLastAnimSet(), StringID("ON"));

    Screen<OptionsPage> options(menu, new OptionsPage());
    auto veteran = animatedButton(options, LKF_GameManager::MobileVeteranItemId);
    auto sound = animatedButton(options, LKF_OptionMobilePage::SoundButtonId);
    auto optionSubtitles = animatedButton(options, LKF_GameManager::MobileSubtitlesItemId);
    options.load();
    menu.manager->mute(false);
    options.show();
    EXPECT_EQ(veteran.second->getLastAnimSet(), StringID("ON"));
    EXPECT_EQ(sound.second->getLastAnimSet(), StringID("ON"));
    EXPECT_EQ(optionSubtitles.second->getLastAnimSet(), StringID("ON"));
    options.press(sound.first);
    EXPECT_EQ(sound.second->getLastAnimSet(), StringID("OFF"));
    options.press(veteran.first);
    EXPECT_EQ(veteran.second->getLastAnimSet(), StringID("OFF"));
    options.press(optionSubtitles.first);
    EXPECT_EQ(optionSubtitles.second->getLastAnimSet(), StringID("OFF"));
    menu.manager->deleteEditedOptions();
}

// Completion texts: one decimal below 31 maps, computed in single precision.
TEST(MainMenuOptionPages, CloudCompletionText)
{
    const std::pair<u32, const char*> cases[] = {
        {0, "0.0 %"}, {12, "38.7 %"}, {30, "96.8 %"}, {31, "100 %"}, {40, "100 %"}};
    for (const auto& [count, text] : cases)
        EXPECT_STREQ(LKF_iCloudOptionPage::completionText(count).cStr(), text) << count;
}

struct CloudFixture
{
    explicit CloudFixture(Menu& m) : menu(m), page(m, new CloudPage()), box(m, new ConfirmBox())
    {
        save = page.add(LKF_iCloudOptionPage::SaveButtonId);
        load = page.add(LKF_iCloudOptionPage::LoadButtonId);
        reset = page.add(LKF_iCloudOptionPage::ResetButtonId);
        close = page.add(LKF_iCloudOptionPage::CloseButtonId);
        page.load();
        title = box.add(LKF_iCloudOptionPage::BoxTitleId);
        confirm = box.add(LKF_iCloudOptionPage::BoxConfirmId);
        cancel = box.add(LKF_iCloudOptionPage::BoxCancelId);
        cloudCompletion = box.add(LKF_iCloudOptionPage::BoxCloudCompletionId);
        localItems = box.add(LKF_iCloudOptionPage::BoxLocalItemsId);
        box.load();
        container = menu.world.home + "/cloud";
        CloudContainer::setFolder(container.c_str());
        menu.saves.CheckiCloudAvailable();
        // The page takes the cloud state when made and on each return to
        // the foreground.
        comeBackToForeground();
        menu.manager->setMainIndexPlayer(0, 0);
        menu.manager->setSaveAllowed(true);
    }
    ~CloudFixture() { CloudContainer::setFolder(""); }

    std::string cloudFile() const { return std::string(menu.saves.getCloudFolder().cStr()) + "Larkfall_0.sav"; }
    // The message of that context is shown; closing it returns to the
    // main state.
    void expectMessage(i32 context)
    {
        ASSERT_NE(menu.messages.existsMessage(context), nullptr) << context;
        menu.answer(context, 3);
        EXPECT_EQ(page.page()->getState(), LKF_iCloudOptionPage::State_Main) << context;
        EXPECT_EQ(page.page()->getConfirmBox(), nullptr);
    }
    void comeBackToForeground()
    {
        EventSetForeground foreground;
        page.page()->onEvent(&foreground);
    }
    // Changes one byte of the cloud file at that offset.
    void damageCloudFile(std::streamoff offset)
    {
        std::fstream file(cloudFile(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(offset);
        char byte = 0;
        file.get(byte);
        file.seekp(offset);
        file.put(static_cast<char>(byte ^ 0x5A));
    }

    Menu& menu;
    Screen<CloudPage> page;
    Screen<ConfirmBox> box;
    UIItem* save = nullptr;
    UIItem* load = nullptr;
    UIItem* reset = nullptr;
    UIItem* close = nullptr;
    Item* confirm = nullptr;
    Item* cancel = nullptr;
    Item* title = nullptr;
    Item* cloudCompletion = nullptr;
    Item* localItems = nullptr;
    std::string container;
};

// Save and load through a folder-backed cloud container: the first save goes
// at once, later ones after a comparison box; a load replaces the local
// save after its box. Each result is a system message whose closing returns
// to the main state.
TEST(MainMenuOptionPages, CloudPageSavesAndLoadsThroughTheContainer)
{
    Menu menu;
    CloudFixture cloud(menu);
    ASSERT_TRUE(menu.saves.isCloudAvailable());
    cloud.page.show();
    ASSERT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);
    EXPECT_FALSE(cloud.page.page()->isFileiCloudExist());

    // No cloud save: written at once, no box.
    cloud.page.press(cloud.save);
    EXPECT_EQ(cloud.page.page()->getConfirmBox(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(cloud.cloudFile()));
    EXPECT_TRUE(cloud.page.page()->isFileiCloudExist());
    EXPECT_FALSE(cloud.save->isDisplayRequested());
    cloud.expectMessage(LKF_iCloudOptionPage::Message_Saved);

    // A cloud save exists: the box compares, cancel writes nothing.
    cloud.page.press(cloud.save);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_SaveConfirmation);
    ASSERT_EQ(cloud.page.page()->getConfirmBox(), cloud.box.page());
    EXPECT_EQ(cloud.title->loc, LocalisationId(2137));
    EXPECT_EQ(cloud.cancel->loc, LocalisationId(2149));
    EXPECT_EQ(cloud.confirm->loc, LocalisationId(2137));
    EXPECT_EQ(cloud.cloudCompletion->text, "0.0 %");
    EXPECT_EQ(cloud.localItems->text, "0");
    cloud.box.press(cloud.cancel);
    cloud.page.page()->Update(0.0f);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);
    EXPECT_EQ(cloud.page.page()->getConfirmBox(), nullptr);

    cloud.page.press(cloud.save);
    cloud.box.press(cloud.confirm);
    cloud.page.page()->Update(0.0f);
    cloud.expectMessage(LKF_iCloudOptionPage::Message_Saved);

    // "menu_back" cancels a box.
    cloud.page.press(cloud.load);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_LoadConfirmation);
    cloud.page.page()->Receive(0, 1.0f, StringID(LKF_iCloudOptionPage::MenuBackAction));
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);

    // Load: the cloud save replaces the local one.
    std::filesystem::remove(menu.world.slotFile(0));
    cloud.page.press(cloud.load);
    EXPECT_EQ(cloud.title->loc, LocalisationId(2136));
    EXPECT_EQ(cloud.cancel->loc, LocalisationId(2143));
    EXPECT_EQ(cloud.confirm->loc, LocalisationId(2136));
    cloud.box.press(cloud.confirm);
    cloud.page.page()->Update(0.0f);
    EXPECT_TRUE(menu.slotHasContent());
    cloud.expectMessage(LKF_iCloudOptionPage::Message_Replaced);

    // Close.
    cloud.page.press(cloud.close);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Closing);
}

// A damaged cloud save (its data or its version word) is refused before it
// is read: the comparison and the replace both show 815, and the local save
// is left alone. Without the cloud, save and load show 811; with the cloud
// but no cloud save, load shows 816.
TEST(MainMenuOptionPages, CloudPageRefusesDamagedSavesAndReportsByContext)
{
    struct Case
    {
        const char* name;
        std::streamoff offset; // in the cloud file
    };
    const Case cases[] = {{"data", 290}, {"version word", 260}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Menu menu;
        CloudFixture cloud(menu);
        cloud.page.show();
        cloud.page.press(cloud.save);
        cloud.expectMessage(LKF_iCloudOptionPage::Message_Saved);
        ASSERT_TRUE(menu.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        const auto localSize = std::filesystem::file_size(menu.world.slotFile(0));
        cloud.damageCloudFile(c.offset);

        cloud.page.press(cloud.load);
        cloud.expectMessage(LKF_iCloudOptionPage::Message_Unreadable);
        cloud.page.page()->iosReplaceSaveiCloud();
        EXPECT_EQ(menu.messages.existsMessage(LKF_iCloudOptionPage::Message_Replaced), nullptr);
        cloud.expectMessage(LKF_iCloudOptionPage::Message_Unreadable);
        EXPECT_EQ(std::filesystem::file_size(menu.world.slotFile(0)), localSize);
    }

    Menu menu;
    CloudFixture cloud(menu);
    cloud.page.show();
    cloud.page.press(cloud.load);
    cloud.expectMessage(LKF_iCloudOptionPage::Message_NoCloudSave);

    // The cloud goes away while in the background.
    CloudContainer::setFolder("");
    menu.saves.CheckiCloudAvailable();
    cloud.comeBackToForeground();
    EXPECT_FALSE(cloud.page.page()->isCloudAvailable());
    for (UIItem* button : {cloud.save, cloud.load})
    {
        cloud.page.press(button);
        cloud.expectMessage(LKF_iCloudOptionPage::Message_CloudUnavailable);
    }
}

// The main menu page stays unmaskable and keeps the social banner shown
// while it is shown (not in the edition without social features); the
// chapter page shows its list with the back item as the refused back's.
TEST(MainMenuOptionPages, MainAndChapterPagesShowTheirCompanionMenus)
{
    for (bool noSocial : {false, true})
    {
        SCOPED_TRACE(noSocial ? "no social" : "social");
        Menu menu;
        menu.world.system->setIsNoSocial_Version(noSocial);
        Screen<BannerMenu> banner(menu, new BannerMenu());
        banner.load();
        Screen<MainPage> main(menu, new MainPage());
        main.load();
        main.show();
        EXPECT_EQ(main.page()->getState(), 1u);
        EXPECT_NE(main.page()->getMenuType() & UIMenu::MenuType_Unmaskable, 0u);
        EXPECT_EQ(main.page()->getSocialBannerMenu(), noSocial ? nullptr : banner.page());
        main.hide();
        EXPECT_EQ(main.page()->getState(), 0u);
        EXPECT_EQ(main.page()->getMenuType() & UIMenu::MenuType_Unmaskable, 0u);
        EXPECT_EQ(main.page()->getSocialBannerMenu(), nullptr);
    }

    Menu menu;
    Screen<ChapterList> list(menu, new ChapterList());
    UIItem* back = list.add(LKF_ChapterMenu::BackItemId);
    list.load();
    Screen<ChapterPage> chapters(menu, new ChapterPage());
    chapters.load();
    for (u32 shown = 0; shown < 2; ++shown)
    {
        chapters.show();
        ASSERT_EQ(chapters.page()->getChapterListMenu(), list.page());
        // Going back is refused on the list: its back item is validated.
        list.page()->setCanBack(false);
        list.page()->back(0, StringID());
        EXPECT_EQ(list.page()->getValidateItem(false), back);
        list.page()->resetValidateState();
        chapters.hide();
        EXPECT_EQ(chapters.page()->getChapterListMenu(), nullptr);
        list.page()->setBackFallbackItem(ObjectRef());
    }
}

// The game has no boot sequence of its own: asking for one answers false and
// forgets that the boot warning was shown, so the next one shows again.
TEST(MainMenuOptionPages, NeedBootSequenceForgetsTheBootWarning)
{
    Menu menu;
    TRCManagerAdapter& messages = menu.messages;
    ASSERT_TRUE(messages.setWarningBootMessage());
    EXPECT_TRUE(messages.isWarningBootMessageShown());
    EXPECT_FALSE(messages.needBootSequence());
    EXPECT_FALSE(messages.isWarningBootMessageShown());
    messages.clearMessages();
    EXPECT_TRUE(messages.setWarningBootMessage());
}

// A reset asks for the delete confirmation; confirmed, the boot warning
// follows and the page returns to its main state only once it is closed;
// refused, the page returns at once.
TEST(MainMenuOptionPages, CloudPageResetWaitsForTheBootWarning)
{
    Menu menu;
    CloudFixture cloud(menu);
    cloud.page.show();

    cloud.page.press(cloud.reset);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_DeleteConfirmation);
    EXPECT_FALSE(cloud.reset->isDisplayRequested());
    menu.answer(LKF_iCloudOptionPage::Message_Delete, 2);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);

    cloud.page.press(cloud.reset);
    menu.answer(LKF_iCloudOptionPage::Message_Delete, 3);
    EXPECT_TRUE(cloud.page.page()->isWaitingBootWarning());
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_DeleteConfirmation);
    menu.answer(LKF_iCloudOptionPage::Message_WarningBoot, 3);
    EXPECT_FALSE(cloud.page.page()->isWaitingBootWarning());
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);
    EXPECT_TRUE(cloud.reset->isDisplayRequested());
    // Its close was handled, so the next confirmed reset warns again.
    EXPECT_FALSE(menu.messages.isWarningBootMessageShown());
    cloud.page.press(cloud.reset);
    menu.answer(LKF_iCloudOptionPage::Message_Delete, 3);
    EXPECT_TRUE(cloud.page.page()->isWaitingBootWarning());
    menu.answer(LKF_iCloudOptionPage::Message_WarningBoot, 3);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);

    // A delete confirmation the page did not ask for is answered the same
    // way while the page listens: confirmed, the boot warning follows.
    ASSERT_TRUE(menu.messages.askForDelete());
    menu.answer(LKF_iCloudOptionPage::Message_Delete, 3);
    EXPECT_TRUE(cloud.page.page()->isWaitingBootWarning());
    menu.answer(LKF_iCloudOptionPage::Message_WarningBoot, 3);
    EXPECT_EQ(cloud.page.page()->getState(), LKF_iCloudOptionPage::State_Main);
}
} // namespace OptionPagesTest
