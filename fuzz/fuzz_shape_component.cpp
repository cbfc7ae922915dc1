// Reads arbitrary bytes as a cooked shape or phantom component template (the
// first byte chooses which; the rest is the template's cooked fields, as in
// actor templates): its factory shape and named shapes come through the
// shape factory. Whatever is read completely writes back and reads again to
// the same bytes, and every shape it holds is scaled and placed the way the
// components do, without fault.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
bool serializeTemplate(ArchiveMemory& archive, ShapeComponent_Template& tpl)
{
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    tpl.Serialize(&serializer, archive.isReading() ? ESerialize_Data_Load : ESerialize_Data_Save);
    return !serializer.hasFailed();
}

std::unique_ptr<ShapeComponent_Template> makeTemplate(bool phantom)
{
    if (phantom)
        return std::make_unique<PhantomComponent_Template>();
    return std::make_unique<ShapeComponent_Template>();
}

// A scaled copy made through the factory, unflipped then flipped, placed.
void exercise(const PhysShape* shape)
{
    if (shape == nullptr)
        return;
    for (const Vec2d& scale : {Vec2d(2.0f, 3.0f), Vec2d(-1.0f, 0.5f), Vec2d(0.0f, 0.0f)})
    {
        std::unique_ptr<PhysShape> copy(createPhysShapeOfClass(shape));
        check(copy != nullptr);
        PhysShape::CopyShapeScaled(shape, copy.get(), scale);
        if (PhysShapePolygon* polygon = copy->DynamicCast<PhysShapePolygon>(PhysShapePolygon::GetClassCRCStatic()))
        {
            polygon->setFlipped(true);
            check(polygon->getEdgeCount() == polygon->getVertexCount());
            (void)polygon->isPointInside(Vec2d(0.1f, 0.2f));
        }
        AABB box;
        copy->calculateAABB(Vec2d(1.0f, 2.0f), Vec2d(1.0f, 2.0f), 0.7f, box);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 1 || size > 1 << 16)
        return 0;
    const bool phantom = (data[0] & 1) != 0;
    ArchiveMemory archive(data + 1, static_cast<i32>(size - 1));
    std::unique_ptr<ShapeComponent_Template> tpl = makeTemplate(phantom);
    if (!serializeTemplate(archive, *tpl))
        return 0;

    ArchiveMemory first;
    check(serializeTemplate(first, *tpl));
    ArchiveMemory reading(first.getData(), first.getLength());
    std::unique_ptr<ShapeComponent_Template> again = makeTemplate(phantom);
    check(serializeTemplate(reading, *again));
    ArchiveMemory second;
    check(serializeTemplate(second, *again));
    Fuzz::checkSameBytes(first, second);

    exercise(tpl->m_factoryShape);
    for (const ShapeData_Template& entry : tpl->m_shapeList)
        exercise(entry.m_shape);
    return 0;
}
