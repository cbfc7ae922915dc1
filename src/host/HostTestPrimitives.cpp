#include "host/HostTestPrimitives.h"

#include "appFramework/ApplicationFramework.h"
#include "core/log/Log.h"
#include "core/math/Color.h"
#include "core/math/ColorInteger.h"
#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace ZOR
{
namespace HostTestPrimitives
{
namespace
{
constexpr f32 DegreesToRadians = 3.14159265358979f / 180.0f;

struct Primitives
{
    std::vector<std::unique_ptr<Quad3DPrim>> quads3D;
    std::vector<std::unique_ptr<Quad2DPrim>> quads2D;
    std::vector<f32> layers2D;
};

Primitives& primitives()
{
    static Primitives s_primitives;
    return s_primitives;
}

// Reads `count` finite numbers from the array `name` of `item`.
bool readNumbers(const cJSON* item, const char* name, f32* out, int minCount, int maxCount)
{
    const cJSON* array = cJSON_GetObjectItemCaseSensitive(item, name);
    if (!cJSON_IsArray(array))
        return false;
    const int size = cJSON_GetArraySize(array);
    if (size < minCount || size > maxCount)
        return false;
    for (int i = 0; i < size; ++i)
    {
        const cJSON* value = cJSON_GetArrayItem(array, i);
        if (!cJSON_IsNumber(value) || !std::isfinite(value->valuedouble))
            return false;
        out[i] = static_cast<f32>(value->valuedouble);
    }
    return true;
}

bool readNumber(const cJSON* item, const char* name, f32& out)
{
    const cJSON* value = cJSON_GetObjectItemCaseSensitive(item, name);
    if (value == nullptr)
        return true;
    if (!cJSON_IsNumber(value) || !std::isfinite(value->valuedouble))
        return false;
    out = static_cast<f32>(value->valuedouble);
    return true;
}

bool readColor(const cJSON* item, u32& packed)
{
    f32 rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!readNumbers(item, "color", rgba, 3, 4))
        return false;
    packed = Color(rgba[0], rgba[1], rgba[2], rgba[3]).toColorInteger().getAsU32();
    return true;
}
} // namespace

bool loadFromText(const std::string& text, const std::string& where)
{
    clear();
    cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
    if (root == nullptr || !cJSON_IsObject(root))
    {
        ZOR_LOG_ERROR("[HOST] %s: not a JSON object", where.c_str());
        cJSON_Delete(root);
        return false;
    }
    Primitives& all = primitives();
    u32 skipped = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(root, "quads3d"))
    {
        f32 center[3] = {0.0f, 0.0f, 0.0f};
        f32 size[2] = {1.0f, 1.0f};
        f32 angle = 0.0f;
        u32 colour = 0;
        if (!readNumbers(item, "center", center, 2, 3) || !readNumbers(item, "size", size, 2, 2) ||
            !readNumber(item, "angle", angle) || !readColor(item, colour))
        {
            ++skipped;
            continue;
        }
        std::unique_ptr<Quad3DPrim> quad(new (MemoryId::mId_GfxAdapter) Quad3DPrim());
        quad->m_pos = Vec3d(center[0], center[1], center[2]);
        quad->m_size = Vec2d(size[0], size[1]);
        quad->m_angle = angle * DegreesToRadians;
        quad->m_color = colour;
        all.quads3D.push_back(std::move(quad));
    }
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(root, "quads2d"))
    {
        f32 position[2] = {0.0f, 0.0f};
        f32 size[2] = {1.0f, 1.0f};
        f32 angle = 0.0f;
        f32 layer = 0.0f;
        u32 colour = 0;
        if (!readNumbers(item, "position", position, 2, 2) || !readNumbers(item, "size", size, 2, 2) ||
            !readNumber(item, "angle", angle) || !readNumber(item, "layer", layer) || !readColor(item, colour) ||
            layer < 0.0f || layer > 31.0f)
        {
            ++skipped;
            continue;
        }
        std::unique_ptr<Quad2DPrim> quad(new (MemoryId::mId_GfxAdapter) Quad2DPrim());
        quad->m_posX = position[0];
        quad->m_posY = position[1];
        quad->m_width = size[0];
        quad->m_height = size[1];
        quad->m_angle = angle * DegreesToRadians;
        quad->m_color = colour;
        all.quads2D.push_back(std::move(quad));
        all.layers2D.push_back(layer);
    }
    cJSON_Delete(root);
    if (skipped != 0)
        ZOR_LOG_ERROR("[HOST] %s: %u malformed test primitive(s) skipped", where.c_str(), skipped);
    ZOR_LOG_INFO("[HOST] %s: %u 3D and %u 2D test quad(s)", where.c_str(), count3D(), count2D());
    return true;
}

bool load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        clear();
        ZOR_LOG_INFO("[HOST] no test primitives (%s cannot be read)", path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadFromText(text, path);
}

void install()
{
    ApplicationFramework::setHostDrawHook(&queue, nullptr);
}

void queue(void*)
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    View* view = View::m_mainView;
    if (gfx == nullptr || view == nullptr || !view->isActive() || view->getZListViewID() == View::INVALID_ZLIST)
        return;
    const ObjectRef owner;
    Primitives& all = primitives();
    for (const std::unique_ptr<Quad3DPrim>& quad : all.quads3D)
        gfx->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, quad.get(), quad->m_pos.z, owner);
    for (size_t i = 0; i < all.quads2D.size(); ++i)
        gfx->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(*view, all.quads2D[i].get(), all.layers2D[i], owner);
}

unsigned count3D()
{
    return static_cast<unsigned>(primitives().quads3D.size());
}

unsigned count2D()
{
    return static_cast<unsigned>(primitives().quads2D.size());
}

void clear()
{
    Primitives& all = primitives();
    all.quads3D.clear();
    all.quads2D.clear();
    all.layers2D.clear();
}
} // namespace HostTestPrimitives
} // namespace ZOR
