#include "gameplay/Components/Dialog/DialogActorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Dialog/BalloonComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/CinematicManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace dialogactor
{
const DialogActorComponent_Template k_defaultTemplate;
const StringID k_rootBone("root");
// Advance actors kept in the pool for a speaker, and the pool's limit.
constexpr u32 k_balloonPoolCount = 1;
constexpr u32 k_balloonPoolMax = 3;
constexpr f32 k_diagonal = 0.70710677f;

// Byte length of the UTF-8 sequence starting at text[i]; an invalid or cut
// sequence counts as one byte.
u32 codePointLength(const char* text, u32 i, u32 length)
{
    const u8 lead = static_cast<u8>(text[i]);
    u32 size = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        size = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        size = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        size = 4;
    if (size == 1 || i + size > length)
        return 1;
    for (u32 k = 1; k < size; ++k)
        if ((static_cast<u8>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return size;
}

u32 codePointCount(const String8& text)
{
    const char* bytes = text.cStr();
    const u32 length = text.getLen();
    u32 count = 0;
    for (u32 i = 0; i < length; i += codePointLength(bytes, i, length))
        ++count;
    return count;
}

// The first `count` code points of the text.
String8 codePointPrefix(const String8& text, u32 count)
{
    const char* bytes = text.cStr();
    const u32 length = text.getLen();
    u32 end = 0;
    for (u32 n = 0; n < count && end < length; ++n)
        end += codePointLength(bytes, end, length);
    return String8(bytes, end);
}

const DialogActorComponent_Template& templateOf(const DialogActorComponent_Template* tpl)
{
    return tpl != nullptr ? *tpl : k_defaultTemplate;
}

EventManager* maskEventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace dialogactor

void DialogActorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("balloonPath", m_balloonPath);
    serializer->Serialize("balloonPath3D", m_balloonPath3D);
    serializer->Serialize("anchorBone", m_anchorBone);
}

void DialogActorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("dialogEnabled", m_dialogEnabled);
    serializer->Serialize("balloonOffset", m_balloonOffset);
    serializer->Serialize("use3DBalloon", m_use3DBalloon);
    serializer->Serialize("balloonMaxWidth", m_balloonMaxWidth);
    serializer->Serialize("spareOffset", m_spareOffset);
    serializer->Serialize("lineOffsetShift", m_lineOffsetShift);
}

void DialogActorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    for (u32 id : {EventInstructionDialog::GetClassCRCStatic(), EventAccelDialog::GetClassCRCStatic(),
                   EventBreakDialog::GetClassCRCStatic(), EventQueryReadyForDialog::GetClassCRCStatic(),
                   EventInstructionDialogIsFinish::GetClassCRCStatic()})
        m_actor->registerEvent(id, this);
    m_animComponent = m_actor->GetComponent<AnimatedComponent>();
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
}

void DialogActorComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (EventManager* events = dialogactor::maskEventManager())
    {
        events->registerEvent(EventUiMask::GetClassCRCStatic(), this);
        m_maskListening = true;
    }
    registerSpawner();
    m_talkFxHandle = NoIndex;
}

void DialogActorComponent::onResourceReady()
{
    ActorComponent::onResourceReady();
    const StringID& bone = dialogactor::templateOf(getTemplateAs<DialogActorComponent_Template>()).m_anchorBone;
    if (m_anchorBoneIndex == NoIndex && bone.isValid() && m_animComponent != nullptr)
    {
        const i32 index = m_animComponent->getBoneIndex(bone);
        m_anchorBoneIndex = index >= 0 ? static_cast<u32>(index) : NoIndex;
    }
}

void DialogActorComponent::onStartDestroy(bool hotReload)
{
    if (m_maskListening)
    {
        if (EventManager* events = dialogactor::maskEventManager())
            events->unregisterEvent(EventUiMask::GetClassCRCStatic(), this);
        m_maskListening = false;
    }
    unregisterSpawner();
    ActorComponent::onStartDestroy(hotReload);
}

void DialogActorComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    setEnableBallon(true, false);
}

void DialogActorComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    changeState(State_Idle, false);
    sendEventInstructionFinished(true);
    setEnableBallon(false, true);
}

void DialogActorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
        processInstructionDialog(static_cast<EventInstructionDialog*>(event));
    else if (event->IsClassCRC(EventAccelDialog::GetClassCRCStatic()))
        processAccelDialog(static_cast<EventAccelDialog*>(event));
    else if (event->IsClassCRC(EventBreakDialog::GetClassCRCStatic()))
        processBreakDialog(static_cast<EventBreakDialog*>(event));
    else if (event->IsClassCRC(EventQueryReadyForDialog::GetClassCRCStatic()))
        static_cast<EventQueryReadyForDialog*>(event)->setReady(m_dialogEnabled && !m_broken);
    else if (event->IsClassCRC(EventInstructionDialogIsFinish::GetClassCRCStatic()))
    {
        if (!static_cast<EventInstructionDialogIsFinish*>(event)->getAccepted())
            return;
        if (Actor* balloon = getBalloonActor())
            balloon->onEvent(event);
        changeState(State_Idle, false);
    }
    else if (event->IsClassCRC(EventUiMask::GetClassCRCStatic()))
    {
        m_uiMasked = static_cast<EventUiMask*>(event)->getMasked();
        processMask();
    }
}

// ---- the balloon actor

ActorSpawnPoolManager* DialogActorComponent::getPools() const
{
    return m_pools != nullptr ? m_pools : ActorSpawner::getRunningSpawnPools();
}

Actor* DialogActorComponent::getBalloonActor() const
{
    Actor* balloon = m_balloonRef.getActor();
    if (balloon == nullptr || balloon->hasStatus(Pickable::Status_Loading) ||
        balloon->hasStatus(Pickable::Status_DestructionRequested))
        return nullptr;
    return balloon;
}

void DialogActorComponent::registerSpawner()
{
    if (!m_dialogEnabled || m_spawnRegistered || m_actor == nullptr)
        return;
    const DialogActorComponent_Template& tpl = dialogactor::templateOf(getTemplateAs<DialogActorComponent_Template>());
    m_balloonTemplatePath = m_use3DBalloon ? tpl.m_balloonPath3D : tpl.m_balloonPath;
    if (!m_balloonTemplatePath.isEmpty())
    {
        if (ActorSpawnPoolManager* pools = getPools())
            pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), m_balloonTemplatePath,
                                      dialogactor::k_balloonPoolCount, dialogactor::k_balloonPoolMax);
    }
    m_spawnRegistered = true;
    spawnBalloon();
}

void DialogActorComponent::spawnBalloon()
{
    if (m_balloonRef.getActor() != nullptr || m_balloonTemplatePath.isEmpty())
        return;
    ActorSpawnPoolManager* pools = getPools();
    Actor* spawned = pools != nullptr ? pools->requestSpawn(m_balloonTemplatePath) : nullptr;
    m_balloonReady = false;
    m_balloonRegistered = false;
    if (spawned != nullptr)
        m_balloonRef = ActorRef(spawned->getRef());
}

void DialogActorComponent::unregisterSpawner()
{
    if (Actor* balloon = m_balloonRef.getActor())
        balloon->requestDestruction();
    m_balloonRef = ActorRef();
    m_balloonReady = false;
    if (m_spawnRegistered)
    {
        if (ActorSpawnPoolManager* pools = getPools(); pools != nullptr && m_actor != nullptr)
            pools->unregisterForRequest(m_actor->getRef(), m_balloonTemplatePath);
        m_spawnRegistered = false;
    }
}

