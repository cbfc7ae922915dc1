#pragma once

#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The message boxes of the system-message manager. A message has an error
// context, a priority, the id of the UI menu that shows it, its texts, its
// optional start and close callbacks and the flags the manager's display
// rules read. The manager drives it through start(), update(dt), kill() and
// killWithCallback(); the answer of the player arrives through its menu.
// This base only records answers (the result codes below); the boxes of
// TRCMessage_Boxes.h decide when an answer closes them.

namespace ZOR
{
class TRCLocalisation_Detail;
class UIItemInterface;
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

// Names a message of the system-message manager: the manager's slot for it
// and the generation of that slot when the message was registered. A slot's
// generation changes whenever its message goes, so a reference kept past its
// message resolves to nothing, never to a later message (wherever that one
// was allocated). The default reference names no message.
class TRCMessageRef
{
public:
    constexpr TRCMessageRef() = default;
    constexpr TRCMessageRef(u32 slot, u32 generation) : m_slot(slot), m_generation(generation) {}

    constexpr bool isValid() const { return m_generation != 0; }
    constexpr bool operator==(const TRCMessageRef& other) const
    {
        return m_slot == other.m_slot && m_generation == other.m_generation;
    }
    constexpr bool operator!=(const TRCMessageRef& other) const { return !(*this == other); }

    u32 m_slot = 0;
    u32 m_generation = 0; // 0: no message
};

class TRCMessage_Base
{
public:
    using StartCallback = bool (*)(TRCMessage_Base* message, void* userData);
    using CloseCallback = void (*)(const StringID& button, TRCMessage_Base* message, void* userData);

    // The message's answer.
    enum Result : i32
    {
        Result_Killed = -1,   // closed without an answer (killed, timed out, condition met)
        Result_None = 0,      // not answered yet
        Result_Validated = 1, // validated by an item that is none of the three buttons
        Result_Left = 2,      // button of type 0
        Result_Right = 3,     // button of type 1
        Result_Middle = 4,    // button of type 2 (middle, or the single button)
        Result_Back = 5,
    };

    TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode);
    virtual ~TRCMessage_Base();

    TRCMessage_Base(const TRCMessage_Base&) = delete;
    TRCMessage_Base& operator=(const TRCMessage_Base&) = delete;

    // While the menu is displayed: a validated item goes to onValidate(item),
    // a back item to onBack(item); after each the menu is locked for the rest
    // of the frame and its answer cleared.
    virtual void update(f32 dt);
    // The start callback (a refusal kills the message and calls the close
    // callbacks with -1), then false while the menu is already on screen;
    // else the menu's cursor is reset, the default button set, the start
    // frame recorded, the message no longer pending, buttons 0 to 2 hidden
    // (the derived boxes then show theirs).
    virtual bool start();
    // Title, text (as forced texts) and default button from the record when
    // there is one; the menu parameter in any case.
    virtual void buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value);
    // The manager's message, title and player fields of the menu.
    virtual void buildMessage();
    // Nothing here: the boxes with buttons decide.
    virtual void onValidate(UIItemInterface* item);
    // Only records the answer: 2, 3 or 4 for the items of button types 0, 1
    // and 2, else 1.
    virtual void onValidate(const StringID& itemId);
    // Only records the answer 5.
    virtual void onBack(UIItemInterface* item);
    virtual void setCanBack(bool canBack) { m_canBack = canBack; }
    virtual bool getCanBack() const { return m_canBack; }
    virtual bool getCanValidate() const { return m_canValidate; }

    // Looks the record of the context up in the manager's localisation (a
    // default record for a context it does not list), then builds from it.
    void buildFromLocalisationDetail(ErrorContext context, u32 value);
    // Copies both texts; they are no longer localised.
    void forceTexts(const String8& title, const String8& text);
    // Replaces the text and refreshes the menu's message field.
    void updateMessageText(const String8& text);
    // The close callback, then every listener of the manager.
    void callOnCloseCallback(const StringID& button);
    // Result -1 when none yet; no longer alive nor pending; the attachment
    // released; the manager's player field of the menu cleared. No callback.
    void kill();
    // kill(), then the close callbacks with -1.
    void killWithCallback();
    // True when there is no start callback or it accepts; a refusal kills
    // the message and calls the close callbacks with -1.
    bool checkStartCallback();
    // Whether start() succeeded in the frame now running: a press that
    // opened the box must not also close it.
    bool isStartFrame() const;

    void attach(TRCMessage_Attachment* attachment);
    bool isCritical() const { return m_isCritical; }
    // The manager's reference to this message while it is registered there
    // (invalid before and after).
    const TRCMessageRef& getRef() const { return m_ref; }
    ErrorContext getErrorContext() const { return m_errorContext; }

    String8 m_title;
    String8 m_message;
    bool m_isLocalised = true;        // texts from the localisation record; cleared by forceTexts
    bool m_isActive = true;           // alive: cleared by kill
    bool m_isHidden = true;           // pending: not started, or hidden for a higher priority
    bool m_forceDisplay = false;      // shown while the game is paused
    bool m_isPlayerSpecific = false;  // belongs to one controller
    bool m_isSystemMessage = true;    // pauses the game (level 2) while shown
    bool m_isPersistent = false;      // stays queued after it closed
    bool m_canShowAnytime = false;    // may show even when the game refuses messages
    i32 m_checkDisplayConditions = 1; // 0: always displayable
    i32 m_priority = 2;
    i32 m_errorCode = -1; // construction value
    StringID m_menuId;
    TRCMessage_Attachment* m_attachment = nullptr;
    i32 m_playerIndex = -1;         // shown in the menu's player field
    i32 m_answeringController = -1; // menu parameter given with the localisation record
    i32 m_pad = -1;                 // controller id of pad-disconnection boxes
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
    TRCMessageRef m_ref; // written by the manager only

protected:
    // Critical messages are opened by the platform, not through a UI menu.
    TRCMessage_Base(const StringID& menuId, ErrorContext errorContext, i32 errorCode, bool critical);

    bool m_canBack = false;
    bool m_canValidate = false;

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
