#include "gameplay/Components/UI/UIMenuScroll.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/ActorSpawnPoolManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
ActorSpawnPoolManager* spawnPools()
{
    Singletons* registry = Singletons::m_this;
    ActorsManager* actors = registry != nullptr ? registry->m_actorsManager : nullptr;
    return actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
}

const UIMenuScroll_Template& scrollTemplate(const TemplateObjBase* t)
{
    static const UIMenuScroll_Template s_default;
    return t != nullptr && t->IsClassCRC(UIMenuScroll_Template::GetClassCRCStatic())
               ? *static_cast<const UIMenuScroll_Template*>(t)
               : s_default;
}

constexpr u32 PickForbidden = UIItemInterface::UIState_Hidden | UIItemInterface::UIState_NotSelectable |
                              UIItemInterface::UIState_LockedByGame | UIItemInterface::UIState_LockedByControl;

template <typename F>
void forEachList(UIMenuScroll::ItemList& a, UIMenuScroll::ItemList& b, UIMenuScroll::ItemList& c, F&& f)
{
    for (UIMenuScroll::ItemList* list : {&a, &b, &c})
        for (UIMenuScroll::ItemObject& item : *list)
            f(item);
}
} // namespace

// ---------------------------------------------------------------- ActorPool

ActorPool::ActorPool(ActorPool&& other) noexcept
    : m_owner(other.m_owner), m_path(other.m_path), m_pendingActors(std::move(other.m_pendingActors)),
      m_availableActors(std::move(other.m_availableActors))
{
    other.m_path = Path();
    other.m_owner = ObjectRef();
}

void ActorPool::setup(const Path& path, Actor* owner, u32 count)
{
    const ObjectRef ownerRef = owner != nullptr ? owner->getRef() : ObjectRef();
    if (path == m_path && ownerRef == m_owner)
        return;
    clear();
    if (!path.isEmpty())
    {
        if (ActorSpawnPoolManager* pools = spawnPools(); pools != nullptr && owner != nullptr)
            pools->registerForRequest(ownerRef, &owner->getResourceContainer(), path, count, count);
    }
    m_path = path;
    m_owner = ownerRef;
}

void ActorPool::clear()
{
    clearActors();
    if (m_path.isEmpty())
        return;
    if (ActorSpawnPoolManager* pools = spawnPools())
        pools->unregisterForRequest(m_owner, m_path);
    m_path = Path();
}

void ActorPool::update()
{
    for (u32 i = static_cast<u32>(m_pendingActors.size()); i-- > 0;)
    {
        Actor* actor = m_pendingActors[i];
        if (actor->hasStatus(Pickable::Status_DestructionRequested))
            continue;
        m_pendingActors[i] = m_pendingActors.back();
        m_pendingActors.pop_back();
        m_availableActors.push_back(actor);
    }
}

Actor* ActorPool::takeAvailableActor()
{
    if (m_availableActors.empty())
        return nullptr;
    Actor* actor = m_availableActors[0];
    m_availableActors.erase(m_availableActors.begin());
    return actor;
}

// ---------------------------------------------------------------- serialization

void UIMenuScroll::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
    serializer->Serialize("itemStep", m_itemStep);
    serializer->Serialize("visibleItemCount", m_visibleItemCount);
    serializer->Serialize("displayOutOfWindowItems", m_displayOutOfWindowItems);
    serializer->Serialize("reservedId", m_reservedId);
    serializer->Serialize("startOffset", m_startOffset);
    serializer->Serialize("reservedOffset", m_reservedOffset);
}

void UIMenuScroll_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
    serializer->SerializeContainerDesc("itemPoolPaths", 0, "VAL", "Path", false);
    serializer->Serialize("itemPoolPaths", m_itemPoolPaths, flags);
    serializer->Serialize("reservedIndex", m_reservedIndex);
    serializer->Serialize("holdSelectDelay", m_holdSelectDelay);
    serializer->Serialize("dragThreshold", m_dragThreshold);
    serializer->Serialize("snapDuration", m_snapDuration);
    serializer->Serialize("overscrollMargin", m_overscrollMargin);
    serializer->Serialize("snapToItems", m_snapToItems);
    serializer->Serialize("deceleration", m_deceleration);
    serializer->Serialize("momentumDurationFactor", m_momentumDurationFactor);
    serializer->Serialize("negOffsetReturnSpeed", m_negOffsetReturnSpeed);
    serializer->Serialize("posOffsetReturnSpeed", m_posOffsetReturnSpeed);
}

