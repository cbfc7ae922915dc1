#pragma once

#include "core/types.h"

// The camera controller managers: one per camera id (start-up makes three).
// Each holds the camera controllers and subjects of its id and ends every
// world update with its own step. The controllers, subjects and shakes come
// with the camera subsystem; the managers count their end-of-update steps.

namespace ZOR
{
class StringID;

// A named camera shake as the configuration gives it.
struct CameraShake
{
    f32 m_intensity = 0.0f;
    f32 m_duration = 0.0f;
};

class CameraControllerManager
{
public:
    static constexpr u32 MAX_MANAGERS = 8;

    // Creates 'count' managers with ids 0 .. count - 1 (at most MAX_MANAGERS);
    // managers that already exist stay.
    static void init(u32 count);
    // Destroys every manager.
    static void destroy();
    // Runs the end-of-update step of every manager whose id bit is in 'mask'.
    static void onEndUpdateProcess(u32 mask, f32 dt);
    // Fills the named shake from manager 'id's configuration; false when it is
    // unknown (no shake is configured yet).
    static bool getShakeConfig(u32 id, const StringID& name, CameraShake& shake);

    static CameraControllerManager* getManager(u32 id);
    static u32 getManagerCount();

    u32 getId() const { return m_id; }
    u32 getEndUpdateCount() const { return m_endUpdateCount; }

private:
    explicit CameraControllerManager(u32 id) : m_id(id) {}
    void onEndUpdate(f32 dt);

    static CameraControllerManager* s_managers[MAX_MANAGERS];

    u32 m_id = 0;
    u32 m_endUpdateCount = 0;
};
} // namespace ZOR
