#pragma once

#include "core/container/vector.h"
#include "core/hooks/HookTable.h"
#include "core/types.h"

// What engine components ask of the gameplay layer: the AI utilities that
// fade a pickable, the game manager's loading screen, and the effect
// controller's feedback names. (The always-active set is the engine's own:
// World::setPickableAlwaysActive.)

namespace ZOR
{
class Actor_Template;
class Pickable;
class StringID;
class Vec2d;

struct ActorComponentHooks
{
    static constexpr const char* kName = "ActorComponentHooks";

    // The after-effect component's fades of the actors it links to: a plain
    // alpha, and a radial one (false when the pickable takes none).
    void (*setAlpha)(Pickable* pickable, f32 alpha) = nullptr;
    bool (*setRadialAlpha)(Pickable* pickable, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration,
                           bool fadeIn) = nullptr;
    // Whether the game shows its loading screen (the movie player starts no
    // movie meanwhile).
    bool (*isLoadingScreenActive)() = nullptr;
    // The feedback effect names of the effect controller among an actor
    // template's components (the effect bank preloads them).
    void (*fxControllerFeedbackNames)(const Actor_Template& actorTemplate, vector<StringID>& names) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("setAlpha", setAlpha != nullptr);
        visit("setRadialAlpha", setRadialAlpha != nullptr);
        visit("isLoadingScreenActive", isLoadingScreenActive != nullptr);
        visit("fxControllerFeedbackNames", fxControllerFeedbackNames != nullptr);
    }
};

inline void setActorComponentHooks(const ActorComponentHooks& hooks)
{
    hooks::HookStorage<ActorComponentHooks>::set(hooks);
}
inline const ActorComponentHooks& actorComponentHooks()
{
    return hooks::HookStorage<ActorComponentHooks>::get();
}
} // namespace ZOR
