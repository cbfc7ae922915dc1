#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/UI/UIMenuManager_Template.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
namespace
{
bool gamePadConnected()
{
    InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    return input != nullptr && input->isGamePadConnected();
}

UIComponent* asUIComponent(UIItemInterface* item)
{
    return dynamic_cast<UIComponent*>(item);
}

constexpr u32 k_slideInputs[] = {0x2C95584Du, 0xCC0662EEu, 0x0B12DD20u, 0x00D8E1FEu, 0x783FC5BEu};
} // namespace

void UIMenuBasic::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenu");
    UIMenu::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenu");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("defaultItemId", m_defaultItemId);
        serializer->Serialize("backItemId", m_backItemId);
    }
    serializer->endMeetsConditionFlags();
}

void UIMenuBasic_Template::ValidateItemSound::Serialize(CSerializerObject* serializer, u32)
{
    serializer->Serialize("menuId", m_menuId);
    serializer->Serialize("sound", m_sound);
    serializer->Serialize("soundMask5", m_soundMask5);
}

void UIMenuBasic_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenu_Template");
    UIMenu_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenu_Template");
    serializer->Serialize("validateSounds", m_validateSounds, flags);
    serializer->SerializeContainerDesc("showSounds", 0, nullptr, "StringID", false);
    serializer->Serialize("showSounds", m_showSounds, flags);
    serializer->SerializeContainerDesc("hideSounds", 0, nullptr, "StringID", false);
    serializer->Serialize("hideSounds", m_hideSounds, flags);
    serializer->SerializeContainerDesc("extraIdsA", 0, nullptr, "StringID", false);
    serializer->Serialize("extraIdsA", m_extraIdsA, flags);
    serializer->SerializeContainerDesc("extraIdsB", 0, nullptr, "StringID", false);
    serializer->Serialize("extraIdsB", m_extraIdsB, flags);
}

// ---------------------------------------------------------------- set-up

bool UIMenuBasic::contains(const vector<StringID>& list, const StringID& input)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] == input)
            return true;
    }
    return false;
}

void UIMenuBasic::setAllowed(vector<StringID>& list, const StringID& input, bool allow)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] != input)
            continue;
        if (!allow)
        {
            list[i] = list[list.size() - 1];
            list.pop_back();
        }
        return;
    }
    if (allow)
        list.push_back(input);
}

void UIMenuBasic::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIMenu::onActorLoaded(hotReload);
    const UIMenuManager* manager = menuManager();
    const UIMenuManager_Template* config = manager != nullptr ? manager->getConfig() : nullptr;
    if (config != nullptr)
    {
        setValidateAllowedInput(config->validateAction, true);
        setBackAllowedInput(config->backAction, true);
    }
    setBackAllowedInput(StringID(InputExtraBack), true);
    for (u32 input : k_slideInputs)
        setSlideAllowedInput(StringID(input), true);
}

void UIMenuBasic::onFinalizeLoad()
{
    UIMenu::onFinalizeLoad();
    if (m_backItemId.isValid())
    {
        if (UIComponent* backItem = UIComponent::getChildComponent(m_backItemId, false))
            backItem->setStateBits(UIState_BackActivates, true);
    }
    onCanBack((m_menuType & MenuType_CanBack) != 0 && m_canBack);
}

void UIMenuBasic::onCanBack(bool canBack)
{
    if (!m_backItemId.isValid())
        return;
    if (UIComponent* backItem = UIComponent::getChildComponent(m_backItemId, false))
        backItem->setIsDisplay(canBack);
}

u32 UIMenuBasic::getMenuType() const
{
    return m_backItemId.isValid() ? (m_menuType | MenuType_HasBackItem) : m_menuType;
}

void UIMenuBasic::onBecomeActive()
{
    resetValidateState();
    forcePadCursorToLastSelectedItem();
    if (UIMenuManager* manager = menuManager())
    {
        const auto* t = getTemplateAs<UIMenuBasic_Template>();
        for (u32 i = 0; t != nullptr && i < t->m_showSounds.size(); ++i)
            manager->playSound(t->m_showSounds[i], StringID(), m_actor);
    }
    UIMenu::onBecomeActive();
}

void UIMenuBasic::onBecomeInactive()
{
    UIMenu::onBecomeInactive();
    if (UIMenuManager* manager = menuManager())
    {
        const auto* t = getTemplateAs<UIMenuBasic_Template>();
        for (u32 i = 0; t != nullptr && i < t->m_hideSounds.size(); ++i)
            manager->playSound(t->m_hideSounds[i], StringID(), m_actor);
    }
}

