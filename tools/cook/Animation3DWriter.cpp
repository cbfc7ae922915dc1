#include "cook/Animation3DWriter.h"

#include "cook/JsonReader.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/display/Mesh3D.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace ZOR
{
namespace Cook
{
namespace
{
template <class T>
[[nodiscard]] bool writeArchive(T& object, std::vector<u8>& bytes)
{
    bytes.clear();
    ArchiveMemory archive;
    archive.createLinker();
    object.serialize(archive, false);
    if (archive.hasFailed())
        return false;
    bytes.assign(archive.getData(), archive.getData() + archive.getLength());
    return true;
}

[[nodiscard]] bool writeBytes(const std::vector<u8>& bytes, const std::string& outFile, std::string& error)
{
    std::FILE* file = std::fopen(outFile.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create " + outFile;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        error = "cannot write " + outFile;
        return false;
    }
    return true;
}

// ---- The level description's form.

constexpr u32 RuntimeBlockSize = 32;

// count finite numbers into out.
bool numbers(const cJSON* item, u32 count, f64* out, const std::string& where, std::string& error)
{
    if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != static_cast<int>(count))
    {
        error = where + " must be an array of " + std::to_string(count) + " numbers";
        return false;
    }
    u32 i = 0;
    for (const cJSON* n = item->child; n != nullptr; n = n->next, ++i)
    {
        if (!jsonIsFloat(n))
        {
            error = where + " must be an array of " + std::to_string(count) + " numbers within the float range";
            return false;
        }
        out[i] = n->valuedouble;
    }
    return true;
}

// A whole number in [lo, hi].
bool integer(const cJSON* item, f64 lo, f64 hi, i64& out, const std::string& where, std::string& error)
{
    if (!cJSON_IsNumber(item) || item->valuedouble != std::floor(item->valuedouble) || item->valuedouble < lo ||
        item->valuedouble > hi)
    {
        error = where + " must be a whole number from " + std::to_string(static_cast<i64>(lo)) + " to " +
                std::to_string(static_cast<i64>(hi));
        return false;
    }
    out = static_cast<i64>(item->valuedouble);
    return true;
}

bool nameOf(const cJSON* object, const std::string& where, StringID& out, std::string& error)
{
    const cJSON* name = jsonMember(object, "name");
    if (!cJSON_IsString(name) || name->valuestring[0] == '\0')
    {
        error = where + ": \"name\" must be a non-empty string";
        return false;
    }
    out = StringID(name->valuestring);
    return true;
}

[[nodiscard]] bool cookSkeleton(const cJSON* bones, const std::string& where, std::vector<u8>& bytes,
                                std::string& error)
{
    if (!cJSON_IsArray(bones) || cJSON_GetArraySize(bones) == 0)
    {
        error = where + ": \"skeleton\" must be a non-empty array of bones";
        return false;
    }
    const i64 count = cJSON_GetArraySize(bones);
    Skeleton3D skeleton;
    i64 index = 0;
    for (const cJSON* bone = bones->child; bone != nullptr; bone = bone->next, ++index)
    {
        const std::string at = where + " bone " + std::to_string(index);
        StringID name;
        i64 parent = 0;
        f64 t[3] = {0, 0, 0};
        if (!cJSON_IsObject(bone) || !jsonOnlyKeys(bone, {"name", "parent", "translation"}, at, error) ||
            !nameOf(bone, at, name, error) ||
            !integer(jsonMember(bone, "parent"), -1, static_cast<f64>(count - 1), parent, at + ": \"parent\"", error) ||
            (jsonMember(bone, "translation") != nullptr &&
             !numbers(jsonMember(bone, "translation"), 3, t, at + ": \"translation\"", error)))
        {
            if (error.empty())
                error = at + ": a bone must be an object";
            return false;
        }
        Matrix44 local = Matrix44::Identity();
        local.setRow(3, static_cast<f32>(t[0]), static_cast<f32>(t[1]), static_cast<f32>(t[2]), 1.0f);
        skeleton.addBone(name, static_cast<i32>(parent), local);
    }
    if (!skeleton.hasValidHierarchy())
    {
        error = where + ": the bones' parents form a loop";
        return false;
    }
    const u8 block[RuntimeBlockSize] = {};
    skeleton.setBlock(block, RuntimeBlockSize);
    if (!writeSkeleton3D(skeleton, bytes))
    {
        error = where + ": the 3D skeleton could not be written";
        return false;
    }
    return true;
}

[[nodiscard]] bool cookClip(const cJSON* clip, const std::string& where, std::vector<u8>& bytes, std::string& error)
{
    Animation3D animation;
    i64 frequency = 0;
    i64 endFrame = 0;
    if (!cJSON_IsObject(clip) || !jsonOnlyKeys(clip, {"name", "frequency", "endFrame"}, where, error) ||
        !nameOf(clip, where, animation.m_name, error) ||
        !integer(jsonMember(clip, "frequency"), 1, 1000, frequency, where + ": \"frequency\"", error) ||
        !integer(jsonMember(clip, "endFrame"), 0, 1000000, endFrame, where + ": \"endFrame\"", error))
    {
        if (error.empty())
            error = where + ": \"clip\" must be an object";
        return false;
    }
    animation.m_frequency = static_cast<i32>(frequency);
    animation.m_startFrame = 0;
    animation.m_endFrame = static_cast<i32>(endFrame);
    const u8 block[RuntimeBlockSize] = {};
    animation.setBlock(block, RuntimeBlockSize);
    if (!writeAnimation3D(animation, bytes))
    {
        error = where + ": the 3D clip could not be written";
        return false;
    }
    return true;
}

[[nodiscard]] bool cookMesh(const cJSON* description, const std::string& where, std::vector<u8>& bytes,
                            std::string& error)
{
    if (!cJSON_IsObject(description) || !jsonOnlyKeys(description, {"vertices", "triangles", "skin"}, where, error))
    {
        if (error.empty())
            error = where + ": \"mesh\" must be an object";
        return false;
    }
    const cJSON* vertices = jsonMember(description, "vertices");
    const cJSON* triangles = jsonMember(description, "triangles");
    const cJSON* skin = jsonMember(description, "skin");
    if (!cJSON_IsArray(vertices) || !cJSON_IsArray(triangles) || (skin != nullptr && !cJSON_IsArray(skin)))
    {
        error = where + ": \"vertices\" and \"triangles\" (and \"skin\") must be arrays";
        return false;
    }
    Mesh3D mesh;
    for (const cJSON* v = vertices->child; v != nullptr; v = v->next)
    {
        f64 n[5];
        if (!numbers(v, 5, n, where + ": a vertex ([x, y, z, u, v])", error))
            return false;
        Mesh3D::UniqueVertex vertex;
        vertex.m_position = Vec3d(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]));
        vertex.m_u = static_cast<f32>(n[3]);
        vertex.m_v = static_cast<f32>(n[4]);
        mesh.m_vertices.push_back(vertex);
    }
    const f64 lastVertex = static_cast<f64>(mesh.m_vertices.size()) - 1.0;
    mesh.m_elements.resize(1);
    for (const cJSON* t = triangles->child; t != nullptr; t = t->next)
    {
        f64 n[3];
        if (!numbers(t, 3, n, where + ": a triangle", error))
            return false;
        Mesh3D::Triangle triangle;
        for (u32 i = 0; i < 3; ++i)
        {
            if (n[i] < 0 || n[i] > lastVertex || n[i] != std::floor(n[i]))
            {
                error = where + ": a triangle names a vertex that is not there";
                return false;
            }
            triangle.m_index[i] = static_cast<u32>(n[i]);
        }
        mesh.m_elements[0].m_triangles.push_back(triangle);
    }
    std::vector<bool> skinned(mesh.m_vertices.size(), false);
    u32 s = 0;
    for (const cJSON* element = skin != nullptr ? skin->child : nullptr; element != nullptr;
         element = element->next, ++s)
    {
        const std::string at = where + " skin element " + std::to_string(s);
        i64 bone = 0;
        const cJSON* list = jsonMember(element, "vertices");
        if (!cJSON_IsObject(element) || !jsonOnlyKeys(element, {"bone", "vertices"}, at, error) ||
            !integer(jsonMember(element, "bone"), 0, 69, bone, at + ": \"bone\"", error) || !cJSON_IsArray(list))
        {
            if (error.empty())
                error = at + ": must hold \"bone\" and the \"vertices\" array";
            return false;
        }
        Mesh3D::SkinElement skinElement;
        skinElement.m_boneIndex = static_cast<u32>(bone);
        skinElement.m_bindMatrix = Matrix44::Identity();
        for (const cJSON* v = list->child; v != nullptr; v = v->next)
        {
            i64 vertex = 0;
            if (!integer(v, 0, lastVertex, vertex, at + ": a vertex index", error))
                return false;
            if (skinned[static_cast<size_t>(vertex)])
            {
                error = at + ": vertex " + std::to_string(vertex) + " is in two skin elements";
                return false;
            }
            skinned[static_cast<size_t>(vertex)] = true;
            Mesh3D::IndexWeight weight;
            weight.m_index = static_cast<u32>(vertex);
            weight.m_weight = 1.0f;
            skinElement.m_weights.push_back(weight);
        }
        mesh.m_skinElements.push_back(skinElement);
    }
    vector<u8, MemoryId::mId_Mesh3D> written;
    mesh.writeToBytes(written);
    bytes.assign(written.begin(), written.end());
    return true;
}
} // namespace

