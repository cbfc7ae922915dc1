#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>
#include <limits>

namespace ZOR
{
namespace
{
constexpr f32 k_bubbleFadeTime = 0.2f;
// Scale of a touch-mode bubble, and on the two screens of device class 3.
constexpr f32 k_bubbleScale = 128.0f;
constexpr f32 k_bubbleScaleLarge = 192.0f;
constexpr f32 k_bubbleScaleSmall = 100.0f;
constexpr u32 k_largeDeviceClass = 3;
constexpr u32 k_smallDeviceId = 23;
// The tap pulse: grows for 0.15 s, shrinks back until 0.3 s, rests until 0.6 s.
constexpr f32 k_bumpPeak = 0.15f;
constexpr f32 k_bumpEnd = 0.3f;
constexpr f32 k_bumpRest = 0.6f;
constexpr f32 k_bumpRate = 256.0f;
// Depth offsets of a world bubble's animation and mesh-vertex components.
constexpr f32 k_bubbleAnimDepthOffset = 5.0f;
constexpr f32 k_bubbleMeshDepthOffset = 5.001f;
// Above the character when no button position is known.
constexpr f32 k_bubbleDefaultHeight = 2.0f;
// Item types and pad icons that choose a bubble.
constexpr u32 k_itemTypeButtonA = 4;
constexpr u32 k_itemTypeButtonA2 = 17;
constexpr i32 k_maxPadIcon = 6;
constexpr const char* k_animPressButtonA = "PRESS_BUTTON_A";
// The camera manager whose view box keeps the forced bubbles on screen.
constexpr u32 k_forcedBubblesCamera = 1;
// The shell shadow's colour.
constexpr f32 k_shellShadowGrey = 0.4f;
// The ground-material sound switch.
constexpr u32 k_groundMaterialSwitch = 0xF5C8E508u;
// The aiming dots' scale.
constexpr f32 k_aimDotScale = 1.5f;

template <typename T>
T* componentOfRef(const ActorRef& ref)
{
    const Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<T>() : nullptr;
}

void sendShow(const ActorRef& ref, f32 alpha, f32 duration)
{
    if (Actor* actor = ref.getActor())
    {
        EventShow show(alpha, duration);
        actor->onEvent(&show);
    }
}

void sendDisplay(const ActorRef& ref, bool display)
{
    if (Actor* actor = ref.getActor())
    {
        LKF_InteractiveDisplayEvent event;
        event.setDisplay(display);
        actor->onEvent(&event);
    }
}

bool boxInside(const AABB& inner, const AABB& outer)
{
    return outer.contains(inner);
}

} // namespace

LKF_Tavish::DeviceIdSource LKF_Tavish::s_deviceIdSource = nullptr;

// ---- the bubble records

void LKF_Tavish::s_Feedback::enableFeedback()
{
    disabled = false;
    sendDisplay(interactive, true);
    sendShow(bubble, 1.0f, k_bubbleFadeTime);
    bumping = false;
    resetScale();
}

void LKF_Tavish::s_Feedback::disableFeedback(bool keepVisible)
{
    if (disabled)
        return;
    disabled = true;
    sendDisplay(interactive, false);
    if (!keepVisible)
        sendShow(bubble, 0.0f, k_bubbleFadeTime);
}

bool LKF_Tavish::s_Feedback::isFadeEnded() const
{
    if (!disabled)
        return false;
    const GraphicComponent* graphic = componentOfRef<GraphicComponent>(bubble);
    if (bubble.getActor() == nullptr)
        return true;
    return graphic == nullptr || graphic->getAlpha() <= 0.0f;
}

bool LKF_Tavish::s_Feedback::canRemoveFeedback() const
{
    const Actor* actor = interactive.getActor();
    if (actor == nullptr)
        return true;
    const LKF_InteractiveGenComponent* component = actor->GetComponent<LKF_InteractiveGenComponent>();
    return component != nullptr && !component->isEnabled();
}

void LKF_Tavish::s_Feedback::resetScale()
{
    if (Actor* actor = bubble.getActor())
        actor->setScale(baseScale);
}

f32 LKF_Tavish::bumpScale(f32 time)
{
    if (time <= k_bumpPeak)
        return k_bubbleScale + k_bumpRate * time;
    return k_bubbleScale + k_bumpRate * (k_bumpEnd - time);
}

void LKF_Tavish::s_Feedback::BumpFeedback(f32 dt)
{
    bumpTime += dt;
    Actor* actor = bubble.getActor();
    if (bumpTime <= k_bumpEnd)
    {
        const f32 scale = bumpScale(bumpTime);
        if (actor != nullptr)
            actor->setScale(Vec2d(scale, scale));
        if (bumpTime > k_bumpPeak)
            sendShow(bubble, 0.0f, k_bubbleFadeTime);
    }
    else if (bumpTime > k_bumpRest)
    {
        bumping = false;
        resetScale();
        bumpTime = 0.0f;
        if (actor != nullptr)
            actor->setScale(Vec2d(k_bubbleScale, k_bubbleScale));
    }
}

Vec2d LKF_Tavish::touchBubbleScale(u32 deviceClass, u32 deviceId)
{
    if (deviceClass != k_largeDeviceClass)
        return Vec2d(k_bubbleScale, k_bubbleScale);
    const f32 scale = deviceId == k_smallDeviceId ? k_bubbleScaleSmall : k_bubbleScaleLarge;
    return Vec2d(scale, scale);
}

Vec2d LKF_Tavish::newBubbleBaseScale(const Actor* bubble) const
{
    if (GameManagerServices::padConnected())
        return bubble != nullptr ? bubble->getScale() : Vec2d(k_bubbleScale, k_bubbleScale);
    const SystemAdapter* system = SystemAdapter::getptr();
    const u32 deviceClass = system != nullptr ? system->getDeviceInfo().sizeClass : 0;
    return touchBubbleScale(deviceClass, s_deviceIdSource != nullptr ? s_deviceIdSource() : 0);
}

// ---- showing and following the bubbles

bool LKF_Tavish::placeBubble(Actor* bubble, const Vec2d& pos, f32 interactiveDepth) const
{
    if (bubble == nullptr || m_actor == nullptr)
        return false;
    if (bubble->getIs2D())
    {
        View* view = View::m_mainView;
        if (view == nullptr)
            return false;
        Vec3d screen;
        view->compute3DTo2D(Vec3d(pos.x, pos.y, interactiveDepth), screen);
        bubble->setPos(Vec3d(screen.x, screen.y, bubble->getDepth()));
        return true;
    }
    bubble->setPos(Vec3d(pos.x, pos.y, m_actor->getDepth()));
    return true;
}

int LKF_Tavish::findFeedback(const ActorRef& interactive) const
{
    for (u32 i = m_feedbacks.size(); i > 0; --i)
    {
        if (m_feedbacks[i - 1].interactive == interactive)
            return static_cast<int>(i - 1);
    }
    return -1;
}

ActorRef LKF_Tavish::chooseBubble(const LKF_InteractiveGenComponent& component, StringID& anim) const
{
    if (GameManagerServices::padConnected())
    {
        const u32 itemType = component.getItemType();
        if (itemType == TavishState::k_itemTypeLadder || component.getInteractKind() == DRCInteract_GoDepth)
            return ActorRef();
        if (itemType == k_itemTypeButtonA || itemType == k_itemTypeButtonA2)
        {
            anim = StringID(k_animPressButtonA);
            return m_bubbles[k_bubbleButton];
        }
        if (!component.hasPadIcon() || component.getPadIcon() > k_maxPadIcon)
            return ActorRef();
        switch (component.getPadIcon())
        {
        case 2:
            return m_bubbles[k_bubbleIcon2];
        case 3:
            anim = StringID(k_animPressButtonA);
            return m_bubbles[k_bubbleButton];
        case 5:
            return m_bubbles[k_bubbleAbove];
        case 6:
            return m_bubbles[k_bubbleIcon6];
        default:
            return ActorRef();
        }
    }
    const i32 icon = component.getMobileFeedbackIconIndex();
    if (icon < 0)
        return ActorRef();
    if (TextureGraphicComponent* texture = componentOfRef<TextureGraphicComponent>(m_bubbles[k_bubbleTouch]))
        texture->setNewSpriteIndex(static_cast<u32>(icon));
    return m_bubbles[k_bubbleTouch];
}

void LKF_Tavish::displayFeedback(Actor* interactive, bool show)
{
    using namespace TavishState;
    if (interactive == nullptr || m_actor == nullptr)
        return;
    const u32 state = getCurrentStateId();
    if (show && (state == STATE_LOCKED || state == STATE_LOCK_AND_PLAY_ANIM))
        return;

    const ActorRef ref(interactive->getRef());
    int index = findFeedback(ref);
    if (!show)
    {
        if (index >= 0 && !m_feedbacks[index].disabled)
            m_feedbacks[index].disableFeedback(false);
        return;
    }
    if (index >= 0 && !m_feedbacks[index].disabled)
        return;

    Vec2d pos = m_actor->get2DPos() + Vec2d(0.0f, k_bubbleDefaultHeight);
    ActorRef bubble;
    StringID anim;
    if (index >= 0 && m_feedbacks[index].bubble.getActor() != nullptr)
        bubble = m_feedbacks[index].bubble;
    else if (const LKF_InteractiveGenComponent* component = interactive->GetComponent<LKF_InteractiveGenComponent>())
    {
        pos = component->getButtonPos(GameManagerServices::padConnected());
        bubble = chooseBubble(*component, anim);
    }
    Actor* bubbleActor = bubble.getActor();
    if (bubbleActor == nullptr || !placeBubble(bubbleActor, pos, interactive->getDepth()))
        return;
    if (!bubbleActor->getIs2D())
    {
        if (AnimLightComponent* animation = bubbleActor->GetComponent<AnimLightComponent>())
            animation->setInstanceDepthOffset(k_bubbleAnimDepthOffset);
        if (AnimMeshVertexComponent* mesh = bubbleActor->GetComponent<AnimMeshVertexComponent>())
            mesh->setInstanceDepthOffset(k_bubbleMeshDepthOffset);
    }
    if (anim.isValid())
    {
        AnimLightComponent* animation = bubbleActor->GetComponent<AnimLightComponent>();
        if (animation != nullptr && animation->getLastAnimSet() != anim)
            animation->setAnim(anim);
    }

    // One bubble at a time: the others hide, and a record that held this
    // bubble actor lets it go without fading it.
    for (u32 i = 0; i < m_feedbacks.size();)
    {
        if (static_cast<int>(i) == index)
        {
            ++i;
            continue;
        }
        if (m_feedbacks[i].bubble == bubble)
        {
            m_feedbacks[i].disableFeedback(true);
            m_feedbacks.erase(m_feedbacks.begin() + i);
            if (index > static_cast<int>(i))
                --index;
            continue;
        }
        m_feedbacks[i].disableFeedback(false);
        ++i;
    }
    if (index >= 0)
    {
        m_feedbacks[index].bubble = bubble;
        m_feedbacks[index].enableFeedback();
        return;
    }
    s_Feedback record;
    record.interactive = ref;
    record.bubble = bubble;
    record.disabled = true;
    record.baseScale = newBubbleBaseScale(bubbleActor);
    m_feedbacks.push_back(record);
    m_feedbacks.back().enableFeedback();
}

bool LKF_Tavish::foundFeedbackTarget()
{
    if (m_dogOrderMode != 0 || m_feedbacks.empty())
        return false;
    for (u32 i = 0; i < m_feedbacks.size(); ++i)
    {
        if (m_feedbacks[i].disabled)
            continue;
        const Actor* bubble = m_feedbacks[i].bubble.getActor();
        if (bubble == nullptr)
            continue;
        const Vec2d touch = bubble->getIs2D() ? m_touchScreenPos : Vec2d(m_touchWorldPos.x, m_touchWorldPos.y);
        if (!bubble->getAABB().contains(touch))
            continue;
        const ActorRef target = m_feedbacks[i].interactive;
        if (!checkUseConditions(target))
        {
            changeStateWithExit(TavishState::STATE_REFUSED);
            continue;
        }
        const Actor* interactive = target.getActor();
        const LKF_InteractiveGenComponent* component =
            interactive != nullptr ? interactive->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
        if (component != nullptr && component->getWalkTo())
            m_walkTarget = interactive->get2DPos() + getInteractionOffset(target, false);
        const u32 kind = component != nullptr ? component->getInteractKind() : 0;
        m_pendingKind = kind == DRCInteract_Dog ? 0 : kind;
        m_tapTarget = target;
        setWantedTarget(target);
        m_touchedInteractive = target;
        if (i < m_feedbacks.size() && m_feedbacks[i].interactive == target)
            m_feedbacks[i].bumping = true;
        return true;
    }
    return false;
}

void LKF_Tavish::updateFeedback(f32 dt)
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    for (u32 i = 0; i < m_feedbacks.size();)
    {
        s_Feedback& record = m_feedbacks[i];
        const bool fadeEnded = record.isFadeEnded();
        if (fadeEnded || record.canRemoveFeedback())
        {
            record.bumping = false;
            record.resetScale();
            if (m_tapTarget == record.interactive)
                m_tapTarget = ActorRef();
            if (fadeEnded)
            {
                m_feedbacks.erase(m_feedbacks.begin() + i);
                continue;
            }
            record.disableFeedback(false);
            ++i;
            continue;
        }
        if (record.bumping)
            record.BumpFeedback(dt);
        Actor* bubble = record.bubble.getActor();
        if (bubble != nullptr && m_actor != nullptr)
        {
            if (record.bubble == m_bubbles[k_bubbleAbove])
            {
                const Vec2d offset = tpl != nullptr ? tpl->m_bubbleAboveOffset : Vec2d(0.0f, k_bubbleDefaultHeight);
                bubble->setPos(Vec3d(m_actor->get2DPos() + offset, m_actor->getDepth()));
            }
            else if (const Actor* interactive = record.interactive.getActor())
            {
                if (const LKF_InteractiveGenComponent* component =
                        interactive->GetComponent<LKF_InteractiveGenComponent>())
                    placeBubble(bubble, component->getButtonPos(GameManagerServices::padConnected()),
                                interactive->getDepth());
            }
        }
        ++i;
    }
}

