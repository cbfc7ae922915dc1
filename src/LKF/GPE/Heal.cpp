#include "LKF/GPE/Heal.h"

#include <algorithm>
#include <cmath>

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Player/LKF_MainCharacter.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
const StringID k_healLinkTag("HEAL");
const StringID k_injuredLinkTag("INJURED");
const StringID k_rootBone("root");

EventManager* healEventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

void healSerializeCurve(CSerializerObject* serializer, const char* name, Curve2D& curve, u32 flags)
{
    if (serializer->OpenGroup(name))
    {
        curve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void healSendSenders(EventSender& single, vector<EventSender*>& list)
{
    single.sendEvent(nullptr, false);
    for (EventSender* sender : list)
    {
        if (sender != nullptr)
            sender->sendEvent(nullptr, false);
    }
}

void healDeleteSenders(vector<EventSender*>& list)
{
    for (EventSender* sender : list)
        delete sender;
    list.clear();
}

Actor* healMainPlayer()
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
}
} // namespace

bool LKF_Heal::HealingInput::hasInputLeft() const
{
    for (const Input& input : inputs)
    {
        if (!input.done)
            return true;
    }
    return false;
}

// ---- data

LKF_Heal_Template::LKF_Heal_Template() : m_reservedPath2(Path("world/common/viewport/viewportcamera_Heal.act")) {}

void LKF_Heal_Template::InputDisplay::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("inputId", inputId);
    serializer->Serialize("pressAnim", pressAnim);
    serializer->Serialize("buttonPos", buttonPos);
    serializer->Serialize("sequenceKey", sequenceKey);
}

void LKF_Heal_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("buttonPath", m_buttonPath);
    serializer->Serialize("buttonFeedbackPath", m_buttonFeedbackPath);
    serializer->Serialize("framePath", m_framePath);
    serializer->Serialize("padMarkerPath", m_padMarkerPath);
    serializer->Serialize("touchMarkerPath", m_touchMarkerPath);
    serializer->Serialize("reservedPath1", m_reservedPath1);
    serializer->Serialize("overlayPath", m_overlayPath);
    serializer->Serialize("noteIconPath", m_noteIconPath);
    serializer->Serialize("noteBasePath", m_noteBasePath);
    serializer->SerializeContainerDesc("gaugeSegmentPaths", 0, "VAL", "Path", false);
    serializer->Serialize("gaugeSegmentPaths", m_gaugeSegmentPaths, flags);
    serializer->Serialize("reservedPath2", m_reservedPath2);
    serializer->Serialize("inputs", m_inputs, flags);
    // Read before any actor uses the template: the template names the owner.
    if (serializer->isReading())
        m_inputs.resize(boundDataCount(m_inputs.size(), MaxInputCount, "LKF_Heal_Template", "inputs"));
    serializer->Serialize("expectedButtonScale", m_expectedButtonScale);
    serializer->Serialize("otherButtonScale", m_otherButtonScale);
    serializer->Serialize("expectedButtonColor", m_expectedButtonColor);
    serializer->Serialize("otherButtonColor", m_otherButtonColor);
    serializer->Serialize("successLabel", m_successLabel);
    serializer->Serialize("failureLabel", m_failureLabel);
    serializer->Serialize("addInputEventId", m_addInputEventId);
    serializer->Serialize("speedEventId", m_speedEventId);
    serializer->Serialize("toggleDisplayEventId", m_toggleDisplayEventId);
    serializer->Serialize("endEventId", m_endEventId);
    serializer->Serialize("startFx", m_startFx);
    serializer->Serialize("successFx", m_successFx);
    serializer->Serialize("failureFx", m_failureFx);
    serializer->Serialize("goodInputFx", m_goodInputFx);
    serializer->Serialize("wrongInputFx", m_wrongInputFx);
    serializer->Serialize("missFx", m_missFx);
    serializer->Serialize("displayShownFx", m_displayShownFx);
    serializer->Serialize("displayHiddenFx", m_displayHiddenFx);
    serializer->Serialize("gaugeRtpc", m_gaugeRtpc);
    serializer->Serialize("shakeDuration", m_shakeDuration);
    serializer->Serialize("reservedFloat", m_reservedFloat);
    healSerializeCurve(serializer, "shakeCurveX", m_shakeCurveX, flags);
    healSerializeCurve(serializer, "shakeCurveY", m_shakeCurveY, flags);
}

