#pragma once

#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"

// News about the game's progress (sessions, levels, credits, comic-strip
// pages, achievements) and about the application and its online services
// (foreground and background, game pads, social networks, sharing,
// cross-promotion, the rating prompt). Most are broadcast through the event
// manager and received by the game's managers, screens and analytics.
//
// Fields marked runtime are not serialized: senders fill them in code; a
// clone or an event read from cooked data has the constructor default.

namespace ZOR
{
// Base of the player-session event and of the game's pause, resume and quit
// sequence events; never created itself (its constructor is for subclasses
// only, so the factory functions of its class give nothing).
class EventBase : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventBase, Event, 0x8C4C44C1u)

protected:
    EventBase() = default;
};

// The player's session changed (a map was loaded, the game went back to the
// main menu, the credits started). What changed is told by runtime flags,
// all off by default; the game's pause, resume and quit events set theirs in
// their constructors.
class EventPlayerSession : public EventBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPlayerSession, EventBase, 0x72DE1623u)

public:
    EventPlayerSession() = default;

    u32 getSessionValue() const { return m_sessionValue; }
    void setSessionValue(u32 value) { m_sessionValue = value; }
    u32 getVeteran() const { return m_veteran; }
    void setVeteran(u32 veteran) { m_veteran = veteran; }
    bool getStart() const { return m_start; }
    void setStart(bool start) { m_start = start; }
    bool getPause() const { return m_pause; }
    void setPause(bool pause) { m_pause = pause; }
    bool getResume() const { return m_resume; }
    void setResume(bool resume) { m_resume = resume; }
    bool getEnd() const { return m_end; }
    void setEnd(bool end) { m_end = end; }
    // 1 when the end credits start.
    u32 getEndValue() const { return m_endValue; }
    void setEndValue(u32 value) { m_endValue = value; }

protected:
    // All runtime.
    u32 m_sessionValue = 0;
    u32 m_veteran = 0;
    bool m_start = false; // a map was loaded
    bool m_pause = false;
    bool m_resume = false;
    bool m_end = false; // a quit, or the end credits
    u32 m_endValue = 0;
};

// The game progressed; progress is the percentage of the game done.
class EventGameProgression : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGameProgression, Event, 0x3DED62B5u)

public:
    f32 getProgress() const { return m_progress; }
    void setProgress(f32 progress) { m_progress = progress; }

protected:
    f32 m_progress = 0.0f; // runtime
};

// A node of a tree was switched on or off.
class EventTreeNodeActivationChange : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTreeNodeActivationChange, Event, 0x76AAA10Eu)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    const StringID& getTreeName() const { return m_treeName; }
    void setTreeName(const StringID& name) { m_treeName = name; }
    const StringID& getNodeName() const { return m_nodeName; }
    void setNodeName(const StringID& name) { m_nodeName = name; }
    i32 getNodeIndex() const { return m_nodeIndex; }
    void setNodeIndex(i32 index) { m_nodeIndex = index; }

protected:
    bool m_active = false;
    StringID m_treeName;
    StringID m_nodeName;
    i32 m_nodeIndex = 0;
};

// An achievement was unlocked (only code creates it).
class EventAchievementUnlocked : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAchievementUnlocked, Event, 0x1C7AD8DDu)

public:
    u32 getAchievementId() const { return m_achievementId; }
    void setAchievementId(u32 id) { m_achievementId = id; }

protected:
    u32 m_achievementId = 0xFFFFFFFFu; // runtime
};

// The credits begin.
class EventCreditsStart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventCreditsStart, Event, 0xEC9D729Du)
};

// The credits are over.
class EventCreditsDone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventCreditsDone, Event, 0xF7EF62A8u)
};

// The player has reached a level.
class EventLevelVisited : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventLevelVisited, Event, 0xD3E9171Cu)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getLevelName() const { return m_levelName; }
    void setLevelName(const StringID& name) { m_levelName = name; }

protected:
    StringID m_levelName;
};

// A memorable moment of the story was reached.
class EventMemorableMoment : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventMemorableMoment, Event, 0x453FBEFFu)
};

// The application's session resumes.
class EventStartSession : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventStartSession, Event, 0x7CE748C6u)
};

// The application's session pauses.
class EventStopSession : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventStopSession, Event, 0xE4CE2AD1u)
};

// A comic-strip page was opened.
class EventEnterComicStrip : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventEnterComicStrip, Event, 0x191A038Du)
};

// A comic-strip page was closed, with its number and the reason.
class EventExitComicStrip : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventExitComicStrip, Event, 0x695D55A5u)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getPageNumber() const { return m_pageNumber; }
    void setPageNumber(u32 page) { m_pageNumber = page; }
    u32 getEndReason() const { return m_endReason; }
    void setEndReason(u32 reason) { m_endReason = reason; }

protected:
    u32 m_pageNumber = 0;
    u32 m_endReason = 0;
};

// Social-network platforms and actions, shared by EventSocial and EventShare.
enum SocialPlatform : i32
{
    SocialPlatform_None = 0,
    SocialPlatform_Twitter = 1,
    SocialPlatform_GameCenter = 2,
    SocialPlatform_Facebook = 3,
};

