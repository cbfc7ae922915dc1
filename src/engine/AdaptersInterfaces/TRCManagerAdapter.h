#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/TemplateManager/TemplateDatabase.h"

// Base of the system-message manager: the one object that shows platform and
// game message boxes one at a time, in an order decided by priority and
// arrival, pauses the game while a system message is on screen, and tells
// registered listeners how each box was closed.
//
// Waiting messages are kept as a stack: the most recent one becomes current
// when none is, and a strictly higher priority pre-empts the current one
// (which goes back to waiting). The platform builds the message of each
// context (internal_buildAndAddMessage); the texts come from the localisation
// template found through the alias "localisationTRC".
//
// Every message the manager holds (built and not yet destroyed) sits in a
// slot of its own, named by a TRCMessageRef (slot and generation). A gameplay
// message is handed out and taken back by that reference, never by address:
// callers may keep the reference addGameplayMessage returned after the
// message was dropped by clearMessages or removed after display, and
// removeGameplayMessage then finds nothing, even when a newer message was
// allocated where the old one lived.

namespace ZOR
{
class UIMenuInterface;
class UIItemInterface;
class Path;

enum FileOperation : u32;

namespace online
{
class Module;
class Error;
} // namespace online

// Pause levels of the game (the system messages pause at level 2).
enum GamePauseLevel : i32
{
    GamePauseLevel_None = 0,
    GamePauseLevel_Gameplay = 1,
    GamePauseLevel_SystemMessage = 2,
};

enum AllowTracking : i32
{
    AllowTracking_Unknown = 0,
    AllowTracking_Yes = 1,
    AllowTracking_No = 2,
};

// A job the platform runs beside the messages; started by the task update
// when its three state bytes read clear, set, clear.
class TRCTask
{
public:
    TRCTask() = default;
    virtual ~TRCTask() = default;
    virtual void update() {}
    virtual void start() = 0;

    u8 m_state[3] = {0, 0, 0};
};

class TRCManagerAdapter : public TemplateSingleton<TRCManagerAdapter>
{
public:
    using ListenerCallback = void (*)(const StringID& button, TRCMessage_Base* message, void* userData);
    struct TRCListener
    {
        ListenerCallback m_callback = nullptr;
        void* m_userData = nullptr;
    };

    // The game manager lives above the engine (TRCGameManagerHooks).

    static constexpr const char* LocalisationAlias = "localisationTRC";
    static constexpr ErrorContext Context_DeleteConfirmation = 611;
    static constexpr ErrorContext Context_WarningBoot = 623;
    static constexpr ErrorContext Context_PlatformAvailability = 911;
    static constexpr ErrorContext Context_NoMaskFlash = 907;
    static constexpr ErrorContext Context_AnytimeAbove = 1000;
    static constexpr f64 MaskRefreshDelay = 0.75;
    // Localisation ids of the platform alert about missing disk space.
    static constexpr u32 LocId_DiskSpaceTitle = 2400;
    static constexpr u32 LocId_DiskSpaceMessage = 2437;

    // Shows the platform alert about missing disk space (title 2400, message
    // 2437 in the current language) through the system adapter; false when
    // there is no system adapter.
    static bool displayDiskSpaceWarning();

    // Becomes the instance; room for 5 tasks. Nothing is accepted until init().
    TRCManagerAdapter();
    // Releases the localisation template, destroys every message and task,
    // removes the file callback it installed.
    virtual ~TRCManagerAdapter();

    TRCManagerAdapter(const TRCManagerAdapter&) = delete;
    TRCManagerAdapter& operator=(const TRCManagerAdapter&) = delete;

    // --- Messages -------------------------------------------------------

