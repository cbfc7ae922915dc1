// Reads arbitrary bytes as a cooked physics shape, the way templates hold
// them (class id of a shape class, then its fields). Whatever is read
// completely writes back and reads again to the same bytes, and the shape is
// then placed, tested for points and collided with circles, boxes and rays
// without fault: a polygon's four edge arrays always have its corner count.
#include "FuzzCooked.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
ObjectFactory& shapeFactory()
{
    static ObjectFactory factory("fuzzPhysShapes");
    static const bool filled = (PhysShape::registerFactoryClasses(factory), true);
    (void)filled;
    return factory;
}

void exercise(const PhysShape& shape)
{
    if (const PhysShapePolygon* polygon = shape.DynamicCast<PhysShapePolygon>(PhysShapePolygon::GetClassCRCStatic()))
    {
        const u32 corners = polygon->getVertexCount();
        check(polygon->getNormals().size() == corners && polygon->getEdges().size() == corners &&
              polygon->getEdgeLengths().size() == corners);
        (void)polygon->isPointInside(Vec2d(0.25f, -0.5f));
    }
    AABB box;
    shape.calculateAABB(Vec2d(1, 2), Vec2d(-3, 0.5f), 0.3f, box);
    (void)shape.isValid();

    const PhysShapeCircle circle(0.75f);
    PhysShapeBox square;
    square.setExtent(Vec2d(0.5f, 1.0f));
    PhysSweepInfo self;
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0.2f, 0.1f), Vec2d(0.2f, 0.1f), 0.4f, &shape, self);
    const PhysSweepInfo* others[3];
    PhysSweepInfo resting, moving, boxSweep;
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0, 0), Vec2d(0, 0), 0.0f, &circle, resting);
    PhysCollisionSolver::calculateSweepInfo(Vec2d(-4, 1), Vec2d(4, -1), 0.0f, &circle, moving);
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0.5f, 0), Vec2d(0.5f, 0), 0.2f, &square, boxSweep);
    others[0] = &resting;
    others[1] = &moving;
    others[2] = &boxSweep;
    for (const PhysSweepInfo* other : others)
    {
        PhysContactsContainer contacts;
        (void)PhysCollisionSolver::collide(self, *other, contacts);
        (void)PhysCollisionSolver::collide(*other, self, contacts);
        check(contacts.size() <= CollidableContactMax);
    }
    RayCastContacts rays;
    (void)PhysCollisionSolver::rayCast(Vec2d(-5, 0.3f), Vec2d(5, -0.2f), &shape, Vec2d(0.1f, 0), 0.5f, rays);
    (void)PhysCollisionSolver::rayCast(Vec2d(0, 0), Vec2d(0, 0), &shape, Vec2d(0, 0), 0.0f, rays);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    ArchiveMemory archive(data, static_cast<i32>(size));
    PhysShape* shape = nullptr;
    const bool read = Fuzz::serializePolymorphic(archive, "shape", shape, shapeFactory());
    if (read && shape != nullptr)
    {
        Fuzz::checkPolymorphicRoundTrip("shape", shape, shapeFactory());
        exercise(*shape);
    }
    delete shape;
    return 0;
}