void LKF_Tavish::clearFeedbacks(bool all)
{
    for (s_Feedback& record : m_feedbacks)
    {
        if (all || !(record.interactive == m_tapTarget))
            record.disableFeedback(false);
    }
    if (all)
    {
        m_tapTarget = ActorRef();
        m_feedbacks.clear();
    }
}

// ---- bubbles forced on screen

bool LKF_Tavish::displayBubblesForcedOnScreen(ActorRef ref, const AABB& box)
{
    m_bubblesForcedOnScreen[ref] = box;
    return ref.isValid() && (ref == m_forcedBubbleNearest || ref == m_forcedBubbleLeft || ref == m_forcedBubbleRight);
}

void LKF_Tavish::removeBubblesForcedOnScreen(ActorRef ref)
{
    m_bubblesForcedOnScreen.erase(ref);
}

void LKF_Tavish::updateBubblesForcedOnScreen()
{
    m_forcedBubbleNearest = ActorRef();
    m_forcedBubbleRight = ActorRef();
    m_forcedBubbleLeft = ActorRef();
    if (m_actor == nullptr || m_bubblesForcedOnScreen.empty())
        return;
    const Vec2d self = m_actor->get2DPos();
    constexpr f32 far = std::numeric_limits<f32>::max();
    f32 nearestS = far;
    f32 rightS = far;
    f32 leftS = -far;
    const AABB* nearestBox = nullptr;
    const AABB* rightBox = nullptr;
    const AABB* leftBox = nullptr;

    auto competeForSide = [&](const ActorRef& ref, const AABB* box, f32 s)
    {
        if (s > 0.0f && s < rightS)
        {
            rightS = s;
            m_forcedBubbleRight = ref;
            rightBox = box;
        }
        else if (s < 0.0f && s > leftS)
        {
            leftS = s;
            m_forcedBubbleLeft = ref;
            leftBox = box;
        }
    };
    for (const auto& entry : m_bubblesForcedOnScreen)
    {
        const Vec2d centre = entry.second.getCenter();
        const Vec2d delta = centre - self;
        f32 s = delta.x * delta.x + delta.y * delta.y;
        if (centre.x < self.x)
            s = -s;
        if (std::fabs(s) < std::fabs(nearestS))
        {
            if (nearestBox != nullptr)
                competeForSide(m_forcedBubbleNearest, nearestBox, nearestS);
            nearestS = s;
            m_forcedBubbleNearest = entry.first;
            nearestBox = &entry.second;
        }
        else
        {
            competeForSide(entry.first, &entry.second, s);
        }
    }

    const CameraControllerManager* camera = CameraControllerManager::getManagerFromId(k_forcedBubblesCamera);
    AABB view;
    if (camera == nullptr || !camera->getAABB(m_actor->getDepth(), view))
        return;
    if (rightBox != nullptr && !boxInside(*rightBox, view))
        view.setMax(Vec2d(view.getMax().x - rightBox->getWidth(), view.getMax().y));
    if (leftBox != nullptr && !boxInside(*leftBox, view))
        view.setMin(Vec2d(view.getMin().x + leftBox->getWidth(), view.getMin().y));
    if (nearestBox != nullptr && !boxInside(*nearestBox, view))
    {
        if (nearestBox->getCenter().x >= self.x)
            m_forcedBubbleRight = ActorRef();
        else
            m_forcedBubbleLeft = ActorRef();
    }
}

