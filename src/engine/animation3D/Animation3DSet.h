#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// One playable entry of a 3D animation set: the clip with its playback
// options, and the runtime handle that tree nodes and blend results point at.
// Resolving resolves the entry against its loaded clip: the clip and its end
// time in seconds (endFrame / frequency; the start frame is not subtracted).

namespace ZOR
{
class Animation3D;

class Animation3DInfo_Template
{
public:
    StringID m_name;
    f32 m_playRate = 1.0f;
    bool m_loop = false;
    bool m_reverse = false;
    bool m_procedural = false;
    bool m_proceduralAlt = false;
    f32 m_infoValue = 0.0f;
    bool m_infoFlag = false;

    // Runtime: filled by resolve.
    f32 m_startTime = 0.0f;
    f32 m_endTime = 0.0f;

    // Binds the loaded clip (null forgets it) and sets the entry's times.
    void resolve(Animation3D* animation);
    Animation3D* getAnimation3D() const { return m_animation; }

private:
    Animation3D* m_animation = nullptr;
};

class Animation3DInfo
{
public:
    explicit Animation3DInfo(const Animation3DInfo_Template* entry = nullptr) : m_template(entry) {}

    const Animation3DInfo_Template* getTemplate() const { return m_template; }
    // The entry's clip, null without an entry or before it is resolved.
    Animation3D* getAnimation3D() const { return m_template ? m_template->getAnimation3D() : nullptr; }

private:
    const Animation3DInfo_Template* m_template = nullptr;
    u32 m_reserved = 0;
};
} // namespace ZOR
