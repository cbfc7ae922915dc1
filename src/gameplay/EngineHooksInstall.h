#pragma once

// The engine's tables onto the gameplay layer (src/engine/hooks), installed
// from this one place: every table the layer fills, at once.

#include "engine/hooks/EngineHooks.h"

#include <tuple>

namespace ZOR
{
namespace gameplay
{
// The tables this layer fills, in the order they are installed.
// clang-format off
using LayerHookTables = std::tuple<
    RegistryHooks,
    DlcHooks,
    WorldGameplayHooks,
    AnimationHooks,
    BasicIKRendererHooks,
    FriseHooks,
    GameMaterialHooks,
    ActorComponentHooks,
    GraphicComponentHooks,
    LinkComponentHooks,
    CameraGameplayHooks,
    SequencePlayerHooks,
    SequenceEventHooks,
    TRCGameManagerHooks,
    RewardGameHooks,
    AudioAdapterHooks>;
// clang-format on

// Installs every table of this layer. The application does, before the
// registry starts (the registry makes the gameplay managers through them),
// and so does createGameInterface for a program that did not; installing
// twice is harmless.
void installEngineHooks();
// Sets every table installEngineHooks installs back to empty.
void removeEngineHooks();
} // namespace gameplay
} // namespace ZOR
