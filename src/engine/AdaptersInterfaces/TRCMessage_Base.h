#pragma once

#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The message boxes of the system-message manager. A message has an error
// context, a priority, the id of the UI menu that shows it, its texts, its
// optional start and close callbacks and the flags the manager's display
// rules read. The manager drives it through start(), update(dt), kill() and
// killWithCallback(); the answer of the player arrives through its menu.

namespace ZOR
{
class TRCLocalisation_Detail;
class UIItem;
using ErrorContext = i32;

// An object attached to a message (e.g. a pending operation waiting for the
// answer). The message does not own it: on kill it clears the attached flag
// and calls onDetached.
class TRCMessage_Attachment
{
public:
    TRCMessage_Attachment() = default;
    virtual ~TRCMessage_Attachment() = default;

    virtual void onAttached() {}
    virtual void onDetached() {}

    bool isAttached() const { return m_attached != 0; }

    u8 m_attached = 0;
};

class TRCMessage_Base
{
public:
    using StartCallback = bool (*)(TRCMessage_Base* message, void* userData);
    using CloseCallback = void (*)(const StringID& button, TRCMessage_Base* message, void* userData);

    // Result values: none, killed, then the answers.
    enum Result : i32
    {
        Result_Killed = -1,
        Result_None = 0,
        Result_ButtonA = 1,
        Result_ButtonB = 2,
        Result_ButtonC = 3,
        Result_Back = 4,
    };

    TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode);
    virtual ~TRCMessage_Base();

    TRCMessage_Base(const TRCMessage_Base&) = delete;
    TRCMessage_Base& operator=(const TRCMessage_Base&) = delete;

    // Reads the answer the menu holds: a validated item (onValidate) or a
    // back (onBack); the answer is then cleared from the menu.
    virtual void update(f32 dt);
    // The start callback (a refusal kills the message and calls the close
    // callbacks with -1), then false while the menu is already on screen;
    // else the menu's cursor is reset, the default button set, the start
    // frame recorded, the message no longer hidden, buttons 0 to 2 hidden.
    virtual bool start();
    // Title, message and default button from the record (when not null),
    // then the answering controller.
    virtual void buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 controller);
    // The manager's message, title and player fields of the menu.
    virtual void buildMessage();
    // The validated item's id.
    virtual void onValidate(UIItem* item);
    // The answer of the button (its result from the button's type), the
    // close callbacks with that id, then kill.
    virtual void onValidate(const StringID& button);
    // When the message may be left by back: result 4, the close callbacks
    // with the item's id (-1 without one), then kill.
    virtual void onBack(UIItem* item);
    virtual void setCanBack(bool canBack) { m_canBack = canBack; }
    virtual bool getCanBack() const { return m_canBack; }
    virtual bool getCanValidate() const { return m_canValidate; }

    // Looks the record of the context up in the manager's localisation, then
    // builds from it.
    void buildFromLocalisationDetail(ErrorContext context, u32 controller);
    // The close callback, then every listener of the manager.
    void callOnCloseCallback(const StringID& button);
    // Result -1 when none yet; inactive and no longer hidden; the attachment
    // released; the manager's player field of the menu refreshed. No callback.
    void kill();
    void killWithCallback();
    // True when there is no start callback or it accepts; a refusal kills
    // the message and calls the close callbacks with -1.
    bool checkStartCallback();

    void attach(TRCMessage_Attachment* attachment);
    bool isCritical() const { return m_isCritical; }

    String8 m_title;
    String8 m_message;
    bool m_isActive = true;
    bool m_isHidden = true;
    bool m_forceDisplay = false;
    bool m_isPlayerSpecific = false;
    bool m_isSystemMessage = true;
    bool m_isPersistent = false;
    bool m_canShowAnytime = false;
    i32 m_checkDisplayConditions = 1;
    i32 m_priority = 2;
    i32 m_errorCode = -1;
    StringID m_menuId;
    TRCMessage_Attachment* m_attachment = nullptr;
    i32 m_playerIndex = -1;
    i32 m_answeringController = -1;
    bool m_killIfCannotStart = false;
    u32 m_startFrame = 0;
    i32 m_ownerPlayer = -1;
    StartCallback m_startCallback = nullptr;
    CloseCallback m_closeCallback = nullptr;
    void* m_startUserData = nullptr;
    void* m_closeUserData = nullptr;
    ErrorContext m_errorContext = 0;
    i32 m_result = Result_None;
    i32 m_defaultButton = -1;

protected:
    // Critical messages are opened by the platform, not through a UI menu.
    TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode, bool critical);

    bool m_canBack = true;
    bool m_canValidate = true;

private:
    bool m_isCritical = false;
};

// The message kind the platform shows itself (TRCManagerAdapter's
// internal_openUISystemMessage).
class TRCMessage_Critical : public TRCMessage_Base
{
public:
    TRCMessage_Critical(const StringID& menuId, ErrorContext errorContext, i32 errorCode)
        : TRCMessage_Base(menuId, errorContext, errorCode, true)
    {
    }
};

// Conditions a message waits for.
class TRCMessage_Callback_Template
{
public:
    TRCMessage_Callback_Template() = default;
    virtual ~TRCMessage_Callback_Template() = default;
    virtual bool check() = 0;
};

// Waits until an examined player's input device is valid (mode 0) or until
// one is not (mode 1). Player -1 examines players 0 to the manager's player
// count - 1.
class TRCMessage_Callback_WaitforPadState : public TRCMessage_Callback_Template
{
public:
    TRCMessage_Callback_WaitforPadState(i32 playerIndex, i32 waitMode)
        : m_playerIndex(playerIndex), m_waitMode(waitMode)
    {
    }
    bool check() override;

    i32 m_playerIndex = -1;
    i32 m_waitMode = 0;
};

class TRCMessage_Callback_DisclaimerDevice : public TRCMessage_Callback_Template
{
public:
    bool check() override { return false; }
};
} // namespace ZOR