// ---------------------------------------------------------------- entries

Vec2d& UIMenuScroll::ItemObject::computeNewOffset(Vec2d& out, const Vec2d& posSpeed, const Vec2d& negSpeed,
                                                  f32 dt) const
{
    out = Vec2d(0.0f, 0.0f);
    const f32 offset[2] = {m_offset.x, m_offset.y};
    const f32 pos[2] = {posSpeed.x, posSpeed.y};
    const f32 neg[2] = {negSpeed.x, negSpeed.y};
    f32 result[2] = {0.0f, 0.0f};
    for (u32 axis = 0; axis < 2; ++axis)
    {
        const f32 a = offset[axis];
        if (a < 0.0f && neg[axis] != FLT_MAX)
            result[axis] = std::min(a + neg[axis] * dt, 0.0f);
        else if (a > 0.0f && pos[axis] != FLT_MAX)
            result[axis] = std::max(a - pos[axis] * dt, 0.0f);
    }
    out = Vec2d(result[0], result[1]);
    return out;
}

Vec2d UIMenuScroll::stepUnit() const
{
    const f32 length = stepLength();
    return length > 0.00001f ? m_itemStep * (1.0f / length) : Vec2d(0.0f, 0.0f);
}

Vec2d UIMenuScroll::actorScale() const
{
    return m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
}

i32 UIMenuScroll::getItemIndex(const UIComponent* component) const
{
    for (const UIComponent* c = component; c != nullptr; c = c->getParentComponent())
    {
        for (u32 i = 0; i < m_items.size(); ++i)
        {
            if (m_items[i].m_component == c)
                return static_cast<i32>(i);
        }
    }
    return -1;
}

void UIMenuScroll::gotoFirstItemIndex(i32 index, bool immediate)
{
    const Vec2d target = m_itemStep * -static_cast<f32>(index);
    if (immediate)
    {
        m_dragScrolling.transitionCancel();
        setCurrentOffset(target);
        return;
    }
    const Vec2d u = stepUnit();
    m_dragScrolling.dragTo(u.dot(m_currentOffset), u.dot(target));
}

void UIMenuScroll::setCurrentOffset(const Vec2d& offset)
{
    if (offset == m_currentOffset)
        return;
    const Vec2d delta = (offset - m_currentOffset) * actorScale();
    forEachList(m_items, m_extraItems, m_releasedItems,
                [&](ItemObject& item)
                {
                    if (item.m_component != nullptr)
                        item.m_component->setAbsolutePosition(item.m_component->getAbsolutePosition() + delta, false);
                });
    // A zero step has no cursor to speak of: it stays at the start.
    const f32 length = stepLength();
    setFirstItemCursor(length > 0.00001f ? -stepUnit().dot(offset) / length : 0.0f);
    m_currentOffset = offset;
}

void UIMenuScroll::setFirstItemCursor(f32 cursor)
{
    if (cursor == m_firstItemCursor)
        return;
    // The cursor follows drags shaped by data (an overscroll resistance of 0
    // sends it to infinity): beyond the integers it is held at their end.
    const i32 first = Math::checkedFloatToInt<i32>(cursor);
    if (first != m_firstDisplayedIndex)
    {
        m_firstDisplayedIndex = first;
        refreshWindow();
    }
    m_firstItemCursor = cursor;
}

void UIMenuScroll::displayUiComponent(i32 first, i32 count, const ItemList& items) const
{
    for (i32 i = 0; i < static_cast<i32>(items.size()); ++i)
    {
        UIComponent* c = items[i].m_component;
        if (c == nullptr)
            continue;
        // The window's end in 64 bits: a cursor held at the integers' end
        // must not wrap it.
        const bool inside = count > 0 && i >= first && i < static_cast<i64>(first) + count;
        c->setIsDisplay(inside ? true : m_displayOutOfWindowItems);
    }
}