void LKF_Heal::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("startLife", m_startLife);
    serializer->Serialize("inputPoints", m_inputPoints);
    serializer->Serialize("missPenalty", m_missPenalty);
    EventSender::serializeGroup(serializer, "successDoneSender", m_successDoneSender, flags);
    EventSender::serializeGroup(serializer, "failureDoneSender", m_failureDoneSender, flags);
    EventSender::serializeList(serializer, "startSenders", m_startSenders, flags);
    EventSender::serializeList(serializer, "successDoneSenders", m_successDoneSenders, flags);
    EventSender::serializeList(serializer, "failureDoneSenders", m_failureDoneSenders, flags);
    serializer->Serialize("playerSuccessAnim", m_playerSuccessAnim);
    serializer->Serialize("playerFailureAnim", m_playerFailureAnim);
    serializer->Serialize("injuredSuccessAnim", m_injuredSuccessAnim);
    serializer->Serialize("injuredFailureAnim", m_injuredFailureAnim);
    i32 consequence = static_cast<i32>(m_failureConsequence);
    serializer->SerializeEnumBegin("failureConsequence", consequence);
    serializer->SerializeEnumVar(0, "None");
    serializer->SerializeEnumVar(1, "Stay");
    serializer->SerializeEnumVar(2, "HitPlayer");
    serializer->SerializeEnumEnd();
    m_failureConsequence = static_cast<u32>(consequence);
    serializer->Serialize("displayAtStart", m_displayAtStart);
    serializer->Serialize("trackOrigin", m_trackOrigin);
    serializer->Serialize("reservedVec2d", m_reservedVec2d);
    serializer->Serialize("approachAnimTime", m_approachAnimTime);
    serializer->Serialize("travelTime", m_travelTime);
    serializer->Serialize("hitWindow", m_hitWindow);
    serializer->Serialize("lateTime", m_lateTime);
    serializer->Serialize("chordDecoyChance", m_chordDecoyChance);
    serializer->Serialize("decoyChance", m_decoyChance);
    serializer->Serialize("autoInputs", m_autoInputs);
    serializeItemTypeField(serializer, "requiredItemType", m_requiredItemType);
    // The option exists only for a heal that needs an item.
    if (m_requiredItemType != 0)
    {
        i32 option = static_cast<i32>(m_requiredItemOption);
        serializer->SerializeEnumBegin("requiredItemOption", option);
        serializer->SerializeEnumVar(0, "Keep");
        serializer->SerializeEnumVar(1, "Drop");
        serializer->SerializeEnumVar(2, "Consume");
        serializer->SerializeEnumEnd();
        m_requiredItemOption = static_cast<u32>(option);
    }
    serializer->Serialize("reservedFlag1", m_reservedFlag1);
    serializer->Serialize("alignOnInjured", m_alignOnInjured);
    serializer->Serialize("reservedFlag2", m_reservedFlag2);
    serializer->Serialize("rtpcAtStart", m_rtpcAtStart);
    serializer->Serialize("rtpcAtLow", m_rtpcAtLow);
    serializer->Serialize("rtpcAtFull", m_rtpcAtFull);
    serializer->Serialize("gaugeSmoothTime", m_gaugeSmoothTime);
    serializer->Serialize("reservedFlag3", m_reservedFlag3);
    serializer->Serialize("perfectIndex", m_perfectIndex);
}

// ---- life cycle

LKF_Heal::LKF_Heal()
{
    setInteractKind(Kind_Use);
    setItemType(ItemType_Heal);
}

