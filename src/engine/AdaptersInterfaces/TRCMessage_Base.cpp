#include "engine/AdaptersInterfaces/TRCMessage_Base.h"

#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"

namespace ZOR
{
namespace
{
UIMenuManager* messageMenus()
{
    return Singletons::m_this ? Singletons::m_this->m_menuManager : nullptr;
}
} // namespace

TRCMessage_Base::TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode)
    : TRCMessage_Base(menuId, errorContext, errorCode, false)
{
}

TRCMessage_Base::TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode, bool critical)
    : m_errorCode(errorCode), m_menuId(menuId), m_errorContext(errorContext), m_isCritical(critical)
{
}

TRCMessage_Base::~TRCMessage_Base()
{
    if (m_attachment)
    {
        m_attachment->m_attached = 0;
        m_attachment->onDetached();
        m_attachment = nullptr;
    }
}

void TRCMessage_Base::attach(TRCMessage_Attachment* attachment)
{
    m_attachment = attachment;
    if (attachment)
    {
        attachment->m_attached = 1;
        attachment->onAttached();
    }
}

void TRCMessage_Base::update(f32)
{
    UIMenuManager* menus = messageMenus();
    UIMenuInterface* menu = menus ? menus->getUIMenu(m_menuId) : nullptr;
    if (!menu || !menu->isDisplayed())
        return;
    if (UIItemInterface* validated = menu->getValidateItem())
    {
        onValidate(validated);
        menu->setIsLocked(true, UIItemInterface::UIState_LockedByGame);
        menu->resetValidateState();
    }
    if (UIItemInterface* back = menu->getBackItem())
    {
        onBack(back);
        menu->setIsLocked(true, UIItemInterface::UIState_LockedByGame);
        menu->resetValidateState();
    }
}

bool TRCMessage_Base::checkStartCallback()
{
    if (!m_startCallback || m_startCallback(this, m_startUserData))
        return true;
    kill();
    callOnCloseCallback(StringID::Invalid);
    return false;
}

bool TRCMessage_Base::start()
{
    if (!checkStartCallback())
        return false;
    UIMenuManager* menus = messageMenus();
    if (menus && menus->isDisplayUIMenu(m_menuId))
        return false;
    if (UIMenuInterface* menu = menus ? menus->getUIMenu(m_menuId) : nullptr)
        menu->resetLastPadCursorSelectedItem();
    TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    if (m_defaultButton != -1 && manager)
        manager->setDefaultButton(m_menuId, static_cast<ButtonType>(m_defaultButton));
    m_startFrame = Singletons::m_this ? Singletons::m_this->m_frameNumber : 0;
    m_isHidden = false;
    if (m_menuId.isValid() && manager)
    {
        for (i32 button = ButtonType_A; button <= ButtonType_C; ++button)
            manager->setButtonIsVisible(m_menuId, false, static_cast<ButtonType>(button));
    }
    return true;
}

bool TRCMessage_Base::isStartFrame() const
{
    const u32 frame = Singletons::m_this ? Singletons::m_this->m_frameNumber : 0;
    return frame == m_startFrame;
}

void TRCMessage_Base::buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value)
{
    if (detail)
    {
        forceTexts(detail->m_title.getText(), detail->m_message.getText());
        m_defaultButton = static_cast<i32>(detail->m_defaultButton);
    }
    m_answeringController = static_cast<i32>(value);
}

void TRCMessage_Base::buildFromLocalisationDetail(ErrorContext context, u32 value)
{
    const TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    buildFromLocalisationDetail(manager ? manager->getTRCLocalisationDetail(context) : nullptr, value);
}

void TRCMessage_Base::forceTexts(const String8& title, const String8& text)
{
    m_title = title;
    m_message = text;
    m_isLocalised = false;
}

void TRCMessage_Base::updateMessageText(const String8& text)
{
    m_message = text;
    if (TRCManagerAdapter* manager = TRCManagerAdapter::getptr())
        manager->buildMessageField(m_menuId, m_message, false);
}

void TRCMessage_Base::buildMessage()
{
    TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    if (!manager)
        return;
    manager->buildMessageField(m_menuId, m_message, false);
    manager->buildTitleField(m_menuId, m_title, false);
    manager->buildPlayerField(m_menuId, static_cast<u32>(m_playerIndex), false);
}

void TRCMessage_Base::onValidate(UIItemInterface* item)
{
    (void)item;
}

void TRCMessage_Base::onValidate(const StringID& itemId)
{
    m_result = Result_Validated;
    TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    if (!manager || !itemId.isValid())
        return;
    // Checked in this order: an item listed for two slots answers as the first.
    static constexpr struct
    {
        ButtonType type;
        Result result;
    } slots[] = {{ButtonType_B, Result_Right}, {ButtonType_A, Result_Left}, {ButtonType_C, Result_Middle}};
    for (const auto& slot : slots)
    {
        if (manager->getButtonIDFromButtonType(slot.type) == itemId)
        {
            m_result = slot.result;
            return;
        }
    }
}

void TRCMessage_Base::onBack(UIItemInterface* item)
{
    (void)item;
    m_result = Result_Back;
}

void TRCMessage_Base::callOnCloseCallback(const StringID& button)
{
    if (m_closeCallback)
        m_closeCallback(button, this, m_closeUserData);
    TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    if (!manager)
        return;
    // A listener may add or remove listeners: walk by index over the count
    // at each step.
    for (u32 i = 0; i < manager->getListenerCount(); ++i)
    {
        const TRCManagerAdapter::TRCListener listener = manager->getListener(i);
        if (listener.m_callback)
            listener.m_callback(button, this, listener.m_userData);
    }
}

void TRCMessage_Base::kill()
{
    if (m_result == Result_None)
        m_result = Result_Killed;
    m_isActive = false;
    m_isHidden = false;
    if (m_attachment)
    {
        m_attachment->m_attached = 0;
        m_attachment->onDetached();
        m_attachment = nullptr;
    }
    if (TRCManagerAdapter* manager = TRCManagerAdapter::getptr())
        manager->buildPlayerField(m_menuId, static_cast<u32>(m_playerIndex), true);
}

void TRCMessage_Base::killWithCallback()
{
    kill();
    callOnCloseCallback(StringID::Invalid);
}

bool TRCMessage_Callback_WaitforPadState::check()
{
    const ZInputManager* input = Singletons::m_this ? Singletons::m_this->m_inputManager : nullptr;
    TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
    if (!input)
        return false;
    u32 first = static_cast<u32>(m_playerIndex);
    u32 end = first + 1;
    if (m_playerIndex == -1)
    {
        first = 0;
        end = manager ? manager->getPlayerCount() : 1;
    }
    for (u32 player = first; player < end; ++player)
    {
        const bool valid = input->isDeviceValid(player);
        if ((m_waitMode == 0 && valid) || (m_waitMode == 1 && !valid))
            return true;
    }
    return false;
}
} // namespace ZOR
