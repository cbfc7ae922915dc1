#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "platform/system/PlatformSystem.h"

#include <cstdio>
#include <initializer_list>

namespace ZOR
{
namespace
{
constexpr f64 RatingTimer = 5.0;
constexpr f64 WarningTimer = 5.0;

String8 localisedText(u32 id)
{
    const LocalisationManager* texts =
        Singletons::m_this != nullptr ? Singletons::get().m_localisationManager : nullptr;
    return texts != nullptr ? texts->getText(LocalisationId(id)) : String8();
}

bool menuKnown(const StringID& menu)
{
    const UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::get().m_menuManager : nullptr;
    return menus != nullptr && menus->getUIMenu(menu) != nullptr;
}

bool oneOf(ErrorContext context, std::initializer_list<ErrorContext> contexts)
{
    for (ErrorContext c : contexts)
        if (c == context)
            return true;
    return false;
}
} // namespace

void TRCManagerAdapter_iOS::init()
{
    TRCManagerAdapter::init();
}

bool TRCManagerAdapter_iOS::checkSpaceDisk(ErrorContext context, u32 size)
{
    (void)context, (void)size;
    return true;
}

String8 TRCManagerAdapter_iOS::buildText(const String8& text, i32 iconType)
{
    if (iconType == -1)
        return text;
    String8 out = text;
    out += ' ';
    const ContextIconsManager* icons =
        Singletons::m_this != nullptr ? Singletons::get().m_contextIconsManager : nullptr;
    if (icons != nullptr)
        out += icons->getIconStr(1, iconType);
    return out;
}

TRCMessage_Base* TRCManagerAdapter_iOS::internal_buildAndAddMessage(ErrorContext context)
{
    const StringID generic(GenericMenu);
    const u32 mainController = getMainIndexPlayerControllerId();
    const u32 none = static_cast<u32>(-1);

    if (context == 104 || context == 105)
    {
        const StringID menu(context == 104 ? "menuGenericRatingEurope" : "menuGenericRatingAmerica");
        if (!menuKnown(menu))
            return nullptr;
        return new (MemoryId::mId_System) TRCMessage_NoButtonTimer(menu, context, -1, RatingTimer);
    }
    if (context == 106)
    {
        TRCMessage_AutoKill* message = new (MemoryId::mId_System) TRCMessage_AutoKill(StringID(""), context, -1);
        message->m_killIfCannotStart = true;
        return message;
    }
    if (context == 501)
    {
        auto* message = new (MemoryId::mId_System)
            TRCMessage_NoButtonCallback(generic, context, -1, new TRCMessage_Callback_WaitforPadState(-1, 0));
        message->buildFromLocalisationDetail(501, none);
        message->m_forceDisplay = true;
        return message;
    }
    if (context == 502 || context == 503)
    {
        const i32 controller = m_nextMessageController;
        auto* message = new (MemoryId::mId_System) TRCMessage_PadDeconnection(
            generic, context, -1, controller, new TRCMessage_Callback_WaitforPadState(controller, 0));
        const TRCLocalisation_Detail* detail = getTRCLocalisationDetail(502);
        String8 text = buildText(detail != nullptr ? detail->m_message.getText() : String8(), -1);
        char number[16];
        std::snprintf(number, sizeof number, " %d", controller + 1);
        text += number;
        message->forceTexts(String8(), text);
        if (static_cast<u32>(controller) == mainController)
            message->m_answeringController = controller;
        else
        {
            message->m_buttonText = buildText(detail != nullptr ? detail->m_buttonA.getText() : String8(), 0);
            message->m_answeringController = -1;
        }
        message->m_priority = 4;
        message->m_forceDisplay = true;
        const auto localPlayer = ZOR_HOOK(trcGameManagerHooks(), getLocalPlayerIndexFromControllerId);
        message->m_playerIndex =
            localPlayer != nullptr && controller >= 0 ? localPlayer(static_cast<u32>(controller)) : -1;
        message->m_pad = controller;
        return message;
    }
    if (context == 611 || context == 613 || context == 955)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_TwoButton(generic, context, -1);
        message->buildFromLocalisationDetail(context, mainController);
        if (context == 611)
            message->m_playerIndex = -1;
        if (context != 955)
            message->setCanBack(true);
        return message;
    }
    if (context == 817)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_TwoButton(StringID(RatingQuestionMenu), context, -1);
        message->buildFromLocalisationDetail(context, mainController);
        message->m_playerIndex = -1;
        return message;
    }
    if (context == 818)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_ThreeButton(StringID(RatingQuestionMenu), context, -1);
        message->buildFromLocalisationDetail(context, mainController);
        message->m_playerIndex = -1;
        return message;
    }
    if (context == 623)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_NoButtonTimer(generic, context, -1, WarningTimer);
        message->buildFromLocalisationDetail(context, none);
        message->m_isSystemMessage = false;
        return message;
    }
    if (context >= 811 && context <= 816)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_OneButton(generic, context, -1);
        message->buildFromLocalisationDetail(context, none);
        return message;
    }
    if (context >= 819 && context <= 822)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_OneButton(generic, context, -1);
        const String8 text = context == 822 ? String8("Mobile :: Local Notification Autorisation")
                                            : localisedText(context == 819   ? 2238u
                                                            : context == 820 ? 2324u
                                                                             : 2327u);
        message->forceTexts(String8(), text);
        message->m_buttonText = String8("Ok");
        return message;
    }
    if (context == 823)
    {
        auto* message = new (MemoryId::mId_System)
            TRCMessage_NoButtonCallback(generic, context, -1, new TRCMessage_Callback_DisclaimerDevice());
        message->forceTexts(String8(), localisedText(2421));
        message->m_forceDisplay = true;
        return message;
    }
    if (context == 907)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_Connecting(generic, context, -1);
        message->buildFromLocalisationDetail(context, mainController);
        return message;
    }
    if (context == 911)
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_Critical(StringID(""), context, -1);
        message->m_isSystemMessage = false;
        message->m_isPlayerSpecific = true;
        message->m_answeringController = m_nextMessageController;
        return message;
    }
    if (oneOf(context, {622, 626, 901, 902, 903, 904, 906, 913, 914, 951, 952, 953, 954, 956}))
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_OneButton(generic, context, -1);
        message->buildFromLocalisationDetail(context, mainController);
        return message;
    }
    return nullptr;
}