LKF_Heal::~LKF_Heal()
{
    stopListening();
    if (m_globalEventsRegistered)
    {
        if (EventManager* events = healEventManager())
        {
            events->unregisterEvent(LKF_EventPauseSequence::GetClassCRCStatic(), this);
            events->unregisterEvent(LKF_EventResumeSequence::GetClassCRCStatic(), this);
        }
    }
    healDeleteSenders(m_startSenders);
    healDeleteSenders(m_successDoneSenders);
    healDeleteSenders(m_failureDoneSenders);
}

const LKF_Heal_Template* LKF_Heal::getHealTemplate() const
{
    return getTemplateAs<LKF_Heal_Template>();
}

void LKF_Heal::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(LKF_EventGeneric::GetClassCRCStatic(), this);
    if (EventManager* events = healEventManager(); events != nullptr && !m_globalEventsRegistered)
    {
        events->registerEvent(LKF_EventPauseSequence::GetClassCRCStatic(), this);
        events->registerEvent(LKF_EventResumeSequence::GetClassCRCStatic(), this);
        m_globalEventsRegistered = true;
    }
    m_successDoneSender.init(m_actor, false);
    m_failureDoneSender.init(m_actor, false);
    for (vector<EventSender*>* list : {&m_startSenders, &m_successDoneSenders, &m_failureDoneSenders})
    {
        for (EventSender* sender : *list)
        {
            if (sender != nullptr)
                sender->init(m_actor, false);
        }
    }
}

void LKF_Heal::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (m_globalEventsRegistered)
    {
        if (EventManager* events = healEventManager())
        {
            events->unregisterEvent(LKF_EventPauseSequence::GetClassCRCStatic(), this);
            events->unregisterEvent(LKF_EventResumeSequence::GetClassCRCStatic(), this);
        }
        m_globalEventsRegistered = false;
    }
    HealingInputs_RemoveAll(false);
    m_buttonSpawner.clear();
    m_buttonFeedbackSpawner.clear();
    m_noteBaseSpawner.clear();
    m_noteIconSpawner.clear();
}

void LKF_Heal::startListening()
{
    if (m_listening)
        return;
    if (ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr)
        input->AddListener(this, ZInputManager::Category_Gameplay);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Interface);
    m_listening = true;
}

void LKF_Heal::stopListening()
{
    if (!m_listening)
        return;
    if (ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr)
        input->RemoveListener(this);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    m_listening = false;
}

void LKF_Heal::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    startListening();
    Display_Create();
    m_fx = m_actor != nullptr ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
    if (m_alignOnInjured && m_actor != nullptr)
    {
        const Actor* injured = getLinked(k_injuredLinkTag);
        const AnimLightComponent* anim = injured != nullptr ? injured->GetComponent<AnimLightComponent>() : nullptr;
        const i32 bone = anim != nullptr ? anim->getBoneIndex(k_rootBone) : -1;
        Vec2d bonePos;
        if (bone >= 0 && anim->getBonePos(static_cast<u32>(bone), bonePos))
            setOffset(Vec2d(bonePos.x - m_actor->getPos().x, getOffset().y));
    }
    m_touchTime = 0.0f;
    m_pressedThisFrame = false;
    m_pressPos = Vec2d(0.0f, 0.0f);
}

void LKF_Heal::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    stopListening();
    Display_Destroy();
}

bool LKF_Heal::agreesToDisplayFeedback(const Actor* player) const
{
    if (m_state == Healed)
        return false;
    if (m_requiredItemType == 0)
        return true;
    const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    const LKF_InteractiveGenComponent* item =
        tavish != nullptr ? LKF_InteractiveGenComponent::of(tavish->getCarriedItem()) : nullptr;
    return item != nullptr && item->getItemType() == m_requiredItemType;
}

// ---- links, sequence, effects

Actor* LKF_Heal::getLinked(const StringID& tag) const
{
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return nullptr;
    AIUtils::LinkIterator it(links);
    return it.getNextActorWithTag(tag);
}

