// Reads arbitrary bytes as a cooked force-zone template, the way component
// templates hold them (class id of a zone template class, then its fields).
// Whatever is read completely writes back and reads again to the same bytes;
// an instance made from it is then filled, asked for forces and grown over
// without fault.
#include "FuzzCooked.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/physics/PhysForceModifier.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
ObjectFactory& zoneFactory()
{
    static ObjectFactory factory("fuzzForceZones");
    static const bool filled = []
    {
        factory.RegisterObject<PhysForceModifierCircle_Template>(PhysForceModifierCircle_Template::GetClassCRCStatic());
        factory.RegisterObject<PhysForceModifierBox_Template>(PhysForceModifierBox_Template::GetClassCRCStatic());
        factory.RegisterObject<PhysForceModifierPolygon_Template>(
            PhysForceModifierPolygon_Template::GetClassCRCStatic());
        return true;
    }();
    (void)filled;
    return factory;
}

void exercise(const PhysForceModifier_Template& zone)
{
    std::unique_ptr<PhysForceModifier> instance(zone.createInstance());
    check(instance != nullptr);
    instance->setTemplate(&zone);
    instance->setGradient(zone.m_gradient < 1.0f ? zone.m_gradient : 0.0f);
    instance->copyTemplateDataToInstance(Vec2d(0.5f, -0.25f));
    const Vec2d points[] = {Vec2d(0, 0), Vec2d(0.3f, 0.2f), Vec2d(-1, 2), Vec2d(5, -5)};
    for (const Vec2d& p : points)
    {
        Vec2d force, multipliers;
        (void)instance->checkForce(Vec2d(0.1f, 0.2f), 0.3f, Vec2d(1.5f, -1), true, p, Vec2d(2, -1), force, multipliers);
        (void)instance->checkForce(Vec2d(0, 0), 0.0f, Vec2d(0, 0), false, p, Vec2d(0, 0), force, multipliers);
        PhysForceModifier::applySpeedLimitation(0.0f, 10.0f, 0.5f, p, force);
    }
    AABB box(Vec2d(0, 0));
    instance->growAABB(Vec2d(1, 2), 0.7f, Vec2d(2, 0.5f), true, box);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    ArchiveMemory archive(data, static_cast<i32>(size));
    PhysForceModifier_Template* zone = nullptr;
    const bool read = Fuzz::serializePolymorphic(archive, "zone", zone, zoneFactory());
    if (read && zone != nullptr)
    {
        Fuzz::checkPolymorphicRoundTrip("zone", zone, zoneFactory());
        exercise(*zone);
    }
    delete zone;
    return 0;
}
