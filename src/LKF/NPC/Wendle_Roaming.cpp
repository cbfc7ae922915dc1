// The guard's roaming: the behaviour modes, the route built from its links
// (two limits, or a network of points with per-segment tags) and the turns
// at its ends.

#include "LKF/NPC/Wendle.h"

#include <cmath>

#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
using namespace WendleState;

constexpr u32 WendleTagStart = 0xD1710A85u;        // ROAMINGSTART
constexpr u32 WendleTagNetworkStart = 0x59E0D9D3u; // ROAMINGNETWORKSTART
constexpr u32 WendleTagStartWalk = 0x9C7F6F74u;    // ROAMINGSTARTWALK
constexpr u32 WendleTagStartWalk2 = 0x7F060530u;
constexpr u32 WendleTagRun = 0x937D153Au; // ROAMINGRUN
constexpr u32 WendleTagRun2 = 0x05B0B83Au;
constexpr u32 WendleTagStand = 0xBA97409Au; // ROAMINGSTAND
constexpr u32 WendleTagStand2 = 0xD02E93A2u;
constexpr u32 WendleTagDestroy = 0x45BEDC8Fu; // ROAMINGDESTROY
constexpr u32 WendleTagDestroy2 = 0x2058A739u;
constexpr u32 WendleTagStop = 0x8FD4D6DDu;         // ROAMINGSTOP
constexpr u32 WendleTagStopOnce = 0xA716A083u;     // ROAMINGSTOPONCE
constexpr u32 WendleTagPoint = 0x64A669EAu;        // ROAMINGPOINT
constexpr u32 WendleTagNetworkPoint = 0xA6B6D303u; // ROAMINGNETWORKPOINT
constexpr u32 WendleTagEnd = 0x77EC5FD2u;          // ROAMINGEND
constexpr u32 WendleTagNetworkEnd = 0x700FE8D1u;   // ROAMINGNETWORKEND

bool wendleHasTag(const LinkComponent::ChildEntry& link, u32 a, u32 b)
{
    return link.hasTag(StringID(a)) || link.hasTag(StringID(b));
}

u32 wendleLinkFlags(const LinkComponent::ChildEntry& link)
{
    u32 flags = 0;
    if (wendleHasTag(link, WendleTagStand, WendleTagStand2))
        flags |= Wendle::Point_Stand;
    if (wendleHasTag(link, WendleTagRun, WendleTagRun2))
        flags |= Wendle::Point_Run;
    if (wendleHasTag(link, WendleTagDestroy, WendleTagDestroy2))
        flags |= Wendle::Point_Vanish;
    if (link.hasTag(StringID(WendleTagStop)))
        flags |= Wendle::Point_Stop;
    if (link.hasTag(StringID(WendleTagStopOnce)))
        flags |= Wendle::Point_StopOnce;
    return flags;
}

// The linked object of that entry when it is an actor, else null.
Actor* wendleLinkedActor(const LinkComponent& links, const LinkComponent::ChildEntry& link)
{
    Pickable* object = links.getChildObject(link.m_path);
    return object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(object) : nullptr;
}
} // namespace

void Wendle::initializeStateMode()
{
    m_savedMode = m_mode;
    switch (m_mode)
    {
    case Mode_Roaming:
        setRoamingFlags(true, false, false);
        break;
    case Mode_Standing:
    case Mode_Standing2:
        setRoamingFlags(false, false, false);
        break;
    case Mode_Turning:
        setRoamingFlags(false, true, false);
        break;
    case Mode_Appearance:
        setRoamingFlags(false, false, true);
        m_rampTarget = 0.0f;
        m_rampValue = 0.0f;
        break;
    default:
        break;
    }
}

void Wendle::ActivateRoaming(bool activate, bool force)
{
    if (activate && !force && m_savedMode != Mode_Roaming)
    {
        m_mode = m_savedMode;
        initializeStateMode();
        return;
    }
    if (activate)
    {
        m_mode = Mode_Roaming;
        setRoamingFlags(true, false, false);
        if (m_network.empty())
            computeBounceRoaming();
        if (m_startWalking)
        {
            const bool runs = !m_network.empty() && m_currentPoint < m_network.size() &&
                              (m_network[m_currentPoint].m_flags & Point_Run) != 0;
            changeState(runs ? STATE_RUN : STATE_WALK);
        }
        else
            changeState(STATE_STAND);
        return;
    }
    m_savedMode = m_mode;
    m_mode = Mode_Standing;
    setRoamingFlags(false, false, false);
    changeState(STATE_STAND);
}

