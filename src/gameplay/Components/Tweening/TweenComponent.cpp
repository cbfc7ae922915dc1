#include "gameplay/Components/Tweening/TweenComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Tweening/TweenFactories.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"
#include "gameplay/Components/Tweening/TweenInterpreter.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_groupResume = 0x25CD9A2Du;
constexpr u32 k_groupPause = 0x673ED4D0u;

Transform3d makeTransform(const Vec3d& pos, f32 angle, bool flip)
{
    Transform3d t;
    t.setFrom(pos, Vec2d(std::cos(angle), std::sin(angle)), Vec2d::One(), flip);
    return t;
}

// The angle of direction theta mapped through t's 2x2 part with both
// columns normalised (a column shorter than the small value counts as 0).
f32 mapAngle(const Transform3d& t, f32 theta)
{
    Vec2d x = t.m_rot.transformVector(Vec2d(1.0f, 0.0f));
    Vec2d y = t.m_rot.transformVector(Vec2d(0.0f, 1.0f));
    x = x.norm() < k_tweenSmall ? Vec2d::Zero() : x.normalized();
    y = y.norm() < k_tweenSmall ? Vec2d::Zero() : y.normalized();
    const Vec2d d = x * std::cos(theta) + y * std::sin(theta);
    return d.getAngle() - k_tweenHalfPi;
}
} // namespace

// ---- instance sets

TweenComponent::InstructionSet::InstructionSet(const InstructionSet& other)
{
    *this = other;
}

TweenComponent::InstructionSet& TweenComponent::InstructionSet::operator=(const InstructionSet& other)
{
    if (this == &other)
        return *this;
    clear();
    m_name = other.m_name;
    for (TweenInstruction* instruction : other.m_instructions)
    {
        if (TweenInstruction* copy = cloneTweenObjectAs(instruction))
            m_instructions.push_back(copy);
    }
    return *this;
}

TweenComponent::InstructionSet::~InstructionSet()
{
    clear();
}

void TweenComponent::InstructionSet::clear()
{
    for (TweenInstruction* instruction : m_instructions)
        delete instruction;
    m_instructions.clear();
}

void TweenComponent::InstructionSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("instructions", m_instructions, getTweenInstructionFactory(), flags);
}

// ---- component

TweenComponent::TweenComponent() = default;

TweenComponent::~TweenComponent()
{
    if (m_instanceTemplate)
    {
        m_instanceTemplate->m_instructionSets.clear();
        m_instanceTemplate->m_preInstructionSets.clear();
        delete m_instanceTemplate;
        m_instanceTemplate = nullptr;
    }
    m_instructionSets.clear();
    for (TweenInstruction* instruction : m_preSetInstructions)
        delete instruction;
    m_preSetInstructions.clear();
}

const TweenComponent_Template* TweenComponent::getTemplate() const
{
    return getTemplateAs<TweenComponent_Template>();
}

void TweenComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 12))
        serializer->Serialize("triggered", m_triggered);
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->SerializeObject("instanceTemplate", m_instanceTemplate, flags);
        serializer->Serialize("startOffset", m_startOffset);
        serializer->Serialize("disableSync", m_disableSync);
        serializer->Serialize("autoStart", m_autoStart);
        serializer->Serialize("groupId", m_groupId);
        // The editor picks the start set among the template's sets and
        // leaves the runtime instructions to the template.
        const TweenComponent_Template* tpl = m_instanceTemplate != nullptr ? m_instanceTemplate : getTemplate();
        if ((flags & ESerializeGroup_PropertyEdit) != 0 && tpl != nullptr)
        {
            i32 raw = static_cast<i32>(m_startSet.getId());
            serializer->SerializeEnumBegin("startSet", raw);
            for (const TweenComponent_Template::InstructionSet& set : tpl->m_instructionSets)
                serializer->SerializeEnumVar(static_cast<i32>(set.m_name.getId()), "");
            serializer->SerializeEnumVar(static_cast<i32>(StringID::InvalidId), "- None -");
            serializer->SerializeEnumEnd();
            if (serializer->isReading())
                m_startSet = StringID(static_cast<u32>(raw));
            return;
        }
        serializer->Serialize("startSet", m_startSet);
        serializer->Serialize("instructionSets", m_instructionSets, flags);
    }
}

void TweenComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("triggered", m_triggered);
}

// ---- load

void TweenComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (!m_actor)
        return;
    m_actor->setUpdateGroup(0);
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_anchorPos = m_actor->getPos();
    m_anchorAngle = m_actor->getAngle();
    init();
    m_actor->registerEvent(EventQueryAnchorTransform::GetClassCRCStatic(), this);
    selectStartSet();
    setFlag(Flag_Playing, m_autoStart);
    initAABB();
}

void TweenComponent::onFinalizeLoad()
{
    if (Singletons::m_this && Singletons::m_this->m_eventManager)
        Singletons::m_this->m_eventManager->registerEvent(EventGroupAction::GetClassCRCStatic(), this);
}

void TweenComponent::onStartDestroy(bool)
{
    if (Singletons::m_this && Singletons::m_this->m_eventManager)
        Singletons::m_this->m_eventManager->unregisterEvent(EventGroupAction::GetClassCRCStatic(), this);
}

void TweenComponent::init()
{
    initInstanceData();
    initInputs();
    registerEvents();
    if (!m_template)
        return;
    setFlag(Flag_ApplyPosition, hasFlag(Flag_ApplyPosition) && m_template->m_applyPosition);
    setFlag(Flag_ApplyAngle, hasFlag(Flag_ApplyAngle) && m_template->m_applyAngle);
    setFlag(Flag_ApplyScale, hasFlag(Flag_ApplyScale) && m_template->m_applyScale);
    setFlag(Flag_ApplyActions, hasFlag(Flag_ApplyActions) && m_template->m_applyActions);
}

void TweenComponent::initInstanceData()
{
    if (m_instanceTemplate)
        m_instanceTemplate->onTemplateLoaded(false);
    m_template = m_instanceTemplate ? m_instanceTemplate : getTemplate();
    initInstructionSets();
}

namespace
{
// Whether the instance set mirrors the template set: at least as many
// instructions, each of the class the template makes.
bool mirrors(const TweenComponent::InstructionSet& set, const TweenComponent_Template::InstructionSet& tpl)
{
    if (set.m_instructions.size() < tpl.m_instructions.size())
        return false;
    for (u32 j = 0; j < tpl.m_instructions.size(); ++j)
    {
        const TweenInstruction* instruction = set.m_instructions[j];
        if (!instruction || !tpl.m_instructions[j] ||
            instruction->GetObjectClassCRC() != tpl.m_instructions[j]->getInstructionClassCRC())
            return false;
    }
    return true;
}
} // namespace

void TweenComponent::initInstructionSets()
{
    if (!m_template)
        return;
    const TweenComponent_Template::InstructionSetList& sets = m_template->m_instructionSets;
    if (m_instructionSets.size() != sets.size())
    {
        if (!m_instructionSets.empty())
            ZOR_LOG_WARNING("[TweenComponent] %u instance sets for %u template sets: rebuilt from the template",
                            m_instructionSets.size(), sets.size());
        m_instructionSets.clear();
        m_instructionSets.resize(sets.size());
    }
    for (u32 i = 0; i < sets.size(); ++i)
    {
        InstructionSet& set = m_instructionSets[i];
        const TweenComponent_Template::InstructionSet& tplSet = sets[i];
        if (!mirrors(set, tplSet))
        {
            // Mismatching cooked data: the set is remade from the template.
            if (!set.m_instructions.empty())
                ZOR_LOG_WARNING("[TweenComponent] instance set %u does not match its template: rebuilt", i);
            set.clear();
            set.m_name = tplSet.m_name;
            for (const TweenInstruction_Template* tpl : tplSet.m_instructions)
            {
                if (TweenInstruction* made = tpl ? tpl->createTweenInstruction() : nullptr)
                    set.m_instructions.push_back(made);
            }
            if (!mirrors(set, tplSet))
            {
                set.clear();
                continue;
            }
        }
        for (u32 j = 0; j < tplSet.m_instructions.size(); ++j)
            set.m_instructions[j]->init(this, tplSet.m_instructions[j]);
    }
}

