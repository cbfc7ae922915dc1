#include "cook/SkeletalAnimWriter.h"

#include "cook/AnimArchiveWriter.h"
#include "cook/JsonReader.h"

#include "core/file/Path.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <initializer_list>
#include <map>

namespace ZOR
{
namespace Cook
{
namespace
{
constexpr f64 DegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr f64 Quantum = 32768.0;

// An object with only the allowed keys.
bool object(const cJSON* item, std::initializer_list<const char*> allowed, const std::string& where, std::string& error)
{
    if (!cJSON_IsObject(item))
    {
        error = where + " must be an object";
        return false;
    }
    return jsonOnlyKeys(item, allowed, where, error);
}

bool array(const cJSON* item, const std::string& where, std::string& error)
{
    if (!cJSON_IsArray(item))
    {
        error = where + " must be an array";
        return false;
    }
    return true;
}

// count finite numbers of the optional member name into out (kept when absent).
bool numbers(const cJSON* parent, const char* name, u32 count, f64* out, const std::string& where, std::string& error)
{
    const cJSON* item = jsonMember(parent, name);
    if (item == nullptr)
        return true;
    const std::string what = where + ": \"" + name + "\" must be an array of " + std::to_string(count) + " numbers";
    if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != static_cast<int>(count))
    {
        error = what;
        return false;
    }
    u32 i = 0;
    for (const cJSON* n = item->child; n != nullptr; n = n->next, ++i)
    {
        if (!jsonIsFloat(n))
        {
            error = what;
            return false;
        }
        out[i] = n->valuedouble;
    }
    return true;
}

// The optional finite number name into out (kept when absent).
bool number(const cJSON* parent, const char* name, f64& out, const std::string& where, std::string& error)
{
    const cJSON* item = jsonMember(parent, name);
    if (item == nullptr)
        return true;
    if (!jsonIsFloat(item))
    {
        error = where + ": \"" + name + "\" must be a number within the float range (+-3.4e38)";
        return false;
    }
    out = item->valuedouble;
    return true;
}

// A whole number in [lo, hi].
bool integer(const cJSON* item, f64 lo, f64 hi, i64& out, const std::string& what, std::string& error)
{
    if (!cJSON_IsNumber(item) || item->valuedouble != std::floor(item->valuedouble) || item->valuedouble < lo ||
        item->valuedouble > hi)
    {
        error = what + " must be a whole number from " + std::to_string(static_cast<i64>(lo)) + " to " +
                std::to_string(static_cast<i64>(hi));
        return false;
    }
    out = static_cast<i64>(item->valuedouble);
    return true;
}

bool name(const cJSON* item, const std::string& what, std::string& out, std::string& error)
{
    if (!cJSON_IsString(item) || item->valuestring[0] == '\0')
    {
        error = what + " must be a non-empty string";
        return false;
    }
    out = item->valuestring;
    return true;
}

// value / range in 1/32768 steps; false when it does not fit 16 bits.
bool quantize(f64 value, f64 range, i16& out)
{
    const f64 q = std::round(value / range * Quantum);
    if (q < -32768.0 || q > 32767.0)
        return false;
    out = static_cast<i16>(q);
    return true;
}

// ---- skeleton

// Collision polylines carried by the bones: points at u along a bone (in
// bone lengths) and v across it.
[[nodiscard]] bool cookSkeletonPolylines(const cJSON* polylines, const std::string& where, AnimSkeleton& skeleton,
                                         std::string& error)
{
    if (polylines == nullptr)
        return true;
    if (!array(polylines, where + ": \"polylines\"", error))
        return false;
    skeleton.m_polylineBank = new (MemoryId::mId_Animation) AnimPolylineBank();
    skeleton.m_polylineBank->m_polylines.resize(static_cast<u32>(cJSON_GetArraySize(polylines)));
    u32 i = 0;
    for (const cJSON* item = polylines->child; item != nullptr; item = item->next, ++i)
    {
        const std::string at = where + " polyline " + std::to_string(i);
        std::string lineName;
        const cJSON* points = jsonMember(item, "points");
        const cJSON* loop = jsonMember(item, "loop");
        if (!object(item, {"name", "points", "loop"}, at, error) ||
            !name(jsonMember(item, "name"), at + ": \"name\"", lineName, error) ||
            !array(points, at + ": \"points\"", error))
            return false;
        if (loop != nullptr && !cJSON_IsBool(loop))
        {
            error = at + ": \"loop\" must be true or false";
            return false;
        }
        AnimPolyline& line = skeleton.m_polylineBank->m_polylines[i];
        line.m_name = StringID(lineName.c_str());
        line.m_isLoop = loop != nullptr && cJSON_IsTrue(loop);
        line.m_points.resize(static_cast<u32>(cJSON_GetArraySize(points)));
        u32 k = 0;
        for (const cJSON* point = points->child; point != nullptr; point = point->next, ++k)
        {
            const std::string pointAt = at + " point " + std::to_string(k);
            std::string bone;
            f64 u = 0.0;
            f64 v = 0.0;
            if (!object(point, {"bone", "u", "v"}, pointAt, error) ||
                !name(jsonMember(point, "bone"), pointAt + ": \"bone\"", bone, error) ||
                !number(point, "u", u, pointAt, error) || !number(point, "v", v, pointAt, error))
                return false;
            if (skeleton.m_boneNameIndex.get(StringID(bone.c_str()).getId()) == nullptr)
            {
                error = pointAt + ": the skeleton has no bone \"" + bone + "\"";
                return false;
            }
            line.m_points[k].m_boneId = StringID(bone.c_str());
            line.m_points[k].m_u = static_cast<f32>(u);
            line.m_points[k].m_v = static_cast<f32>(v);
        }
        skeleton.m_polylineBank->m_polylineIndex.set(line.m_name.getId(), static_cast<i32>(i));
    }
    return true;
}

[[nodiscard]] bool cookSkeleton(const cJSON* bones, const cJSON* polylines, const std::string& where,
                                const std::string& path, std::vector<u8>& bytes, std::string& error)
{
    if (!cJSON_IsArray(bones) || cJSON_GetArraySize(bones) == 0)
    {
        error = where + ": \"skeleton\" must be a non-empty array of bones";
        return false;
    }
    AnimSkeleton skeleton;
    const u32 count = static_cast<u32>(cJSON_GetArraySize(bones));
    // Bones are linked by address: the lists are sized once.
    skeleton.m_bones.resize(count);
    skeleton.m_defaultPose.resize(count);
    u32 i = 0;
    for (const cJSON* bone = bones->child; bone != nullptr; bone = bone->next, ++i)
    {
        const std::string at = where + " bone " + std::to_string(i);
        std::string boneName;
        i64 parent = -1;
        f64 pos[2] = {0.0, 0.0};
        f64 scale[2] = {1.0, 1.0};
        f64 angle = 0.0;
        f64 z = 0.0;
        if (!object(bone, {"name", "parent", "pos", "angle", "scale", "z"}, at, error) ||
            !name(jsonMember(bone, "name"), at + ": \"name\"", boneName, error) ||
            !integer(jsonMember(bone, "parent"), -1, static_cast<f64>(i) - 1.0, parent,
                     at + ": \"parent\" (an earlier bone)", error) ||
            !numbers(bone, "pos", 2, pos, at, error) || !numbers(bone, "scale", 2, scale, at, error) ||
            !number(bone, "angle", angle, at, error) || !number(bone, "z", z, at, error))
            return false;
        const StringID id(boneName.c_str());
        if (skeleton.m_boneNameIndex.get(id.getId()) != nullptr)
        {
            error = at + ": the bone \"" + boneName + "\" is named twice";
            return false;
        }
        AnimBone& b = skeleton.m_bones[i];
        b.m_name = id;
        b.m_parent = parent >= 0 ? &skeleton.m_bones[static_cast<u32>(parent)] : nullptr;
        b.m_index = static_cast<i32>(i);
        skeleton.m_boneNameIndex.set(id.getId(), static_cast<i32>(i));
        skeleton.m_pointBoneIndex.set(id.getId(), static_cast<i32>(i));
        AnimBoneDyn& pose = skeleton.m_defaultPose[i];
        pose.m_posLocal = Vec2d(static_cast<f32>(pos[0]), static_cast<f32>(pos[1]));
        pose.m_angleLocal = static_cast<f32>(angle * DegreesToRadians);
        pose.m_scale = Vec2d(static_cast<f32>(scale[0]), static_cast<f32>(scale[1]));
        pose.m_zLayer = static_cast<f32>(z);
    }
    if (!cookSkeletonPolylines(polylines, where, skeleton, error))
        return false;
    // The model-space half of the default pose, from the local values.
    skeleton.postProcess(Path(path.c_str()), Platform(), true);
    skeleton.ComputeBonesGlobalPos(skeleton.m_defaultPose.data(), false);
    if (!writeAnimArchive(skeleton, bytes))
    {
        error = where + ": the skeleton could not be written";
        return false;
    }
    return true;
}

// ---- patch bank

[[nodiscard]] bool cookPatchPoint(const cJSON* item, const std::string& at, AnimTemplate& tmpl,
                                  const std::map<std::string, u32>& bones, u32 index, std::string& error)
{
    std::string boneName;
    f64 pos[2] = {0.0, 0.0};
    f64 uv[2] = {0.0, 0.0};
    f64 normal[2] = {0.0, -1.0};
    f64 uvNormal[2] = {0.0, 1.0};
    if (!object(item, {"bone", "pos", "uv", "normal", "uvNormal"}, at, error) ||
        !name(jsonMember(item, "bone"), at + ": \"bone\"", boneName, error) ||
        !numbers(item, "pos", 2, pos, at, error) || !numbers(item, "uv", 2, uv, at, error) ||
        !numbers(item, "normal", 2, normal, at, error) || !numbers(item, "uvNormal", 2, uvNormal, at, error))
        return false;
    const auto bone = bones.find(boneName);
    if (bone == bones.end())
    {
        error = at + ": \"" + boneName + "\" is not a bone of the template";
        return false;
    }
    AnimPatchPoint& point = tmpl.m_points[index];
    point.m_index = index;
    point.m_uv = Vec2d(static_cast<f32>(uv[0]), static_cast<f32>(uv[1]));
    point.m_uvNormal = Vec2d(static_cast<f32>(uvNormal[0]), static_cast<f32>(uvNormal[1]));
    point.m_local.m_bone = &tmpl.m_bones[bone->second];
    point.m_local.m_pos = Vec2d(static_cast<f32>(pos[0]), static_cast<f32>(pos[1]));
    point.m_local.m_normal = Vec2d(static_cast<f32>(normal[0]), static_cast<f32>(normal[1]));
    tmpl.m_bones[bone->second].m_patchPoints.push_back(&point);
    return true;
}

[[nodiscard]] bool cookPatchTemplate(const cJSON* item, const std::string& at, AnimPatchBank& bank, u32 templateIndex,
                                     std::string& error)
{
    std::string templateName;
    const cJSON* bones = jsonMember(item, "bones");
    const cJSON* points = jsonMember(item, "points");
    const cJSON* patches = jsonMember(item, "patches");
    if (!object(item, {"name", "bones", "points", "patches"}, at, error) ||
        !name(jsonMember(item, "name"), at + ": \"name\"", templateName, error) ||
        !array(bones, at + ": \"bones\"", error) || !array(points, at + ": \"points\"", error) ||
        !array(patches, at + ": \"patches\"", error))
        return false;
    const StringID templateId(templateName.c_str());
    if (bank.m_templateIndexByName.get(templateId.getId()) != nullptr)
    {
        error = at + ": the template \"" + templateName + "\" is named twice";
        return false;
    }
    bank.m_templateIndexByName.set(templateId.getId(), static_cast<i32>(templateIndex));
    AnimTemplate& tmpl = *bank.m_templates[templateIndex];

    // Bones and points are linked by address: each list is sized once.
    const u32 boneCount = static_cast<u32>(cJSON_GetArraySize(bones));
    tmpl.m_bones.resize(boneCount);
    // No bind length: a template bone is never stretched to its main bone.
    tmpl.m_bonePoses.resize(boneCount);
    std::map<std::string, u32> byName;
    u32 i = 0;
    for (const cJSON* bone = bones->child; bone != nullptr; bone = bone->next, ++i)
    {
        std::string boneName;
        if (!name(bone, at + " bone " + std::to_string(i), boneName, error))
            return false;
        if (!byName.emplace(boneName, i).second)
        {
            error = at + " bone " + std::to_string(i) + ": \"" + boneName + "\" is named twice";
            return false;
        }
        tmpl.m_bones[i].m_name = StringID(boneName.c_str());
        tmpl.m_bones[i].m_index = static_cast<i32>(i);
        tmpl.m_bonePoses[i].m_scale = Vec2d(0.0f, 1.0f);
        tmpl.m_nameTable.set(tmpl.m_bones[i].m_name.getId(), static_cast<i32>(i));
    }
    const u32 pointCount = static_cast<u32>(cJSON_GetArraySize(points));
    tmpl.m_points.resize(pointCount);
    i = 0;
    for (const cJSON* point = points->child; point != nullptr; point = point->next, ++i)
    {
        if (!cookPatchPoint(point, at + " point " + std::to_string(i), tmpl, byName, i, error))
            return false;
    }
    tmpl.m_patches.resize(static_cast<u32>(cJSON_GetArraySize(patches)));
    i = 0;
    for (const cJSON* patch = patches->child; patch != nullptr; patch = patch->next, ++i)
    {
        const std::string patchAt = at + " patch " + std::to_string(i);
        const int n = cJSON_IsArray(patch) ? cJSON_GetArraySize(patch) : 0;
        if (n != 2 && n != 4)
        {
            error = patchAt + " must be an array of 2 or 4 point indices";
            return false;
        }
        AnimPatch& out = tmpl.m_patches[i];
        out.m_bank = &bank;
        out.m_templateIndex = templateIndex;
        out.m_pointCount = static_cast<u8>(n);
        u32 k = 0;
        for (const cJSON* index = patch->child; index != nullptr; index = index->next, ++k)
        {
            i64 p = 0;
            if (!integer(index, 0, static_cast<f64>(pointCount) - 1.0, p, patchAt + ": a point index", error))
                return false;
            out.m_points[k] = &tmpl.m_points[static_cast<u32>(p)];
        }
    }
    return true;
}

[[nodiscard]] bool cookPatchBank(const cJSON* templates, const std::string& where, std::vector<u8>& bytes,
                                 std::string& error)
{
    if (!cJSON_IsArray(templates) || cJSON_GetArraySize(templates) == 0)
    {
        error = where + ": \"patchBank\" must be a non-empty array of templates";
        return false;
    }
    AnimPatchBank bank;
    const u32 count = static_cast<u32>(cJSON_GetArraySize(templates));
    for (u32 i = 0; i < count; ++i)
        bank.m_templates.push_back(new (MemoryId::mId_Animation) AnimTemplate());
    u32 i = 0;
    for (const cJSON* item = templates->child; item != nullptr; item = item->next, ++i)
    {
        if (!cookPatchTemplate(item, where + " template " + std::to_string(i), bank, i, error))
            return false;
    }
    if (!writeAnimArchive(bank, bytes))
    {
        error = where + ": the patch bank could not be written";
        return false;
    }
    return true;
}

// ---- track

[[nodiscard]] bool cookTrackKey(const cJSON* item, const std::string& at, const AnimTrack& track, i64 previousFrame,
                                AnimTrackBonePAS& key, std::string& error)
{
    i64 frame = 0;
    f64 pos[2] = {0.0, 0.0};
    f64 scale[2] = {1.0, 1.0};
    f64 angle = 0.0;
    if (!object(item, {"frame", "pos", "angle", "scale"}, at, error) ||
        !integer(jsonMember(item, "frame"), static_cast<f64>(previousFrame + 1), track.m_lastFrame, frame,
                 at + ": \"frame\" (after the previous key, at most \"lastFrame\")", error) ||
        !numbers(item, "pos", 2, pos, at, error) || !number(item, "angle", angle, at, error) ||
        !numbers(item, "scale", 2, scale, at, error))
        return false;
    key.m_frame = static_cast<u16>(frame);
    if (!quantize(pos[0], track.m_positionRange, key.m_posX) || !quantize(pos[1], track.m_positionRange, key.m_posY))
    {
        error = at + ": \"pos\" lies outside +-" + std::to_string(static_cast<i32>(TrackPositionRange));
        return false;
    }
    if (!quantize(angle * DegreesToRadians, track.m_angleRange, key.m_angle))
    {
        error = at + ": \"angle\" lies outside +-" + std::to_string(static_cast<i32>(TrackAngleRangeDegrees));
        return false;
    }
    if (!quantize(scale[0], track.m_scaleRange, key.m_scaleX) || !quantize(scale[1], track.m_scaleRange, key.m_scaleY))
    {
        error = at + ": \"scale\" lies outside +-" + std::to_string(static_cast<i32>(TrackScaleRange));
        return false;
    }
    return true;
}

[[nodiscard]] bool cookTrackTemplates(const cJSON* templates, const std::string& where, AnimTrack& track,
                                      std::string& error)
{
    if (templates == nullptr)
        return true;
    if (!array(templates, where + ": \"templates\"", error))
        return false;
    AnimTrackBML* entry = track.m_templateKeys.emplace_back();
    entry->m_frame = 0.0f;
    u32 i = 0;
    for (const cJSON* item = templates->child; item != nullptr; item = item->next, ++i)
    {
        const std::string at = where + " template " + std::to_string(i);
        std::string bank;
        std::string tmpl;
        if (!object(item, {"bank", "template"}, at, error) ||
            !name(jsonMember(item, "bank"), at + ": \"bank\"", bank, error) ||
            !name(jsonMember(item, "template"), at + ": \"template\"", tmpl, error))
            return false;
        entry->m_templates.push_back(TemplateRef{StringID(bank.c_str()), StringID(tmpl.c_str())});
    }
    return true;
}

// Gameplay markers, each on a frame (in rising order, several on one frame
// allowed), named by "name" or by its 32-bit "id" (exactly one of them).
[[nodiscard]] bool cookTrackMarkers(const cJSON* markers, const std::string& where, AnimTrack& track,
                                    std::string& error)
{
    if (markers == nullptr)
        return true;
    if (!array(markers, where + ": \"markers\"", error))
        return false;
    i64 previous = 0;
    u32 i = 0;
    for (const cJSON* item = markers->child; item != nullptr; item = item->next, ++i)
    {
        const std::string at = where + " marker " + std::to_string(i);
        i64 frame = 0;
        if (!object(item, {"frame", "name", "id"}, at, error) ||
            !integer(jsonMember(item, "frame"), static_cast<f64>(previous), track.m_lastFrame, frame,
                     at + ": \"frame\" (not before the previous marker, at most \"lastFrame\")", error))
            return false;
        const cJSON* nameItem = jsonMember(item, "name");
        const cJSON* idItem = jsonMember(item, "id");
        if ((nameItem != nullptr) == (idItem != nullptr))
        {
            error = at + ": a marker holds exactly one of \"name\" and \"id\"";
            return false;
        }
        StringID markerName;
        if (nameItem != nullptr)
        {
            std::string text;
            if (!name(nameItem, at + ": \"name\"", text, error))
                return false;
            markerName = StringID(text.c_str());
        }
        else
        {
            i64 id = 0;
            if (!integer(idItem, 1.0, 4294967295.0, id, at + ": \"id\"", error))
                return false;
            markerName = StringID(static_cast<u32>(id));
        }
        previous = frame;
        if (track.m_frameEvents.size() == 0 ||
            track.m_frameEvents[track.m_frameEvents.size() - 1].m_frame != static_cast<f32>(frame))
            track.m_frameEvents.emplace_back()->m_frame = static_cast<f32>(frame);
        AnimMarkerEvent* marker = AnimMarkerEvent::createEvent(AnimMarkerEvent::Type_Gameplay);
        marker->m_name = markerName;
        track.m_frameEvents[track.m_frameEvents.size() - 1].m_events.push_back(marker);
    }
    return true;
}

[[nodiscard]] bool cookTrack(const cJSON* description, const std::string& where, std::vector<u8>& bytes,
                             std::string& error)
{
    if (!object(description,
                {"lastFrame", "facingRight", "box", "scissor", "templates", "bones", "rootPositions", "polylines",
                 "markers"},
                where + ": \"track\"", error))
        return false;
    AnimTrack track;
    track.m_positionRange = TrackPositionRange;
    track.m_angleRange = static_cast<f32>(TrackAngleRangeDegrees * DegreesToRadians);
    track.m_scaleRange = TrackScaleRange;
    i64 lastFrame = 0;
    if (!integer(jsonMember(description, "lastFrame"), 0, 65535, lastFrame, where + ": \"lastFrame\"", error))
        return false;
    track.m_lastFrame = static_cast<f32>(lastFrame);
    const cJSON* facing = jsonMember(description, "facingRight");
    if (facing != nullptr && !cJSON_IsBool(facing))
    {
        error = where + ": \"facingRight\" must be true or false";
        return false;
    }
    track.m_flags = facing == nullptr || cJSON_IsTrue(facing) ? AnimTrack::Flag_DefaultFacingRight : 0u;
    f64 box[4] = {-1.0, -1.0, 1.0, 1.0};
    // Minimum above maximum: clips nothing.
    f64 scissor[4] = {1.0, 1.0, -1.0, -1.0};
    if (!numbers(description, "box", 4, box, where, error) ||
        !numbers(description, "scissor", 4, scissor, where, error))
        return false;
    track.m_boxMin = Vec2d(static_cast<f32>(box[0]), static_cast<f32>(box[1]));
    track.m_boxMax = Vec2d(static_cast<f32>(box[2]), static_cast<f32>(box[3]));
    track.m_scissorMin = Vec2d(static_cast<f32>(scissor[0]), static_cast<f32>(scissor[1]));
    track.m_scissorMax = Vec2d(static_cast<f32>(scissor[2]), static_cast<f32>(scissor[3]));
    if (!cookTrackTemplates(jsonMember(description, "templates"), where, track, error))
        return false;

    const cJSON* bones = jsonMember(description, "bones");
    if (!array(bones, where + ": \"bones\"", error))
        return false;
    u32 b = 0;
    for (const cJSON* keys = bones->child; keys != nullptr; keys = keys->next, ++b)
    {
        const std::string boneAt = where + " bone " + std::to_string(b);
        if (!array(keys, boneAt + ": the key list", error))
            return false;
        AnimTrackBonesList list;
        list.m_firstPAS = static_cast<u16>(track.m_pasKeys.size());
        i64 previous = -1;
        u32 k = 0;
        for (const cJSON* item = keys->child; item != nullptr; item = item->next, ++k)
        {
            AnimTrackBonePAS key;
            if (!cookTrackKey(item, boneAt + " key " + std::to_string(k), track, previous, key, error))
                return false;
            previous = key.m_frame;
            if (track.m_pasKeys.size() >= 65535)
            {
                error = boneAt + ": more than 65535 keys in the track";
                return false;
            }
            const u32 at = track.m_pasKeys.size();
            track.m_pasKeys.resize(at + 1);
            track.m_pasKeys[at] = key;
        }
        list.m_pasCount = static_cast<u16>(k);
        track.m_bonesLists.push_back(list);
    }
    if (const cJSON* roots = jsonMember(description, "rootPositions"))
    {
        if (!array(roots, where + ": \"rootPositions\"", error))
            return false;
        u32 i = 0;
        for (const cJSON* item = roots->child; item != nullptr; item = item->next, ++i)
        {
            if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != 2 || !jsonIsFloat(item->child) ||
                !jsonIsFloat(item->child->next))
            {
                error = where + " root position " + std::to_string(i) +
                        " must be an array of 2 numbers within the float range";
                return false;
            }
            track.m_rootPositions.push_back(
                Vec2d(static_cast<f32>(item->child->valuedouble), static_cast<f32>(item->child->next->valuedouble)));
        }
    }
    if (const cJSON* shown = jsonMember(description, "polylines"))
    {
        if (!array(shown, where + ": \"polylines\"", error))
            return false;
        AnimTrackPolyline* key = track.m_polylineKeys.emplace_back();
        for (const cJSON* item = shown->child; item != nullptr; item = item->next)
        {
            std::string lineName;
            if (!name(item, where + ": a shown polyline", lineName, error))
                return false;
            key->m_polylines.push_back(StringID(lineName.c_str()));
        }
    }
    if (!cookTrackMarkers(jsonMember(description, "markers"), where, track, error))
        return false;
    if (!writeAnimArchive(track, bytes))
    {
        error = where + ": the track could not be written";
        return false;
    }
    return true;
}
} // namespace

bool cookSkeletalAnimFile(const cJSON* entry, const std::string& where, std::string& path, std::vector<u8>& bytes,
                          std::string& error)
{
    error.clear();
    if (!object(entry, {"path", "skeleton", "polylines", "patchBank", "track"}, where, error) ||
        !name(jsonMember(entry, "path"), where + ": \"path\"", path, error))
        return false;
    const cJSON* skeleton = jsonMember(entry, "skeleton");
    const cJSON* bank = jsonMember(entry, "patchBank");
    const cJSON* track = jsonMember(entry, "track");
    if ((skeleton != nullptr) + (bank != nullptr) + (track != nullptr) != 1)
    {
        error = where + ": an animation file holds exactly one of \"skeleton\", \"patchBank\" and \"track\"";
        return false;
    }
    if (skeleton == nullptr && jsonMember(entry, "polylines") != nullptr)
    {
        error = where + ": \"polylines\" belong to a skeleton";
        return false;
    }
    return skeleton != nullptr ? cookSkeleton(skeleton, jsonMember(entry, "polylines"), where, path, bytes, error)
           : bank != nullptr   ? cookPatchBank(bank, where, bytes, error)
                               : cookTrack(track, where, bytes, error);
}
} // namespace Cook
} // namespace ZOR