void UIMenuBasic::onHiddingBegin()
{
    UIMenu::onHiddingBegin();
}

void UIMenuBasic::Update(f32 dt)
{
    UIMenu::Update(dt);
    m_lastAnalogDir = m_analogDir;
    m_analogDir = Vec2d(0.0f, 0.0f);
}

// ---------------------------------------------------------------- sounds

void UIMenuBasic::playSoundPair(u32 sound, u32 mask5) const
{
    if (UIMenuManager* manager = menuManager())
        manager->playSound(StringID(sound), StringID(mask5), m_actor);
}

void UIMenuBasic::playValidateSound() const
{
    const auto* t = getTemplateAs<UIMenuBasic_Template>();
    const StringID self = getFriendlyID();
    for (u32 i = 0; t != nullptr && i < t->m_validateSounds.size(); ++i)
    {
        const UIMenuBasic_Template::ValidateItemSound& entry = t->m_validateSounds[i];
        if (entry.m_menuId == self)
        {
            if (UIMenuManager* manager = menuManager())
                manager->playSound(entry.m_sound, entry.m_soundMask5, m_actor);
            return;
        }
    }
    playSoundPair(SoundValidate, SoundValidateMask5);
}

// ---------------------------------------------------------------- input

UIComponent* UIMenuBasic::computeNextItem(const Vec2d& dir, u32 required, u32 forbidden) const
{
    const UIMenuManager* manager = menuManager();
    UIComponent* cursor = manager != nullptr ? asUIComponent(manager->m_padCursorItem) : nullptr;
    return getChildComponentToDirection(cursor, dir, true, required | UIState_Item,
                                        forbidden | UIState_LockedByControl | UIState_LockedByGame |
                                            UIState_NotSelectable | UIState_Hidden,
                                        0.5f, nullptr);
}

void UIMenuBasic::onInput(i32 controller, f32, const StringID& input)
{
    UIMenuManager* manager = menuManager();
    if (manager == nullptr || !manager->isValidateButtonPressed(controller))
    {
        const Vec2d dir = getInputDirection(input);
        if (dir != Vec2d(0.0f, 0.0f))
        {
            UIComponent* next = computeNextItem(dir, 0, 0);
            if (next != nullptr && manager != nullptr && asUIComponent(manager->m_padCursorItem) != next &&
                gamePadConnected())
            {
                manager->m_padCursorItem = next;
                setLastPadCursorItem(next);
                playSoundPair(SoundPadCursor, SoundPadCursorMask5);
            }
        }
    }
    if (contains(m_validateInputs, input))
    {
        if (gamePadConnected() && manager != nullptr)
            manager->padCursorTouchInput();
        else
            valide(controller, input);
    }
    else if (contains(m_backInputs, input))
        back(controller, input);
    else if (contains(m_actionInputs, input))
        action(controller, input);
    else if (contains(m_slideInputs, input))
        slide(input);
}

