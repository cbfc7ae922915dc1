#include "engine/physics/EditableShape.h"

#include "core/math/Vec2d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysShapes.h"

namespace ZOR
{
EditableShape::~EditableShape()
{
    delete m_shape;
}

void EditableShape::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->SerializeObject("shape", m_shape, getPhysShapeFactory(), flags);
    serializer->endMeetsConditionFlags();
}

void EditableShape::initialize(Actor* actor, const PhysShape* shape)
{
    m_actor = actor;
    if (shape != nullptr)
    {
        const bool editable = shape->IsClassCRC(PhysShapeBox::GetClassCRCStatic()) ||
                              shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()) ||
                              shape->IsClassCRC(PhysShapeCircle::GetClassCRCStatic());
        if (!editable)
            return;
        PhysShape* copy = createPhysShapeOfClass(shape);
        if (copy == nullptr)
            return;
        PhysShape::CopyShape(shape, copy);
        delete m_shape;
        m_shape = copy;
        return;
    }
    if (m_shape == nullptr)
    {
        PhysShapeBox* box = PhysShapeBox::CreateNewObjectStatic();
        if (box != nullptr)
            box->setExtent(Vec2d(1.0f, 1.0f));
        m_shape = box;
    }
}

void EditableShape::onBecomeActive(ActorComponent* owner)
{
    if (m_actor == nullptr && owner != nullptr)
        m_actor = owner->GetActor();
}
} // namespace ZOR