    // The current message, then the waiting ones in queue order: the first
    // of the context that is not player-specific or is owned by the next
    // message's player.
    TRCMessage_Base* existsMessage(ErrorContext context) const;
    // An existing message of the context, the new one the platform built, or
    // null (before init, with system messages disabled, or when the
    // platform builds none).
    TRCMessage_Base* addMessage(ErrorContext context, bool persistent = false,
                                TRCMessage_Base::StartCallback startCallback = nullptr, void* startUserData = nullptr,
                                TRCMessage_Base::CloseCallback closeCallback = nullptr, void* closeUserData = nullptr);
    // A new gameplay message (never pausing the game), by reference; an
    // invalid reference when one of the context exists or none is built.
    TRCMessageRef addGameplayMessage(ErrorContext context, bool persistent, const online::Error* error);
    // For a message the manager still holds: clears its persistence when
    // asked and kills it when active. A reference whose message is gone is
    // ignored.
    void removeGameplayMessage(TRCMessageRef message, bool clearPersistent);
    void addListener(ListenerCallback callback, void* userData);
    bool removeListener(ListenerCallback callback, void* userData);
    // A shown, non-critical current message is killed with its callbacks
    // (button -1), then the messages are updated with a zero step.
    void killCurrentMessage();
    // The current message: killed with callbacks when persistent (it stays
    // current), else removed at once. The waiting messages are destroyed
    // without any callback.
    void clearMessages();
    i32 getcurrentErrorCode() const;
    bool isTRCAndSaveAvailable() const;
    bool isAsyncSaveError() const;
    void setAllowTracking(AllowTracking allow) { m_allowTracking = allow; }
    AllowTracking getAllowTracking() const { return m_allowTracking; }
    void storageDeviceChange(bool changed) { m_storageDeviceChanged = changed; }
    bool isStorageDeviceChanged() const { return m_storageDeviceChanged; }
    bool askForDelete();
    bool setWarningBootMessage();
    bool _isWarningBootMessageBeingDisplayed() const;
    void killCurrentTRCOrSaveOperation();
    void killAllTRCOrSaveOperation();

    // --- Localisation ---------------------------------------------------

    // The first record of the context; the constructed default record when
    // none matches or no template is loaded. Never null.
    const TRCLocalisation_Detail* getTRCLocalisationDetail(ErrorContext context) const;
    // Loads the template of the alias "localisationTRC" and keeps it; false
    // when it cannot be had.
    [[nodiscard]] bool loadLUAFileForTRCLocalisation();
    const TRCLocalisation_Template* getLocalisationTemplate() const { return m_localisationTemplate; }

    // The file layer's operation-result callback: operations 0 to 5 go
    // through checkIOError with contexts 706, 704, 707, 703, 709, 708.
    static int OnFileOperationResultCallback(FileOperation operation, int result);

    // --- Platform and game operations -------------------------------------