void UIMenuBasic::onTouchInput(const TouchDataList& touches, u32 index)
{
    if (index >= touches.size())
        return;
    const TouchData& touch = touches[index];
    UIComponent* found = getChildComponentFromPosition(touch.screenPos, UIState_Item,
                                                       UIState_Hidden | UIState_NotSelectable | UIState_LockedByGame |
                                                           UIState_LockedByControl);
    UIItem* hit =
        found != nullptr && found->IsClassCRC(UIItem::GetClassCRCStatic()) ? static_cast<UIItem*>(found) : nullptr;
    UIItem* selected = getSelectedItem();
    switch (touch.state)
    {
    case TouchData::State_Began:
        if (hit != nullptr)
        {
            select(hit);
            if (hit->isSlidable())
                hit->onSlideBegin(touch.screenPos);
        }
        break;
    case TouchData::State_Moved:
        if (selected != nullptr && selected->isSlidable())
            selected->onSliding(touch.screenPos);
        else if (hit != selected)
            select(nullptr);
        break;
    case TouchData::State_Ended:
        if (selected != nullptr && selected->isSlidable())
            selected->onSlideEnd(touch.screenPos);
        if (hit != nullptr && hit == selected)
            valide(touch.controllerId, StringID());
        if ((m_menuType & (MenuType_NoInput | MenuType_DeselectOnRelease)) != 0)
            select(nullptr);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- selection and registers

UIItem* UIMenuBasic::getSelectedItem() const
{
    return UIItem::getUIItem(m_selectedItem);
}

void UIMenuBasic::select(UIItem* item)
{
    UIItem* previous = getSelectedItem();
    if (item == previous && item != nullptr)
        return;
    if (previous != nullptr)
        previous->onSelected(false);
    m_selectedItem = ObjectRef();
    if (item != nullptr && item->getActor() != nullptr)
    {
        item->onSelected(true);
        m_selectedItem = item->getActor()->getRef();
    }
}

UIItem* UIMenuBasic::registerItem(const ObjectRef& ref, bool selectableOnly)
{
    UIItem* item = UIItem::getUIItem(ref);
    if (item != nullptr && selectableOnly && item->hasState(UIState_NotSelectable))
        return nullptr;
    return item;
}

UIItem* UIMenuBasic::targetOrSelf() const
{
    UIItem* selected = getSelectedItem();
    return selected != nullptr ? selected : const_cast<UIMenuBasic*>(this);
}

bool UIMenuBasic::valide(i32 controller, const StringID& input)
{
    const UIItem* selected = getSelectedItem();
    if (selected != nullptr && m_backItemId.isValid() && selected->getFriendlyID() == m_backItemId)
        return back(controller, input);
    if (getIsLocked() || !m_canValidate)
        return false;
    if (UIItem* previous = getValidateItem(true))
        previous->onValidate(false, controller);
    // A refused press (locked, held, not selectable, validating on its own)
    // is not registered. The accepted press itself sets the held bit, which
    // the refusal mask holds too, so the answer of the hook decides.
    UIItem* target = targetOrSelf();
    if (!target->onValidate(true, controller))
        return true;
    m_validateItem = target->getActor() != nullptr ? target->getActor()->getRef() : ObjectRef();
    m_validateItemControllerId = controller;
    m_validateItemInput = input;
    playValidateSound();
    return true;
}

bool UIMenuBasic::back(i32 controller, const StringID& input)
{
    if (getIsLocked() || (m_menuType & MenuType_CanBack) == 0 || !m_canBack)
    {
        if (UIItem* fallback = UIItem::getUIItem(m_backFallbackItem))
        {
            m_validateItem = m_backFallbackItem;
            m_validateItemControllerId = controller;
            m_validateItemInput = input;
            if (!fallback->hasState(UIState_NotSelectable))
                fallback->onValidate(true, controller);
        }
        return false;
    }
    if (UIItem* previous = getBackItem(false))
        previous->onBack(false, controller);
    UIItem* target = targetOrSelf();
    target->onBack(true, controller);
    m_backItem = target->getActor() != nullptr ? target->getActor()->getRef() : ObjectRef();
    m_backItemControllerId = controller;
    m_backItemInput = input;
    playSoundPair(SoundBack, SoundBackMask5);
    return true;
}

bool UIMenuBasic::action(i32 controller, const StringID& input)
{
    if (getIsLocked() || !m_canAction)
        return false;
    if (UIItem* previous = getActionItem(false))
        previous->onAction(false, controller);
    playValidateSound();
    UIItem* target = targetOrSelf();
    target->onAction(true, controller);
    m_actionItem = target->getActor() != nullptr ? target->getActor()->getRef() : ObjectRef();
    m_actionItemControllerId = controller;
    m_actionItemInput = input;
    return true;
}

void UIMenuBasic::slide(const StringID& input)
{
    if (UIItem* selected = getSelectedItem(); selected != nullptr && selected->isSlidable())
        selected->onSlide(input);
}

void UIMenuBasic::resetValidateState()
{
    if (UIItem* item = getValidateItem(true))
        item->onValidate(false, -1);
    if (UIItem* item = getBackItem(false))
        item->onBack(false, -1);
    if (UIItem* item = getActionItem(false))
        item->onAction(false, -1);
    m_validateItem = m_backItem = m_actionItem = ObjectRef();
    m_validateItemInput = m_backItemInput = m_actionItemInput = StringID();
    m_validateItemControllerId = m_backItemControllerId = m_actionItemControllerId = -1;
    select(nullptr);
}

void UIMenuBasic::forcePadCursorToLastSelectedItem()
{
    UIMenuManager* manager = menuManager();
    if (manager == nullptr)
        return;
    if (UIItemInterface* last = getLastPadCursorItem())
        manager->m_padCursorItem = last;
    else if (m_defaultItemId.isValid())
    {
        if (UIComponent* item = UIComponent::getChildComponent(m_defaultItemId, false))
            manager->m_padCursorItem = item;
    }
}
} // namespace ZOR
