#include "gameplay/Components/Misc/FlexMeshComponent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "gameplay/Components/Misc/MaterialPathCopy.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Directions shorter than this normalize to zero.
constexpr f32 MinDirectionLength = 1e-5f;

Vec2d normalizedOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    if (length <= MinDirectionLength)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(v.x / length, v.y / length);
}

bool isPerPatchDivMode(u32 mode)
{
    return mode == BezierDiv_1xPerPatch || mode == BezierDiv_2xPerPatch || mode == BezierDiv_4xPerPatch;
}
} // namespace

void FlexMeshData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMaterialWithPathCopy(serializer, flags, m_materialPathCopy, m_material);
    serializer->Serialize("name", m_name);
    serializer->Serialize("fixedDirection", m_fixedDirection);
    serializer->Serialize("directionBlend", m_directionBlend);
    serializer->Serialize("normalizeDirection", m_normalizeDirection);
    serializer->Serialize("attachMode", m_attachMode);
    serializer->Serialize("tipTangentBlend", m_tipTangentBlend);
    serializer->Serialize("originTangentBlend", m_originTangentBlend);
    serializer->Serialize("firstFrame", m_firstFrame);
    serializer->Serialize("lastFrame", m_lastFrame);
    serializer->Serialize("frameRate", m_frameRate);
    serializer->Serialize("widthFactor", m_widthFactor);
    serializer->Serialize("lengthFactor", m_lengthFactor);
    serializer->Serialize("inertiaTime", m_inertiaTime);
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("divMode", m_divMode);
    serializer->Serialize("segmentLength", m_segmentLength);
    serializer->Serialize("startAlpha", m_startAlpha);
    serializer->Serialize("endAlpha", m_endAlpha);
    serializer->Serialize("zOffset", m_zOffset);
    serializer->Serialize("rotateUVs", m_rotateUVs);
    serializer->Serialize("bones", m_bones, flags);
}

void FlexMeshData::onLoaded()
{
    m_inertiaTime = std::max(m_inertiaTime, MinInertiaTime);
    m_damping = std::min(std::max(m_damping, 0.0f), 1.0f);
    // A reversed frame range would never wrap: it plays its first frame.
    if (m_lastFrame < m_firstFrame)
        m_lastFrame = m_firstFrame;
    m_invSegmentLength = 0.0f;
    if (m_segmentLength > 0.0f && isPerPatchDivMode(m_divMode))
        m_invSegmentLength = 1.0f / m_segmentLength;
}

void FlexMeshComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("meshes", m_meshes, flags);
    serializer->Serialize("flipWidthWithActor", m_flipWidthWithActor);
    serializer->Serialize("multiplyAlphaByComponent", m_multiplyAlphaByComponent);
}

void FlexMeshComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    for (FlexMeshData& data : m_meshes)
    {
        data.m_material.onLoaded(getTemplateResources());
        data.onLoaded();
    }
}

void FlexMeshComponent_Template::onTemplateDelete(bool keep)
{
    for (FlexMeshData& data : m_meshes)
        data.m_material.onUnLoaded(getTemplateResources());
    GraphicComponent_Template::onTemplateDelete(keep);
}

const FlexMeshComponent_Template* FlexMeshComponent::getFlexTemplate() const
{
    return getTemplateAs<FlexMeshComponent_Template>();
}

void FlexMeshComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    m_containers.clear();
    const u32 count = tpl != nullptr ? tpl->m_meshes.size() : 0;
    for (u32 i = 0; i < count; ++i)
        m_containers.push_back(std::make_unique<FlexContainer>());
}

void FlexMeshComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    for (auto& container : m_containers)
        container->onResourceLoaded();
}

void FlexMeshComponent::onUnloadResources()
{
    for (auto& container : m_containers)
        container->onUnloadResources();
    GraphicComponent::onUnloadResources();
}

void FlexMeshComponent::onResourceReady()
{
    GraphicComponent::onResourceReady();
    if (m_ready)
        return;
    m_ready = true;
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    if (tpl == nullptr)
        return;
    for (u32 k = 0; k < m_containers.size() && k < tpl->m_meshes.size(); ++k)
    {
        const FlexMeshData& data = tpl->m_meshes[k];
        FlexContainer& container = *m_containers[k];
        container.setDivMode(static_cast<BezierDivMode>(data.m_divMode));
        container.m_material = &data.m_material;
        // The passes the material asks for (mask, fluid, refraction...) draw
        // the ribbons too.
        container.addPassFilterFlag(data.m_material, m_primitiveParam.m_occludeInfo);
        container.m_swapUV = data.m_rotateUVs;

        FlexMeshElement element;
        switch (data.m_attachMode)
        {
        case FlexMeshData::Attach_Actor:
            element.m_mode = FlexMeshElement::Mode_Actor;
            container.m_elements.push_back(element);
            break;
        case FlexMeshData::Attach_Bones:
            if (m_animComponent != nullptr && data.m_bones.size() > 0)
            {
                for (const StringID& bone : data.m_bones)
                {
                    const i32 index = m_animComponent->getBoneIndex(bone);
                    if (index < 0)
                        continue;
                    element.m_mode = FlexMeshElement::Mode_Bone;
                    element.m_boneIndex = static_cast<u32>(index);
                    container.m_elements.push_back(element);
                }
            }
            else
            {
                element.m_mode = FlexMeshElement::Mode_Actor;
                container.m_elements.push_back(element);
            }
            break;
        default:
            break;
        }
    }
}