// ---- colour fades

Color LKF_Tavish::currentColour() const
{
    return m_animComponent != nullptr ? m_animComponent->getGFXPrimitiveParam().m_colorFactor : m_savedBaseColor;
}

bool LKF_Tavish::hasColorFadeRequest(u32 requester) const
{
    for (const s_ColorFadeRequest& request : m_colorFades)
    {
        if (request.requester == requester)
            return true;
    }
    return false;
}

Color LKF_Tavish::fadeColour(const Color& base, const Color& target, f32 progress)
{
    if (progress >= 0.98f)
        return target;
    if (progress <= 0.02f)
        return base;
    const f32 keep = 1.0f - progress;
    return Color(base.m_r * keep + target.m_r * progress, base.m_g * keep + target.m_g * progress,
                 base.m_b * keep + target.m_b * progress, base.m_a * keep + target.m_a * progress);
}

void LKF_Tavish::colorFade_AddRequest(u32 requester, const Color& colour, f32 duration)
{
    colorFade_AddRequest(requester, colour, duration, -1.0f);
}

void LKF_Tavish::colorFade_AddRequest(u32 requester, const Color& colour, f32 duration, f32 intensity)
{
    const Color current = currentColour();
    m_savedBaseColor = current;
    m_colorFadeProgress = 0.0f;
    if (m_colorFades.empty())
        m_colorFades.push_back(s_ColorFadeRequest{k_fadeBase, current, -1.0f, duration});
    m_colorFades.push_back(s_ColorFadeRequest{requester, colour, intensity, duration});
}

