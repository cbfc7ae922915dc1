#pragma once

#include "engine/AdaptersInterfaces/Adapter_Savegame.h"

// Savegame adapter of the iOS build: saves live in the Documents folder and,
// where available, in the cloud container. A Linux host has no cloud
// container; the availability check reports that.

namespace ZOR
{
class Adapter_Savegame_iOS : public Adapter_Savegame
{
public:
    Adapter_Savegame_iOS() = default;
    ~Adapter_Savegame_iOS() override = default;

    void init() override;
    void update() override;
    // Re-checks whether the cloud container is reachable (after a return to
    // the foreground).
    void CheckiCloudAvailable();

    bool isCloudAvailable() const { return m_cloudAvailable; }
    u32 getCloudCheckCount() const { return m_cloudChecks; }
    u64 getUpdateCount() const { return m_updateCount; }

private:
    bool m_cloudAvailable = false;
    u32 m_cloudChecks = 0;
    u64 m_updateCount = 0;
};
} // namespace ZOR
