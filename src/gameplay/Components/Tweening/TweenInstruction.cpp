#include "gameplay/Components/Tweening/TweenInstruction.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/Components/Tweening/TweenComponent.h"

#include <cmath>

namespace ZOR
{
Vec2d rotateByFrame(const TweenCoordinates& k, const Vec2d& v)
{
    const f32 c = std::cos(k.m_frameAngle);
    const f32 s = std::sin(k.m_frameAngle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

IRTTIObject* cloneTweenObject(IRTTIObject* source)
{
    if (!source)
        return nullptr;
    IRTTIObject* copy = source->CreateNewObject();
    if (copy && !BinaryClone(source, copy, 0x80, 0x40))
    {
        ZOR_LOG_ERROR("[Tween] copy of a %s could not be read back", source->GetObjectClassName());
        delete copy;
        copy = nullptr;
    }
    return copy;
}

f32 prepareTweenInstructions(const vector<TweenInstruction_Template*>& instructions, TweenCoordinates& end,
                             AABB* pathBox)
{
    f32 duration = 0.0f;
    for (TweenInstruction_Template* instruction : instructions)
    {
        if (!instruction)
            continue;
        instruction->onTemplateLoaded();
        duration += instruction->m_duration;
        if (pathBox)
            instruction->growAABB(end, *pathBox);
        instruction->executeEnd(end);
    }
    return duration;
}

bool isTweenClosedLoop(const TweenCoordinates& end)
{
    return std::fabs(end.m_pos.x) <= k_tweenSmall && std::fabs(end.m_pos.y) <= k_tweenSmall &&
           std::fabs(end.m_pos.z) <= k_tweenSmall;
}

void TweenInstruction_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("name", m_name);
}

void TweenInstruction::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
}

void TweenInstruction::init(TweenComponent* component, const TweenInstruction_Template* tpl)
{
    m_component = component;
    m_actor = component ? component->getActor() : nullptr;
    m_template = tpl;
    if (tpl)
        m_name = tpl->m_name;
    onActorLoaded();
}

f32 TweenInstruction::getDuration() const
{
    return m_template ? m_template->m_duration : 0.0f;
}

void TweenInstruction::execute(f32 u, TweenCoordinates& k) const
{
    if (m_template)
        m_template->execute(u, k);
}

void TweenInstruction::executeEnd(TweenCoordinates& k) const
{
    if (m_template)
        m_template->executeEnd(k);
}

void TweenInstruction::growAABB(const TweenCoordinates& start, AABB& box) const
{
    if (m_template)
        m_template->growAABB(start, box);
}

void TweenInstruction::samplePositions(const Transform3d& world, const TweenCoordinates& start, f32 step,
                                       vector<Vec3d>& out) const
{
    if (!m_template)
        return;
    Transform3d local;
    local.setFrom(start.m_pos, Vec2d(std::cos(start.m_frameAngle), std::sin(start.m_frameAngle)), Vec2d::One(), false);
    m_template->samplePositions(world * local, step, out);
}
} // namespace ZOR