void DialogActorComponent::checkBalloon()
{
    Actor* balloon = m_balloonRef.getActor();
    if (balloon == nullptr || balloon->hasStatus(Pickable::Status_Loading) || m_actor == nullptr)
        return;
    if (!m_balloonRegistered)
    {
        if (Scene* scene = m_actor->getScene())
            scene->registerPickable(balloon);
        balloon->setPos(m_actor->getPos());
        // Actors wait disabled in their pool.
        balloon->setEnabled(true);
        m_balloonRegistered = true;
        return;
    }
    if (!balloon->hasStatus(Pickable::Status_Finalized))
        return;
    m_rootBone = NoIndex;
    for (u32& bone : m_tailBones)
        bone = NoIndex;
    if (auto* anim = balloon->GetComponent<AnimatedComponent>())
    {
        const auto indexOf = [anim](const StringID& name)
        {
            const i32 index = anim->getBoneIndex(name);
            return index >= 0 ? static_cast<u32>(index) : NoIndex;
        };
        m_rootBone = indexOf(dialogactor::k_rootBone);
        m_tailBones[Side_Above] = indexOf(StringID(TailAboveBoneId));
        m_tailBones[Side_Right] = indexOf(StringID(TailRightBoneId));
        m_tailBones[Side_Left] = indexOf(StringID(TailLeftBoneId));
        m_tailBones[Side_Below] = indexOf(StringID(TailBelowBoneId));
    }
    updateBalloonPos();
    m_balloonReady = true;
}

void DialogActorComponent::setEnableBallon(bool display, bool hard)
{
    if (Actor* balloon = getBalloonActor())
        if (auto* component = balloon->GetComponent<BalloonComponent>())
            component->setEnable(display, hard);
    processMask();
}

void DialogActorComponent::processMask()
{
    Actor* balloon = getBalloonActor();
    UIComponent* ui = balloon != nullptr ? balloon->GetComponent<UIComponent>() : nullptr;
    if (ui == nullptr)
        return;
    const CinematicManager* cinematics = CinematicManager::s_instance;
    // The sequence locks, counted apart from the players' other locks, tell
    // a cinematic that holds the players.
    ui->setIsMasked(m_uiMasked || (cinematics != nullptr && cinematics->getExtraLockCount() != 0));
}

// ---- placing the balloon

u32 DialogActorComponent::sideForOffset(const Vec2d& d)
{
    const f32 a = (d.x + d.y) * dialogactor::k_diagonal;
    const f32 b = (d.y - d.x) * dialogactor::k_diagonal;
    if (a >= 0.0f)
        return b >= 0.0f ? Side_Above : Side_Right;
    return b >= 0.0f ? Side_Left : Side_Below;
}

Vec3d DialogActorComponent::getBalloonTargetPos() const
{
    if (m_actor == nullptr)
        return Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d target = m_actor->getPos();
    Vec2d bone;
    if (m_anchorBoneIndex != NoIndex && m_animComponent != nullptr &&
        m_animComponent->getBonePos(m_anchorBoneIndex, bone))
        target = Vec3d(bone.x, bone.y, target.z);
    const Vec2d offset = m_lineOffset != Vec2d(0.0f, 0.0f) ? m_lineOffset : m_balloonOffset;
    return Vec3d(target.x + offset.x, target.y + offset.y, target.z);
}

Vec3d DialogActorComponent::convertBonePos2DTo3D(const Vec3d& bone) const
{
    View* view = View::m_currentView;
    if (view == nullptr || m_actor == nullptr)
        return bone;
    Vec3d depth;
    view->compute3DTo2D(Vec3d(0.0f, 0.0f, m_actor->getDepth()), depth);
    const Vec3d screen(bone.x * BalloonComponent::PixelsPerUnit, -bone.y * BalloonComponent::PixelsPerUnit,
                       std::clamp(depth.z, 0.0f, 1.0f));
    Vec3d world;
    view->compute2DTo3D(screen, world);
    return Vec3d(world.x, world.y, bone.z);
}