void UIMenuScroll::refreshWindow()
{
    displayUiComponent(m_firstDisplayedIndex, m_visibleItemCount, m_items);
    displayUiComponent(m_firstDisplayedIndex, m_visibleItemCount, m_extraItems);
    if (!m_extraItems.empty() && m_extraItems.back().m_component != nullptr)
        m_extraItems.back().m_component->setIsDisplay(false);
}

Vec3d UIMenuScroll::getItemAbsoluteStartPos() const
{
    const Vec3d pos = m_actor != nullptr ? m_actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
    const Vec2d scale = actorScale();
    return Vec3d(pos.x + m_startOffset.x * scale.x, pos.y + m_startOffset.y * scale.y, pos.z + m_startOffset.z);
}

void UIMenuScroll::placeNewItem(ItemObject& item, u32 index)
{
    if (item.m_component == nullptr)
        return;
    const Vec3d start = getItemAbsoluteStartPos();
    const Vec2d place =
        Vec2d(start.x, start.y) + (m_itemStep * static_cast<f32>(index) + m_currentOffset) * actorScale();
    item.m_component->setAbsolutePosition(place, false);
    const bool inside = static_cast<i32>(index) >= m_firstDisplayedIndex &&
                        static_cast<i32>(index) < static_cast<i64>(m_firstDisplayedIndex) + m_visibleItemCount;
    item.m_component->setIsDisplay(inside || m_displayOutOfWindowItems);
}

void UIMenuScroll::addItem(UIComponent* component, i32 poolIndex)
{
    ItemObject item;
    item.m_component = component;
    item.m_poolIndex = poolIndex;
    m_items.push_back(item);
    placeNewItem(m_items.back(), static_cast<u32>(m_items.size() - 1));
}

void UIMenuScroll::addExtraItem(UIComponent* component, i32 poolIndex)
{
    ItemObject item;
    item.m_component = component;
    item.m_poolIndex = poolIndex;
    m_extraItems.push_back(item);
    placeNewItem(m_extraItems.back(), static_cast<u32>(m_extraItems.size() - 1));
    // The last extra entry is always hidden.
    for (u32 i = 0; i + 1 < m_extraItems.size(); ++i)
        placeNewItem(m_extraItems[i], i);
    if (component != nullptr)
        component->setIsDisplay(false);
}

void UIMenuScroll::removeItem(u32 index)
{
    if (index >= m_items.size())
        return;
    ItemObject item = m_items[index];
    m_items.erase(m_items.begin() + index);
    if (item.m_component != nullptr && item.m_component == getSelectedItem())
        select(nullptr);
    const Vec2d back = m_itemStep * -1.0f * actorScale();
    for (u32 i = index; i < m_items.size(); ++i)
    {
        if (UIComponent* c = m_items[i].m_component)
            c->setAbsolutePosition(c->getAbsolutePosition() + back, false);
    }
    refreshWindow();
    if (item.m_component == nullptr)
        return;
    if (item.m_component->getIsDisplay())
    {
        item.m_component->setIsDisplay(false);
        m_releasedItems.push_back(item);
    }
    else if (isPoolIndex(item.m_poolIndex))
    {
        if (Actor* actor = item.m_component->getActor())
            actor->requestDestruction();
    }
}

Actor* UIMenuScroll::takePoolActor(u32 poolIndex)
{
    return poolIndex < m_itemPools.size() ? m_itemPools[poolIndex].takeAvailableActor() : nullptr;
}

void UIMenuScroll::offsetUpdate(f32 dt)
{
    const UIMenuScroll_Template& t = scrollTemplate(m_template);
    const Vec2d scale = actorScale();
    forEachList(m_items, m_extraItems, m_releasedItems,
                [&](ItemObject& item)
                {
                    Vec2d next;
                    item.computeNewOffset(next, t.m_posOffsetReturnSpeed, t.m_negOffsetReturnSpeed, dt);
                    if (item.m_component != nullptr && next != item.m_offset)
                        item.m_component->setAbsolutePosition(
                            item.m_component->getAbsolutePosition() + (next - item.m_offset) * scale, false);
                    item.m_offset = next;
                });
}