SequencePlayerComponent* LKF_Heal::getSequence() const
{
    Actor* actor = getLinked(k_healLinkTag);
    return actor != nullptr ? actor->GetComponent<SequencePlayerComponent>() : nullptr;
}

bool LKF_Heal::isSequencePlaying() const
{
    const SequencePlayerComponent* sequence = getSequence();
    return sequence != nullptr &&
           (sequence->getState() != SequencePlayerComponent::State_Stopped || sequence->isStartRequested());
}

void LKF_Heal::sendSequenceControl(i32 command, const String8& label, bool jump)
{
    if (m_actor == nullptr)
        return;
    EventSequenceControl control;
    control.setSender(m_actor->getRef());
    control.setCommand(static_cast<EventSequenceControl::Command>(command));
    control.setLabel(label);
    control.setJumpWhilePlaying(jump);
    sendToChildren(&control, k_healLinkTag);
}

void LKF_Heal::playFx(const StringID& fx)
{
    if (m_fx != nullptr && fx.isValid())
        m_fx->playFX(fx);
}

void LKF_Heal::padRumble()
{
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->padRumble(5u);
}

// ---- events and input

void LKF_Heal::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventPauseSequence::GetClassCRCStatic()))
    {
        Display_SetActive(false, Hide_Pause);
        return;
    }
    if (event->IsClassCRC(LKF_EventResumeSequence::GetClassCRCStatic()))
    {
        Display_SetActive(true, Hide_Pause);
        return;
    }
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (tpl == nullptr || !event->IsClassCRC(LKF_EventGeneric::GetClassCRCStatic()))
        return;
    const auto* generic = static_cast<const LKF_EventGeneric*>(event);
    const StringID id = generic->getId();
    const f32 value = generic->getFloatValue();
    if (id == tpl->m_addInputEventId)
    {
        for (const LKF_Heal_Template::InputDisplay& input : tpl->m_inputs)
        {
            if (input.sequenceKey == value)
            {
                if (input.inputId.isValid())
                    HealingInputs_Add(input.inputId);
                break;
            }
        }
    }
    else if (id == tpl->m_toggleDisplayEventId)
    {
        if (m_state == Healing)
            Display_SetActive((m_displayMask & Hide_Sequence) != 0, Hide_Sequence);
    }
    else if (id == tpl->m_speedEventId)
    {
        // A speed of zero or below would make the times infinite or
        // negative: it is ignored.
        if (value > 0.0f)
            ApplyCoefOnDelays(1.0f / value);
    }
    else if (id == tpl->m_endEventId)
    {
        if (m_state == Healing)
            changeState(Succeeded);
        Display_SetActive((m_displayMask & Hide_Sequence) != 0, Hide_Sequence);
    }
}

void LKF_Heal::ApplyCoefOnDelays(f32 k)
{
    if (!(k > 0.0f) || !(m_timeCoef > 0.0f))
        return;
    // From the base times when the coefficient comes back to 1, so that
    // rounding never builds up.
    if (k == 1.0f)
    {
        m_curTravelTime = m_travelTime;
        m_curHitWindow = m_hitWindow;
        m_curLateTime = m_lateTime;
    }
    else
    {
        const f32 f = k / m_timeCoef;
        m_curTravelTime *= f;
        m_curHitWindow *= f;
        m_curLateTime *= f;
    }
    m_timeCoef = k;
}

LKF_Heal::HealingInput* LKF_Heal::mostAdvancedNote()
{
    const f32 total = getTotalTime();
    HealingInput* best = nullptr;
    for (HealingInput& note : m_notes)
    {
        if (note.progress * total > m_curLateTime && (best == nullptr || note.progress < best->progress))
            best = &note;
    }
    return best;
}

