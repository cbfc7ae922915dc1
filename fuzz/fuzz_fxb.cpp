// Reads arbitrary bytes as a compiled shader group. Every program the reader
// makes is deleted again when the group is released (or when the file is
// refused), name counts stay inside the id ranges, and every key of a group
// that loaded resolves in a bounded number of hops.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/ZOR_shader.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

using namespace ZOR;
using Fuzz::check;

namespace
{
class CountingAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "fuzz"; }
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
    void* loadBinVShader(const u8*, u64) override { return make(); }
    void* loadBinPShader(const u8*, u64) override { return make(); }
    void releaseBinShader(void* handle, bool) override { drop(handle); }
    void releaseShader(ZOR_shader* shader) override
    {
        for (const ZOR_shader::Table* table : {&shader->getVertexTable(), &shader->getPixelTable()})
            const_cast<ZOR_shader::Table*>(table)->forEach([this](const u64&, ZOR_shader::Record& r)
                                                           { drop(r.m_handle); });
    }

    void* make()
    {
        ++m_live;
        return &m_live; // any non-null handle
    }
    void drop(void* handle)
    {
        if (!handle)
            return;
        check(m_live > 0);
        --m_live;
    }
    u64 m_live = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static CountingAdapter* adapter = (String8::createThreadsData(), new CountingAdapter());

    {
        ZOR_shader group("fuzz.fx");
        if (group.loadFxbFromMemory(data, size))
        {
            check(group.getVertexEntries().size() < 256 && group.getPixelEntries().size() < 256);
            check(group.getDefines().size() <= ZOR_shader::MaxDefines);
            const ZOR_shader::Table* tables[] = {&group.getVertexTable(), &group.getPixelTable()};
            for (const ZOR_shader::Table* table : tables)
                const_cast<ZOR_shader::Table*>(table)->forEach(
                    [table](const u64& key, ZOR_shader::Record&)
                    { (void)ZOR_shader::getShaderBinaryNoCache(key, *table); });
            (void)group.getVertexShaderBinary(0, ~0ull);
        }
        else
        {
            check(group.getVertexTable().size() == 0 && group.getPixelTable().size() == 0);
            check(group.getDefines().size() == 0);
            check(adapter->m_live == 0);
        }
    }
    check(adapter->m_live == 0);
    return 0;
}