void UIMenuScroll::releaseUpdate()
{
    for (u32 i = static_cast<u32>(m_releasedItems.size()); i-- > 0;)
    {
        const ItemObject& item = m_releasedItems[i];
        if (item.m_component == nullptr)
            continue;
        Actor* actor = item.m_component->getActor();
        if (actor != nullptr && actor->hasStatus(Pickable::Status_Active))
            continue;
        if (actor != nullptr && isPoolIndex(item.m_poolIndex))
            actor->requestDestruction();
        m_releasedItems[i] = m_releasedItems.back();
        m_releasedItems.pop_back();
    }
}

void UIMenuScroll::clearItems()
{
    resetValidateState();
    select(nullptr);
    for (ItemList* list : {&m_items, &m_extraItems, &m_releasedItems})
    {
        for (u32 i = static_cast<u32>(list->size()); i-- > 0;)
        {
            const ItemObject& item = (*list)[i];
            if (item.m_component == nullptr || !isPoolIndex(item.m_poolIndex))
                continue;
            if (Actor* actor = item.m_component->getActor())
                actor->requestDestruction();
        }
        list->clear();
    }
    for (ActorPool& pool : m_itemPools)
        pool.clearActors();
    setFirstItemCursor(0.0f);
    setCurrentOffset(Vec2d(0.0f, 0.0f));
    m_dragScrolling.dragReset(0.0f);
}

// ---------------------------------------------------------------- lifecycle

void UIMenuScroll::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIMenuBasic::onActorLoaded(hotReload);
    // The window comes from data and sizes the item pools; a negative one
    // shows nothing, as an empty window does.
    const u64 asked = m_visibleItemCount > 0 ? static_cast<u64>(m_visibleItemCount) : 0u;
    m_visibleItemCount = static_cast<i32>(boundDataCount(
        asked, MaxVisibleItemCount, m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName(),
        "visibleItemCount"));
}

void UIMenuScroll::onFinalizeLoad()
{
    UIMenuBasic::onFinalizeLoad();
    const UIMenuScroll_Template& t = scrollTemplate(m_template);
    m_dragScrolling.m_snapDuration = t.m_snapDuration;
    m_dragScrolling.m_overscrollMargin = t.m_overscrollMargin;
    m_dragScrolling.m_dragThreshold = t.m_dragThreshold;
    m_dragScrolling.m_deceleration = t.m_deceleration;
    m_dragScrolling.m_momentumDurationFactor = t.m_momentumDurationFactor;
    m_itemPools.clear();
    m_itemPools.resize(t.m_itemPoolPaths.size());
    for (u32 i = 0; i < t.m_itemPoolPaths.size(); ++i)
        m_itemPools[i].setup(t.m_itemPoolPaths[i], m_actor, static_cast<u32>(std::max(m_visibleItemCount, 0)));
}

void UIMenuScroll::onBecomeActive()
{
    m_touching = false;
    m_dragScrolling.dragReset(0.0f);
    UIMenuBasic::onBecomeActive();
}

void UIMenuScroll::onBecomeInactive()
{
    UIMenuBasic::onBecomeInactive();
}

void UIMenuScroll::onStartDestroy(bool hotReload)
{
    UIMenu::onStartDestroy(hotReload);
    clearItems();
    for (ActorPool& pool : m_itemPools)
        pool.clear();
}

void UIMenuScroll::playMenuSound(u32 sound, u32 mask5) const
{
    if (UIMenuManager* manager = menuManager())
        manager->playSound(StringID(sound), StringID(mask5), m_actor);
}

void UIMenuScroll::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    for (ActorPool& pool : m_itemPools)
        pool.update();
    releaseUpdate();
    offsetUpdate(dt);
    const Vec2d u = stepUnit();
    const f32 length = stepLength();
    const f32 pos = u.dot(m_currentOffset);
    const f32 min = -static_cast<f32>(std::max<i32>(0, static_cast<i32>(m_items.size()) - m_visibleItemCount)) * length;
    const f32 step = scrollTemplate(m_template).m_snapToItems ? length : 0.0f;
    const f32 r = m_dragScrolling.dragUpdate(pos, min, 0.0f, step, dt);
    setCurrentOffset(u * r);
    if (m_dragScrolling.transitionIsJustEnd())
        playMenuSound(SoundSettle, SoundSettleMask5);
    m_touchTime += dt;
}