void LKF_Tavish::colorFade_RemoveRequest(u32 requester)
{
    if (m_colorFades.empty())
        return;
    const bool newestRemoved = m_colorFades.back().requester == requester;
    const f32 removedDuration = m_colorFades.back().duration;
    for (u32 i = 0; i < m_colorFades.size();)
    {
        if (m_colorFades[i].requester == requester)
            m_colorFades.erase(m_colorFades.begin() + i);
        else
            ++i;
    }
    if (!newestRemoved)
        return;
    m_savedBaseColor = currentColour();
    m_colorFadeProgress = 0.0f;
    if (!m_colorFades.empty() && m_colorFades.back().requester == k_fadeBase)
        m_colorFades.back().duration = removedDuration;
}

void LKF_Tavish::ColorFade_Update(f32 dt)
{
    if (m_colorFades.empty())
        return;
    const s_ColorFadeRequest newest = m_colorFades.back();
    if (newest.duration <= 0.0f)
        m_colorFadeProgress = 1.0f;
    else
        m_colorFadeProgress += dt / newest.duration;
    if (m_colorFadeProgress >= 1.0f)
        m_colorFadeProgress = 1.0f;

    if (m_animComponent != nullptr)
    {
        GFXPrimitiveParam param = m_animComponent->getGFXPrimitiveParam();
        param.m_colorFactor = fadeColour(m_savedBaseColor, newest.colour, m_colorFadeProgress);
        param.m_defaultShaderValue =
            newest.intensity < 0.0f ? GFXPrimitiveParam::ms_default.m_defaultShaderValue : m_colorFadeProgress;
        param.m_effectValue = 0.0f;
        param.m_effectAlphaScale = 0.0f;
        param.m_shaderValue0 = 0.0f;
        m_animComponent->setGFXPrimitiveParam(param);
    }
    if (newest.requester == k_fadeBase && m_colorFadeProgress >= 1.0f)
        m_colorFades.pop_back();
}