void DialogActorComponent::updateBalloonPos()
{
    Actor* balloon = getBalloonActor();
    if (balloon == nullptr || m_actor == nullptr)
        return;
    const Vec3d target = getBalloonTargetPos();
    const Vec3d speaker = m_actor->getPos();
    m_side = sideForOffset(Vec2d(target.x - speaker.x, target.y - speaker.y));
    Vec3d position = target;
    if (auto* anim = balloon->GetComponent<AnimatedComponent>())
    {
        anim->setInput(StringID(BalloonSideInputId), m_side);
        anim->setInput(StringID(BalloonPlaceInputId), 0.5f);
        Vec3d root, tail;
        const u32 tailBone = m_tailBones[m_side];
        if (tailBone != NoIndex && m_rootBone != NoIndex && anim->getBonePos(m_rootBone, root) &&
            anim->getBonePos(tailBone, tail))
        {
            if (!m_use3DBalloon)
            {
                root = convertBonePos2DTo3D(root);
                tail = convertBonePos2DTo3D(tail);
            }
            position = Vec3d(target.x + root.x - tail.x, target.y + root.y - tail.y, target.z);
        }
    }
    if (m_use3DBalloon)
        balloon->setPos(position);
    else
    {
        Vec3d screen = position;
        if (View* view = View::m_currentView)
            view->compute3DTo2D(position, screen);
        balloon->setPos(Vec3d(screen.x, screen.y, 0.0f));
    }
    updateTailSlide(*balloon, speaker);
}

void DialogActorComponent::updateTailSlide(Actor& balloon, const Vec3d& speakerPos)
{
    auto* box = balloon.GetComponent<RenderBoxComponent>();
    RenderSingleAnimData entry;
    if (box == nullptr || !box->getUnicRenderSingleAnimDataWithState(m_side, entry))
        return;
    box->setState(m_side);
    const bool alongX = m_side == Side_Above || m_side == Side_Below;
    const Vec3d anchor = entry.m_position;
    const Vec3d a =
        box->getGlobalPosFromAMVLocalPos(alongX ? Vec3d(0.0f, anchor.y, anchor.z) : Vec3d(anchor.x, 0.0f, anchor.z));
    const Vec3d b =
        box->getGlobalPosFromAMVLocalPos(alongX ? Vec3d(1.0f, anchor.y, anchor.z) : Vec3d(anchor.x, 1.0f, anchor.z));
    const f32 length = alongX ? b.x - a.x : b.y - a.y;
    if (length == 0.0f)
        return;
    Vec3d speaker = speakerPos;
    if (!m_use3DBalloon)
        if (View* view = View::m_currentView)
            view->compute3DTo2D(speakerPos, speaker);
    const f32 margin = box->getRenderBoxTemplate() != nullptr ? box->getRenderBoxTemplate()->m_partEdgeMargin : 0.0f;
    const f32 lo = std::clamp(margin / length, 0.0f, 0.5f);
    const f32 hi = std::clamp(1.0f - margin / length, 0.5f, 1.0f);
    const f32 t = std::clamp(alongX ? (speaker.x - a.x) / length : (speaker.y - a.y) / length, lo, hi);
    RenderBoxComponent::UsedDataAmv* used = box->getUnicUsedDataWithState(m_side);
    if (used == nullptr)
        return;
    used->m_overridePos = Vec3d(alongX ? t : anchor.x, alongX ? anchor.y : t, anchor.z);
    used->m_override = true;
    used->m_overrideFlip = t > 0.51f ? !entry.m_flip : entry.m_flip;
}

void DialogActorComponent::updateAABB()
{
    Actor* balloon = getBalloonActor();
    if (balloon == nullptr || m_actor == nullptr || balloon->getIs2D())
        return;
    m_actor->growAABB(balloon->getAABB());
}

// ---- lines

