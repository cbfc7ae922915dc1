#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/online/Module.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"

namespace ZOR
{
namespace
{
void showButton(const StringID& menuId, const String8& text, ButtonType button)
{
    if (TRCManagerAdapter* manager = TRCManagerAdapter::getptr())
    {
        manager->setButtonIsVisible(menuId, true, button);
        manager->buildButtonField(menuId, text, button);
    }
}

f64 currentTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}

i32 localPlayerIndexOfPad(i32 pad)
{
    if (pad < 0)
        return -1;
    const auto exists = ZOR_HOOK(trcGameManagerHooks(), exists);
    if (exists == nullptr || !exists())
        return -1;
    const auto localPlayerIndex = ZOR_HOOK(trcGameManagerHooks(), getLocalPlayerIndexFromControllerId);
    return localPlayerIndex != nullptr ? localPlayerIndex(static_cast<u32>(pad)) : -1;
}
} // namespace

// --- No button ---------------------------------------------------------------

TRCMessage_NoButtonCallback::TRCMessage_NoButtonCallback(const StringID& menuId, ErrorContext context, i32 value,
                                                         TRCMessage_Callback_Template* condition)
    : TRCMessage_Base(menuId, context, value), m_condition(condition)
{
}

TRCMessage_NoButtonCallback::~TRCMessage_NoButtonCallback()
{
    delete m_condition;
}

void TRCMessage_NoButtonCallback::update(f32 dt)
{
    TRCMessage_Base::update(dt);
    if (m_isActive && m_condition && m_condition->check())
        killWithCallback();
}

TRCMessage_NoButtonTimer::TRCMessage_NoButtonTimer(const StringID& menuId, ErrorContext context, i32 value,
                                                   f64 duration)
    : TRCMessage_Base(menuId, context, value), m_duration(duration), m_remaining(duration)
{
}

bool TRCMessage_NoButtonTimer::start()
{
    const bool started = TRCMessage_Base::start();
    m_remaining = m_duration;
    return started;
}

void TRCMessage_NoButtonTimer::update(f32 dt)
{
    TRCMessage_Base::update(dt);
    if (!m_isActive)
        return;
    m_remaining -= static_cast<f64>(dt);
    if (m_remaining < 0.0)
        killWithCallback();
}

// --- One button ------------------------------------------------------------------

// A box with buttons can be validated: its menu takes validations only when
// the box allows them, and nothing else grants it. Back stays refused unless
// the box's builder allows it (setCanBack).
TRCMessage_OneButton::TRCMessage_OneButton(const StringID& menuId, ErrorContext context, i32 value)
    : TRCMessage_Base(menuId, context, value)
{
    m_canValidate = true;
}

bool TRCMessage_OneButton::start()
{
    m_defaultButton = ButtonType_C;
    if (!TRCMessage_Base::start())
        return false;
    if (!m_buttonText.isEmpty())
        showButton(m_menuId, m_buttonText, ButtonType_C);
    return true;
}

void TRCMessage_OneButton::buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value)
{
    TRCMessage_Base::buildFromLocalisationDetail(detail, value);
    if (detail)
        m_buttonText = detail->m_buttonA.getText();
}

void TRCMessage_OneButton::onValidate(UIItemInterface* item)
{
    (void)item;
    m_result = Result_Validated;
    if (!m_buttonText.isEmpty() && !isStartFrame())
        killWithCallback();
}

void TRCMessage_OneButton::onValidate(const StringID& itemId)
{
    (void)itemId;
    onValidate(static_cast<UIItemInterface*>(nullptr));
}

void TRCMessage_OneButton::onBack(UIItemInterface* item)
{
    (void)item;
    m_result = Result_Back;
    if (!isStartFrame())
        killWithCallback();
}

TRCMessage_OneButtonWithCB::TRCMessage_OneButtonWithCB(const StringID& menuId, ErrorContext context, i32 value,
                                                       TRCMessage_Callback_Template* condition)
    : TRCMessage_OneButton(menuId, context, value), m_condition(condition)
{
}

