#pragma once

#include "core/types.h"
#include "engine/events/IEventListener.h"

// The rating question's manager: at memorable moments of play it asks the
// player whether they like the game (system message 817). A yes hands over
// to the platform's rating prompt and pauses the game at the next update; a
// no asks why (818: never, forum, later). Every answer, and every answer of
// the platform's prompt, is broadcast as an EventRatingPopUp with its
// outcome code. It also counts the time played since init.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. Main thread only.

namespace ZOR
{
class StringID;
class TRCMessage_Base;

class LKF_iRate_Manager : public IEventListener
{
public:
    // Outcomes broadcast with EventRatingPopUp.
    enum Outcome : i32
    {
        Outcome_Yes = 1,
        Outcome_NoLater = 2,
        Outcome_NoNever = 3,
        Outcome_NoForum = 4,
        Outcome_Rated = 5,
        Outcome_Declined = 6,
        Outcome_RemindLater = 7,
    };
    // The system messages of the two questions.
    static constexpr u32 Context_LikeGame = 817;
    static constexpr u32 Context_TellUsWhy = 818;

    static LKF_iRate_Manager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_iRate_Manager() = default;
    // Stops listening; forgets s_instance when it is this manager.
    ~LKF_iRate_Manager() override;

    LKF_iRate_Manager(const LKF_iRate_Manager&) = delete;
    LKF_iRate_Manager& operator=(const LKF_iRate_Manager&) = delete;

    // Starts counting from 0 and listens to LKF_EventLaunchiRate and
    // EventAppRatingCallbacks.
    void init();
    // Registers the message-closing listener the first time; pauses the game
    // (level 2, every player) when the rating prompt was launched and the
    // pause menu is not shown.
    void Update(f32 dt);
    void onEvent(Event* event) override;

    // With a network connection, the like-the-game question.
    void LaunchiRate();
    // Shows 817 when the continue map's level is not completed, the prompt
    // would come now, the device is not of the two lowest tiers, the player
    // has not declined for good and no question is on screen.
    void startQuestionLikeGame();
    // Shows 818 unless it is on screen.
    void startQuestionTellUsWhy();
    // The system-message adapter's closing listener.
    static void LKFiRate_OnCloseTRC(const StringID& id, TRCMessage_Base* message, void* manager);

    // Seconds played since init.
    // Registered with the event manager (by init, once).
    bool isListening() const { return m_listening; }
    i32 getQuestionState() const { return m_questionState; }
    bool isNeverAsk() const { return m_neverAsk; }
    bool isPausePending() const { return m_pausePending; }

private:
    void onClose(TRCMessage_Base* message);
    void broadcastOutcome(i32 outcome);

    i32 m_questionState = 0; // 0 none, 1 817 shown, 2 818 shown
    bool m_closeListenerAdded = false;
    bool m_neverAsk = false;
    bool m_pausePending = false;
    bool m_listening = false;
};
} // namespace ZOR
