#pragma once

#include "LKF/Basic/CharactersDiariesSave.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The characters' diaries: a full-screen menu (data-authored, id
// 0xA99A844F) in which the player picks one of five characters and leafs
// through that character's diary pages. The manager owns the record of the
// pages read: it copies it from the persistent universe when the diary
// opens and writes it back, with one save request, when the diary closes
// with a changed record. It slides the menu in from one screen height below
// and out again, pauses the game (level 1) while the menu is up when it was
// opened from play, and keeps a small HUD icon in a world of its own.
//
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to
// LKF_EventCharDiarOpen, LKF_EventCharDiarDisplayIcon and
// LKF_EventActivateGamePad from construction until onUnloadRessources.

namespace ZOR
{
class LKF_CharDiaNavigation;
class LKF_CharDiaPageViewer;
class LKF_ExtractMenuComponent;
class UIMenuBasic;
class UIMenuInterface;
class World;

class LKF_CharDiaManager : public IEventListener
{
public:
    static LKF_CharDiaManager* s_instance;

    // Replaces s_instance by a new manager.
    static void create();

    LKF_CharDiaManager();
    // Stops listening; forgets s_instance when it is this manager.
    ~LKF_CharDiaManager() override;
    LKF_CharDiaManager(const LKF_CharDiaManager&) = delete;
    LKF_CharDiaManager& operator=(const LKF_CharDiaManager&) = delete;

    // Friendly ids of the diary menu and of its children.
    static constexpr u32 MenuId = 0xA99A844Fu;
    static constexpr u32 NavigationChild = 0x1757EEF1u;
    static constexpr u32 PageViewerChild = 0x6E573CECu;
    static constexpr u32 BackItem = 0x4F27B9EBu;
    static constexpr u32 PageText = 0x6ABB03ACu;
    static constexpr u32 PagePicture = 0x163E3CCAu;
    static constexpr u32 PageNumberText = 0x684F3E1Au;
    static constexpr u32 PageCountText = 0x0AEBBF8Cu;
    static constexpr u32 ArrowGraphicA = 0x743DB3F2u;
    static constexpr u32 ArrowGraphicB = 0x97165CDDu;
    static constexpr u32 ArrowLabelA = 0x56EA0F3Cu;
    static constexpr u32 ArrowLabelB = 0x2BD38C1Cu;
    static constexpr u32 BottomText = 0xF3FF2588u;
    static constexpr u32 BottomBox = 0xB298FD1Au;
    static constexpr u32 PadHintA = 0x7C72A26Cu;
    static constexpr u32 PadHintB = 0x11955496u;
    static constexpr u32 SwipeHint = 0x5BF481D8u;
    static constexpr u32 IconAnim = 0x5D8DEF0Cu;
    // The save tag of a changed record.
    static constexpr u32 SaveTag = 0x80000002u;

    // Ready to slide; the diaries world and its three icon actors.
    void init();
    void Update(f32 dt);
    void open();
    void close();
    void finaliseCloseAnimation();
    // Closes an open menu (a slide-out follows).
    void reset();
    // Closes an open menu, forgets the icon actors and the world, and stops
    // listening.
    void onUnloadRessources();
    void onEvent(Event* event) override;

    bool canBeOpenInGame() const;
    static bool canBeOpenInPause();

    void LoadDiariesReadPage();
    void SaveDiariesReadPage();
    // Marks the page read; true when it was not read before.
    bool SavingCurrentPage(u32 character, u32 pageNumber);
    u32 getCountReadForCharacter(u32 character) const;
    // The page the navigation asks for (minus 1) on opening and on a change
    // of character; its clamp turns it into the last available page.
    u32 getLastIndexPageRead(u32 character, bool any) const;
    void setInfo(u32 textId, u32 character, const Path& picture, i32 pageNumber, i32 pageCount);
    void setHideText();
    void DisplayNextAndPrevious(const UIMenuInterface* menu, bool show);
    LKF_ExtractMenuComponent* getExtractMenuComponent();
    // Plays the menu sound of that kind when the menu has a sound player.
    void playSound(u32 kind);