void LKF_Tavish::ShellsShadowing_Update()
{
    if (m_shellShadows.empty())
        colorFade_RemoveRequest(k_fadeShellShadow);
    else if (!hasColorFadeRequest(k_fadeShellShadow))
        colorFade_AddRequest(k_fadeShellShadow, Color(k_shellShadowGrey, k_shellShadowGrey, k_shellShadowGrey, 1.0f),
                             k_fadeDuration);
    m_shellShadows.clear();
}

// ---- per-frame services

void LKF_Tavish::updateWarningFlare(f32 dt)
{
    if (!m_flareActive)
        return;
    if (m_flareTime <= m_flareLimit)
        m_flareTime += dt;
    if (m_flareTime <= m_flareLimit || getHidden())
        return;
    m_flareActive = false;
    LKF_EventGameOver gameOver;
    gameOver.setDeathKind(LKF_EventGameOver::deathDetected);
    if (m_actor != nullptr)
        gameOver.setSender(m_actor->getRef());
    onEvent(&gameOver);
    LKF_EventFlare_PlayerIsDetected detected;
    if (m_actor != nullptr)
        detected.setSender(m_actor->getRef());
    if (EventManager* events = GameManagerServices::eventManager())
        events->broadcastEvent(&detected);
}

void LKF_Tavish::updateGMat()
{
    if (m_actor == nullptr)
        return;
    StringID material;
    const LKF_Ladder* ladder = componentOfRef<LKF_Ladder>(m_interactionActor);
    if (ladder != nullptr && ladder->getMaterialId().isValid())
        material = ladder->getMaterialId();
    else if (const PolyLineEdge* edge = m_physComponent != nullptr ? m_physComponent->getStickedEdge() : nullptr)
    {
        edge->updateMaterialCache();
        const GameMaterial_Template* edgeMaterial = edge->getGameMaterial();
        material = edgeMaterial != nullptr ? edgeMaterial->getSoundSwitchId() : StringID();
        if (m_fxController != nullptr)
        {
            const i32 edgeIndex = static_cast<i32>(m_physComponent->getStickedEdgeIndex());
            if (edgeIndex != m_lastGroundMaterial)
            {
                m_lastGroundMaterial = edgeIndex;
                m_fxController->setMaterialId(edge->m_gameMaterial);
            }
            else
            {
                m_fxController->setMaterialRecord(edgeMaterial);
            }
        }
    }
    const i32 id = static_cast<i32>(material.getId());
    if (id == -1 || id == m_lastMaterialSwitch)
        return;
    m_lastMaterialSwitch = id;
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->setRtpc(k_groundMaterialSwitch, material.getId(), m_actor->getRef());
}