TRCMessage_OneButtonWithCB::~TRCMessage_OneButtonWithCB()
{
    delete m_condition;
}

void TRCMessage_OneButtonWithCB::update(f32 dt)
{
    TRCMessage_OneButton::update(dt);
    if (m_isActive && m_condition && m_condition->check())
        killWithCallback();
}

TRCMessage_PadDeconnection::TRCMessage_PadDeconnection(const StringID& menuId, ErrorContext context, i32 value, i32 pad,
                                                       TRCMessage_Callback_Template* condition)
    : TRCMessage_OneButtonWithCB(menuId, context, value, condition)
{
    m_pad = pad;
}

bool TRCMessage_PadDeconnection::start()
{
    if (localPlayerIndexOfPad(m_pad) == -1)
    {
        m_killIfCannotStart = true;
        return false;
    }
    return TRCMessage_OneButtonWithCB::start();
}

void TRCMessage_PadDeconnection::update(f32 dt)
{
    TRCMessage_OneButtonWithCB::update(dt);
    if (!m_isActive || m_pad < 0)
        return;
    const ZInputManager* input = Singletons::m_this ? Singletons::m_this->m_inputManager : nullptr;
    if (input && input->isDeviceValid(static_cast<u32>(m_pad)))
        killWithCallback();
}

void TRCMessage_PadDeconnection::onValidate(UIItemInterface* item)
{
    TRCMessage_OneButton::onValidate(item);
    const auto exists = ZOR_HOOK(trcGameManagerHooks(), exists);
    if (exists == nullptr || !exists())
        return;
    // The pad that paused the game hands the pause over to the main player.
    const auto getIndexPauseOwner = ZOR_HOOK(trcGameManagerHooks(), getIndexPauseOwner);
    const auto setIndexMainPauseOwner = ZOR_HOOK(trcGameManagerHooks(), setIndexMainPauseOwner);
    if (getIndexPauseOwner && setIndexMainPauseOwner && m_pad >= 0 && getIndexPauseOwner() == static_cast<u32>(m_pad))
    {
        const TRCManagerAdapter* manager = TRCManagerAdapter::getptr();
        setIndexMainPauseOwner(manager ? manager->getMainIndexPlayerControllerId() : 0xFFFFFFFFu);
    }
    if (auto changePlayerConnection = ZOR_HOOK(trcGameManagerHooks(), changePlayerConnection))
    {
        const i32 player = localPlayerIndexOfPad(m_pad);
        changePlayerConnection(false, static_cast<u32>(player), 0xFFFFFFFFu, false);
    }
}

// --- Two and three buttons ------------------------------------------------------

// Validatable, back refused unless allowed, as the one-button box.
TRCMessage_TwoButton::TRCMessage_TwoButton(const StringID& menuId, ErrorContext context, i32 value)
    : TRCMessage_Base(menuId, context, value)
{
    m_canValidate = true;
}

bool TRCMessage_TwoButton::start()
{
    if (!TRCMessage_Base::start())
        return false;
    showButton(m_menuId, m_leftText, ButtonType_A);
    showButton(m_menuId, m_rightText, ButtonType_B);
    return true;
}

void TRCMessage_TwoButton::buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value)
{
    TRCMessage_Base::buildFromLocalisationDetail(detail, value);
    if (detail)
    {
        m_leftText = detail->m_buttonA.getText();
        m_rightText = detail->m_buttonB.getText();
    }
}

void TRCMessage_TwoButton::update(f32 dt)
{
    m_keepOpen = false;
    TRCMessage_Base::update(dt);
}

void TRCMessage_TwoButton::onValidate(UIItemInterface* item)
{
    onValidate(item ? item->getFriendlyID() : StringID::Invalid);
}