    virtual bool internal_isPlatformAvailableForMessage() const { return true; }
    virtual bool internal_openUISystemMessage(TRCMessage_Critical* message)
    {
        (void)message;
        return true;
    }
    // The platform builds the message of a context (null: none).
    virtual TRCMessage_Base* internal_buildAndAddMessage(ErrorContext context)
    {
        (void)context;
        return nullptr;
    }
    virtual void onFirstTRCFrame();
    // When enabled: the message update, then the task update.
    virtual void update(f32 dt);
    // Sets the enabled and messages-accepted switches and installs the file
    // layer's operation-result callback.
    virtual void init();
    virtual void term() = 0;
    virtual void render(bool flag) { (void)flag; }
    virtual void enableRESETandPOWER() { --m_resetPowerLock; }
    virtual void disableRESETandPOWER() { ++m_resetPowerLock; }
    virtual bool displayAchievementWarning() { return false; }
    virtual bool isDisplayingError() const;
    virtual bool isDisplayingSystemError() const;
    virtual bool isBootRequirementsFinished() { return true; }
    virtual bool checkSpaceDisk(ErrorContext context, u32 size, u32 flags)
    {
        (void)context, (void)size, (void)flags;
        return false;
    }
    virtual bool checkSpaceDisk(ErrorContext context, u32 size)
    {
        (void)context, (void)size;
        return false;
    }
    virtual bool checkIOError(ErrorContext context, int& result)
    {
        (void)context, (void)result;
        return true;
    }
    virtual void checkExitCode(int& code) { (void)code; }
    virtual bool isSaveNotificationEnable() const { return true; }
    virtual u32 getMainControllerId() const { return getMainIndexPlayerControllerId(); }
    virtual void setMainIndexPlayer(u32 player, u32 controller);
    virtual u32 getMainIndexPlayer() const;
    virtual u32 getMainIndexPlayerControllerId() const;
    virtual bool isPadConnectedInGame(u32 controller) const;
    virtual void pauseGame(GamePauseLevel level);
    virtual void unpauseGame(GamePauseLevel level);
    virtual bool isSavegameEnumerationUpdateOnEveryDevice(u32 player, u32 slot, bool flag);
    virtual bool getIsPlayerWantsPlayToWithoutSaving() { return false; }
    virtual bool checkKeyFile(const Path& path, const String8& key)
    {
        (void)path, (void)key;
        return false;
    }
    virtual TRCMessage_Base* buildGameplayMessage(ErrorContext context, const online::Error* error)
    {
        (void)context, (void)error;
        return nullptr;
    }
    virtual bool retryFullConnectionIfWeCan(online::Module* module);
    virtual bool needBootSequence() { return false; }
    virtual bool checkFreeSpaceForSaves() { return false; }
    virtual bool checkCorruptedSaves() { return false; }
    virtual void saveFirstTrackingChoice() const {}
    virtual void newGameInMainMenu() const {}
    virtual void loadErrorInMainMenu() {}
    virtual bool startLoad(u32 slot) const
    {
        (void)slot;
        return false;
    }
    virtual bool askAllowTracking() { return false; }
    virtual void resetValidateState(const StringID& menu) { (void)menu; }
    virtual void setIsLockedMenu(const StringID& menu, bool locked) { (void)menu, (void)locked; }
    virtual void buildPlayerField(const StringID& menu, u32 player, bool clear)
    {
        (void)menu, (void)player, (void)clear;
    }
    virtual void buildMessageField(const StringID& menu, const String8& text, bool clear)
    {
        (void)menu, (void)text, (void)clear;
    }
    virtual void buildTitleField(const StringID& menu, const String8& text, bool clear)
    {
        (void)menu, (void)text, (void)clear;
    }
    virtual void buildButtonField(const StringID& menu, const String8& text, ButtonType button)
    {
        (void)menu, (void)text, (void)button;
    }
    virtual void setDefaultButton(const StringID& menu, ButtonType button) { (void)menu, (void)button; }
    virtual void setButtonIsEnable(const StringID& menu, bool enable, ButtonType button)
    {
        (void)menu, (void)enable, (void)button;
    }
    virtual void setButtonIsVisible(const StringID& menu, bool visible, ButtonType button)
    {
        (void)menu, (void)visible, (void)button;
    }
    virtual StringID getCurrentSelectedButton(UIMenuInterface* menu)
    {
        (void)menu;
        return StringID::Invalid;
    }
    virtual bool isButtonTypeValidated(UIItemInterface* item, ButtonType button)
    {
        (void)item, (void)button;
        return false;
    }
    virtual bool isGamePaused() const { return false; }
    virtual bool isGameCanBePaused() { return false; }
    virtual void onPressStartInMainMenu(u32 controller) { (void)controller; }
    virtual void onBacktoPressStartInMainMenu() {}
    virtual void checkMainControllerConnection() {}
    virtual void initControllers() {}
    virtual void connectDefaultController(u32 controller) { (void)controller; }
    virtual void disconnectDefaultController() {}
    virtual i32 changePlayerConnection(bool connect, u32 player, u32 controller, bool flag)
    {
        (void)connect, (void)player, (void)controller, (void)flag;
        return -1;
    }
    virtual u32 getPlayerCount() { return 1; }
    virtual u32 getPersistentPlayerCount() { return 1; }
    virtual void onPlayerPadDisconnected(u32 player) { (void)player; }
    virtual void onPlayerPadReconnected(u32 player) { (void)player; }
    virtual bool isPlayerDisconnected(u32 player)
    {
        (void)player;
        return false;
    }
    virtual u32 getControllerIdFromPlayerIndex(u32 player)
    {
        (void)player;
        return 0;
    }
    virtual u32 getCafeDRCControllerId() { return 0; }
    virtual bool noPadForMainMenu();
    virtual bool canAccessOnlineFeature() { return true; }
    virtual bool isOnlineFeatureRequestInProgress() { return false; }
    virtual bool startOnlineFeatureRequest() { return false; }
    virtual void onPlayerSignOut() {}
    virtual void onPlayerSignIn() {}
    virtual bool isPlayableScreen() { return true; }
    virtual StringID getButtonIDFromButtonType(ButtonType button)
    {
        (void)button;
        return StringID::Invalid;
    }

    // --- State ------------------------------------------------------------

