#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"

// The message boxes the system-message manager shows: boxes without buttons
// that close on a condition or a timer, boxes with one, two or three buttons,
// the pad-disconnection box and the box that waits for online connections.
// Each decides when it is answered and reports its answer (the result code)
// through its close callbacks, always with the invalid id.

namespace ZOR
{
namespace online
{
class Module;
}

// Closes when its condition answers true. Owns the condition.
class TRCMessage_NoButtonCallback : public TRCMessage_Base
{
public:
    TRCMessage_NoButtonCallback(const StringID& menuId, ErrorContext context, i32 value,
                                TRCMessage_Callback_Template* condition);
    ~TRCMessage_NoButtonCallback() override;

    void update(f32 dt) override;

    TRCMessage_Callback_Template* m_condition = nullptr;
};

// Closes in the first update after its duration has passed (the remaining
// time below 0, not at 0).
class TRCMessage_NoButtonTimer : public TRCMessage_Base
{
public:
    TRCMessage_NoButtonTimer(const StringID& menuId, ErrorContext context, i32 value, f64 duration);

    bool start() override;
    void update(f32 dt) override;

    f64 m_duration = 0.0;
    f64 m_remaining = 0.0;
};

// One button (button type 2). Any validation presses it; with an empty
// button text no button is shown and validation closes nothing. Back
// reaches the box only where its builder allows it (setCanBack). Neither the
// button nor back closes the box in the frame it started.
class TRCMessage_OneButton : public TRCMessage_Base
{
public:
    TRCMessage_OneButton(const StringID& menuId, ErrorContext context, i32 value);

    bool start() override;
    void buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value) override;
    using TRCMessage_Base::buildFromLocalisationDetail;
    void onValidate(UIItemInterface* item) override;
    void onValidate(const StringID& itemId) override;
    void onBack(UIItemInterface* item) override;

    String8 m_buttonText;
};

// One button, or closed when its condition answers true. Owns the condition.
class TRCMessage_OneButtonWithCB : public TRCMessage_OneButton
{
public:
    TRCMessage_OneButtonWithCB(const StringID& menuId, ErrorContext context, i32 value,
                               TRCMessage_Callback_Template* condition);
    ~TRCMessage_OneButtonWithCB() override;

    void update(f32 dt) override;

    TRCMessage_Callback_Template* m_condition = nullptr;
};

// A pad of a playing player was disconnected: closes when the pad is valid
// again, or on its button, which disconnects the pad's player.
class TRCMessage_PadDeconnection : public TRCMessage_OneButtonWithCB
{
public:
    TRCMessage_PadDeconnection(const StringID& menuId, ErrorContext context, i32 value, i32 pad,
                               TRCMessage_Callback_Template* condition = nullptr);

    // Starts only for a pad used by a local player with a player index;
    // otherwise asks to be aborted.
    bool start() override;
    void update(f32 dt) override;
    void onValidate(UIItemInterface* item) override;
    using TRCMessage_OneButton::onValidate;
};

// Left (type 0) and right (type 1) buttons. An action may ask the box to
// stay open (keep-open), which returns its result to 0.
class TRCMessage_TwoButton : public TRCMessage_Base
{
public:
    TRCMessage_TwoButton(const StringID& menuId, ErrorContext context, i32 value);

    bool start() override;
    void buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value) override;
    using TRCMessage_Base::buildFromLocalisationDetail;
    void update(f32 dt) override;
    void onValidate(UIItemInterface* item) override;
    void onValidate(const StringID& itemId) override;
    void onBack(UIItemInterface* item) override;
    virtual void onLeftButtonAction() {}
    virtual void onRightButtonAction() {}

    // Closes with the callbacks unless an action set keep-open.
    void mayKillWithCallback();

    String8 m_leftText;
    String8 m_rightText;
    bool m_keepOpen = false;
};

// Adds the middle button (type 2).
class TRCMessage_ThreeButton : public TRCMessage_TwoButton
{
public:
    TRCMessage_ThreeButton(const StringID& menuId, ErrorContext context, i32 value);

    bool start() override;
    void buildFromLocalisationDetail(const TRCLocalisation_Detail* detail, u32 value) override;
    using TRCMessage_Base::buildFromLocalisationDetail;
    void onValidate(const StringID& itemId) override;
    using TRCMessage_TwoButton::onValidate;
    virtual void onMidButtonAction() {}

    String8 m_middleText;
};

// Waits for online modules: animated dots after its text; closes when every
// module has settled, when it has no modules, or after 120 s. With
// wait-forever set it never closes by itself. Cannot be cancelled by back.
class TRCMessage_Connecting : public TRCMessage_Base
{
public:
    static constexpr f64 TimeOut = 120.0;

    TRCMessage_Connecting(const StringID& menuId, ErrorContext context, i32 value);

    bool start() override;
    void update(f32 dt) override;
    void onBack(UIItemInterface* item) override { (void)item; }

    // The modules are not owned.
    bool addModule(online::Module* module) { return m_modules.push_back(module); }

    // The built text ends in three dots: the text without them (empty for a
    // text of three characters or fewer).
    static String8 textWithoutDots(const String8& text);
    // The text, then one to three dots changing every half second of the
    // elapsed time, padded with spaces to four characters.
    static String8 animatedText(const String8& text, f64 elapsed);

    f64 m_startTime = 0.0;
    bool m_waitForever = false;
    vector<online::Module*, MemoryId::mId_Vector> m_modules;
    online::Module* m_firstModule = nullptr;
    String8 m_baseText;

private:
    bool m_baseTextTaken = false;
};
} // namespace ZOR