void LKF_Heal::HealingInputs_Add(const StringID& inputId)
{
    for (HealingInput& note : m_notes)
    {
        if (note.progress > 0.98f)
        {
            HealingInput::Input input;
            input.inputId = inputId;
            note.inputs.push_back(input);
            note.mustHit = m_autoInputs ? false : 100.0f * Seeder::getSharedSeeder().getFloat() >= m_chordDecoyChance;
            return;
        }
    }
    m_notes.push_back(HealingInput());
    HealingInput& note = m_notes.back();
    HealingInput::Input input;
    input.inputId = inputId;
    note.inputs.push_back(input);
    note.mustHit = true;
    if (inputId.getId() == DecoyInputId)
        note.mustHit = m_autoInputs ? false : 100.0f * Seeder::getSharedSeeder().getFloat() >= m_decoyChance;
    if (m_noteBaseSpawner.isRegistered())
        note.baseActor = m_noteBaseSpawner.spawnActor().m_actorRef;
    if (m_noteIconSpawner.isRegistered())
        note.iconActor = m_noteIconSpawner.spawnActor().m_actorRef;
}

void LKF_Heal::gameplayHealInputWin(HealingInput& note)
{
    m_life = std::min(m_life + m_inputPoints, 100u);
    if (note.mustHit)
        Feedback_Add(Feedback_Good);
    InputsDisplay_AddFeedback(0, Button_Success);
    if (const LKF_Heal_Template* tpl = getHealTemplate())
        playFx(tpl->m_goodInputFx);
    Display_PlayIconResult(note, true);
}

void LKF_Heal::wrongPress(u32 buttonIndex)
{
    m_life = m_life > m_inputPoints ? m_life - m_inputPoints : 0u;
    Feedback_Add(Feedback_Wrong);
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (tpl != nullptr)
        playFx(tpl->m_wrongInputFx);
    m_shakeTimer = tpl != nullptr ? tpl->m_shakeDuration : 1.0f;
    padRumble();
    m_perfect = false;
    InputsDisplay_AddFeedback(buttonIndex, Button_Press);
}

void LKF_Heal::Receive(const TouchDataList& touches)
{
    if (m_state != Healing || m_displayMask != 0)
        return;
    if (const InputAdapter* adapter = InputAdapter::getptr();
        adapter != nullptr && adapter->getVirtualKeyboardState() != 1)
        return;
    m_pressedThisFrame = false;
    for (const TouchData& touch : touches)
    {
        if (touch.state == TouchData::State_Began)
        {
            m_pressPos = touch.screenPos;
            m_touchTime = 0.0f;
            m_pressedThisFrame = true;
        }
    }
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (!m_pressedThisFrame || tpl == nullptr || tpl->m_inputs.empty())
        return;
    const Vec2d offset = m_pressPos - Display_GetHitZoneCentre();
    if (offset.x * offset.x + offset.y * offset.y >= PressRadius * PressRadius)
        return;
    const f32 total = getTotalTime();
    u32 good = 0;
    if (HealingInput* note = mostAdvancedNote())
    {
        const f32 remaining = note->progress * total;
        for (u32 i = 0; i < note->inputs.size(); ++i)
        {
            if (note->inputs[i].done || !(remaining < m_curHitWindow + m_curLateTime))
                continue;
            note->inputs[i].done = true;
            if (note->mustHit)
            {
                gameplayHealInputWin(*note);
                ++good;
            }
        }
    }
    if (good > 0)
        InputsDisplay_AddFeedback(0, Button_Press);
    else
        wrongPress(0);
}

void LKF_Heal::Receive(u32, f32, const StringID& action)
{
    if (m_state != Healing || m_displayMask != 0)
        return;
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (tpl == nullptr)
        return;
    u32 index = 0;
    while (index < tpl->m_inputs.size() && tpl->m_inputs[index].inputId != action)
        ++index;
    if (index >= tpl->m_inputs.size())
        return;
    if (HealingInput* note = mostAdvancedNote())
    {
        const f32 remaining = note->progress * getTotalTime();
        for (HealingInput::Input& input : note->inputs)
        {
            if (input.inputId != action || input.done || !(remaining < m_curHitWindow + m_curLateTime))
                continue;
            input.done = true;
            if (!note->hasInputLeft())
            {
                m_life = std::min(m_life + m_inputPoints, 100u);
                Feedback_Add(Feedback_Good);
                InputsDisplay_AddFeedback(index, Button_Success);
                playFx(tpl->m_goodInputFx);
                Display_PlayIconResult(*note, true, true);
            }
            InputsDisplay_AddFeedback(index, Button_Press);
            return;
        }
    }
    wrongPress(index);
}