void DialogActorComponent::startTalkFx(Actor& balloon)
{
    auto* fx = balloon.GetComponent<FXControllerComponent>();
    if (fx == nullptr || m_actor == nullptr)
        return;
    m_talkFxHandle = fx->playFX(StringID(TalkFxId));
    fx->setFXPosFromHandle(m_talkFxHandle, m_actor->getPos(), false);
}

void DialogActorComponent::processInstructionDialog(EventInstructionDialog* line)
{
    m_fullText = line->getText().getText(m_actor);
    m_mood = line->getMood();
    m_textSize = line->getTextSize();
    m_lineOffset = line->getOffset() + m_lineOffsetShift;
    m_minLineTime = line->getMinLineTime();
    m_balloonScale = line->getScale();
    m_dialogRef = ActorRef(line->getSender());
    m_lineTime = 0.0f;
    if (Actor* balloon = getBalloonActor())
    {
        if (auto* fx = balloon->GetComponent<FXControllerComponent>(); fx != nullptr && m_actor != nullptr)
        {
            const u32 start = fx->playFX(StringID(LineStartFxId));
            fx->setFXPosFromHandle(start, m_actor->getPos(), false);
            if (m_talkFxHandle == NoIndex)
                m_talkFxHandle = fx->playFX(StringID(TalkFxId));
            fx->setFXPosFromHandle(m_talkFxHandle, m_actor->getPos(), false);
            m_recountTalk = true;
        }
    }
    changeState(State_Talking, true);
}

void DialogActorComponent::setMoodInput(u32 mood)
{
    if (m_animComponent != nullptr)
        m_animComponent->setInput(StringID(MoodInputId), mood);
}

void DialogActorComponent::changeState(u32 state, bool deferred)
{
    if (state == State_Talking)
    {
        m_letterTimer = 0.0f;
        m_revealCount = 1;
        setMoodInput(m_mood);
        m_lineAccepted = sendIntructionTextToBalloon(m_fullText, true);
    }
    else
    {
        setMoodInput(0);
        m_fullText = String8();
        m_letterTimer = 0.0f;
        m_lineTime = 0.0f;
    }
    if (deferred)
    {
        m_pendingState = state;
        m_statePending = true;
    }
    else
    {
        m_state = state;
        m_statePending = false;
    }
}

bool DialogActorComponent::sendIntructionTextToBalloon(const String8& text, bool isNewLine)
{
    Actor* balloon = getBalloonActor();
    if (balloon == nullptr)
        return false;
    EventInstructionDialog message;
    if (m_actor != nullptr)
        message.setSender(m_actor->getRef());
    SmartLocId literal;
    literal.m_literalText = text;
    literal.m_useLiteral = true;
    message.setText(literal);
    message.setMood(m_mood);
    message.setTextSize(m_textSize);
    message.setOffset(m_lineOffset);
    message.setIsNewLine(isNewLine);
    message.setMaxWidth(m_balloonMaxWidth);
    message.setScale(m_balloonScale);
    message.setHandled(false);
    balloon->onEvent(&message);
    return message.getHandled();
}

bool DialogActorComponent::sendEventInstructionFinished(bool interrupted)
{
    if (m_actor == nullptr)
        return false;
    EventInstructionDialogIsFinish finish;
    finish.setSender(m_actor->getRef());
    finish.setInterrupted(interrupted);
    finish.setAccepted(true);
    finish.setLineTime(m_lineTime);
    m_actor->onEvent(&finish);
    if (!finish.getAccepted())
        return false;
    if (Actor* dialog = m_dialogRef.getActor())
        dialog->onEvent(&finish);
    return true;
}

void DialogActorComponent::processAccelDialog(EventAccelDialog* event)
{
    m_letterTimer = 0.0f;
    m_letterDelay = event->getLetterDelay();
    m_holdTime = event->getHoldTime();
    const f32 hurried = event->getHurry() ? 1.0f : 0.0f;
    if (m_soundComponent != nullptr)
        m_soundComponent->setInputIfChanged(StringID(HurryInputId), hurried);
    if (m_animComponent != nullptr)
        m_animComponent->setInput(StringID(HurryInputId), hurried);
}