u32 FlexMeshComponent::addFlexMesh(const StringID& name)
{
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    if (tpl == nullptr)
        return InvalidHandle;
    for (u32 k = 0; k < tpl->m_meshes.size() && k < m_containers.size(); ++k)
    {
        if (tpl->m_meshes[k].m_name != name)
            continue;
        FlexMeshElement element;
        element.m_mode = FlexMeshElement::Mode_External;
        std::vector<FlexMeshElement>& elements = m_containers[k]->m_elements;
        elements.push_back(element);
        return (k & 0xFFFFu) | (static_cast<u32>(elements.size() - 1) << 16);
    }
    return InvalidHandle;
}

FlexMeshElement* FlexMeshComponent::getElement(u32 handle)
{
    if (handle == InvalidHandle)
        return nullptr;
    const u32 kind = handle & 0xFFFFu;
    const u32 index = handle >> 16;
    if (kind >= m_containers.size() || index >= m_containers[kind]->m_elements.size())
        return nullptr;
    return &m_containers[kind]->m_elements[index];
}

void FlexMeshComponent::updateAnchor(FlexMeshElement& element, const FlexMeshData& data)
{
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    if (element.m_mode == FlexMeshElement::Mode_Bone)
    {
        if (m_animComponent == nullptr || element.m_boneIndex == 0xFFFFFFFFu)
            return;
        Vec2d pos;
        Vec2d orientation;
        Vec2d scale;
        f32 length = 0.0f;
        f32 alpha = 1.0f;
        const u32 bone = element.m_boneIndex;
        if (!m_animComponent->getBonePos(bone, pos) || !m_animComponent->getBoneOrientation(bone, orientation) ||
            !m_animComponent->getBoneScale(bone, scale) || !m_animComponent->getBoneLenght(bone, length) ||
            !m_animComponent->getBoneAlpha(bone, alpha))
            return;
        const bool flip = m_actor != nullptr && m_actor->isFlipped() && tpl != nullptr && tpl->m_flipWidthWithActor;
        element.m_origin = pos;
        element.m_direction = orientation;
        element.m_length = length * data.m_lengthFactor;
        element.m_width = (flip ? -1.0f : 1.0f) * length * scale.y * data.m_widthFactor;
        element.m_alpha = alpha;
        if (tpl != nullptr && tpl->m_multiplyAlphaByComponent)
            element.m_alpha *= getAlpha();
    }
    else if (element.m_mode == FlexMeshElement::Mode_Actor && m_actor != nullptr)
    {
        const f32 a = m_actor->getAngle();
        element.m_origin = m_actor->get2DPos();
        element.m_direction = Vec2d(-std::sin(a), std::cos(a));
        element.m_width = m_actor->getScale().x;
        element.m_length = m_actor->getScale().y;
        element.m_alpha = 1.0f;
    }
}

