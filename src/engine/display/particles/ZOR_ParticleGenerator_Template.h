#pragma once

#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/display/particles/ParticleGeneratorParameters.h"

// The authored description of a particle effect: the generator parameters
// and the settings of the generator itself (frame animation, animation-mesh
// file, depth sorting). Embedded in the templates that play effects and
// shared read-only once loaded.

namespace ZOR
{
// Cooked data names this class by the id 0x3F672664, which is not the hash
// of its name here.
class ZOR_ParticleGenerator_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ZOR_ParticleGenerator_Template, TemplateObj, 0x3F672664u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Depth sorting of the particles.
    enum ZSortMode : u32
    {
        ZSort_None = 0,
        ZSort_OlderFirst = 1,
        ZSort_NewerFirst = 2,
    };

    ZOR_ParticleGenerator_Template() = default;
    // Copies the cooked settings; the copy holds no resources.
    ZOR_ParticleGenerator_Template(const ZOR_ParticleGenerator_Template& other);
    ZOR_ParticleGenerator_Template& operator=(const ZOR_ParticleGenerator_Template& other);
    ~ZOR_ParticleGenerator_Template() override = default;

    // Adds the animation-mesh file (when named) to the container.
    void onLoaded(ResourceContainer* container);
    // What cooked data must hold: the z-sort mode in range, frames in
    // [-1, MaxFrame], then the parameters' checks. A read that fails them
    // fails the serializer with a log line.
    bool checkCooked(char* reason, u32 reasonSize) const;

    const ParticleGeneratorParameters& getParameters() const { return m_parameters; }
    ParticleGeneratorParameters& getParameters() { return m_parameters; }

    u32 m_boundsFromParticles = 0;
    bool m_animated = false;
    u32 m_loopPhases = 0;
    Path m_amvPath;
    u32 m_randomFrame = 0;
    i32 m_frameStart = -1;
    i32 m_frameEnd = -1;
    StringID m_amvAnimName = StringID(StringID::InvalidId);
    f32 m_frameRate = 1.0f;
    ParticleGeneratorParameters m_parameters;
    u32 m_zSortMode = ZSort_None;
    // The loaded animation-mesh resource (not cooked).
    ResourceID m_amvResource;

private:
    void copyCooked(const ZOR_ParticleGenerator_Template& other);
};
} // namespace ZOR