void DialogActorComponent::processBreakDialog(EventBreakDialog* event)
{
    if (m_actor != nullptr && event->getSender() == m_actor->getRef())
        if (Actor* dialog = m_dialogRef.getActor())
            dialog->onEvent(event);
    if (Actor* balloon = getBalloonActor())
        balloon->onEvent(event);
    setMoodInput(0);
    m_broken = true;
}

// ---- update

void DialogActorComponent::applyPendingState()
{
    if (!m_statePending)
        return;
    m_state = m_pendingState;
    m_statePending = false;
}

void DialogActorComponent::Update(f32 dt)
{
    if (!m_dialogEnabled || m_broken)
        return;
    if (!m_balloonReady)
    {
        if (m_balloonRef.getActor() == nullptr)
        {
            // Nothing will ever show the line: it is reported finished at
            // once, so that the dialogue goes on.
            if (m_state == State_Talking && sendEventInstructionFinished(false))
                changeState(State_Idle, false);
            applyPendingState();
            return;
        }
        checkBalloon();
        if (!m_balloonReady)
            return;
    }
    setEnableBallon(!m_fullText.isEmpty(), false);
    updateBalloonPos();
    updateAABB();
    if (m_state == State_Talking)
        talk(dt);
    applyPendingState();
}

void DialogActorComponent::talk(f32 dt)
{
    if (!m_lineAccepted)
    {
        m_lineAccepted = sendIntructionTextToBalloon(m_fullText, true);
        return;
    }
    m_letterTimer -= dt;
    m_lineTime += dt;
    const u32 n = dialogactor::codePointCount(m_fullText);
    Actor* balloon = getBalloonActor();
    if (m_recountTalk)
    {
        if (m_talkFxHandle != NoIndex)
            m_recountTalk = false;
        else if (balloon != nullptr)
            startTalkFx(*balloon);
        m_talkCharsLeft = static_cast<f32>(countSpokenPositions(m_fullText, m_inTag));
    }
    if (m_talkCharsLeft <= 0.0f && m_talkFxHandle != NoIndex)
    {
        if (balloon != nullptr)
            if (auto* fx = balloon->GetComponent<FXControllerComponent>())
                fx->stopAllFX(false, false, false);
        m_talkFxHandle = NoIndex;
    }
    if (m_letterTimer > 0.0f)
        return;
    m_talkCharsLeft -= 1.0f;
    if (m_revealCount > n)
    {
        if (m_lineTime >= m_minLineTime && sendEventInstructionFinished(false))
            changeState(State_Idle, false);
        return;
    }
    m_shownText = dialogactor::codePointPrefix(m_fullText, m_revealCount);
    if (!sendIntructionTextToBalloon(m_shownText, false))
    {
        m_lineTime -= dt;
        return;
    }
    if (m_revealCount == n)
    {
        setMoodInput(0);
        m_letterTimer = m_holdTime;
        m_talkCharsLeft = -1.0f;
    }
    else
        m_letterTimer = m_letterDelay;
    ++m_revealCount;
}

i32 DialogActorComponent::countSpokenPositions(const String8& text, bool& inTag)
{
    const char* bytes = text.cStr();
    const u32 length = text.getLen();
    i32 spoken = 0;
    u32 i = 0;
    while (true)
    {
        const char c = i < length ? bytes[i] : '\0';
        if (c == '[')
            inTag = true;
        else if (c == ']')
        {
            inTag = false;
            ++spoken;
        }
        else if (!inTag)
            ++spoken;
        if (i >= length)
            break;
        i += dialogactor::codePointLength(bytes, i, length);
    }
    return spoken;
}
} // namespace ZOR
