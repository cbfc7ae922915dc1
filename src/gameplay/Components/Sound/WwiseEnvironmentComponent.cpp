#include "gameplay/Components/Sound/WwiseEnvironmentComponent.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
Adapter_AudioMiddleware* audioAdapter()
{
    return Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
}

} // namespace

f32 WwiseEnvironmentComponent::audioEnvironmentValue(WwiseEnvironmentComponent& environment, const Vec3d& position,
                                                     u32& auxBus)
{
    auxBus = environment.getAuxBusId();
    return environment.CalculateEnvValue(position);
}

void WwiseEnvironmentComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BoxInterpolatorComponent");
    BoxInterpolatorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BoxInterpolatorComponent");
    serializer->Serialize("auxBusGUID", m_auxBusGUID);
    serializer->Serialize("mode", m_mode);
}

void WwiseEnvironmentComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BoxInterpolatorComponent_Template");
    BoxInterpolatorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BoxInterpolatorComponent_Template");
}

void WwiseEnvironmentComponent::onActorLoaded(Pickable::HotReloadType)
{
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (audio && m_auxBusGUID.isValid())
    {
        m_auxBusId = audio->getIDFromGUID(m_auxBusGUID);
        // The adapter lists an environment once, so a reload registers
        // nothing twice.
        if (m_auxBusId != 0)
            audio->registerEnvironment(*this);
    }
    // Both radii come from the outer box: its maximum corner gives the
    // outer one, its minimum corner the inner one.
    const Vec2d outerMax = m_outerBox.getMax();
    const Vec2d outerMin = m_outerBox.getMin();
    m_outerRadius = std::sqrt(outerMax.x * outerMax.x + outerMax.y * outerMax.y);
    m_innerRadius = std::sqrt(outerMin.x * outerMin.x + outerMin.y * outerMin.y);
}

void WwiseEnvironmentComponent::onStartDestroy(bool)
{
    // Removing one that was never listed changes nothing.
    if (Adapter_AudioMiddleware* audio = audioAdapter())
        audio->unregisterEnvironment(*this);
}

f32 WwiseEnvironmentComponent::CalculateEnvValue(const Vec3d& position)
{
    if (m_mode == Mode_Radial)
    {
        const Vec3d origin = m_actor ? m_actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
        const f32 dx = position.x - origin.x;
        const f32 dy = position.y - origin.y;
        const f32 d2 = dx * dx + dy * dy;
        const f32 r2 = m_innerRadius * m_innerRadius;
        const f32 R2 = m_outerRadius * m_outerRadius;
        f32 value = 0.0f;
        if (d2 < r2)
            value = 1.0f;
        else if (d2 < R2)
            value = (R2 - d2) / (R2 - r2);
        m_interpolationValue = value;
        return value;
    }
    if (m_mode == Mode_Box)
    {
        m_lastInputPos = position;
        return CalculateInterpolationValue();
    }
    return 0.0f;
}
} // namespace ZOR