void TRCManagerAdapter_iOS::update(f32 dt)
{
    {
        const MessageCallScope scope(*this);
        answerFromScript();
    }
    TRCManagerAdapter::update(dt);
}

bool TRCManagerAdapter_iOS::answerFromScript()
{
    TRCMessage_Base* message = getCurrentMessage();
    if (message == nullptr || message->m_isHidden || !message->m_isActive || message->isStartFrame() ||
        PlatformMessageBox::getScriptedAnswerCount() == 0)
        return false;
    UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::get().m_menuManager : nullptr;
    UIMenuInterface* menu = menus != nullptr ? menus->getUIMenu(message->m_menuId) : nullptr;
    if (menu == nullptr || !menu->isDisplayed())
        return false;
    const i32 answer = PlatformMessageBox::show(message->m_title.cStr(), message->m_message.cStr(), 0, -1);
    const StringID button =
        answer >= 2 && answer <= 4 ? getButtonIDFromButtonType(static_cast<ButtonType>(answer - 2)) : StringID::Invalid;
    const UIItemInterface* item = button.isValid() ? menu->getChildComponent(button, true) : nullptr;
    if (item == nullptr || !item->getIsDisplay())
    {
        ZOR_LOG_WARNING("system message %d: no button answers %d (2, 3 and 4 name its buttons): answer dropped",
                        message->m_errorContext, answer);
        return true;
    }
    // As a touch on the button: the message takes its answer and closes.
    message->onValidate(button);
    return true;
}
} // namespace ZOR