void TweenComponent::initInputs()
{
    m_inputs.clear();
    if (m_template)
    {
        for (const InputDesc& desc : m_template->m_inputs)
            m_inputs.push_back(Input(desc));
    }
    if (!m_actor)
        return;
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetUintInput::GetClassCRCStatic(), this);
}

void TweenComponent::registerEvents()
{
    if (!m_actor || !m_template)
        return;
    if (!m_template->m_triggableSets.empty() || !m_autoStart)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventReset::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTweeningFullReset::GetClassCRCStatic(), this);
    for (const TweenComponent_Template::InstructionSet& set : m_template->m_instructionSets)
    {
        if (set.m_startEvent)
            m_actor->registerEvent(set.m_startEvent->GetObjectClassCRC(), this);
        if (set.m_stopEvent)
            m_actor->registerEvent(set.m_stopEvent->GetObjectClassCRC(), this);
    }
}

bool TweenComponent::isRunnable(u32 set) const
{
    return m_template && set < m_instructionSets.size() && set < m_template->m_instructionSets.size() &&
           !m_template->m_instructionSets[set].m_instructions.empty() &&
           m_instructionSets[set].m_instructions.size() >= m_template->m_instructionSets[set].m_instructions.size();
}

u32 TweenComponent::getStartSetIndex() const
{
    if (!m_template)
        return None;
    const TweenComponent_Template::InstructionSetList& sets = m_template->m_instructionSets;
    if (m_startSet.isValid())
    {
        for (u32 i = 0; i < sets.size(); ++i)
        {
            if (sets[i].m_name == m_startSet)
                return i;
        }
    }
    if (m_template->m_autoStartSet)
    {
        for (u32 i = 0; i < m_instructionSets.size() && i < sets.size(); ++i)
        {
            if (!sets[i].m_startEvent)
                return i;
        }
    }
    return None;
}

void TweenComponent::selectStartSet()
{
    m_currentSet = getStartSetIndex();
    if (m_currentSet == None)
        return;
    setFlag(Flag_SetStarting, true);
    m_triggableCursor = None;
    const vector<u32>& triggable = m_template->m_triggableSets;
    for (u32 i = 0; i < triggable.size(); ++i)
    {
        if (triggable[i] == m_currentSet)
        {
            m_triggableCursor = i;
            break;
        }
    }
}

Transform3d TweenComponent::getWorldInitialTransform() const
{
    if (!m_actor)
        return Transform3d::Identity();
    return makeTransform(m_actor->getBoundWorldInitialPos(true), m_actor->getBoundWorldInitialAngle(true),
                         m_actor->getWorldInitialFlip());
}

