#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// The diary menu's character thumbnails and pages: the selected character,
// the current page, the pages available at the current point of the game
// (page indices 0 to the map's limit for the character, minus the
// character's skip list), and the page shown through the diary manager.
// Taps on a thumbnail choose a character, swipes and the menu's previous /
// next actions turn pages; a pulsing "new" mark shows on each character
// that still has unread available pages.

namespace ZOR
{
class TextureGraphicComponent;

class LKF_CharDiaNavigation : public ActorComponent, public LKF_InputListener, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CharDiaNavigation, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 CharacterCount = 5;
    static constexpr u32 ThumbnailTextureCount = 5;
    static constexpr u32 ActionPrevious = 0x703181D1u;
    static constexpr u32 ActionNext = 0xC9E8B6CFu;

    // One thumbnail.
    struct stCharDiaNavigationThumbnail
    {
        bool m_selected = false;
        ActorRef m_newMarkActor;
        bool m_showNew = false;
        ActorRef m_thumbnailActor;
        TextureGraphicComponent* m_texture = nullptr;
        u32 m_character = 0xFFFFFFFFu;
    };
    using PageList = vector<u32, MemoryId::mId_Vector>;

    LKF_CharDiaNavigation() = default;
    // Stops listening when it still does.
    ~LKF_CharDiaNavigation() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return true; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override { (void)hotReload; }
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;

    // The diary opens: the thumbnail of the current main character, on its
    // last available page (shown at the next update).
    void SelectionFirstElement();
    // Works the available pages out and displays the current one.
    void SelectionAndDisplay();
    void SwitchPage(bool next);
    void validateActorWithIndex(i32 index);
    void onClicked(const Vec2d& pos);
    void updateMenuStackedChildObjectsList();

    // The page indices each character skips (from the configuration).
    static void BuildArrayIndexJumpbyCharacters(PageList (&skips)[CharacterCount]);
    // Page indices 0 to limit inclusive, ascending, minus the skip list; a
    // limit from data above MaxDiaryPageLimit is cut to it with one log line
    // naming `owner` (pages past the character's row of texts show nothing).
    static constexpr u32 MaxDiaryPageLimit = 1024;
    static void getGoodListIndexCharacter(u32 limit, const PageList& skips, PageList& available,
                                          const char* owner = "");

    i32 getSelected() const { return m_selected; }
    i32 getCurrentPage() const { return m_currentPage; }
    u32 getPageCount() const { return m_pageCount; }
    bool isRefreshRequested() const { return m_refreshRequested; }
    bool showsNew(u32 thumbnail) const { return thumbnail < m_thumbnails.size() && m_thumbnails[thumbnail].m_showNew; }
    u32 getThumbnailCount() const { return m_thumbnails.size(); }
    // A thumbnail made elsewhere (tools and tests build their rows by hand),
    // for the next character, with its texture component when it has one.
    void addThumbnail(const ActorRef& thumbnail, const ActorRef& newMark);
    // The text id and character of the page shown last (0xFFFFFFFF: none).
    u32 getShownTextId() const { return m_shownTextId; }

    Path m_thumbnailActorPath;
    Path m_newMarkActorPath;
    Path m_extraActorPathA;
    Path m_extraActorPathB;
    Vec2d m_newMarkOffset;
    Vec2d m_newMarkScaleFrom = Vec2d(1.0f, 1.0f);
    f32 m_newMarkPulseTime = 0.0f;
    Vec2d m_newMarkScaleTo = Vec2d(1.0f, 1.0f);
    Path m_thumbnailTextures[ThumbnailTextureCount];
    Vec2d m_thumbnailSpacing;
    Vec2d m_thumbnailSpacingWide;

private:
    void SpawnElementsNavigation();
    bool CheckThumbnailIsSpawned();
    void setDepthInThumbnail(f32 depth);
    void UpdatePosition();
    void updateScaleForNewItem(f32 dt);
    void updateThumbnailsActors();
    void clearSelection();
    void stopListening();
    u32 characterOf(i32 thumbnail) const;

    u32 m_thumbnailCount = 0;
    vector<stCharDiaNavigationThumbnail, MemoryId::mId_Vector> m_thumbnails;
    i32 m_selected = 0;
    i32 m_lastDisplayed = 0;
    i32 m_currentPage = 0;
    u32 m_pageCount = 1;
    u32 m_pagesPerCharacter = 14;
    bool m_spawnRequested = false;
    bool m_spawned = false;
    bool m_touchRegistered = false;
    bool m_inputRegistered = false;
    bool m_refreshRequested = false;
    f32 m_swipeTime = 0.0f;
    Vec2d m_swipeDelta;
    f32 m_pulseTime = 0.0f;
    bool m_pulseGrowing = false;
    u32 m_shownTextId = 0xFFFFFFFFu;
};

class LKF_CharDiaNavigation_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CharDiaNavigation_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_CharDiaNavigation)

public:
    Vec2d m_unusedOffset;
};
} // namespace ZOR