// ---- notes

void LKF_Heal::HealingInputs_Remove(u32 index, bool destroyActors)
{
    if (index >= m_notes.size())
        return;
    if (destroyActors)
    {
        for (const ActorRef& ref : {m_notes[index].baseActor, m_notes[index].iconActor})
        {
            if (Actor* actor = ref.getActor())
                actor->requestDestruction();
        }
    }
    m_notes.erase(m_notes.begin() + index);
}

void LKF_Heal::HealingInputs_RemoveAll(bool destroyActors)
{
    while (!m_notes.empty())
        HealingInputs_Remove(m_notes.size() - 1, destroyActors);
}

void LKF_Heal::resolveNote(HealingInput& note)
{
    if (!note.mustHit)
        gameplayHealInputWin(note);
    else
    {
        const LKF_Heal_Template* tpl = getHealTemplate();
        m_perfect = false;
        m_life = m_life > m_missPenalty ? m_life - m_missPenalty : 0u;
        Feedback_Add(Feedback_Miss);
        if (tpl != nullptr)
            playFx(tpl->m_missFx);
        m_shakeTimer = tpl != nullptr ? tpl->m_shakeDuration : 1.0f;
        padRumble();
        Display_PlayIconResult(note, false);
    }
    for (HealingInput::Input& input : note.inputs)
        input.done = true;
}

void LKF_Heal::HealingInputs_Step(f32 dt)
{
    Scene* scene = rootScene();
    m_noteBaseSpawner.update(scene);
    m_noteIconSpawner.update(scene);
    const f32 total = getTotalTime();
    u32 i = 0;
    while (i < m_notes.size())
    {
        HealingInput& note = m_notes[i];
        const f32 before = note.progress * total;
        // With no time to travel a note ends (and resolves) at once.
        note.progress = total > 0.0f ? std::max(note.progress - dt / total, 0.0f) : 0.0f;
        const f32 after = note.progress * total;
        const bool crossed = total > 0.0f ? (before > m_curLateTime && after <= m_curLateTime) : true;
        const bool resolveNow = crossed && note.hasInputLeft();
        if (total <= 0.0f || note.progress <= 0.0f || Display_IsNoteFinished(note))
        {
            // Without time terms a note resolves before it goes.
            if (total <= 0.0f && resolveNow)
                resolveNote(note);
            HealingInputs_Remove(i, true);
            continue;
        }
        if (resolveNow)
            resolveNote(note);
        Display_PlaceNote(note);
        Display_UpdateNoteIcon(note, note.progress * total);
        ++i;
    }
}

// ---- gauge and audio

void LKF_Heal::computeRtpc()
{
    const f32 s = std::clamp(static_cast<f32>(m_startLife) / 100.0f, 0.0f, 1.0f);
    const f32 low = std::min(static_cast<f32>(m_missPenalty) / 100.0f, s);
    const f32 x = m_shownLife;
    if (x < s)
    {
        const f32 span = s - low;
        const f32 w = span != 0.0f ? (x - low) / span : 0.0f;
        m_rtpcValue = m_rtpcAtLow + (m_rtpcAtStart - m_rtpcAtLow) * w;
    }
    else
    {
        const f32 span = 1.0f - s;
        const f32 w = span != 0.0f ? (x - s) / span : 0.0f;
        m_rtpcValue = m_rtpcAtStart + (m_rtpcAtFull - m_rtpcAtStart) * w;
    }
}