void TweenComponent::initAABB()
{
    // The margin is the reach of the actor's animations around its origin;
    // an animation component without any animation template gives neither
    // margin nor bounds yet.
    if (AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr)
    {
        SubAnimSet& set = anim->getSubAnimSet();
        if (set.getTemplate() == nullptr)
        {
            const AnimLightComponent_Template* animTemplate = anim->getTemplate();
            if (animTemplate == nullptr)
                return;
            set.setTemplate(&animTemplate->m_subAnimSetTemplate);
        }
        AABB box(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
        set.fillGlobalBoundingBox(box);
        const Vec2d scale = m_actor->getScale();
        f32 minX = box.m_min.x * scale.x;
        f32 maxX = box.m_max.x * scale.x;
        f32 minY = box.m_min.y * scale.y;
        f32 maxY = box.m_max.y * scale.y;
        if (minX > maxX)
            std::swap(minX, maxX);
        if (minY > maxY)
            std::swap(minY, maxY);
        m_aabbMargin = std::max(std::max(maxX, maxY), std::max(-minX, -minY));
    }
    if (m_currentSet != None)
        growAABB();
}

void TweenComponent::growAABB()
{
    if (m_template && m_currentSet < m_template->m_instructionSets.size() &&
        m_template->m_instructionSets[m_currentSet].m_isBounded)
        growAABB(getWorldInitialTransform());
}

void TweenComponent::growAABB(const Transform3d& world)
{
    if (!m_actor || !m_template || m_currentSet >= m_template->m_instructionSets.size())
        return;
    const AABB& path = m_template->m_instructionSets[m_currentSet].m_pathBox;
    AABB box(world.transformPos(path.m_min));
    box.grow(world.transformPos(Vec2d(path.m_max.x, path.m_min.y)));
    box.grow(world.transformPos(Vec2d(path.m_min.x, path.m_max.y)));
    box.grow(world.transformPos(path.m_max));
    box.m_min = box.m_min - Vec2d(m_aabbMargin, m_aabbMargin);
    box.m_max = box.m_max + Vec2d(m_aabbMargin, m_aabbMargin);
    m_actor->growAABB(box);
}

void TweenComponent::sendEventToChildren(Event* event)
{
    if (m_linkComponent && EventDelayHandler::s_instance)
        EventDelayHandler::s_instance->sendEventToChildren(m_linkComponent, event, true, false);
}

// ---- events

template <typename E>
void TweenComponent::setInput(const E& event)
{
    for (Input& input : m_inputs)
    {
        if (input.getId() == event.getInputId())
        {
            input.setValue(event.getValue());
            return;
        }
    }
}

void TweenComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (!event)
        return;
    if (event->IsClassCRC(EventGroupAction::GetClassCRCStatic()))
    {
        const auto* action = static_cast<EventGroupAction*>(event);
        if (m_groupId == None || static_cast<u32>(action->getGroup()) != m_groupId)
            return;
        if (action->getAction().getId() == k_groupResume)
        {
            if (hasFlag(Flag_Paused))
            {
                setFlag(Flag_Paused, false);
                computeSyncOffset(true);
            }
        }
        else if (action->getAction().getId() == k_groupPause)
            setFlag(Flag_Paused, true);
        return;
    }
    if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
    {
        setInput(*static_cast<EventSetFloatInput*>(event));
        return;
    }
    if (event->IsClassCRC(EventSetUintInput::GetClassCRCStatic()))
    {
        setInput(*static_cast<EventSetUintInput*>(event));
        return;
    }
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()) && processTrigger(static_cast<EventTrigger*>(event)))
        return;
    if (event->IsClassCRC(EventQueryAnchorTransform::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventQueryAnchorTransform*>(event);
        query->setAnchorPos(m_anchorPos);
        query->setAnchorAngle(m_anchorAngle);
        query->setHasAnchor(true);
        return;
    }
    if (event->IsClassCRC(EventReset::GetClassCRCStatic()))
    {
        selectStartSet();
        setFlag(Flag_Playing, m_autoStart);
        return;
    }
    if (event->IsClassCRC(EventTweeningFullReset::GetClassCRCStatic()))
    {
        m_instructionIndex = 0;
        selectStartSet();
        setFlag(Flag_Playing, m_autoStart);
        m_instructionTime = 0.0f;
        m_setTime = 0.0f;
        if (m_actor)
            m_actor->setPos(m_actor->getBoundWorldInitialPos(true));
        m_replayedSets.clear();
        return;
    }
    if (!m_template)
        return;
    const TweenComponent_Template::InstructionSetList& sets = m_template->m_instructionSets;
    for (u32 i = 0; i < m_instructionSets.size() && i < sets.size(); ++i)
    {
        if (sets[i].m_startEvent && AIUtils::matchEvent(sets[i].m_startEvent, event))
        {
            queueSet(i);
            return;
        }
        if (sets[i].m_stopEvent && AIUtils::matchEvent(sets[i].m_stopEvent, event))
            m_currentSet = None;
    }
}

bool TweenComponent::processTrigger(EventTrigger* trigger)
{
    if (!trigger->getActivated())
        return false;
    if (m_autoStart || hasFlag(Flag_Playing) || m_currentSet == None)
    {
        if (!m_template || m_template->m_triggableSets.empty())
            return false;
        playNextTriggableSet();
        return true;
    }
    if (trigger->getFromRetriggerOnCheckpoint())
    {
        setFlag(Flag_RetriggerPending, true);
        ++m_retriggerCount;
    }
    else
    {
        setFlag(Flag_Playing, true);
        computeSyncOffset(false);
        if (m_template && m_template->m_saveTriggered)
            m_triggered = true;
    }
    return true;
}

