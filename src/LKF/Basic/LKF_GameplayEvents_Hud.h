#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The head-up display and the collectible screens: a sign shown over an
// actor, the clues of an area and the clue screen, the characters' diaries
// and the in-game encyclopaedia. Their receivers are global managers, which
// register with the event manager.

namespace ZOR
{
// Shows a sign (a small animated actor of the sign-feedback configuration)
// over the sender.
class LKF_EventPlaySignFeedback : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventPlaySignFeedback, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getFollowTarget() const { return m_followTarget; }
    void setFollowTarget(bool follow) { m_followTarget = follow; }
    bool getMirrorWithTarget() const { return m_mirrorWithTarget; }
    void setMirrorWithTarget(bool mirror) { m_mirrorWithTarget = mirror; }
    f32 getDuration() const { return m_duration; }
    void setDuration(f32 duration) { m_duration = duration; }
    // 0xFFFFFFFF: no sign.
    u32 getSignIndex() const { return m_signIndex; }
    void setSignIndex(u32 index) { m_signIndex = index; }
    const Vec2d& getOffset() const { return m_offset; }
    void setOffset(const Vec2d& offset) { m_offset = offset; }
    const StringID& getAnim() const { return m_anim; }
    void setAnim(const StringID& anim) { m_anim = anim; }
    f32 getDepthOffset() const { return m_depthOffset; }
    void setDepthOffset(f32 offset) { m_depthOffset = offset; }
    f32 getDrawDepthOffset() const { return m_drawDepthOffset; }
    void setDrawDepthOffset(f32 offset) { m_drawDepthOffset = offset; }

protected:
    bool m_followTarget = false;
    bool m_mirrorWithTarget = false;
    f32 m_duration = 5.0f;
    u32 m_signIndex = 0xFFFFFFFFu;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    StringID m_anim;
    f32 m_depthOffset = 0.0f;
    f32 m_drawDepthOffset = 0.0f;
};

// Enters or leaves a clue area: the hints the player may ask for in this
// part of the level, each unlocked after a time.
class LKF_EventClue : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventClue, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    // One clue: its text, or an actor shown in the text box instead.
    struct stClueItem
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(stClueItem)

        u32 textId = 0xFFFFFFFFu; // localisation id
        Path actorPath;
    };

    // The clues of the area in unlocking order, and the timed-clue entry of
    // the game configuration that gives the unlock times of the first three.
    struct stClueBatch
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(stClueBatch)

        vector<stClueItem, MemoryId::mId_Vector> items;
        u32 timingIndex = 0xFFFFFFFFu;
    };

    bool getExitZone() const { return m_exitZone; }
    void setExitZone(bool exitZone) { m_exitZone = exitZone; }
    bool getCompleted() const { return m_completed; }
    void setCompleted(bool completed) { m_completed = completed; }
    const stClueBatch& getBatch() const { return m_batch; }
    stClueBatch& getBatch() { return m_batch; }

protected:
    bool m_exitZone = false;
    bool m_completed = true;
    stClueBatch m_batch;
};

// The clue button: opens or closes the clue screen.
class LKF_EventClueTouch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventClueTouch, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getForceOpen() const { return m_forceOpen; }
    void setForceOpen(bool force) { m_forceOpen = force; }
    // Closes the screen at once, without its closing sound and animation.
    bool getCloseNow() const { return m_closeNow; }
    void setCloseNow(bool closeNow) { m_closeNow = closeNow; }

protected:
    bool m_forceOpen = false;
    bool m_closeNow = false; // runtime
};

// Opens or closes the characters' diaries screen.
class LKF_EventCharDiarOpen : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventCharDiarOpen, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    bool getCloseNow() const { return m_closeNow; }
    void setCloseNow(bool closeNow) { m_closeNow = closeNow; }

protected:
    bool m_open = false;
    bool m_closeNow = false; // runtime
};

// Shows or hides the diaries icon.
class LKF_EventCharDiarDisplayIcon : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventCharDiarDisplayIcon, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getDisplay() const { return m_display; }
    void setDisplay(bool display) { m_display = display; }

protected:
    bool m_display = false;
};

// An entry of the in-game encyclopaedia (a historical item or a collectible
// of the current map) was found, or the encyclopaedia icon is to be hidden.
class LKF_EventWiki : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventWiki, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getShow() const { return m_show; }
    void setShow(bool show) { m_show = show; }
    u32 getItemId() const { return m_itemId; }
    void setItemId(u32 id) { m_itemId = id; }
    // 0xFFFFFFFF: the entry is found by itemId.
    u32 getItemIndex() const { return m_itemIndex; }
    void setItemIndex(u32 index) { m_itemIndex = index; }
    bool getClear() const { return m_clear; }
    void setClear(bool clear) { m_clear = clear; }
    bool getCollectible() const { return m_collectible; }
    void setCollectible(bool collectible) { m_collectible = collectible; }

protected:
    bool m_show = false;
    u32 m_itemId = 0xFFFFFFFFu;
    u32 m_itemIndex = 0xFFFFFFFFu;
    // Runtime.
    bool m_clear = false;
    bool m_collectible = false;
};
} // namespace ZOR
