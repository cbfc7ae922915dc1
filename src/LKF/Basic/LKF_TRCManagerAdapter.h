#pragma once

#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"

// The game's system-message manager, created by the program in place of the
// platform's (ApplicationFramework::setSystemMessageManagerCreator with
// create). It builds the game's own messages (contexts 1001 to 1007), fills
// the fields of the message menus, answers the manager's questions about the
// game and starts a new game or a save load for the main menu.

namespace ZOR
{
class UIComponent;

// A message whose text animates as if a connection were under way: its
// text without the last three characters, then one to three dots.
class TRCMessage_FakeConnecting : public TRCMessage_Base
{
public:
    TRCMessage_FakeConnecting(const StringID& menuId, ErrorContext context, i32 value)
        : TRCMessage_Base(menuId, context, value)
    {
    }

    bool start() override;
    void update(f32 dt) override;

    const String8& getBaseText() const { return m_baseText; }

private:
    String8 m_baseText;
    bool m_baseTextTaken = false;
    f64 m_startTime = 0.0;
};

class LKF_TRCManagerAdapter : public TRCManagerAdapter_iOS
{
public:
    // Fields of the message menus.
    static constexpr u32 MessageTextField = 0xC3EC1D13u;
    static constexpr u32 TitleField = 0xBCDA9AB9u;
    static constexpr u32 PlayerIconField = 0xF852967Fu;
    // Buttons of types 0, 1 and 2.
    static constexpr u32 ButtonIds[3] = {0x3DC537A1u, 0x01FDA2DAu, 0xDDF0FE18u};
    // The game's contexts.
    static constexpr ErrorContext Context_LoadFailed = 1001;
    static constexpr ErrorContext Context_EnumerationFailed = 1002;
    static constexpr ErrorContext Context_QuitConfirm = 1003;
    static constexpr ErrorContext Context_QuitConfirmNoSave = 1004;
    static constexpr ErrorContext Context_EraseConfirm = 1005;
    static constexpr ErrorContext Context_Info = 1006;
    static constexpr ErrorContext Context_FakeConnecting = 1007;
    // Lock reason of the buttons.
    static constexpr u32 ButtonLockReason = 128;

    // A new manager (memory category 10, an aligned block as every adapter of
    // the registry); the program's creator.
    static TRCManagerAdapter* create();

    LKF_TRCManagerAdapter() = default;
    ~LKF_TRCManagerAdapter() override = default;

    TRCMessage_Base* buildGameplayMessage(ErrorContext context, const online::Error* error) override;

    // The field's component in the loaded menu, or null.
    static UIComponent* getUIComponent(const StringID& menu, const StringID& field);
    void buildPlayerField(const StringID& menu, u32 player, bool clear) override;
    void buildMessageField(const StringID& menu, const String8& text, bool clear) override;
    // Shows the title only when it is not empty.
    void buildTitleField(const StringID& menu, const String8& text, bool clear) override;
    void buildButtonField(const StringID& menu, const String8& text, ButtonType button) override;
    void setDefaultButton(const StringID& menu, ButtonType button) override;
    // Locks the button (reason 128) when the flag is set.
    void setButtonIsEnable(const StringID& menu, bool enable, ButtonType button) override;
    void setButtonIsVisible(const StringID& menu, bool visible, ButtonType button) override;
    bool isButtonTypeValidated(UIItemInterface* item, ButtonType button) override;
    void resetValidateState(const StringID& menu) override;
    void setIsLockedMenu(const StringID& menu, bool locked) override;
    StringID getButtonIDFromButtonType(ButtonType button) override;

    // The game's pause level is above 0.
    bool isGamePaused() const override;
    // The current game screen's answer (false without one).
    bool isGameCanBePaused() override;
    // False on the boot, loading and main-menu screens.
    bool isPlayableScreen() override;
    void onBacktoPressStartInMainMenu() override;
    // The game has no boot sequence: false, and the boot warning counts as
    // not shown, so the next one shows again.
    bool needBootSequence() override
    {
        clearWarningBootMessageShown();
        return false;
    }
    bool checkFreeSpaceForSaves() override { return true; }
    // The game answers 2 here, which callers read as true.
    bool checkCorruptedSaves() override { return true; }
    // True without loading when saving is disabled; else whether the
    // savegame adapter accepted the slot's load for the main controller.
    bool startLoad(u32 slot) const override;
    // A new universe that keeps the options, saved as progress in slot 0.
    void newGameInMainMenu() const override;
};
} // namespace ZOR
