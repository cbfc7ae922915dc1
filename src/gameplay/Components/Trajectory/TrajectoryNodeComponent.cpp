#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
namespace
{
constexpr u32 k_tagType = 0xA7FB4EDAu;
constexpr u32 k_tagSpeed = 0xFB6E8B46u;
constexpr u32 k_tagAnim = 0x091537E1u;
constexpr u32 k_tagCurve = 0x9BC064AEu;
constexpr u32 k_tagFlip = 0x1FDE44ECu;
constexpr u32 k_tagDisabled = 0xE2685308u;
constexpr u32 k_tagOneWay = 0xF16F3BF6u;

bool isDisabled(const LinkComponent::ChildEntry& entry)
{
    bool disabled = false;
    entry.getTagValue(StringID(k_tagDisabled), disabled);
    return disabled;
}

Vec3d posOf(const TrajectoryNodeComponent* node)
{
    return node->GetActor()->getPos();
}
} // namespace

void TrajectoryNodeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("curvedEnds", m_curvedEnds);
    serializer->Serialize("nodeFlag2", m_nodeFlag2);
    serializer->Serialize("name", m_name);
}

void TrajectoryNodeComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = GetActor() != nullptr ? GetActor()->GetComponent<LinkComponent>() : nullptr;
}

bool TrajectoryNodeComponent::hasCurvedEnds() const
{
    const auto* tpl = getTemplateAs<TrajectoryNodeComponent_Template>();
    return tpl == nullptr || tpl->m_curvedEnds;
}

StringID TrajectoryNodeComponent::getName() const
{
    const auto* tpl = getTemplateAs<TrajectoryNodeComponent_Template>();
    return tpl != nullptr ? tpl->m_name : StringID();
}

void TrajectoryNodeComponent::getChildNodes(NodeList& nodes, bool firstOnly) const
{
    if (m_linkComponent == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        if (nodes.size() >= k_maxNodes)
            return;
        if (isDisabled(entry))
            continue;
        Pickable* object = m_linkComponent->getChildObject(entry.m_path);
        if (object == nullptr || !object->IsClassCRC(ActorRef::ActorClassCRC))
            continue;
        if (auto* node = static_cast<Actor*>(object)->GetComponent<TrajectoryNodeComponent>())
        {
            nodes.push_back(node);
            if (firstOnly)
                return;
        }
    }
}

void TrajectoryNodeComponent::getParentNodes(NodeList& nodes, bool firstOnly) const
{
    if (LinkManager::s_instance == nullptr || GetActor() == nullptr)
        return;
    const LinkManager::ObjectRefList* parents = LinkManager::s_instance->getParents(GetActor()->getRef());
    if (parents == nullptr)
        return;
    for (const ObjectRef& ref : *parents)
    {
        if (nodes.size() >= k_maxNodes)
            return;
        Actor* parent = ActorRef(ref).getActor();
        TrajectoryNodeComponent* node = parent != nullptr ? parent->GetComponent<TrajectoryNodeComponent>() : nullptr;
        const LinkComponent::ChildEntry* entry = node != nullptr ? node->findLinkTo(this) : nullptr;
        if (entry == nullptr || isDisabled(*entry))
            continue;
        bool oneWay = false;
        entry->getTagValue(StringID(k_tagOneWay), oneWay);
        if (oneWay)
            continue;
        nodes.push_back(node);
        if (firstOnly)
            return;
    }
}

const LinkComponent::ChildEntry* TrajectoryNodeComponent::findLinkTo(const TrajectoryNodeComponent* other) const
{
    if (m_linkComponent == nullptr || other == nullptr)
        return nullptr;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        if (m_linkComponent->getChildObject(entry.m_path) == other->GetActor())
            return &entry;
    return nullptr;
}

void TrajectoryNodeComponent::triggerChildren()
{
    if (m_linkComponent == nullptr || GetActor() == nullptr)
        return;
    EventTrigger trigger;
    trigger.setSender(GetActor()->getRef());
    trigger.setActivated(true);
    m_linkComponent->sendEventToChildren(&trigger, false);
}