void TRCMessage_TwoButton::onValidate(const StringID& itemId)
{
    TRCMessage_Base::onValidate(itemId);
    switch (m_result)
    {
    case Result_Validated:
        mayKillWithCallback();
        break;
    case Result_Left:
        onLeftButtonAction();
        mayKillWithCallback();
        break;
    case Result_Right:
        onRightButtonAction();
        mayKillWithCallback();
        break;
    default:
        break;
    }
}

void TRCMessage_TwoButton::mayKillWithCallback()
{
    if (m_keepOpen)
    {
        m_result = Result_None;
        return;
    }
    killWithCallback();
}

void TRCMessage_TwoButton::onBack(UIItemInterface* item)
{
    (void)item;
    m_result = Result_Back;
    if (!isStartFrame())
        killWithCallback();
}

TRCMessage_ThreeButton::TRCMessage_ThreeButton(const StringID& menuId, ErrorContext context, i32 value)
    : TRCMessage_TwoButton(menuId, context, value)
{
}

bool TRCMessage_ThreeButton::start()
{
    if (!TRCMessage_TwoButton::start())
        return false;
    showButton(m_menuId, m_middleText, ButtonType_C);
    return true;
}

void TRCMessage_ThreeButton::buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value)
{
    TRCMessage_TwoButton::buildFromLocalisationDetail(detail, value);
    if (detail)
        m_middleText = detail->m_buttonC.getText();
}

void TRCMessage_ThreeButton::onValidate(const StringID& itemId)
{
    TRCMessage_TwoButton::onValidate(itemId);
    if (m_result == Result_Middle)
    {
        onMidButtonAction();
        mayKillWithCallback();
    }
}

// --- Connecting --------------------------------------------------------------------

TRCMessage_Connecting::TRCMessage_Connecting(const StringID& menuId, ErrorContext context, i32 value)
    : TRCMessage_Base(menuId, context, value)
{
}

String8 TRCMessage_Connecting::textWithoutDots(const String8& text)
{
    const u32 length = text.getLen();
    return length > 3 ? text.substr(0, length - 3) : String8();
}

String8 TRCMessage_Connecting::animatedText(const String8& text, f64 elapsed)
{
    const u32 dots = static_cast<u32>(static_cast<i64>(elapsed * 2.0) % 3) + 1;
    char suffix[5] = {' ', ' ', ' ', ' ', '\0'};
    for (u32 i = 0; i < dots; ++i)
        suffix[i] = '.';
    String8 out = text;
    out += suffix;
    return out;
}

bool TRCMessage_Connecting::start()
{
    if (!TRCMessage_Base::start())
        return false;
    m_startTime = currentTime();
    return true;
}

void TRCMessage_Connecting::update(f32 dt)
{
    (void)dt;
    if (!m_isActive)
        return;
    const f64 now = currentTime();
    if (m_startTime == 0.0)
        m_startTime = now;
    if (m_waitForever)
        return;
    if (now - m_startTime > TimeOut || m_modules.empty())
    {
        killWithCallback();
        return;
    }

    // The text ends in three dots when built: they are replaced by one to
    // three dots changing every half second, completed with spaces so the
    // suffix is always four characters long.
    if (!m_baseTextTaken)
    {
        m_baseText = textWithoutDots(m_message);
        m_baseTextTaken = true;
    }
    // A clock read before the start (a replaced system adapter) counts as the start.
    updateMessageText(animatedText(m_baseText, now > m_startTime ? now - m_startTime : 0.0));

    m_firstModule = m_modules[0];
    for (u32 i = 0; i < m_modules.size(); ++i)
    {
        const online::Module* module = m_modules[i];
        // A missing module has nothing left to wait for.
        const bool settled =
            !module || (!module->isConnecting() &&
                        (module->isFullyConnected() || module->isFullyDisconnected() || module->isDisconnected()));
        if (!settled)
            return;
    }
    killWithCallback();
}
} // namespace ZOR
