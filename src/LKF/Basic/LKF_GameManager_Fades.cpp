// The named full-screen fades of the game's manager: each fade id names the
// actor that shows it (its QD2_UIFadeScreenComponent runs the fade, its
// AnimLightComponent takes the colour).

#include "LKF/Basic/LKF_GameManager.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"

namespace ZOR
{
namespace
{
const Color OpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);

QD2_UIFadeScreenComponent* fadeComponentOf(const ActorRef& ref)
{
    const Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<QD2_UIFadeScreenComponent>() : nullptr;
}

// The colour goes to the fade actor's animation at once.
void colourFade(const ActorRef& ref, const Color& colour)
{
    const Actor* actor = ref.getActor();
    AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr)
        return;
    EventShow show;
    show.setApplyColor(true);
    show.setApplyAlpha(true);
    show.setAlphaRelative(false);
    show.setColor(colour);
    show.setAlpha(colour.m_a);
    show.setFadeDuration(0.0f);
    anim->processEventShow(&show);
}
} // namespace

QD2_UIFadeScreenComponent* LKF_GameManager::findFadeComponent(const StringID& fadeId) const
{
    auto found = m_fades.find(fadeId);
    return found != m_fades.end() ? fadeComponentOf(found->second) : nullptr;
}

bool LKF_GameManager::registerFade(const StringID& fadeId, const ActorRef& actor)
{
    if (m_fades.find(fadeId) != m_fades.end())
        return false;
    m_fades[fadeId] = actor;
    return true;
}

void LKF_GameManager::unregisterFade(const StringID& fadeId, const ActorRef& actor)
{
    auto found = m_fades.find(fadeId);
    if (found != m_fades.end() && found->second == actor)
        m_fades.erase(found);
}

void LKF_GameManager::startFadeOut(const StringID& fadeId, bool force)
{
    startFadeOut(fadeId, force, OpaqueBlack);
}

void LKF_GameManager::startFadeIn(const StringID& fadeId, bool force)
{
    startFadeIn(fadeId, force, OpaqueBlack);
}

void LKF_GameManager::startFadeOut(const StringID& fadeId, bool force, const Color& colour)
{
    startFadePhase(fadeId, force, colour, true);
}

void LKF_GameManager::startFadeIn(const StringID& fadeId, bool force, const Color& colour)
{
    startFadePhase(fadeId, force, colour, false);
}

void LKF_GameManager::startFadePhase(const StringID& fadeId, bool force, const Color& colour, bool covering)
{
    if (fadeId == StringID::Invalid)
        return;
    auto found = m_fades.find(fadeId);
    if (found == m_fades.end() || found->second.getActor() == nullptr)
        return;
    if (QD2_UIFadeScreenComponent* fade = fadeComponentOf(found->second))
    {
        // A fade-out covers the screen, a fade-in uncovers it; either waits
        // for its previous phase unless forced.
        if (covering && (fade->isFadeOutFinished() || force))
            fade->startFade(fadeId, false);
        else if (!covering && (fade->isFadeInFinished() || force))
            fade->stopFade(false);
    }
    colourFade(found->second, colour);
}

f32 LKF_GameManager::getFadeOutProgress(const StringID& fadeId) const
{
    const QD2_UIFadeScreenComponent* fade = findFadeComponent(fadeId);
    return fade != nullptr ? fade->getFadeProgress() : 1.0f;
}

// These two look the id up with insertion: an id not held yet gains an
// entry without an actor, which registerFade then refuses.
QD2_UIFadeScreenComponent* LKF_GameManager::takeFadeComponent(const StringID& fadeId) const
{
    return fadeComponentOf(m_fades[fadeId]);
}

bool LKF_GameManager::isFadeValid(const StringID& fadeId) const
{
    const QD2_UIFadeScreenComponent* fade = takeFadeComponent(fadeId);
    return fade != nullptr && fade->isFadeValid(fadeId);
}

f32 LKF_GameManager::getFadeDuration(const StringID& fadeId) const
{
    const QD2_UIFadeScreenComponent* fade = takeFadeComponent(fadeId);
    return fade != nullptr ? fade->getFadeDuration(fadeId) : 0.0f;
}

bool LKF_GameManager::isFadeOutFinished(const StringID& fadeId) const
{
    return everyFade(fadeId, [](const QD2_UIFadeScreenComponent& fade) { return fade.isFadeOutFinished(); });
}

bool LKF_GameManager::isFadeInFinished(const StringID& fadeId) const
{
    return everyFade(fadeId, [](const QD2_UIFadeScreenComponent& fade) { return fade.isFadeInFinished(); });
}

bool LKF_GameManager::areFadeFinished() const
{
    return everyFade(StringID::Invalid, [](const QD2_UIFadeScreenComponent& fade)
                     { return fade.isFadeInFinished() && fade.isFadeOutFinished(); });
}

bool LKF_GameManager::areFadeInProgress() const
{
    return !everyFade(StringID::Invalid, [](const QD2_UIFadeScreenComponent& fade)
                      { return !fade.isFading() && fade.isFadeInFinished() && fade.isFadeOutFinished(); });
}

bool LKF_GameManager::areFadeOutInProgress() const
{
    return !everyFade(StringID::Invalid, [](const QD2_UIFadeScreenComponent& fade)
                      { return !fade.isFading() || fade.isFadeOutFinished(); });
}

bool LKF_GameManager::everyFade(const StringID& fadeId, bool (*holds)(const QD2_UIFadeScreenComponent&)) const
{
    if (fadeId != StringID::Invalid)
    {
        const QD2_UIFadeScreenComponent* fade = findFadeComponent(fadeId);
        return fade == nullptr || holds(*fade);
    }
    for (const auto& entry : m_fades)
    {
        const QD2_UIFadeScreenComponent* fade = fadeComponentOf(entry.second);
        if (fade != nullptr && !holds(*fade))
            return false;
    }
    return true;
}
} // namespace ZOR