// ---------------------------------------------------------------- input

UIComponent* UIMenuScroll::computeNextItem(const Vec2d& dir, u32 required, u32 forbidden) const
{
    return getChildComponentToDirection(getSelectedItem(), dir, true, required | UIState_Item,
                                        forbidden | PickForbidden, 0.5f, nullptr);
}

void UIMenuScroll::onInput(i32 controller, f32 value, const StringID& input)
{
    (void)value;
    const Vec2d dir = UIMenu::getInputDirection(input);
    if (dir == Vec2d(0.0f, 0.0f))
    {
        if (contains(m_validateInputs, input))
            valide(controller, input);
        else if (contains(m_backInputs, input))
            back(controller, input);
        return;
    }
    UIComponent* next = computeNextItem(dir, 0, 0);
    if (next == nullptr || next == getSelectedItem() || !next->IsClassCRC(UIItem::GetClassCRCStatic()))
        return;
    select(static_cast<UIItem*>(next));
    playMenuSound(SoundPadCursor, SoundPadCursorMask5);
    const i32 i = getItemIndex(next);
    if (i == -1)
        return;
    const i32 count = static_cast<i32>(m_items.size());
    if (static_cast<f32>(i) < m_firstItemCursor)
        gotoFirstItemIndex(std::max(i, 0), false);
    else if (static_cast<f32>(i) > m_firstItemCursor + static_cast<f32>(m_visibleItemCount - 1))
        gotoFirstItemIndex(std::min(i - m_visibleItemCount + 1, count - m_visibleItemCount), false);
}

void UIMenuScroll::onTouchInput(const TouchDataList& touches, u32 index)
{
    if (index >= touches.size())
        return;
    const TouchData& t = touches[index];
    const Vec3d start = getItemAbsoluteStartPos();
    const Vec2d scale = actorScale();
    const Vec2d rel = t.screenPos - Vec2d(start.x, start.y);
    const Vec2d local(scale.x != 0.0f ? rel.x / scale.x : 0.0f, scale.y != 0.0f ? rel.y / scale.y : 0.0f);
    const f32 s = stepUnit().dot(local);
    UIComponent* hitComponent = getChildComponentFromPosition(t.screenPos, UIState_Item, PickForbidden);
    UIItem* hit = hitComponent != nullptr && hitComponent->IsClassCRC(UIItem::GetClassCRCStatic())
                      ? static_cast<UIItem*>(hitComponent)
                      : nullptr;
    const bool deselects = (getMenuType() & (MenuType_NoInput | MenuType_DeselectOnRelease)) != 0;
    const UIMenuScroll_Template& tpl = scrollTemplate(m_template);
    switch (t.state)
    {
    case TouchData::State_Began:
        if (m_touching)
            return;
        m_dragScrolling.dragReset(s);
        m_touchTime = 0.0f;
        m_touchOnItem = getItemIndex(hit) != -1;
        m_touching = true;
        return;
    case TouchData::State_Moved:
        if (!m_touching)
            return;
        if (!m_touchOnItem && getItemIndex(hit) != -1)
        {
            m_touchOnItem = true;
            m_dragScrolling.dragReset(s);
        }
        if (!m_touchOnItem)
        {
            if (hit != nullptr)
                select(hit);
            else if (deselects)
                select(nullptr);
            return;
        }
        if (m_dragScrolling.dragMove(s))
            select(nullptr);
        else if (m_touchTime > tpl.m_holdSelectDelay)
            select(hit);
        return;
    case TouchData::State_Ended:
        if (!m_touching)
            return;
        if (m_dragScrolling.dragEnd(s))
            playMenuSound(SoundRelease, SoundReleaseMask5);
        else if (hit != nullptr)
        {
            select(hit);
            valide(static_cast<i32>(t.controllerId), StringID());
        }
        else if (deselects)
            select(nullptr);
        if (deselects)
            select(nullptr);
        m_touching = false;
        return;
    default:
        return;
    }
}
} // namespace ZOR