enum SocialAction : i32
{
    SocialAction_None = 0,
    SocialAction_Login = 1,
    SocialAction_InvitationSent = 2,
    SocialAction_Post = 3,
};

// The player signed in to a social network or acted on it.
class EventSocial : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSocial, Event, 0x505CBC57u)

public:
    static constexpr i32 GenderFemale = 2;

    i32 getPlatform() const { return m_platform; }
    void setPlatform(i32 platform) { m_platform = platform; }
    i32 getAction() const { return m_action; }
    void setAction(i32 action) { m_action = action; }
    i32 getGender() const { return m_gender; }
    void setGender(i32 gender) { m_gender = gender; }
    i32 getAgeMin() const { return m_ageMin; }
    void setAgeMin(i32 age) { m_ageMin = age; }
    i32 getAgeMax() const { return m_ageMax; }
    void setAgeMax(i32 age) { m_ageMax = age; }

protected:
    // All runtime.
    i32 m_platform = SocialPlatform_None;
    i32 m_action = SocialAction_None;
    i32 m_gender = 0;
    i32 m_ageMin = -1;
    i32 m_ageMax = -1;
};

// Something was shared, or sharing failed.
class EventShare : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventShare, Event, 0x48135988u)

public:
    enum Content : i32
    {
        Content_None = 0,
        Content_Screenshot = 1,
        Content_EncyclopaediaPage = 2,
        Content_Collectible = 3,
        Content_Invitation = 4,
    };
    enum Result : i32
    {
        Result_None = 0,
        Result_Success = 1,
        Result_Cancelled = 2,
        Result_Failure = 3,
    };

    i32 getPlatform() const { return m_platform; }
    void setPlatform(i32 platform) { m_platform = platform; }
    i32 getType() const { return m_type; }
    void setType(i32 type) { m_type = type; }
    i32 getContent() const { return m_content; }
    void setContent(i32 content) { m_content = content; }
    i32 getResult() const { return m_result; }
    void setResult(i32 result) { m_result = result; }
    i32 getSharingId() const { return m_sharingId; }
    void setSharingId(i32 id) { m_sharingId = id; }

protected:
    // All runtime.
    i32 m_platform = SocialPlatform_None;
    i32 m_type = SocialAction_None;
    i32 m_content = Content_None;
    i32 m_result = Result_None;
    i32 m_sharingId = -1;
};

// A game pad was connected.
class EventControllerPlugin : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventControllerPlugin, Event, 0x0F555CD6u)

public:
    const String8& getPadName() const { return m_padName; }
    void setPadName(const String8& name) { m_padName = name; }

protected:
    String8 m_padName; // runtime
};

// A promotion pop-up was answered (followed or dismissed).
class EventPromotionPopUp : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPromotionPopUp, Event, 0x5C773328u)

public:
    i32 getOutcome() const { return m_outcome; }
    void setOutcome(i32 outcome) { m_outcome = outcome; }
    const String8& getPromotionId() const { return m_promotionId; }
    void setPromotionId(const String8& id) { m_promotionId = id; }

protected:
    // All runtime.
    i32 m_outcome = 0;
    String8 m_promotionId;
};

// The user reacted to a cross-promotion.
class EventCrossPromotion : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventCrossPromotion, Event, 0xA68BEC15u)

public:
    i32 getOrigin() const { return m_origin; }
    void setOrigin(i32 origin) { m_origin = origin; }
    i32 getUserAction() const { return m_userAction; }
    void setUserAction(i32 action) { m_userAction = action; }
    const String8& getPromotionName() const { return m_promotionName; }
    void setPromotionName(const String8& name) { m_promotionName = name; }

protected:
    // All runtime.
    i32 m_origin = 0;
    i32 m_userAction = 0;
    String8 m_promotionName;
};

// The application came back to the foreground.
class EventSetForeground : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSetForeground, Event, 0x611D8D08u)
};

// The user answered the rate-the-application prompt (1 to 7).
class EventRatingPopUp : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventRatingPopUp, Event, 0xCEA4ABF5u)

public:
    i32 getAnswer() const { return m_answer; }
    void setAnswer(i32 answer) { m_answer = answer; }

protected:
    i32 m_answer = 0; // runtime
};

// The application went to the background (0) or came back (1); only code
// creates it.
class EventMobileCallbacks : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventMobileCallbacks, Event, 0x200A5AEFu)

public:
    enum Callback : i32
    {
        Callback_Background = 0,
        Callback_Foreground = 1,
        Callback_None = 2,
    };

    i32 getCallback() const { return m_callback; }
    void setCallback(i32 callback) { m_callback = callback; }

protected:
    i32 m_callback = Callback_None; // runtime
};

// The platform's rating prompt reported an outcome; only code creates it.
class EventAppRatingCallbacks : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventAppRatingCallbacks, Event, 0xDE06493Du)

public:
    enum Callback : i32
    {
        Callback_Shown = 0,
        Callback_Rate = 1,
        Callback_Declined = 2,
        Callback_RemindLater = 3,
        Callback_None = 4,
    };

    i32 getCallback() const { return m_callback; }
    void setCallback(i32 callback) { m_callback = callback; }

protected:
    i32 m_callback = Callback_None; // runtime
};
} // namespace ZOR