void LKF_Heal::updateGaugeAndAudio(f32 dt, bool sendAudio)
{
    const f32 target = std::clamp(static_cast<f32>(m_life) / 100.0f, 0.0f, 1.0f);
    const f32 smooth = m_gaugeSmoothTime;
    if (target > m_shownLife)
    {
        const f32 step = smooth > 0.0f ? static_cast<f32>(m_inputPoints) / 100.0f / smooth * dt : target - m_shownLife;
        m_shownLife = std::min(m_shownLife + step, target);
    }
    else if (target < m_shownLife)
    {
        const f32 step = smooth > 0.0f ? static_cast<f32>(m_missPenalty) / 100.0f / smooth * dt : m_shownLife - target;
        m_shownLife = std::max(m_shownLife - step, target);
    }
    computeRtpc();
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (!sendAudio || tpl == nullptr || !tpl->m_gaugeRtpc.isValid())
        return;
    if (Adapter_AudioMiddleware* audio = Singletons::m_this != nullptr ? Singletons::m_this->m_audioAdapter : nullptr)
        audio->setRtpc(tpl->m_gaugeRtpc.getId(), m_rtpcValue, ObjectRef::InvalidRef);
}

// ---- state machine

void LKF_Heal::playExitAnims(bool success)
{
    const StringID& playerAnim = success ? m_playerSuccessAnim : m_playerFailureAnim;
    const StringID& injuredAnim = success ? m_injuredSuccessAnim : m_injuredFailureAnim;
    m_awaitedPlayerAnim = StringID();
    if (playerAnim.isValid())
    {
        if (Actor* player = healMainPlayer())
        {
            if (AnimLightComponent* anim = player->GetComponent<AnimLightComponent>())
            {
                anim->setAnim(playerAnim, 0xFFFFFFFFu, true);
                m_awaitedPlayerAnim = playerAnim;
            }
        }
    }
    if (injuredAnim.isValid())
    {
        const Actor* injured = getLinked(k_injuredLinkTag);
        if (AnimLightComponent* anim = injured != nullptr ? injured->GetComponent<AnimLightComponent>() : nullptr)
            anim->setAnim(injuredAnim, 0xFFFFFFFFu, true);
    }
}

