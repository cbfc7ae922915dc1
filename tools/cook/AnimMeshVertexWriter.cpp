#include "cook/AnimMeshVertexWriter.h"

#include "cook/AnimArchiveWriter.h"
#include "cook/JsonReader.h"

#include "core/archive/ArchiveMemory.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimMeshVertex.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace ZOR
{
namespace Cook
{
namespace
{
// A patch's texture index is 16 bits: the last set starts at 4 x (sets - 1).
constexpr u32 MaxUVSets = 0x10000 / 4;

bool fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

[[nodiscard]] bool readNumbers(const cJSON* item, f32* out, int count)
{
    if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != count)
        return false;
    int i = 0;
    for (const cJSON* value = item->child; value; value = value->next, ++i)
    {
        if (!jsonIsFloat(value))
            return false;
        out[i] = static_cast<f32>(value->valuedouble);
    }
    return true;
}

[[nodiscard]] bool readWhole(const cJSON* item, double max, u32& out)
{
    if (!cJSON_IsNumber(item) || !(item->valuedouble >= 0.0) || item->valuedouble > max ||
        item->valuedouble != std::floor(item->valuedouble))
        return false;
    out = static_cast<u32>(item->valuedouble);
    return true;
}

// "rect": [a0, b0, a1, b1] or "corners": [[a, b] x 4], in drawing order.
[[nodiscard]] bool readCorners(const cJSON* object, const std::string& where, std::array<MeshVertexPoint, 4>& corners,
                               bool textureRect, std::string& error)
{
    const cJSON* rect = jsonMember(object, "rect");
    const cJSON* list = jsonMember(object, "corners");
    if ((rect != nullptr) == (list != nullptr))
        return fail(error, where + ": give either \"rect\" or \"corners\"");
    if (rect)
    {
        f32 r[4];
        if (!readNumbers(rect, r, 4))
            return fail(error, where + ": \"rect\" must be an array of 4 finite numbers");
        // Top row first: the texture's top is v0, a quad's is y1.
        const f32 top = textureRect ? r[1] : r[3];
        const f32 bottom = textureRect ? r[3] : r[1];
        corners = {MeshVertexPoint{r[0], top}, MeshVertexPoint{r[2], top}, MeshVertexPoint{r[0], bottom},
                   MeshVertexPoint{r[2], bottom}};
        return true;
    }
    if (!cJSON_IsArray(list) || cJSON_GetArraySize(list) != 4)
        return fail(error, where + ": \"corners\" must be an array of 4 points");
    u32 i = 0;
    for (const cJSON* point = list->child; point; point = point->next, ++i)
    {
        f32 p[2];
        if (!readNumbers(point, p, 2))
            return fail(error, where + ": a corner must be two finite numbers");
        corners[i] = {p[0], p[1]};
    }
    return true;
}

[[nodiscard]] bool readQuad(const cJSON* item, const std::string& where, MeshVertexQuad& quad, std::string& error)
{
    if (!cJSON_IsObject(item))
        return fail(error, where + ": must be an object");
    if (!jsonOnlyKeys(item, {"rect", "corners", "uvSet", "opacity"}, where, error) ||
        !readCorners(item, where, quad.corners, false, error))
        return false;
    if (const cJSON* set = jsonMember(item, "uvSet"); set && !readWhole(set, 4294967295.0, quad.uvSet))
        return fail(error, where + ": \"uvSet\" must be a whole number");
    if (const cJSON* opacity = jsonMember(item, "opacity"))
    {
        u32 steps[2] = {0, 0};
        bool ok = false;
        if (cJSON_IsNumber(opacity))
        {
            ok = readWhole(opacity, 255.0, steps[0]);
            steps[1] = steps[0];
        }
        else if (cJSON_IsArray(opacity) && cJSON_GetArraySize(opacity) == 2)
        {
            ok = readWhole(opacity->child, 255.0, steps[0]) && readWhole(opacity->child->next, 255.0, steps[1]);
        }
        if (!ok)
            return fail(error, where + ": \"opacity\" must be a step in 0..255 or two of them");
        quad.opacity02 = static_cast<u8>(steps[0]);
        quad.opacity13 = static_cast<u8>(steps[1]);
    }
    return true;
}

[[nodiscard]] bool readAnimation(const cJSON* item, const std::string& where, MeshVertexAnimation& animation,
                                 std::string& error)
{
    if (!cJSON_IsObject(item))
        return fail(error, where + ": must be an object");
    if (!jsonOnlyKeys(item, {"name", "bounds", "frames"}, where, error))
        return false;
    const cJSON* name = jsonMember(item, "name");
    if (!cJSON_IsString(name))
        return fail(error, where + ": \"name\" must be a string");
    animation.name = name->valuestring;
    if (const cJSON* bounds = jsonMember(item, "bounds"))
    {
        if (!readNumbers(bounds, animation.bounds.data(), 4))
            return fail(error, where + ": \"bounds\" must be an array of 4 finite numbers");
        animation.hasBounds = true;
    }
    const cJSON* frames = jsonMember(item, "frames");
    if (!cJSON_IsArray(frames))
        return fail(error, where + ": \"frames\" must be an array of frames");
    u32 f = 0;
    for (const cJSON* frame = frames->child; frame; frame = frame->next, ++f)
    {
        const std::string at = where + " frame " + std::to_string(f);
        if (!cJSON_IsArray(frame))
            return fail(error, at + ": must be an array of quads");
        std::vector<MeshVertexQuad>& quads = animation.frames.emplace_back();
        u32 q = 0;
        for (const cJSON* quad = frame->child; quad; quad = quad->next, ++q)
            if (!readQuad(quad, at + " quad " + std::to_string(q), quads.emplace_back(), error))
                return false;
    }
    return true;
}

[[nodiscard]] bool readUVSet(const cJSON* item, const std::string& where, MeshVertexUVSet& set, std::string& error)
{
    if (!cJSON_IsObject(item))
        return fail(error, where + ": must be an object");
    if (!jsonOnlyKeys(item, {"rect", "corners", "alternatives"}, where, error) ||
        !readCorners(item, where, set.corners, true, error))
        return false;
    if (const cJSON* alternatives = jsonMember(item, "alternatives"))
    {
        if (!cJSON_IsArray(alternatives))
            return fail(error, where + ": \"alternatives\" must be an array of UV sets");
        for (const cJSON* value = alternatives->child; value; value = value->next)
            if (!readWhole(value, 4294967295.0, set.alternatives.emplace_back()))
                return fail(error, where + ": an alternative must be a whole number");
    }
    return true;
}
} // namespace

bool readMeshVertexDescription(const cJSON* object, const std::string& where, MeshVertexDescription& description,
                               std::string& error)
{
    description = MeshVertexDescription();
    if (!cJSON_IsObject(object))
        return fail(error, where + ": must be an object");
    if (!jsonOnlyKeys(object, {"path", "uvSets", "animations"}, where, error))
        return false;
    const cJSON* sets = jsonMember(object, "uvSets");
    const cJSON* animations = jsonMember(object, "animations");
    if (!cJSON_IsArray(sets))
        return fail(error, where + ": \"uvSets\" must be an array");
    if (!cJSON_IsArray(animations))
        return fail(error, where + ": \"animations\" must be an array");
    u32 i = 0;
    for (const cJSON* set = sets->child; set; set = set->next, ++i)
        if (!readUVSet(set, where + " UV set " + std::to_string(i), description.uvSets.emplace_back(), error))
            return false;
    i = 0;
    for (const cJSON* animation = animations->child; animation; animation = animation->next, ++i)
        if (!readAnimation(animation, where + " animation " + std::to_string(i), description.animations.emplace_back(),
                           error))
            return false;
    return true;
}

bool buildAnimMeshVertex(const MeshVertexDescription& description, AnimMeshVertex& out, std::string& error)
{
    out.clear();
    const u32 setCount = static_cast<u32>(description.uvSets.size());
    if (description.uvSets.size() > MaxUVSets)
        return fail(error, std::to_string(description.uvSets.size()) + " UV sets, more than the " +
                               std::to_string(MaxUVSets) + " a texture index reaches");

    for (u32 s = 0; s < setCount; ++s)
    {
        const MeshVertexUVSet& set = description.uvSets[s];
        for (const MeshVertexPoint& corner : set.corners)
            out.m_uvs.push_back(Vec2d(corner.x, corner.y));
        out.m_quadValues.push_back(s);
        for (const u32 alternative : set.alternatives)
            if (alternative >= setCount)
                return fail(error, "UV set " + std::to_string(s) + ": alternative " + std::to_string(alternative) +
                                       " is not one of the " + std::to_string(setCount) + " UV sets");
    }
    out.m_uvAlternatives.resize(4 * setCount);
    for (u32 s = 0; s < setCount; ++s)
    {
        const MeshVertexUVSet& set = description.uvSets[s];
        if (set.alternatives.empty())
            continue;
        AnimMeshVertex::U32List& list = out.m_uvAlternatives[4 * s];
        list.push_back(4 * s);
        for (const u32 alternative : set.alternatives)
            list.push_back(4 * alternative);
    }

    for (u32 a = 0; a < description.animations.size(); ++a)
    {
        const MeshVertexAnimation& animation = description.animations[a];
        const std::string at = "animation \"" + animation.name + "\"";
        if (animation.name.empty())
            return fail(error, "animation " + std::to_string(a) + " has no name");
        const u64 key = StringID(animation.name.c_str()).getId();
        if (out.m_animIndexByName.find(key) != KeyArray<u32>::InvalidIndex)
            return fail(error, at + " is given twice");
        out.m_animIndexByName.set(key, a);

        out.m_animFrames.push_back(AnimMeshVertex::FrameList());
        AnimMeshVertex::FrameList& frames = out.m_animFrames.back();
        bool any = false;
        AABB box;
        for (u32 f = 0; f < animation.frames.size(); ++f)
        {
            const std::vector<MeshVertexQuad>& quads = animation.frames[f];
            if (quads.size() > AnimMeshVertex::MaxPatchesPerFrame)
                return fail(error, at + " frame " + std::to_string(f) + ": " + std::to_string(quads.size()) +
                                       " quads, more than the " + std::to_string(AnimMeshVertex::MaxPatchesPerFrame) +
                                       " a frame may draw");
            AnimMeshVertex::FrameMeshInfo frame;
            frame.m_firstPatch = out.m_patches.size();
            frame.m_patchCount = static_cast<u32>(quads.size());
            frames.push_back(frame);
            for (const MeshVertexQuad& quad : quads)
            {
                if (quad.uvSet >= setCount)
                    return fail(error, at + " frame " + std::to_string(f) + ": UV set " + std::to_string(quad.uvSet) +
                                           " is not one of the " + std::to_string(setCount) + " UV sets");
                AnimMeshVertex::PatchData patch;
                patch.m_uvIndex = static_cast<u16>(4 * quad.uvSet);
                patch.m_alphaIndices = static_cast<u16>(quad.opacity02 | (quad.opacity13 << 8));
                for (u32 k = 0; k < 4; ++k)
                {
                    patch.m_corners[k] = Vec2d(quad.corners[k].x, quad.corners[k].y);
                    if (!any)
                        box = AABB(patch.m_corners[k]);
                    else
                        box.grow(patch.m_corners[k]);
                    any = true;
                }
                out.m_patches.push_back(patch);
            }
        }
        if (animation.hasBounds)
            box =
                AABB(Vec2d(animation.bounds[0], animation.bounds[1]), Vec2d(animation.bounds[2], animation.bounds[3]));
        out.m_animBounds.push_back(box);
    }
    return true;
}

bool writeAnimMeshVertex(const MeshVertexDescription& description, std::vector<u8>& bytes, std::string& error)
{
    AnimMeshVertex data;
    if (!buildAnimMeshVertex(description, data, error))
        return false;
    if (!writeAnimArchive(data, bytes))
        return fail(error, "the anim-mesh-vertex file could not be written");
    // What the runtime would refuse is never handed out.
    AnimMeshVertex check;
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    if (!check.readFromArchive(archive, false))
        return fail(error, "the written anim-mesh-vertex file does not read back");
    return true;
}
} // namespace Cook
} // namespace ZOR