bool TrajectoryNodeComponent::move(TrajectoryData& data, bool clampToEnd, Vec3d& outPos, Vec3d& outDir,
                                   bool& flip) const
{
    TrajectorySegment segment;
    data.buildSegment(segment);
    return moveOnSegment(segment, data.m_progress, clampToEnd, data.m_currentLink.m_flip, outPos, outDir, flip);
}

void TrajectoryLinkInfo::init(const TrajectoryNodeComponent* a, const TrajectoryNodeComponent* b)
{
    reset();
    if (a == nullptr || b == nullptr || a->GetActor() == nullptr || b->GetActor() == nullptr)
        return;
    const LinkComponent::ChildEntry* entry = a->findLinkTo(b);
    if (entry == nullptr)
        entry = b->findLinkTo(a);
    if (entry == nullptr)
        return;
    m_entry = *entry;
    m_toLeft = posOf(a).x > posOf(b).x;
    StringID type;
    if (entry->getTagValue(StringID(k_tagType), type))
        m_type = type.getId();
    entry->getTagValue(StringID(k_tagSpeed), m_speed);
    StringID anim;
    if (entry->getTagValue(StringID(k_tagAnim), anim))
        m_anim = anim.getId();
    entry->getTagValue(StringID(k_tagCurve), m_curve);
    entry->getTagValue(StringID(k_tagFlip), m_flip);
    m_valid = true;
}

TrajectoryNodeComponent* TrajectoryData::nodeOf(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<TrajectoryNodeComponent>() : nullptr;
}

void TrajectoryData::init(TrajectoryNodeComponent* previous, TrajectoryNodeComponent* current,
                          TrajectoryNodeComponent* next, TrajectoryNodeComponent* nextNext)
{
    const auto refOf = [](TrajectoryNodeComponent* node)
    { return node != nullptr && node->GetActor() != nullptr ? ActorRef(node->GetActor()->getRef()) : ActorRef(); };
    if (current == nullptr || current->GetActor() == nullptr)
    {
        reset();
        return;
    }
    m_previous = refOf(previous);
    m_current = refOf(current);
    m_next = refOf(next);
    m_nextNext = refOf(nextNext);
    m_previousLink.init(previous, current);
    m_currentLink.init(current, next);
    m_nextLink.init(next, nextNext);
    m_startPos = posOf(current);
    m_progress.m_ratio = 0.f;
}

void TrajectoryData::reverse()
{
    const f32 ratio = m_progress.m_ratio;
    const f32 distance = m_progress.m_distance;
    TrajectorySegment segment;
    buildSegment(segment);
    TrajectoryNodeComponent* previous = getPreviousNode();
    TrajectoryNodeComponent* current = getCurrentNode();
    TrajectoryNodeComponent* next = getNextNode();
    TrajectoryNodeComponent* nextNext = getNextNextNode();
    reset();
    init(nextNext, next, current, previous);
    m_progress.m_ratio = 1.f - ratio;
    m_progress.m_distance = segment.getTotalLength() - distance;
}

void TrajectoryData::buildSegment(TrajectorySegment& segment) const
{
    TrajectorySegmentPoints points;
    const TrajectoryNodeComponent* previous = getPreviousNode();
    const TrajectoryNodeComponent* current = getCurrentNode();
    const TrajectoryNodeComponent* next = getNextNode();
    const TrajectoryNodeComponent* nextNext = getNextNextNode();
    points.m_type = m_currentLink.m_type;
    points.m_curve = m_currentLink.m_curve;
    if (current == nullptr || next == nullptr)
    {
        segment.build(points);
        return;
    }
    points.m_start = posOf(current);
    points.m_end = posOf(next);
    points.m_hasPrevious = previous != nullptr;
    if (previous != nullptr)
        points.m_previous = posOf(previous);
    points.m_hasNextNext = nextNext != nullptr;
    if (nextNext != nullptr)
        points.m_nextNext = posOf(nextNext);
    points.m_startCurved = current->hasCurvedEnds() && m_previousLink.useCurvedEnd() && m_currentLink.useCurvedEnd();
    points.m_endCurved = next->hasCurvedEnds() && m_currentLink.useCurvedEnd() && m_nextLink.useCurvedEnd();
    points.m_startRadius = current->GetActor()->getScale().x;
    points.m_endRadius = next->GetActor()->getScale().x;
    segment.build(points);
}
} // namespace ZOR