void TweenComponent::playNextTriggableSet()
{
    if (!m_template || m_template->m_triggableSets.empty())
        return;
    if (m_currentSet != None)
    {
        const bool interruptible = m_currentSet < m_template->m_instructionSets.size() &&
                                   m_template->m_instructionSets[m_currentSet].m_interruptible;
        if (hasFlag(Flag_SetStarting) || !interruptible)
            return;
    }
    const vector<u32>& triggable = m_template->m_triggableSets;
    m_triggableCursor = (m_triggableCursor + 1u) % triggable.size();
    queueSet(triggable[m_triggableCursor]);
}

void TweenComponent::queueSet(u32 set)
{
    setFlag(Flag_Playing, true);
    if (m_currentSet == None)
    {
        m_currentSet = set;
        setFlag(Flag_SetStarting, true);
        computeSyncOffset(false);
        return;
    }
    if (set == m_currentSet)
        return;
    if (m_currentSet < m_template->m_instructionSets.size() &&
        !m_template->m_instructionSets[m_currentSet].m_interruptible)
    {
        m_queuedSet = set;
        return;
    }
    m_currentSet = set;
    m_queuedSet = None;
    m_loopCount = 0;
    setFlag(Flag_SetStarting, true);
    m_setTime = 0.0f;
    m_instructionIndex = 0;
    m_instructionTime = 0.0f;
    m_currentCoordinates = m_appliedCoordinates;
    m_setStartCoordinates = m_appliedCoordinates;
    computeSyncOffset(false);
}

void TweenComponent::computeSyncOffset(bool keepPhase)
{
    m_syncOffset = 0.0f;
    if (!m_template || !m_template->m_syncWithMetronome || m_disableSync ||
        m_currentSet >= m_template->m_instructionSets.size())
        return;
    const TweenComponent_Template::InstructionSet& set = m_template->m_instructionSets[m_currentSet];
    if (set.m_duration <= 0.0f)
        return;
    const f32 a = keepPhase ? 1.0f - (m_setTime / set.m_duration - m_startOffset) : 0.0f;
    m_syncOffset = 1.0f - getTweenBarPercentage(a, set.m_syncFactor, m_template->m_metronomeType);
}

// ---- writing into the actor

void TweenComponent::applyCoordinates(const Transform3d& world, const TweenCoordinates& k, f32 setAngle)
{
    m_appliedCoordinates = k;
    if (!m_actor)
        return;
    const Transform3d local = makeTransform(m_actor->getBoundLocalInitialPos(), m_actor->getBoundLocalInitialAngle(),
                                            m_actor->getLocalInitialFlip());
    const Vec3d pos = local.transformPosAddDepth(k.m_pos);
    const f32 theta = k.m_angle + setAngle + k_tweenHalfPi;
    const f32 angle = mapAngle(local, theta);
    const Vec2d scale = m_actor->getLocalInitialScale() * k.m_scale;
    if (hasFlag(Flag_ApplyPosition))
        m_actor->setBoundLocalPos(pos);
    if (hasFlag(Flag_ApplyAngle))
        m_actor->setBoundLocalAngle(angle);
    if (hasFlag(Flag_ApplyScale))
        m_actor->setScale(scale);
    m_anchorPos = world.transformPosAddDepth(k.m_pos);
    m_anchorAngle = mapAngle(world, theta);
}

// ---- activation and checkpoint replay

void TweenComponent::onSceneActive()
{
    if (hasFlag(Flag_SceneActivated))
        return;
    setFlag(Flag_SceneActivated, true);
    if (hasFlag(Flag_RetriggerPending) || m_triggered)
        processRetriggerFromCheckpoint();
    else
        initPosition();
    if (m_actor)
        m_actor->updateWorldCoordinatesForBoundChildren(false);
}