u32 Wendle::searchPointType(const Actor* point)
{
    const LinkComponent* links = point != nullptr ? point->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr || links->getChildren().empty())
        return 0;
    return wendleLinkFlags(links->getChildren()[0]);
}

void Wendle::computeBounceRoaming()
{
    m_startPointFlags = 0;
    m_leftLimit = RoamingLimit();
    m_rightLimit = RoamingLimit();
    m_startFar = false;
    m_network.clear();
    m_startWalking = false;
    if (m_actor == nullptr)
        return;
    // A guard without a link component has no links: it roams its position
    // plus and minus the bounce distance (its limits would otherwise stay at
    // the world's origin, where it would walk off to).
    if (m_linkComponent == nullptr)
    {
        buildLimitsFromLinks();
        return;
    }
    Actor* start = nullptr;
    if (BaseObject* object = m_roamingStart.getObject();
        object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
        start = static_cast<Actor*>(object);
    for (const LinkComponent::ChildEntry& link : m_linkComponent->getChildren())
    {
        if (!wendleHasTag(link, WendleTagStart, WendleTagNetworkStart))
            continue;
        start = wendleLinkedActor(*m_linkComponent, link);
        m_startFar = start != nullptr && (start->get2DPos() - m_actor->get2DPos()).sqrnorm() > 4.0f;
        const u32 flags = wendleLinkFlags(link);
        m_startPointFlags |= flags & (Point_Run | Point_Stand | Point_StopOnce | Point_Vanish);
        if (wendleHasTag(link, WendleTagStartWalk, WendleTagStartWalk2))
            m_startWalking = true;
    }
    if (start == nullptr)
    {
        buildLimitsFromLinks();
        return;
    }
    u32 arriving = 0;
    Actor* point = start;
    while (point != nullptr)
    {
        const LinkComponent* links = point->GetComponent<LinkComponent>();
        if (links == nullptr || links->getChildren().empty())
            break;
        const LinkComponent::ChildEntry& first = links->getChildren()[0];
        if (wendleHasTag(first, WendleTagNetworkEnd, WendleTagEnd))
        {
            m_network.push_back({point, arriving});
            m_network[0].m_flags = searchPointType(point);
            break;
        }
        if (!wendleHasTag(first, WendleTagNetworkPoint, WendleTagPoint))
            break;
        m_network.push_back({point, arriving});
        arriving = searchPointType(point);
        point = wendleLinkedActor(*links, first);
        if (m_network.size() > MaxRoamingPoints)
        {
            m_network.clear();
            break;
        }
    }
    // A broken route, or a start that leads to no route at all, is replaced
    // by limits roaming: without limits (both at the origin) a guard that has
    // reached a start at x 9 from x 5 would walk on right for ever. A far
    // start is still visited first, unless it lies beyond the limit the guard
    // faces on arrival: from there too it would walk away from its limits
    // for ever.
    if (m_network.empty())
    {
        buildLimitsFromLinks();
        const f32 startX = start->get2DPos().x;
        const bool goesRight = startX > m_actor->get2DPos().x;
        if (goesRight ? startX > m_rightLimit.m_pos.x + 0.1f : startX < m_leftLimit.m_pos.x - 0.1f)
            m_startFar = false;
    }
    if (m_startFar)
        m_network.insert(m_network.begin(), stRoamingPoint{start, m_startPointFlags});
}

void Wendle::buildLimitsFromLinks()
{
    if (m_actor == nullptr)
        return;
    const Vec2d self = m_actor->get2DPos();
    const Vec2d bounce(m_bounceDistance, 0.0f);
    RoamingLimit first;
    RoamingLimit second;
    const LinkComponent::ChildList* links = m_linkComponent != nullptr ? &m_linkComponent->getChildren() : nullptr;
    const u32 count = links != nullptr ? links->size() : 0;
    auto limitOf = [this](const LinkComponent::ChildEntry& link, RoamingLimit& out)
    {
        Pickable* child = m_linkComponent->getChildObject(link.m_path);
        out.m_pos = child != nullptr ? child->get2DPos() : Vec2d(0.0f, 0.0f);
        if (child != nullptr && child->IsClassCRC(Actor::GetClassCRCStatic()) &&
            static_cast<Actor*>(child)->GetComponent<WendleEnhancedRoamingLimit>() != nullptr)
            out.m_actor = ActorRef(child->getRef());
        return child != nullptr;
    };
    const bool noLimits = m_leftLimit.m_pos == Vec2d(0.0f, 0.0f) && m_rightLimit.m_pos == Vec2d(0.0f, 0.0f);
    if (count == 1 && (*links)[0].hasTag(m_roamingTag))
    {
        first.m_pos = self;
        limitOf((*links)[0], second);
    }
    else if (count >= 2)
    {
        bool haveFirst = false;
        bool haveSecond = false;
        for (const LinkComponent::ChildEntry& link : *links)
        {
            if (!link.hasTag(m_roamingTag) || m_linkComponent->getChildObject(link.m_path) == nullptr)
                continue;
            if (!haveFirst)
                haveFirst = limitOf(link, first);
            else if (!haveSecond)
                haveSecond = limitOf(link, second);
        }
        if (!haveFirst)
            first.m_pos = self + bounce;
        if (!haveSecond)
            second.m_pos = self - bounce;
    }
    else
    {
        if (!noLimits)
            return;
        first.m_pos = self + bounce;
        second.m_pos = self - bounce;
    }
    if (first.m_pos.x <= second.m_pos.x)
    {
        m_leftLimit = first;
        m_rightLimit = second;
    }
    else
    {
        m_leftLimit = second;
        m_rightLimit = first;
    }
}

void Wendle::updateRoamingNetwork()
{
    if (m_network.empty() || m_actor == nullptr)
        return;
    if (m_currentPoint >= m_network.size())
        m_currentPoint = 0;
    const u32 old = m_currentPoint;
    const Actor* target = m_network[old].m_point;
    const f32 selfX = m_actor->get2DPos().x;
    if (target != nullptr && std::fabs(target->get2DPos().x - selfX) < 0.2f)
    {
        if (m_startFar && old == 0)
        {
            m_startFar = false;
            m_network.erase(m_network.begin());
        }
        m_currentPoint = old + 1;
        if (m_currentPoint >= m_network.size())
            m_currentPoint = 0;
        if (old < m_network.size())
        {
            stRoamingPoint& reached = m_network[old];
            if ((reached.m_flags & Point_StopOnce) != 0)
            {
                if (!m_stopOnceDone)
                {
                    m_savedMode = m_mode;
                    m_mode = Mode_Standing;
                    setRoamingFlags(false, false, false);
                    changeState(STATE_STAND);
                    m_stopOnceDone = true;
                }
                reached.m_flags &= ~u32(Point_StopOnce);
            }
            else if ((reached.m_flags & Point_Stop) != 0)
            {
                m_savedMode = m_mode;
                m_mode = Mode_Standing;
                setRoamingFlags(false, false, false);
                changeState(STATE_STAND);
            }
            else if ((reached.m_flags & Point_Stand) != 0)
                changeState(STATE_STAND);
            else if ((reached.m_flags & Point_Vanish) != 0)
                changeState(STATE_DESTROY);
        }
    }
    const u32 facingIndex = old < m_network.size() ? old : 0;
    if (const Actor* point = m_network.empty() ? nullptr : m_network[facingIndex].m_point)
        m_facingLeft = point->get2DPos().x < selfX;
}

f32 Wendle::getIdleTimer() const
{
    if (m_roamingActive)
        if (const WendleEnhancedRoamingLimit* enhanced = limitInFront().getWendleEnhancedRoamingLimit();
            enhanced != nullptr && enhanced->m_idleTime >= 0.0f)
            return enhanced->m_idleTime;
    return m_idleTime;
}

void Wendle::startHalfTurn()
{
    const WendleEnhancedRoamingLimit* enhanced = limitInFront().getWendleEnhancedRoamingLimit();
    if (m_roamingActive && enhanced != nullptr && enhanced->m_turnKind == 1)
    {
        m_halfTurnPending = false;
        m_facingLeft = !m_facingLeft;
        m_readyToLeave = true;
        return;
    }
    m_halfTurnPending = true;
    if (m_roamingActive)
    {
        m_roamingActive = false;
        m_resumeRoamingAfterTurn = true;
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID(WendleAnim::HALF_TURN));
}

void Wendle::updateHalfTurn(const StringID& standAnim)
{
    if (!m_halfTurnPending || !isAnimFinished() || state() == STATE_HITBACK || state() == STATE_HITDOWN)
        return;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(standAnim);
    m_halfTurnPending = false;
    m_facingLeft = !m_facingLeft;
    m_readyToLeave = true;
    if (m_resumeRoamingAfterTurn)
    {
        m_roamingActive = true;
        m_resumeRoamingAfterTurn = false;
    }
}
} // namespace ZOR