    // While not 0 the application framework refuses to exit.
    i32 getResetPowerLock() const { return m_resetPowerLock; }
    bool isEnabled() const { return m_enabled; }
    bool areMessagesAccepted() const { return m_messagesAccepted; }
    bool isFirstFrameDone() const { return m_firstFrameDone; }
    // Updates run while enabled.
    u64 getUpdateCount() const { return m_updateCount; }
    bool hasCurrentMessage() const { return m_currentMessage != nullptr; }
    TRCMessage_Base* getCurrentMessage() const { return m_currentMessage; }
    u32 getWaitingMessageCount() const { return m_waitingMessages.size(); }
    TRCMessage_Base* getWaitingMessage(u32 index) const { return m_waitingMessages[index]; }
    // The message the reference names while the manager holds it; null for
    // an invalid reference or one whose message is gone.
    TRCMessage_Base* getMessage(TRCMessageRef ref) const;
    bool isLiveMessage(TRCMessageRef ref) const { return getMessage(ref) != nullptr; }
    u32 getLiveMessageCount() const { return m_liveMessageCount; }
    u32 getListenerCount() const { return m_listeners.size(); }
    const TRCListener& getListener(u32 index) const { return m_listeners[index]; }
    ErrorContext getLastRemovedContext() const { return m_lastRemovedContext; }
    i32 getPauseLevelApplied() const { return m_pauseLevelApplied; }
    bool isUnpauseRequested() const { return m_unpauseRequested; }
    bool isWarningBootMessageShown() const { return m_warningBootMessageShown; }
    // The boot warning's close was handled: the next setWarningBootMessage()
    // may show it again.
    void clearWarningBootMessageShown() { m_warningBootMessageShown = false; }

    i32 m_nextMessagePlayer = -1;
    i32 m_nextMessageController = -1;
    TRCMessage_Attachment* m_nextMessageAttachment = nullptr;

protected:
    // Selection after every addition and removal (see the file comment).
    void internal_newMessageProcess();
    // The display rules of the current message.
    bool internal_canDisplayMessage(bool force) const;
    void internal_showCurrentMessage();
    void internal_update_messages(f32 dt);
    void internal_update_tasks();
    void internal_hideAndKillCurrentMessage();
    void internal_unPauseGameIfCantShow();
    // Takes ownership of a task (it is started by the task update).
    bool addTask(TRCTask* task);

    // Counts the nested calls that run message code and callbacks: a
    // message removed meanwhile is deleted once the outermost returns.
    struct MessageCallScope
    {
        explicit MessageCallScope(TRCManagerAdapter& manager);
        ~MessageCallScope();
        TRCManagerAdapter& m_manager;
    };

private:
    // A message's slot: the message while it is held, and the generation
    // that references to it carry.
    struct MessageSlot
    {
        TRCMessage_Base* m_message = nullptr;
        u32 m_generation = 1;
    };

    // Gives a newly built message a slot and its reference; false (and the
    // message deleted) when it cannot be recorded.
    bool registerLiveMessage(TRCMessage_Base* message);
    // Frees the message's slot (its references no longer resolve) and
    // deletes it; while message code runs (an update, a kill with callbacks)
    // the deletion waits until the outermost call returns, since that code
    // may still touch it.
    void destroyMessage(TRCMessage_Base* message);
    void deleteRemovedMessages();
    void resetNextMessageValues();

    i32 m_resetPowerLock = 0;
    ErrorContext m_lastRemovedContext = 0;
    i32 m_pauseLevelApplied = 0;
    bool m_unpauseRequested = false;
    bool m_warningBootMessageShown = false;
    vector<TRCListener, MemoryId::mId_Vector> m_listeners;
    vector<TRCMessage_Base*, MemoryId::mId_Vector> m_waitingMessages;
    vector<TRCTask*, MemoryId::mId_Vector> m_tasks;
    TRCMessage_Base* m_currentMessage = nullptr;
    bool m_enabled = false;
    bool m_messagesAccepted = false;
    AllowTracking m_allowTracking = AllowTracking_Unknown;
    bool m_storageDeviceChanged = false;
    const TRCLocalisation_Template* m_localisationTemplate = nullptr;
    TRCLocalisation_Detail m_defaultLocalisationDetail;
    TemplateClientHandler m_templateClientHandler;
    vector<MessageSlot, MemoryId::mId_Vector> m_messageSlots;
    vector<u32, MemoryId::mId_Vector> m_freeMessageSlots;
    u32 m_liveMessageCount = 0;
    vector<TRCMessage_Base*, MemoryId::mId_Vector> m_removedMessages; // deleted when m_messageCallDepth is 0
    u32 m_messageCallDepth = 0;
    bool m_firstFrameDone = false;
    bool m_fileCallbackInstalled = false;
    u64 m_updateCount = 0;
};
} // namespace ZOR
