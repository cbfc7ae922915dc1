#pragma once

#include "core/hooks/HookTable.h"

// How a fluid simulation reaches the main character's fluid list, which the
// game owns: the game installs this at start-up.

namespace ZOR
{
class Actor;
class QD2_SoftCollisionSimulationFluid;

struct FluidCharacterHooks
{
    static constexpr const char* kName = "FluidCharacterHooks";

    // Adds the fluid to the character's list; false when the actor has no
    // character component.
    bool (*listFluid)(Actor* character, QD2_SoftCollisionSimulationFluid* fluid) = nullptr;
    // Takes the fluid out of the character's list.
    void (*unlistFluid)(Actor* character, QD2_SoftCollisionSimulationFluid* fluid) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("listFluid", listFluid != nullptr);
        visit("unlistFluid", unlistFluid != nullptr);
    }
};

inline void setFluidCharacterHooks(const FluidCharacterHooks& hooks)
{
    hooks::HookStorage<FluidCharacterHooks>::set(hooks);
}
inline const FluidCharacterHooks& fluidCharacterHooks()
{
    return hooks::HookStorage<FluidCharacterHooks>::get();
}
} // namespace ZOR