void TweenComponent::initPosition()
{
    if (!m_template || !m_template->m_syncWithMetronome || !isRunnable(m_currentSet))
        return;
    const TweenComponent_Template::InstructionSet& set = m_template->m_instructionSets[m_currentSet];
    const vector<TweenInstruction*>& instructions = m_instructionSets[m_currentSet].m_instructions;
    m_setTime = m_startOffset * set.m_duration;
    f32 t = std::max(0.0f, m_setTime);
    TweenCoordinates k;
    u32 index = 0;
    while (t >= instructions[index]->getDuration() && index + 1 < set.m_instructions.size())
    {
        t -= instructions[index]->getDuration();
        instructions[index]->executeEnd(k);
        ++index;
    }
    const f32 duration = instructions[index]->getDuration();
    if (duration != 0.0f)
    {
        instructions[index]->execute(t / duration, k);
        applyCoordinates(getWorldInitialTransform(), k, set.m_angle.ToRadians());
    }
    m_instructionIndex = 0;
    m_instructionTime = 0.0f;
    m_setTime = 0.0f;
}

void TweenComponent::processRetriggerFromCheckpoint()
{
    if (hasFlag(Flag_RetriggerPending) && !m_instructionSets.empty())
        m_currentSet = std::min(m_retriggerCount - 1u, m_instructionSets.size() - 1u);
    const bool applyActions = hasFlag(Flag_ApplyActions);
    setFlag(Flag_ApplyActions, false);
    setFlag(Flag_Playing, true);
    executeCurrentSetFull();
    setFlag(Flag_ApplyActions, applyActions);
    m_replayedSets.clear();
}

void TweenComponent::executeCurrentSetFull()
{
    // A chain of next sets is replayed set by set; each set at most once.
    while (isRunnable(m_currentSet))
    {
        if (std::find(m_replayedSets.begin(), m_replayedSets.end(), m_currentSet) != m_replayedSets.end())
            return;
        m_replayedSets.push_back(m_currentSet);
        const TweenComponent_Template::InstructionSet& set = m_template->m_instructionSets[m_currentSet];
        // Input-driven or endless sets play on from here.
        if (set.m_input.isValid() || set.m_iterations == 0)
            return;
        const vector<TweenInstruction*>& instructions = m_instructionSets[m_currentSet].m_instructions;
        // The pass count comes from data and is played here all at once.
        const u32 passLimit = std::max(1u, MaxReplayedInstructions / std::max(1u, set.m_instructions.size()));
        const u32 passes = boundDataCount(set.m_iterations, passLimit, ownerName(), "m_iterations");
        for (u32 pass = 0; pass < passes; ++pass)
        {
            for (u32 j = 0; j < set.m_instructions.size(); ++j)
            {
                instructions[j]->onBecomeActive(m_currentCoordinates);
                instructions[j]->executeEnd(m_currentCoordinates);
                instructions[j]->onBecomeInactive();
            }
        }
        if (set.m_nextSetIndex != None)
        {
            m_currentSet = set.m_nextSetIndex;
            m_setStartCoordinates = m_currentCoordinates;
            continue;
        }
        applyCoordinates(getWorldInitialTransform(), m_currentCoordinates, set.m_angle.ToRadians());
        m_currentSet = None;
        m_loopCount = 0;
        m_instructionTime = m_syncOffset = m_setTime = 0.0f;
        return;
    }
}

// ---- per-frame update

void TweenComponent::jumpToTime(const vector<TweenInstruction*>& instructions, f32 setTime)
{
    const f32 previous = m_setTime;
    m_setTime = setTime;
    f32 t = setTime;
    if (previous <= setTime)
    {
        for (u32 j = 0; j < m_instructionIndex && j < instructions.size(); ++j)
            t -= instructions[j]->getDuration();
    }
    else
    {
        for (u32 j = m_instructionIndex; j < instructions.size(); ++j)
            t += instructions[j]->getDuration();
    }
    m_instructionTime = t;
}

void TweenComponent::finishSet(const Transform3d& world, u32 set)
{
    applyCoordinates(world, m_currentCoordinates, m_template->m_instructionSets[set].m_angle.ToRadians());
    for (TweenInstruction* instruction : m_instructionSets[set].m_instructions)
        instruction->onSetFinished();
    m_currentSet = None;
    m_preSetIndex = 0;
    m_phase = 0;
    m_loopCount = 0;
    m_instructionTime = m_syncOffset = m_setTime = 0.0f;
}

