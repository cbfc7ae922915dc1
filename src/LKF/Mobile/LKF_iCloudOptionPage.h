#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIMenu.h"

// The options' cloud-save page: saves the local progress (slot 0) to the
// cloud container, replaces the local progress by the cloud save, or resets
// the progress. Before a copy that overwrites a save it shows a confirmation
// box comparing both saves (completion and collectibles). Results and errors
// are system messages:
//
//   811 the cloud is not available     814 the save to the cloud failed
//   812 saved to the cloud             815 the cloud save is unreadable (or
//   813 the local progress replaced        the services are missing)
//                                      816 no cloud save, or a reset that
//                                          cannot be confirmed
//
// A cloud save is read only when its version word is this game's and the
// CRC-32 of its data matches the one its header records.

namespace ZOR
{
class LKF_OptionMobilePage;
class LKF_PersistentGameData_Universe;
class StringID;
class TRCMessage_Base;

class LKF_iCloudOptionPage : public UIMenuBasic, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_iCloudOptionPage, UIMenuBasic)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Main = 1,
        State_LoadConfirmation = 2,
        State_SaveConfirmation = 3,
        State_DeleteConfirmation = 4,
        State_Closing = 5,
    };

    static constexpr u32 SaveButtonId = 0x4533CB9Du;
    static constexpr u32 LoadButtonId = 0x4A1B8705u;
    static constexpr u32 ResetButtonId = 0x8CC179FCu;
    static constexpr u32 CloseButtonId = 0xBF5A27DEu;
    static constexpr u32 ConfirmBoxMenuId = 0xA95C916Bu;
    static constexpr u32 BoxTitleId = 0xCF354CE8u;
    static constexpr u32 BoxConfirmId = 0xBCCF9AC2u;
    static constexpr u32 BoxCancelId = 0xB7B3F9B1u;
    static constexpr u32 BoxCloudCompletionId = 0xFF88DFA7u;
    static constexpr u32 BoxLocalCompletionId = 0x6D2EFFF2u;
    static constexpr u32 BoxCloudItemsId = 0x652B29B0u;
    static constexpr u32 BoxLocalItemsId = 0xBDB60439u;
    static constexpr u32 MenuBackAction = 0x93ACE78Cu; // "menu_back"
    static constexpr u32 MapCount = 31;

    static constexpr i32 Message_Delete = 611;
    static constexpr i32 Message_WarningBoot = 623;
    static constexpr i32 Message_CloudUnavailable = 811;
    static constexpr i32 Message_Saved = 812;
    static constexpr i32 Message_Replaced = 813;
    static constexpr i32 Message_SaveFailed = 814;
    static constexpr i32 Message_Unreadable = 815;
    static constexpr i32 Message_NoCloudSave = 816;

    // Completion of a save with that many maps visited out of 31: "100 %"
    // from 31 on, else one decimal ("38.7 %").
    static String8 completionText(u32 visitedMaps);

    LKF_iCloudOptionPage();
    ~LKF_iCloudOptionPage() override;
    LKF_iCloudOptionPage(const LKF_iCloudOptionPage&) = delete;
    LKF_iCloudOptionPage& operator=(const LKF_iCloudOptionPage&) = delete;

    void Update(f32 dt) override;
    // Shown: listens to the pad, to the return to the foreground and to the
    // closing system messages; reads the cloud save; the main state.
    void onSceneActive() override;
    // Hidden: inactive, listening to nothing.
    void onSceneInactive() override;
    // The return to the foreground refreshes both cloud flags.
    void onEvent(Event* event) override;
    // "menu_back" cancels a confirmation box (not under a system error).
    void Receive(u32 controller, f32 value, const StringID& action) override;

    void startMainOptionPage();
    void updateMainOptionPage();
    void updateLoadfromiCloud();
    void updateSavetoiCloud();
    void displayMainElement(bool show);
    void startSavetoiCloud();
    void startLoadfromiCloud();
    void startResetSave();
    void launchSaveToiCloud();
    void launchLoadSaveiCloud();
    void iosReplaceSaveiCloud();
    [[nodiscard]] bool iosSaveFileiniCloud();
    // Reads and checks the cloud save into the cloud universe.
    [[nodiscard]] bool iosLoadInformationFromiCloudSave();
    static void LKF_iCloudOptionPage_OnCloseTRC(const StringID& event, TRCMessage_Base* message, void* page);

    u32 getState() const { return m_state; }
    void setOwner(LKF_OptionMobilePage* owner) { m_owner = owner; }
    bool isCloudAvailable() const { return m_isCloudAvailable; }
    bool isFileiCloudExist() const { return m_bisFileiCloudExist; }
    UIMenuInterface* getConfirmBox() const { return m_confirmBox; }
    const LKF_PersistentGameData_Universe* getCloudUniverse() const { return m_cloudUniverse; }
    bool isWaitingBootWarning() const { return m_waitingBootWarning; }

private:
    // The open confirmation box's answer: confirm runs onConfirm, cancel goes
    // back to the main state; either way the box is made ready again.
    void updateConfirmBox(void (LKF_iCloudOptionPage::*onConfirm)());
    void showMessage(i32 context);
    void showConfirmBox(u32 title, u32 cancel, u32 confirm);
    void listen(bool on);
    void onCloseMessage(i32 context, i32 answer);
    // Writes the current universe to slot 0 of the cloud or, local, of the
    // device; false when saving is not possible or the write failed.
    [[nodiscard]] bool writeUniverse(bool cloud);
    void refreshCloudFlags();

    u32 m_state = State_Inactive;
    bool m_isCloudAvailable = false;
    bool m_bisFileiCloudExist = false;
    bool m_isMessageListenerSet = false;
    UIMenuInterface* m_confirmBox = nullptr;
    vector<u8> m_cloudSaveData;
    LKF_PersistentGameData_Universe* m_cloudUniverse = nullptr;
    LKF_OptionMobilePage* m_owner = nullptr;
    bool m_waitingBootWarning = false;
    bool m_listening = false;
};

class LKF_iCloudOptionPage_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_iCloudOptionPage_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_iCloudOptionPage)
};
} // namespace ZOR
