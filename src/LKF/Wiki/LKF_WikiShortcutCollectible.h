#pragma once

#include "LKF/Wiki/WikiItem.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// The strip of collectible thumbnails of one map: found collectibles in
// their own colours, missing ones in black. The in-game strip lives in the
// encyclopaedia's world and also carries a button and a medal shown once
// every collectible of the map is found; the menu strip belongs to the
// mission map. The component spawns its ten elements (and the button and
// medal) when its load is finalised, lays them out in a row from its actor,
// gives each the sprite of its collectible, lights an element up when its
// collectible has just been found, and hands a tap on the strip to the
// encyclopaedia manager, which drives it.

namespace ZOR
{
class TextureGraphicComponent;

class LKF_WikiShortcutCollectible : public ActorComponent, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WikiShortcutCollectible, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 ElementCount = 10;
    static constexpr u32 NoId = 0xFFFFFFFFu;
    // Where an element waits until it is shown.
    static constexpr f32 ParkedCoordinate = -150.0f;

    // One element of the strip.
    struct stShortcutCollectibleThumbnail
    {
        ActorRef m_actor;
        TextureGraphicComponent* m_texture = nullptr;
        u32 m_spriteIndex = NoId;
        bool m_unlocked = false;
        bool m_highlighted = false;
        f32 m_highlightTime = 0.0f;
        f32 m_flashLength = 0.4f;
        f32 m_flashDelay = 2.0f;
        u32 m_oasisId = NoId;
    };
    using ItemList = vector<WikiItem>;

    LKF_WikiShortcutCollectible() = default;
    // Stops listening to touches when it still does.
    ~LKF_WikiShortcutCollectible() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool is2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onUnloadResources() override;
    void Receive(const TouchDataList& touches) override;

    // Shows the first items (at most the ten elements), each element
    // enabled or not as asked, the rest disabled; addOffset adds the
    // sprite offset to each sprite.
    void initElementsSpawned(const ItemList& items, bool addOffset, bool enable);
    // Black for elements whose collectible is not saved, the default colour
    // for the others; unless leaveVisibility, elements past the shown count
    // are disabled.
    void setColorShortcutElementFromSave(const WikiItem* saved, u32 count, bool leaveVisibility);
    template <typename List>
    void setColorShortcutElementFromSave(const List& saved, bool leaveVisibility)
    {
        setColorShortcutElementFromSave(saved.empty() ? nullptr : &saved[0], saved.size(), leaveVisibility);
    }
    // The collectible was just found: its element takes its colour (unlock)
    // and flashes after a delay (highlight).
    void unlockElement(u32 id);
    void startHighlightedElement(u32 id);
    void DisableElements(bool disable);
    void SetElementsAtEmpty();
    void SetAllCollectibleAreUnlock(bool allFound) { m_allFound = allFound; }
    bool getAllCollectibleAreUnlock() const { return m_allFound; }
    // Puts the elements in their row from the strip's actor.
    void placeElements() { UpdateElementsSpawned_Position(0.0f); }
    // Every element shown takes its sprite (once the elements are ready).
    void RefreshShortcut();
    // The step between two elements as fractions of the screen.
    Vec2d getThumbnailMarging() const;
    // The offset of element 0 as fractions of the screen.
    Vec2d getThumbnailOffsetStartPercent() const;
    // The sprite of the collectible in the element atlas (0 when not
    // paired), plus the sprite offset when asked.
    u32 getIndexSpriteFromWikiId(u32 id, bool addOffset) const;

    u32 getElementCount() const { return m_elements.size(); }
    // Element i (i below getElementCount()); tools and tests may place
    // their own actors in it.
    stShortcutCollectibleThumbnail& getElement(u32 i) { return m_elements[i]; }
    const stShortcutCollectibleThumbnail& getElement(u32 i) const { return m_elements[i]; }
    bool areElementsReady() const { return m_elementsReady; }
    const ActorRef& getButtonActor() const { return m_buttonActor; }
    const ActorRef& getMedalActor() const { return m_medalActor; }
    void setButtonActor(const ActorRef& actor) { m_buttonActor = actor; }
    void setMedalActor(const ActorRef& actor) { m_medalActor = actor; }

    // Serialized.
    Path m_elementActorPath;
    u32 m_spriteOffset = 0;
    Vec2d m_elementMargin = Vec2d(0.0f, 0.0f);
    Vec2d m_elementMargin3x2 = Vec2d(0.0f, 0.0f);
    u32 m_forMenu = 0;
    Path m_buttonActorPath;
    Vec2d m_buttonOffset = Vec2d(0.0f, 0.0f);
    f32 m_buttonScaleFactor = 1.0f;
    Path m_medalActorPath;
    Vec2d m_medalOffset = Vec2d(0.0f, 0.0f);
    bool m_medalFadeIn = false;

    // Written by the encyclopaedia manager: the offset of element 0 from
    // the strip's actor in pixels, and the glow of a picked collectible
    // reaching the strip.
    Vec2d m_elementOffset = Vec2d(0.0f, 0.0f);
    bool m_glow = false;
    // Read by the manager: the elements that show a collectible.
    u32 m_shownCount = 0;

private:
    void spawnThumbnailsShortcutElements();
    void UpdateElementsSpawned_Init(f32 dt);
    void UpdateElementsSpawned_Position(f32 dt);
    void updateMedal(f32 dt, const Vec2d& origin, f32 depth);
    void updateButton(const Vec2d& origin, f32 depth);
    void updateHighlights(f32 dt);
    void stopListening();
    // The screen is a 16:9 one whose width is exactly 1.5 heights.
    static bool isThreeByTwo();

    vector<stShortcutCollectibleThumbnail> m_elements;
    bool m_elementsReady = false;
    bool m_touchRegistered = false;
    bool m_allFound = false;
    Vec2d m_medalOffset3x2 = Vec2d(5.0f, 125.0f);
    ActorRef m_medalActor;
    ActorRef m_buttonActor;
    Vec2d m_buttonScale = Vec2d(0.0f, 0.0f);
    bool m_buttonScaleRecorded = false;
};

class LKF_WikiShortcutCollectible_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WikiShortcutCollectible_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_WikiShortcutCollectible)

public:
    // Pairs of (Oasis id, sprite index).
    vector<u32, MemoryId::mId_Vector> m_sprites;
};
} // namespace ZOR