bool writeSkeleton3D(Skeleton3D& skeleton, std::vector<u8>& bytes)
{
    return writeArchive(skeleton, bytes);
}

bool writeAnimation3D(Animation3D& animation, std::vector<u8>& bytes)
{
    return writeArchive(animation, bytes);
}

bool writeSkeleton3DFile(Skeleton3D& skeleton, const std::string& outFile, std::string& error)
{
    std::vector<u8> bytes;
    if (!writeSkeleton3D(skeleton, bytes))
    {
        error = "the 3D skeleton could not be written";
        return false;
    }
    return writeBytes(bytes, outFile, error);
}

bool writeAnimation3DFile(Animation3D& animation, const std::string& outFile, std::string& error)
{
    std::vector<u8> bytes;
    if (!writeAnimation3D(animation, bytes))
    {
        error = "the 3D animation could not be written";
        return false;
    }
    return writeBytes(bytes, outFile, error);
}

bool cookMesh3DFile(const cJSON* entry, const std::string& where, std::string& path, std::vector<u8>& bytes,
                    std::string& error)
{
    error.clear();
    if (!cJSON_IsObject(entry) || !jsonOnlyKeys(entry, {"path", "skeleton", "clip", "mesh"}, where, error))
    {
        if (error.empty())
            error = where + ": a 3D file entry must be an object";
        return false;
    }
    const cJSON* pathItem = jsonMember(entry, "path");
    if (!cJSON_IsString(pathItem) || pathItem->valuestring[0] == '\0')
    {
        error = where + ": \"path\" must be a non-empty string";
        return false;
    }
    path = pathItem->valuestring;
    const cJSON* skeleton = jsonMember(entry, "skeleton");
    const cJSON* clip = jsonMember(entry, "clip");
    const cJSON* mesh = jsonMember(entry, "mesh");
    if ((skeleton != nullptr) + (clip != nullptr) + (mesh != nullptr) != 1)
    {
        error = where + ": a 3D file holds exactly one of \"skeleton\", \"clip\" and \"mesh\"";
        return false;
    }
    return skeleton != nullptr ? cookSkeleton(skeleton, where, bytes, error)
           : clip != nullptr   ? cookClip(clip, where, bytes, error)
                               : cookMesh(mesh, where, bytes, error);
}
} // namespace Cook
} // namespace ZOR