void LKF_Tavish::updateWaterRegion()
{
    if (m_actor == nullptr)
        return;
    AIUtils::PolylineRegions regions;
    AIUtils::getPolylineRegions(DepthRange(m_actor->getDepth()), m_actor->get2DPos(), regions);
    ObjectRef swim;
    PolyLine* swimPolyline = nullptr;
    for (u32 i = 0; i < regions.size(); ++i)
    {
        if (regions[i].m_regionId.getId() == AIUtils::SwimRegionId && regions[i].m_polyline != nullptr)
        {
            swimPolyline = regions[i].m_polyline;
            swim = swimPolyline->getRef();
            break;
        }
    }
    if (swim == m_swimPolyline)
        return;
    auto tellFrieze = [this](PolyLine* polyline, bool entering)
    {
        Frise* frieze = polyline != nullptr ? polyline->getOwnerFrieze() : nullptr;
        if (frieze == nullptr)
            return;
        const LKF_Tavish_Template* tpl = getTavishTemplate();
        EventSwiming event;
        event.setSender(m_actor->getRef());
        event.setSwimmer(m_actor->getRef());
        event.setEntering(entering);
        event.setFluidParamA(m_physComponent != nullptr ? m_physComponent->getSpeed().x : 0.0f);
        if (tpl != nullptr)
        {
            event.setFluidParamB(tpl->m_swimParam1);
            event.setFluidParamC(tpl->m_swimParam2);
            event.setFluidParamD(tpl->m_swimParam3);
        }
        frieze->onEvent(&event);
    };
    tellFrieze(AIUtils::getPolyLine(m_swimPolyline), false);
    tellFrieze(swimPolyline, true);
    m_swimPolyline = swim;
}

void LKF_Tavish::displayHUDBalistic(bool show)
{
    for (const ActorRef& ref : m_aimDots)
    {
        Actor* dot = ref.getActor();
        if (dot == nullptr || (dot->getActorFlags() & k_actorFlagHiddenFromUpdates) != 0)
            continue;
        if (TextureGraphicComponent* texture = dot->GetComponent<TextureGraphicComponent>())
            texture->setAlpha(show ? 1.0f : 0.0f);
        dot->setScale(Vec2d(k_aimDotScale, k_aimDotScale));
    }
}
} // namespace ZOR