void LKF_Heal::changeState(u32 newState)
{
    if (newState == m_state)
        return;
    m_stateTime = 0.0f;
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (m_state == Succeeded)
    {
        healSendSenders(m_successDoneSender, m_successDoneSenders);
        sendEventGeneric(2);
    }
    else if (m_state == Failed)
    {
        Actor* player = healMainPlayer();
        LKF_MainCharacter* character = player != nullptr ? player->GetComponent<LKF_MainCharacter>() : nullptr;
        if (m_failureConsequence == 2 && character != nullptr)
        {
            LKF_EventHit hit;
            hit.setHitType(static_cast<HitType>(512));
            hit.setActivator(player->getRef());
            hit.setDirection(Vec2d(0.0f, 0.0f));
            hit.setOrigin(Vec2d(0.0f, 0.0f));
            hit.setAvoidable(true);
            hit.setSameDepthOnly(true);
            character->onEvent(&hit);
        }
        healSendSenders(m_failureDoneSender, m_failureDoneSenders);
        sendEventGeneric(1);
    }
    m_state = newState;

    String8 label;
    bool labelled = false;
    switch (newState)
    {
    case Healing:
        if (!m_displayAtStart)
            Display_SetActive(false, Hide_Sequence);
        for (u32 slot : {u32(Slot_PadMarker), u32(Slot_TouchMarker)})
        {
            Actor* marker = m_slots[slot].actor.getActor();
            if (AnimLightComponent* anim = marker != nullptr ? marker->GetComponent<AnimLightComponent>() : nullptr)
                anim->setAnim(StringID("STAND"), 0xFFFFFFFFu, true);
        }
        m_perfect = true;
        ApplyCoefOnDelays(1.0f);
        m_shakeTimer = 0.0f;
        HealingInputs_RemoveAll(true);
        m_life = m_startLife;
        m_shownLife = static_cast<f32>(m_life) / 100.0f;
        computeRtpc();
        if (m_actor != nullptr && m_actor->GetComponent<LinkComponent>() != nullptr)
            sendSequenceControl(EventSequenceControl::Command_Play, String8(), false);
        m_sequenceDone = false;
        if (tpl != nullptr)
            playFx(tpl->m_startFx);
        for (EventSender* sender : m_startSenders)
        {
            if (sender != nullptr)
                sender->sendEvent(nullptr, false);
        }
        break;
    case Idle:
        if (isSequencePlaying())
            sendSequenceControl(EventSequenceControl::Command_Stop, String8(), false);
        setStatus(Status_CoolDown);
        break;
    case Succeeded:
        if (m_perfectIndex != NoPerfectIndex)
        {
            LKF_GameDataManager* data = LKF_GameDataManager::get();
            if (m_perfect && m_perfectIndex < LKF_GameDataManager::PerfectHealCount && data != nullptr)
                data->setPerfectHealDone(m_perfectIndex);
            const u32 missing =
                data != nullptr ? data->getPerfectHealsMissing() : LKF_GameDataManager::PerfectHealCount;
            if (missing == 0 || m_perfectIndex == 2)
            {
                LKF_EventKeldHealed healed;
                healed.setMissedCount(missing);
                healed.setHealed(true);
                if (EventManager* events = healEventManager())
                    events->broadcastEvent(&healed);
            }
        }
        if (tpl != nullptr)
            playFx(tpl->m_successFx);
        playExitAnims(true);
        label = tpl != nullptr ? tpl->m_successLabel : String8("success");
        labelled = true;
        break;
    case Failed:
        if (tpl != nullptr)
            playFx(tpl->m_failureFx);
        playExitAnims(false);
        label = tpl != nullptr ? tpl->m_failureLabel : String8("fail");
        labelled = true;
        break;
    default:
        break;
    }
    if (labelled)
    {
        if (const SequencePlayerComponent* sequence = getSequence())
        {
            i32 frame = -1;
            if (sequence->getLabelFrame(label, frame))
                sendSequenceControl(EventSequenceControl::Command_Play, label, true);
            else
                sendSequenceControl(EventSequenceControl::Command_Stop, String8(), false);
        }
    }
    Display_CheckVisibility();
}

void LKF_Heal::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    m_touchTime += dt;
    m_shakeTimer = std::max(m_shakeTimer - dt, 0.0f);

    Display_UpdateTrackOrigin();
    Scene* scene = rootScene();
    m_buttonSpawner.update(scene);
    m_buttonFeedbackSpawner.update(scene);
    InputsDisplay_Refresh();

    if (m_state == Healing)
    {
        Display_UpdateMarkers();
        updateGaugeAndAudio(dt, true);
        HealingInputs_Step(dt);
        if (m_life == 0)
            changeState(Failed);
        else if (m_sequenceDone && m_notes.empty())
        {
            m_sequenceDone = false;
            changeState(Succeeded);
        }
        else if (m_stateTime > 0.5f && getSequence() != nullptr && !isSequencePlaying())
            m_sequenceDone = true;
    }
    else if (m_state == Succeeded || m_state == Failed)
    {
        m_autoInputs = false;
        bool awaiting = false;
        if (m_awaitedPlayerAnim.isValid())
        {
            const Actor* player = healMainPlayer();
            const AnimLightComponent* anim = player != nullptr ? player->GetComponent<AnimLightComponent>() : nullptr;
            awaiting =
                anim != nullptr && anim->getLastAnimSet() == m_awaitedPlayerAnim && !anim->isAnimToPlayFinished();
        }
        if (!isSequencePlaying() && !awaiting)
            changeState(m_state == Succeeded ? Healed : Idle);
    }
    m_stateTime += dt;
    Display_PlaceElements(dt);
}
} // namespace ZOR
