#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The glue of the online account service: the ids of the account's pending
// requests, the account page shown over another menu, the listening to the
// closing of system messages while the main menu shows, and the handled
// request operations (actions, rewards, currency). No request function of
// this build starts an operation, so none ever runs. One instance, made by
// create (memory category 10) in s_instance; destroy deletes it at shutdown.

namespace ZOR
{
class StringID;
class TRCMessage_Base;
class UIMenuInterface;

class LKF_NIMBREL_Manager
{
public:
    static LKF_NIMBREL_Manager* s_instance;

    // The account page and its item that leaves it.
    static constexpr u32 AccountMenuId = 0x19FEA1FCu;
    static constexpr u32 AccountCloseItemId = 0x70BBE135u;
    // The message whose closing asks for the follow-up message.
    static constexpr i32 ConnectionMessage = 955;
    static constexpr i32 FollowUpMessage = 956;
    // A stopped timer or retry delay.
    static constexpr f32 Stopped = 3.4028235e38f;

    enum RequestState : u32
    {
        RequestState_Idle = 0,
        RequestState_Listen = 1,
        RequestState_Reset = 2,
    };

    // One handled request operation.
    struct Operation
    {
        void (*start)() = nullptr;
        bool running = false;
        bool blocked = false;
        bool forced = false;
        f32 timer = 0.0f;
        f32 retryDelays[2] = {Stopped, Stopped};
    };
    static constexpr u32 OperationCount = 3;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();
    // Deletes the instance through its destructor, which releases its lists,
    // and clears s_instance.
    static void destroy();

    LKF_NIMBREL_Manager() = default;
    // Stops listening to the system messages.
    ~LKF_NIMBREL_Manager();
    LKF_NIMBREL_Manager(const LKF_NIMBREL_Manager&) = delete;
    LKF_NIMBREL_Manager& operator=(const LKF_NIMBREL_Manager&) = delete;

    // The three operations with their request functions, cleared timers and
    // stopped retry delays.
    void Init();
    // Runs the operations, then the account page.
    void Update(f32 dt);
    // Stops listening outside the main menu; runs the request state; closes
    // the account page once its close item is validated.
    void nimbrel_updateMenuBegin();
    // A system message closed: the connection message asks for its follow-up,
    // any other clears the pending flag.
    void Nimbrel_OnCloseTRC(const StringID& button, TRCMessage_Base* message);

    static void nimbrel_requestActions() {}
    static void nimbrel_requestRewards() {}
    static void nimbrel_requestCurrency() {}

    vector<u32, MemoryId::mId_Vector>& getRequestIds() { return m_requestIds; }
    const Operation& getOperation(u32 index) const { return m_operations[index]; }
    Operation& operation(u32 index) { return m_operations[index]; }
    void setMenus(UIMenuInterface* owner, UIMenuInterface* account)
    {
        m_ownerMenu = owner;
        m_accountMenu = account;
    }
    u32 getRequestState() const { return m_requestState; }
    void setRequestState(u32 state) { m_requestState = state; }
    bool isListening() const { return m_listening; }
    bool isPending() const { return m_pending; }
    void setPending(bool pending) { m_pending = pending; }

private:
    static void onCloseTRC(const StringID& button, TRCMessage_Base* message, void* user);
    void setListening(bool listening);

    vector<u32, MemoryId::mId_Vector> m_requestIds;
    UIMenuInterface* m_ownerMenu = nullptr;
    UIMenuInterface* m_accountMenu = nullptr;
    bool m_listening = false;
    bool m_pending = false;
    u32 m_requestState = RequestState_Idle;
    Operation m_operations[OperationCount];
};
} // namespace ZOR
