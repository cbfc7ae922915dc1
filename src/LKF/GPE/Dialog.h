#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/string/StringID.h"

// Makes an actor talk in speech balloons: its balloons are the linked
// children tagged DIALOG1, DIALOG2 and so on. An EventGeneric "ON" opens the
// next balloon (closing the others); while a balloon talks the item is
// disabled and in use; when it closes, the conversation goes on by itself
// (chained balloons), or ends and, when repeatable, starts over at DIALOG1.
// Each balloon asks the dialog for the voice of its mood (1 to 4).

namespace ZOR
{
class LKF_Dialog : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Dialog, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // What a balloon sends its dialog when it starts to talk and when it
    // has closed.
    static constexpr u32 Id_BubbleTalks = 0x1F470F16u;
    static constexpr u32 Id_BubbleClosed = 0x2FD98C82u;
    static constexpr u32 MoodCount = 4;

    // Disabled at start, item type 0, feedback kind 2.
    LKF_Dialog();

    void onEvent(Event* event) override;
    void onBecomeActive() override;

    // Closes every balloon, opens the next one and moves on.
    void nextBubble();
    // "OFF" to the balloons DIALOG0 to DIALOG<count>.
    void unactivateAllBubble();
    // A balloon has closed: free again; the next balloon when chained, else
    // the end of the conversation.
    void stopTalkingAnim();
    // The voice of a mood (1 to 4): the component's when valid, else the
    // template's; invalid for other moods.
    StringID getSoundName(u32 mood) const;
    // The sound engine id of that voice from the actor's effect controller;
    // 0xFFFFFFFF without one or without a voice.
    u32 getSoundWwiseGuid(u32 mood) const;
    // The link tag of balloon n ("DIALOG<n>").
    static StringID bubbleTag(u32 index);

    bool isRepeatable() const { return m_repeatable; }
    void setRepeatable(bool on) { m_repeatable = on; }
    bool isChainBubbles() const { return m_chainBubbles; }
    void setChainBubbles(bool on) { m_chainBubbles = on; }
    void setMoodSound(u32 mood, const StringID& sound)
    {
        if (mood >= 1 && mood <= MoodCount)
            m_moodSounds[mood - 1] = sound;
    }
    u32 getBubbleCount() const { return m_bubbleCount; }
    u32 getNextBubbleIndex() const { return m_nextBubbleIndex; }
    bool isTalking() const { return m_talking; }

private:
    void countBubbles();

    bool m_repeatable = true;
    bool m_chainBubbles = false;
    StringID m_moodSounds[MoodCount];
    u32 m_bubbleCount = 0;
    u32 m_nextBubbleIndex = 1;
    bool m_talking = false;
    bool m_closingBubbles = false;
};

class LKF_Dialog_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Dialog_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Dialog)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getMoodSound(u32 mood) const
    {
        static const StringID none;
        return mood >= 1 && mood <= LKF_Dialog::MoodCount ? m_moodSounds[mood - 1] : none;
    }
    void setMoodSound(u32 mood, const StringID& sound)
    {
        if (mood >= 1 && mood <= LKF_Dialog::MoodCount)
            m_moodSounds[mood - 1] = sound;
    }

private:
    StringID m_moodSounds[LKF_Dialog::MoodCount];
};
} // namespace ZOR
