// Reads arbitrary bytes as a cooked polyline (points with their cooked edge
// data, loop, box and join). Whatever is read completely writes back and
// reads again to the same bytes; the polyline then answers point-inside
// tests, ray casts and circle collisions, is recomputed, closed and opened,
// all without fault.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
void exercise(PolyLine& line, const uint8_t* data, size_t size)
{
    const AABB box = line.getAABB();
    const Vec2d probes[] = {box.getCenter(), box.getMin(), box.getMax(), Vec2d(0, 0)};
    for (const Vec2d& p : probes)
    {
        (void)line.isPointInside(p);
        (void)line.isPointInside_right(p);
        (void)line.isPointInside_left(p);
        (void)line.isPointInside_up(p);
        (void)line.isPointInside_down(p);
    }

    PhysShapePolyline shape;
    shape.setPolyline(&line);
    const PhysShapeCircle circle(1.0f);
    PhysSweepInfo self, resting, moving;
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0, 0), Vec2d(0, 0), 0.0f, &shape, self);
    PhysCollisionSolver::calculateSweepInfo(box.getCenter(), box.getCenter(), 0.0f, &circle, resting);
    PhysCollisionSolver::calculateSweepInfo(box.getMin(), box.getMax(), 0.0f, &circle, moving);
    PhysContactsContainer contacts;
    (void)PhysCollisionSolver::collide(resting, self, contacts);
    (void)PhysCollisionSolver::collide(moving, self, contacts);
    check(contacts.size() <= CollidableContactMax);
    RayCastContacts rays;
    if (PhysCollisionSolver::rayCast(box.getMin(), box.getMax(), line, rays))
        check(rays[0].m_enterEdge < line.getEdgeCount() && rays[0].m_exitEdge < line.getEdgeCount());

    // Edits the loaded list: a moving copy, a loop change and a recompute.
    PhysShapeMovingPolyline movingShape(&line);
    line.translate(Vec2d(0.5f, -0.25f));
    if (size > 0 && (data[0] & 1) != 0)
        line.setLoop(!line.isLooping());
    line.executeRecomputeData();
    movingShape.updateMoved();
    PhysSweepInfo movingSelf;
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0, 0), Vec2d(0, 0), 0.0f, &movingShape, movingSelf);
    PhysContactsContainer more;
    (void)PhysCollisionSolver::collide(resting, movingSelf, more);
    (void)PhysCollisionSolver::collide(moving, movingSelf, more);
    movingShape.sync();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    PolyLine line;
    if (!Fuzz::readCookedRoundTrip(data, size, line))
        return 0;
    exercise(line, data, size);
    return 0;
}