void TweenComponent::Update(f32 dt)
{
    if (m_currentSet >= m_instructionSets.size())
    {
        m_phase = 0;
        return;
    }
    // An empty or unmatched set never starts.
    if (!isRunnable(m_currentSet))
    {
        m_currentSet = None;
        m_phase = 0;
        return;
    }
    if (m_phase == 0)
        m_phase = 1;
    if (!hasFlag(Flag_Playing) || hasFlag(Flag_Paused))
    {
        growAABB();
        return;
    }
    if (m_phase == 1)
    {
        updatePreInstructionSets(dt);
        return;
    }
    // A kept index beyond a newly started set's instructions restarts it.
    if (m_instructionIndex >= m_template->m_instructionSets[m_currentSet].m_instructions.size())
    {
        m_instructionIndex = 0;
        m_instructionTime = 0.0f;
    }

    const TweenComponent_Template::InstructionSet* set = &m_template->m_instructionSets[m_currentSet];
    const vector<TweenInstruction*>* instructions = &m_instructionSets[m_currentSet].m_instructions;
    if (set->m_input.isValid())
        jumpToTime(*instructions,
                   set->m_duration * (set->m_input.getValue(0.0f, 0.0f, m_inputs) + m_startOffset + m_syncOffset));
    else if (m_template->m_syncWithMetronome)
    {
        const f32 p =
            getTweenBarPercentage(m_startOffset + m_syncOffset, set->m_syncFactor, m_template->m_metronomeType);
        jumpToTime(*instructions, p * set->m_duration);
    }
    else
    {
        m_setTime += dt;
        m_instructionTime += dt;
    }
    if (m_instructionTime < 0.0f)
        m_instructionTime = 0.0f;

    const Transform3d world = getWorldInitialTransform();
    TweenInstruction* current = (*instructions)[m_instructionIndex];
    if (hasFlag(Flag_SetStarting))
    {
        setFlag(Flag_SetStarting, false);
        current->onBecomeActive(m_currentCoordinates);
    }
    // A pass whose instructions take no time completes at most once per
    // update, so an endless set of zero durations cannot hold the frame.
    u32 passesThisUpdate = 0;
    while (m_instructionTime >= current->getDuration())
    {
        current->onBecomeInactive();
        m_instructionTime -= current->getDuration();
        current->executeEnd(m_currentCoordinates);
        ++m_instructionIndex;
        if (m_instructionIndex >= set->m_instructions.size())
        {
            m_instructionIndex = 0;
            ++passesThisUpdate;
            if (m_queuedSet == None)
            {
                ++m_loopCount;
                const bool passesRemain = set->m_iterations == 0 || m_loopCount < set->m_iterations;
                if (!passesRemain)
                {
                    if (set->m_nextSetIndex == None || !isRunnable(set->m_nextSetIndex))
                    {
                        finishSet(world, m_currentSet);
                        return;
                    }
                    m_queuedSet = set->m_nextSetIndex;
                }
            }
            if (m_queuedSet != None && isRunnable(m_queuedSet))
            {
                for (TweenInstruction* instruction : *instructions)
                    instruction->onSetFinished();
                m_currentSet = m_queuedSet;
                m_queuedSet = None;
                m_loopCount = 0;
                m_setTime = m_instructionTime;
                m_setStartCoordinates = m_currentCoordinates;
                computeSyncOffset(false);
                set = &m_template->m_instructionSets[m_currentSet];
                instructions = &m_instructionSets[m_currentSet].m_instructions;
            }
            else
                m_queuedSet = None;
            current = (*instructions)[m_instructionIndex];
            current->onBecomeActive(m_currentCoordinates);
            if (passesThisUpdate >= 1 && set->m_duration <= 0.0f)
            {
                m_instructionTime = 0.0f;
                break;
            }
            if (passLimitReached(passesThisUpdate, set->m_duration))
                break;
            continue;
        }
        current = (*instructions)[m_instructionIndex];
        current->onBecomeActive(m_currentCoordinates);
    }
    TweenCoordinates k = m_currentCoordinates;
    const f32 duration = current->getDuration();
    current->execute(duration > 0.0f ? m_instructionTime / duration : 1.0f, k);
    applyCoordinates(world, k, set->m_angle.ToRadians());
    if (set->m_isBounded)
        growAABB(world);
}

