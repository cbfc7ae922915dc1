#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/Components/UI/DragScrolling.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <vector>

// A menu whose entries sit one after the other along a fixed step and of
// which a window of consecutive entries is displayed. Pad navigation scrolls
// the window onto the newly selected entry; touch dragging scrolls it with
// momentum, elastic over-scroll and optional snapping to whole entries. Item
// pools ask the spawn pool manager to keep entry actors ready in advance.

namespace ZOR
{
class Actor;
class UIMenuManager;

// Actors of one path kept ready for a requesting actor.
class ActorPool
{
public:
    ActorPool() = default;
    ~ActorPool() { clear(); }
    ActorPool(ActorPool&& other) noexcept;
    ActorPool& operator=(ActorPool&&) = delete;
    ActorPool(const ActorPool&) = delete;

    void setup(const Path& path, Actor* owner, u32 count);
    void clear();
    // Pending actors that are not flagged for destruction become available.
    void update();
    // A spawned actor that becomes available once ready.
    void addPendingActor(Actor* actor) { m_pendingActors.push_back(actor); }
    // The oldest available actor taken out of the pool; null when none.
    Actor* takeAvailableActor();

    const Path& getPath() const { return m_path; }
    const vector<Actor*>& getPendingActors() const { return m_pendingActors; }
    const vector<Actor*>& getAvailableActors() const { return m_availableActors; }
    void clearActors()
    {
        m_pendingActors.clear();
        m_availableActors.clear();
    }

private:
    ObjectRef m_owner;
    Path m_path;
    vector<Actor*> m_pendingActors;
    vector<Actor*> m_availableActors;
};

class UIMenuScroll : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIMenuScroll, UIMenuBasic, 0x0B43C905u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 SoundRelease = 0xFCFD343Au;
    static constexpr u32 SoundReleaseMask5 = 0x536D0DACu;
    static constexpr u32 SoundSettle = 0x69538489u;
    static constexpr u32 SoundSettleMask5 = 0x9CA900A0u;
    // Largest window the data may ask: each item pool pre-spawns that many
    // actors.
    static constexpr u32 MaxVisibleItemCount = 256;

    struct ItemObject
    {
        UIComponent* m_component = nullptr;
        i32 m_poolIndex = -1;
        Vec2d m_offset = Vec2d(0.0f, 0.0f);

        // The offset after dt seconds of return toward (0, 0); FLT_MAX in a
        // speed sets that axis and sign to 0 at once.
        Vec2d& computeNewOffset(Vec2d& out, const Vec2d& posSpeed, const Vec2d& negSpeed, f32 dt) const;
    };
    using ItemList = vector<ItemObject>;

    UIMenuScroll() = default;
    ~UIMenuScroll() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onInput(i32 controller, f32 value, const StringID& input) override;
    void onTouchInput(const TouchDataList& touches, u32 index) override;
    UIComponent* computeNextItem(const Vec2d& dir, u32 required, u32 forbidden) const override;

    // ---- virtual operations added here, in slot order
    virtual void clearItems();

    i32 getItemIndex(const UIComponent* component) const;
    void gotoFirstItemIndex(i32 index, bool immediate);
    void setCurrentOffset(const Vec2d& offset);
    void setFirstItemCursor(f32 cursor);
    Vec3d getItemAbsoluteStartPos() const;

    // Appends an entry placed at its step along the content (pool index -1
    // when it did not come from a pool) and displayed as the window says.
    void addItem(UIComponent* component, i32 poolIndex = -1);
    void addExtraItem(UIComponent* component, i32 poolIndex = -1);
    // Removes entry index; later entries move up one step. A displayed entry
    // leaves through the released list, moving with the content until its
    // actor stops being active.
    void removeItem(u32 index);
    // The oldest ready actor of pool index, taken out of the pool.
    Actor* takePoolActor(u32 poolIndex);

    const ItemList& getItems() const { return m_items; }
    const ItemList& getExtraItems() const { return m_extraItems; }
    const ItemList& getReleasedItems() const { return m_releasedItems; }
    std::vector<ActorPool>& getItemPools() { return m_itemPools; }
    i32 getFirstDisplayedIndex() const { return m_firstDisplayedIndex; }
    f32 getFirstItemCursor() const { return m_firstItemCursor; }
    const Vec2d& getCurrentOffset() const { return m_currentOffset; }
    DragScrolling& getDragScrolling() { return m_dragScrolling; }
    void setItemStep(const Vec2d& step) { m_itemStep = step; }
    void setVisibleItemCount(i32 count) { m_visibleItemCount = count; }
    i32 getVisibleItemCount() const { return m_visibleItemCount; }
    void setDisplayOutOfWindowItems(bool display) { m_displayOutOfWindowItems = display; }
    void setStartOffset(const Vec3d& offset) { m_startOffset = offset; }

protected:
    // |step| and the unit step (0 for a step shorter than 0.00001).
    f32 stepLength() const { return m_itemStep.norm(); }
    Vec2d stepUnit() const;
    Vec2d actorScale() const;
    void displayUiComponent(i32 first, i32 count, const ItemList& items) const;
    // Shows the current window again (after its size changed).
    void refreshWindow();
    void offsetUpdate(f32 dt);
    void releaseUpdate();
    bool isPoolIndex(i32 index) const { return index >= 0 && index < static_cast<i32>(m_itemPools.size()); }
    void placeNewItem(ItemObject& item, u32 index);
    void playMenuSound(u32 sound, u32 mask5) const;

    ItemList m_items;
    ItemList m_extraItems;
    ItemList m_releasedItems;
    i32 m_firstDisplayedIndex = 0;
    f32 m_firstItemCursor = 0.0f;
    Vec2d m_currentOffset = Vec2d(0.0f, 0.0f);
    StringID m_reservedId;
    std::vector<ActorPool> m_itemPools;
    Vec2d m_itemStep = Vec2d(0.0f, 0.0f);
    i32 m_visibleItemCount = 4;
    bool m_displayOutOfWindowItems = false;
    Vec3d m_startOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_reservedOffset = Vec3d(0.0f, 0.0f, 0.0f);
    DragScrolling m_dragScrolling;
    f32 m_touchTime = 0.0f;
    bool m_touchOnItem = false;
    bool m_touching = false;
};

class UIMenuScroll_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuScroll_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    UIMenuScroll_Template() = default;
    ~UIMenuScroll_Template() override = default;
    ActorComponent* createComponent() const override { return UIMenuScroll::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return UIMenuScroll::GetClassCRCStatic(); }

    vector<Path> m_itemPoolPaths;
    i32 m_reservedIndex = -1;
    f32 m_holdSelectDelay = 0.2f;
    f32 m_dragThreshold = 10.0f;
    f32 m_snapDuration = 0.5f;
    f32 m_overscrollMargin = 80.0f;
    bool m_snapToItems = false;
    f32 m_deceleration = 2.5f;
    f32 m_momentumDurationFactor = 1.2f;
    Vec2d m_negOffsetReturnSpeed = Vec2d(FLT_MAX, FLT_MAX);
    Vec2d m_posOffsetReturnSpeed = Vec2d(FLT_MAX, FLT_MAX);
};
} // namespace ZOR