void FlexMeshComponent::updateElement(FlexMeshElement& element, const FlexMeshData& data, f32 dt)
{
    updateAnchor(element, data);
    const Vec2d blended =
        element.m_direction * (1.0f - data.m_directionBlend) + data.m_fixedDirection * data.m_directionBlend;
    element.m_tipDirection = normalizedOrZero(blended);
    const Vec2d target =
        element.m_origin + (data.m_normalizeDirection ? element.m_tipDirection : blended) * element.m_length;

    const u32 frameCount = data.m_lastFrame >= data.m_firstFrame ? data.m_lastFrame - data.m_firstFrame + 1 : 1;
    if (element.m_needsInit)
    {
        element.m_frameStep = data.m_frameRate * (1.0f / 60.0f);
        element.m_frame = static_cast<f32>(data.m_firstFrame + (s_sharedCounter % frameCount));
        s_sharedCounter += 101;
        element.m_tip = target;
        element.m_targetVelocity = Vec2d(0.0f, 0.0f);
        element.m_velocity = Vec2d(0.0f, 0.0f);
        element.m_needsInit = false;
        return;
    }

    element.m_targetVelocity = (target - element.m_tip) / data.m_inertiaTime;
    element.m_velocity = element.m_targetVelocity * dt + element.m_velocity * (1.0f - data.m_damping);
    element.m_tip += element.m_velocity * dt;
    element.m_frame += element.m_frameStep;
    if (data.m_lastFrame >= data.m_firstFrame)
    {
        const f32 span = static_cast<f32>(frameCount);
        const f32 first = static_cast<f32>(data.m_firstFrame);
        // A frame far past the range (or not finite) is brought back in one
        // step: subtracting the span would not end.
        if (!std::isfinite(element.m_frame))
            element.m_frame = first;
        else if (element.m_frame - first >= span * 1024.0f)
            element.m_frame = first + std::fmod(element.m_frame - first, span);
        // Far from zero a float may not change when the span is taken off:
        // such a frame restarts the range instead of spinning here.
        while (element.m_frame >= 0.0f && Math::checkedFloatToInt<u32>(element.m_frame) > data.m_lastFrame)
        {
            const f32 earlier = element.m_frame - span;
            if (!(earlier < element.m_frame))
            {
                element.m_frame = first;
                break;
            }
            element.m_frame = earlier;
        }
    }
}

void FlexMeshComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    if (tpl == nullptr)
        return;
    for (u32 k = 0; k < m_containers.size() && k < tpl->m_meshes.size(); ++k)
    {
        for (FlexMeshElement& element : m_containers[k]->m_elements)
            updateElement(element, tpl->m_meshes[k], dt);
    }
}

u32 FlexMeshComponent::computeSegmentCount(const FlexMeshData& data, f32 length)
{
    if (data.m_invSegmentLength <= 0.0f)
        return BezierPatchParams::NoSegmentCount;
    const f32 count = std::floor(data.m_invSegmentLength * length);
    if (!(count >= 1.0f))
        return 1;
    if (count >= static_cast<f32>(MaxSegmentCount))
        return MaxSegmentCount;
    return static_cast<u32>(count);
}

void FlexMeshComponent::buildPatches(FlexContainer& container, const FlexMeshData& data)
{
    container.clearList();
    const UVAtlas* atlas = nullptr;
    if (const Texture* texture = data.m_material.getTexture(TEXSET_ID_DIFFUSE))
        atlas = texture->getUVAtlas();
    for (const FlexMeshElement& element : container.m_elements)
    {
        const f32 h = element.m_length * 0.5f;
        BezierPatchParams params;
        params.m_points[0].m_pos = element.m_origin;
        params.m_points[1].m_pos =
            element.m_origin + normalizedOrZero(element.m_direction * data.m_originTangentBlend +
                                                data.m_fixedDirection * (1.0f - data.m_originTangentBlend)) *
                                   h;
        params.m_points[3].m_pos = element.m_tip;
        params.m_points[2].m_pos =
            element.m_tip - normalizedOrZero(data.m_fixedDirection * data.m_tipTangentBlend +
                                             element.m_direction * (1.0f - data.m_tipTangentBlend)) *
                                h;
        params.m_points[0].m_width = element.m_width;
        params.m_points[3].m_width = element.m_width;
        params.m_startColor.m_a = data.m_startAlpha * element.m_alpha;
        params.m_endColor.m_a = data.m_endAlpha * element.m_alpha;

        Vec2d uv0(0.0f, 0.0f);
        Vec2d uv1(1.0f, 1.0f);
        const i32 frame = Math::checkedFloatToInt<i32>(element.m_frame);
        // An atlas entry is used only when the atlas holds that many entries.
        if (atlas != nullptr && frame >= 0 && static_cast<u32>(frame) < atlas->getEntryCount())
        {
            Vec2d corners[4];
            atlas->get4UVAt(frame, corners);
            uv0 = corners[0];
            uv1 = corners[2];
        }
        params.setUVs(uv0, uv1, data.m_rotateUVs);
        params.m_segmentCount = computeSegmentCount(data, element.m_length);
        if (params.computeMidUvWidthValues())
            container.addBezierPatchToList(params);
    }
    container.m_depth = (m_actor != nullptr ? m_actor->getDepth() : 0.0f) + data.m_zOffset;
}

void FlexMeshComponent::batchPrimitives(const vector<View*>& views)
{
    const FlexMeshComponent_Template* tpl = getFlexTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    for (u32 k = 0; k < m_containers.size() && k < tpl->m_meshes.size(); ++k)
    {
        buildPatches(*m_containers[k], tpl->m_meshes[k]);
        m_containers[k]->batchPrimitives(views, m_actor->getRef());
    }
}
} // namespace ZOR