const char* TweenComponent::ownerName() const
{
    return m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName();
}

bool TweenComponent::passLimitReached(u32 passes, f32 setDuration)
{
    if (passes < MaxPassesPerUpdate || !(m_instructionTime > 0.0f))
        return false;
    const f32 asked = static_cast<f32>(passes) + m_instructionTime / setDuration;
    if (!m_passLimitLogged)
        m_passLimitLogged = boundDataSteps(asked, MaxPassesPerUpdate, ownerName(), "passes in one update") < asked;
    m_instructionTime = 0.0f;
    return true;
}

TweenInstruction* TweenComponent::getPreSetInstruction(u32 index)
{
    const TweenComponent_Template::InstructionSet& preSet = m_template->m_preInstructionSets[0];
    while (m_preSetInstructions.size() <= index && m_preSetInstructions.size() < preSet.m_instructions.size())
    {
        const TweenInstruction_Template* tpl = preSet.m_instructions[m_preSetInstructions.size()];
        TweenInstruction* made = tpl ? tpl->createTweenInstruction() : nullptr;
        if (!made)
            return nullptr;
        made->init(this, tpl);
        m_preSetInstructions.push_back(made);
    }
    return index < m_preSetInstructions.size() ? m_preSetInstructions[index] : nullptr;
}

void TweenComponent::updatePreInstructionSets(f32 dt)
{
    if (!m_template || m_template->m_preInstructionSets.empty() ||
        m_template->m_preInstructionSets[0].m_instructions.empty())
    {
        m_phase = 2;
        return;
    }
    const TweenComponent_Template::InstructionSet& preSet = m_template->m_preInstructionSets[0];
    const u32 count = preSet.m_instructions.size();
    m_setTime += dt;
    m_instructionTime = std::max(0.0f, m_instructionTime + dt);
    if (m_instructionIndex >= count)
        m_instructionIndex = 0;
    TweenInstruction* current = getPreSetInstruction(m_instructionIndex);
    if (!current)
    {
        m_phase = 2;
        return;
    }
    if (hasFlag(Flag_SetStarting))
    {
        setFlag(Flag_SetStarting, false);
        current->onBecomeActive(m_currentCoordinates);
    }
    const Transform3d world = getWorldInitialTransform();
    u32 passesThisUpdate = 0;
    while (m_instructionTime >= current->getDuration())
    {
        current->onBecomeInactive();
        m_instructionTime -= current->getDuration();
        current->executeEnd(m_currentCoordinates);
        ++m_instructionIndex;
        if (m_instructionIndex >= count)
        {
            m_instructionIndex = 0;
            ++m_loopCount;
            ++passesThisUpdate;
            if (preSet.m_iterations != 0 && m_loopCount >= preSet.m_iterations)
            {
                applyCoordinates(world, m_currentCoordinates, preSet.m_angle.ToRadians());
                m_preSetIndex = 0;
                m_phase = 2;
                m_loopCount = 0;
                m_instructionTime = m_syncOffset = m_setTime = 0.0f;
                setFlag(Flag_SetStarting, true);
                return;
            }
        }
        current = getPreSetInstruction(m_instructionIndex);
        if (!current)
            return;
        current->onBecomeActive(m_currentCoordinates);
        // The same bounds as the main sets: one pass of zero duration at most.
        if (passesThisUpdate >= 1 && preSet.m_duration <= 0.0f)
        {
            m_instructionTime = 0.0f;
            break;
        }
        if (m_instructionIndex == 0 && passLimitReached(passesThisUpdate, preSet.m_duration))
            break;
    }
    TweenCoordinates k = m_currentCoordinates;
    const f32 duration = current->getDuration();
    current->execute(duration > 0.0f ? m_instructionTime / duration : 1.0f, k);
    applyCoordinates(world, k, preSet.m_angle.ToRadians());
    if (preSet.m_isBounded)
        growAABB(world);
}
} // namespace ZOR