    bool isOpen() const { return m_isOpen; }
    // For the game's own checks (and tests): the open flag alone.
    void setOpen(bool open) { m_isOpen = open; }
    // The game manager's names: the menu is up; it may be closed now.
    bool hasOpenPage() const { return m_isOpen; }
    bool mayClose() const { return m_menuSettled; }
    bool isMenuSettled() const { return m_menuSettled; }
    // For tools and tests without the diary menu's world: the menu at rest.
    void setMenuSettled(bool settled) { m_menuSettled = settled; }
    // No close is waiting for its slide to end.
    bool isClosingFinished() const { return !m_isOpen && !m_isAnimating; }
    bool isAnimating() const { return m_isAnimating; }
    bool didPauseGame() const { return m_pausedGame; }
    bool hasSeveralPages() const { return m_hasSeveralPages; }
    bool hasUnreadPages() const { return m_hasUnreadPages; }
    void setHasUnreadPages(bool unread) { m_hasUnreadPages = unread; }
    f32 getIconAlpha() const { return m_iconAlpha; }
    const CharactersDiariesSave& getReadRecord() const { return m_readRecord; }
    LKF_CharDiaNavigation* getNavigation() const { return m_navigation; }
    // The menu's navigation and page viewer when the menu's children do not
    // carry them (menus built by tools and tests).
    void setNavigation(LKF_CharDiaNavigation* navigation) { m_navigation = navigation; }
    void setPageViewer(LKF_CharDiaPageViewer* viewer, const ActorRef& actor)
    {
        m_pageViewer = viewer;
        m_pageViewerActor = actor;
    }

private:
    void updateIconAlpha(f32 dt, bool active);
    void updateAnimationMenu(f32 dt);
    void updateBottonboxWithElement(f32 dt);
    void updatePadHints(const UIMenuBasic* menu) const;
    void registerEvents(bool listen);
    World* getWorld() const;
    UIMenuBasic* getMenu() const;

    ActorRef m_iconActor;
    ActorRef m_iconTextActor;
    ActorRef m_iconGraphicActor;
    f32 m_iconTimer = 0.0f;
    bool m_iconWanted = false;
    f32 m_iconAlpha = 0.0f;
    bool m_isOpen = false;
    bool m_iconsPlaced = false;
    bool m_isAnimating = false;
    bool m_closeFinished = false;
    bool m_hasUnreadPages = true;
    ObjectRef m_world;
    ActorRef m_menuActor;
    Vec2d m_menuBasePos;
    Vec2d m_menuShownPos;
    Vec2d m_menuHiddenPos;
    bool m_menuPosCaptured = false;
    bool m_menuSettled = false;
    f32 m_slideTime = 0.0f;
    f32 m_slideDuration = 0.0f;
    bool m_hidPauseMenu = false;
    bool m_hidMapSelection = false;
    bool m_pausedGame = false;
    bool m_backCommandEnabled = false;
    LKF_ExtractMenuComponent* m_extractMenu = nullptr;
    ActorRef m_extractMenuActor;
    LKF_CharDiaNavigation* m_navigation = nullptr;
    CharactersDiariesSave m_readRecord;
    bool m_bottomFading = false;
    bool m_bottomRising = false;
    f32 m_bottomAlpha = 0.0f;
    bool m_hasSeveralPages = true;
    bool m_silent = false;
    ActorRef m_arrowGraphicA;
    ActorRef m_arrowLabelA;
    ActorRef m_arrowLabelB;
    ActorRef m_arrowGraphicB;
    ActorRef m_bottomText;
    ActorRef m_bottomRenderBox;
    ActorRef m_pageViewerActor;
    LKF_CharDiaPageViewer* m_pageViewer = nullptr;
    bool m_listening = false;
};
} // namespace ZOR
