#pragma once

#include "platform/soundengine/SoundEngine.h"

// The sound engine's settings as the adapter starts it.

namespace ZOR
{
namespace Wwise
{
namespace Configure
{
struct Settings
{
    SoundEngine::MemoryMgr::Settings memory;
    SoundEngine::StreamMgr::Settings stream;
    SoundEngine::StreamMgr::DeviceSettings device;
    SoundEngine::InitSettings init;
    SoundEngine::PlatformInitSettings platform;
    SoundEngine::MusicEngine::InitSettings music;
};
// The engine's defaults with our changes: 100 pools, 3 MiB of I/O memory in
// 32 KiB transfers, a 10 MiB default pool, a 5 MiB lower-engine pool, double
// buffering, solo-ambient session muting other applications, our assert and
// interruption hooks.
void getDefaultSettings(Settings& settings);
// Codecs (company, codec) and plug-ins (type, id), in registration order.
struct Codec
{
    u32 company;
    u32 codec;
};
struct Plugin
{
    u32 type;
    u32 id;
};
constexpr u32 CodecCount = 2;
constexpr u32 PluginCount = 20;
extern const Codec kCodecs[CodecCount];
extern const Plugin kPlugins[PluginCount];
} // namespace Configure
} // namespace Wwise
} // namespace ZOR
