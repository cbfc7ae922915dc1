#include "LKF/GPE/Dialog.h"

#include <cstdio>

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/UI/FXControl.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
const StringID Generic_On(0x7FDD3CE2u);
const StringID Generic_Off(0x2B6C7253u);
constexpr u32 NoSound = 0xFFFFFFFFu;
const char* const MoodFields[LKF_Dialog::MoodCount] = {"mood1Sound", "mood2Sound", "mood3Sound", "mood4Sound"};
} // namespace

LKF_Dialog::LKF_Dialog()
{
    m_enabledAtStart = false;
    m_itemType = 0;
    m_feedbackKind = 2;
}

void LKF_Dialog::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("repeatable", m_repeatable);
        serializer->Serialize("chainBubbles", m_chainBubbles);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        for (u32 i = 0; i < MoodCount; ++i)
            serializer->Serialize(MoodFields[i], m_moodSounds[i]);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_Dialog_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        for (u32 i = 0; i < LKF_Dialog::MoodCount; ++i)
            serializer->Serialize(MoodFields[i], m_moodSounds[i]);
    }
    serializer->endMeetsConditionFlags();
}

StringID LKF_Dialog::bubbleTag(u32 index)
{
    char name[24];
    std::snprintf(name, sizeof(name), "DIALOG%u", index);
    return StringID(name);
}

void LKF_Dialog::countBubbles()
{
    m_bubbleCount = 0;
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return;
    for (;;)
    {
        const StringID tag = bubbleTag(m_bubbleCount + 1);
        bool found = false;
        for (const LinkComponent::ChildEntry& child : links->getChildren())
        {
            if (child.hasTag(tag))
            {
                found = true;
                break;
            }
        }
        if (!found)
            return;
        ++m_bubbleCount;
    }
}

void LKF_Dialog::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_talking = false;
    m_nextBubbleIndex = 1;
    m_closingBubbles = false;
    countBubbles();
    if (m_enabledAtStart)
        m_enabled = true;
    // EventGeneric reaches the item through the listeners the base registers
    // on the actor.
}

void LKF_Dialog::onEvent(Event* event)
{
    if (isOwnEvent(event))
        return;
    if (event->IsClassCRC(LKF_EventEnable::GetClassCRCStatic()))
        m_talking = static_cast<const LKF_EventEnable*>(event)->getEnable();
    else if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        const u32 id = static_cast<const EventGeneric*>(event)->getId().getId();
        if (id == Id_BubbleTalks)
        {
            if (!m_talking)
            {
                m_talking = m_enabled;
                m_enabled = false;
                m_feedbackDisplayed = false;
            }
            setStatus(Status_Taken);
            return;
        }
        if (id == Id_BubbleClosed)
        {
            if (!m_closingBubbles)
                stopTalkingAnim();
            return;
        }
        if (id == Generic_On.getId() && m_status == Status_Free)
        {
            nextBubble();
            return;
        }
    }
    LKF_InteractiveGenComponent::onEvent(event);
}

void LKF_Dialog::unactivateAllBubble()
{
    for (u32 i = 0; i <= m_bubbleCount; ++i)
    {
        EventGeneric off;
        off.setId(Generic_Off);
        if (m_actor != nullptr)
            off.setSender(m_actor->getRef());
        sendToChildren(&off, bubbleTag(i));
    }
}

void LKF_Dialog::nextBubble()
{
    m_closingBubbles = true;
    unactivateAllBubble();
    m_closingBubbles = false;
    EventGeneric on;
    on.setId(Generic_On);
    if (m_actor != nullptr)
        on.setSender(m_actor->getRef());
    sendToChildren(&on, bubbleTag(m_nextBubbleIndex));
    ++m_nextBubbleIndex;
}

void LKF_Dialog::stopTalkingAnim()
{
    setStatus(Status_Free);
    if (!m_talking)
        return;
    if (m_chainBubbles && m_bubbleCount >= m_nextBubbleIndex)
    {
        nextBubble();
        return;
    }
    if (m_repeatable)
    {
        m_nextBubbleIndex = 1;
        m_enabled = true;
    }
    m_talking = false;
}

StringID LKF_Dialog::getSoundName(u32 mood) const
{
    if (mood < 1 || mood > MoodCount)
        return StringID();
    if (m_moodSounds[mood - 1].isValid())
        return m_moodSounds[mood - 1];
    const auto* tpl = getTemplateAs<LKF_Dialog_Template>();
    return tpl != nullptr ? tpl->getMoodSound(mood) : StringID();
}

u32 LKF_Dialog::getSoundWwiseGuid(u32 mood) const
{
    const FXControllerComponent* fx = m_actor != nullptr ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
    const StringID name = getSoundName(mood);
    if (fx == nullptr || !name.isValid())
        return NoSound;
    // The balloon plays this id directly, so it must be the sound engine's
    // id for the effect, not the name of the effect's sound.
    return fx->getWwiseGUID(name);
}
} // namespace ZOR
