#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
ZOR_ParticleGenerator_Template::ZOR_ParticleGenerator_Template(const ZOR_ParticleGenerator_Template& other)
    : TemplateObj()
{
    copyCooked(other);
}

ZOR_ParticleGenerator_Template& ZOR_ParticleGenerator_Template::operator=(const ZOR_ParticleGenerator_Template& other)
{
    if (this != &other)
        copyCooked(other);
    return *this;
}

void ZOR_ParticleGenerator_Template::copyCooked(const ZOR_ParticleGenerator_Template& other)
{
    m_boundsFromParticles = other.m_boundsFromParticles;
    m_animated = other.m_animated;
    m_loopPhases = other.m_loopPhases;
    m_amvPath = other.m_amvPath;
    m_randomFrame = other.m_randomFrame;
    m_frameStart = other.m_frameStart;
    m_frameEnd = other.m_frameEnd;
    m_amvAnimName = other.m_amvAnimName;
    m_frameRate = other.m_frameRate;
    m_parameters = other.m_parameters;
    m_zSortMode = other.m_zSortMode;
}

void ZOR_ParticleGenerator_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("boundsFromParticles", m_boundsFromParticles);
    serializer->Serialize("animated", m_animated);
    serializer->Serialize("loopPhases", m_loopPhases);
    serializer->Serialize("amvPath", m_amvPath);
    serializer->Serialize("randomFrame", m_randomFrame);
    serializer->Serialize("frameStart", m_frameStart);
    serializer->Serialize("frameEnd", m_frameEnd);
    serializer->Serialize("amvAnimName", m_amvAnimName);
    serializer->Serialize("frameRate", m_frameRate);
    m_parameters.Serialize(serializer, flags);
    serializer->SerializeEnum("zSortMode", m_zSortMode);
    if (serializer->isReading() && !serializer->hasFailed())
    {
        char reason[160];
        if (!checkCooked(reason, sizeof(reason)))
        {
            char line[200];
            std::snprintf(line, sizeof(line), "particle generator template refused: %s", reason);
            serializer->setFailed(line);
        }
    }
}

bool ZOR_ParticleGenerator_Template::checkCooked(char* reason, u32 reasonSize) const
{
    if (m_zSortMode > ZSort_NewerFirst)
    {
        std::snprintf(reason, reasonSize, "z-sort mode %u out of range", m_zSortMode);
        return false;
    }
    const i32 maxFrame = ParticleGeneratorParameters::MaxFrame;
    if (m_frameStart < -1 || m_frameStart > maxFrame || m_frameEnd < -1 || m_frameEnd > maxFrame)
    {
        std::snprintf(reason, reasonSize, "frames %d..%d out of range", m_frameStart, m_frameEnd);
        return false;
    }
    if (!std::isfinite(m_frameRate))
    {
        std::snprintf(reason, reasonSize, "frame rate not finite");
        return false;
    }
    return m_parameters.checkCooked(reason, reasonSize);
}

void ZOR_ParticleGenerator_Template::onLoaded(ResourceContainer* container)
{
    if (container == nullptr || m_amvPath.isEmpty())
        return;
    m_amvResource = container->addResourceFromFile(Resource::ResourceType_AnimMeshVertex, m_amvPath);
}
} // namespace ZOR
