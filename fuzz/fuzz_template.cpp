// Reads arbitrary bytes as a cooked template file (data version, class id,
// fields): as a pickable template and as the base template class. A read
// either fails with null or gives an object of an accepted class.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/TemplateManager/TemplateObj.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
template <typename T>
void readAs(const uint8_t* data, size_t size)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    const TemplateDatabase::ClassInfo info = TemplateDatabase::classInfoOf<T>();
    TemplateObj* object = TemplateDatabase::readTemplate(archive, Path::EmptyPath, info, nullptr);
    check(archive.getPosition() <= archive.getLength());
    if (!object)
        return;
    check(object->IsClassCRC(T::GetClassCRCStatic()));
    if (object->IsClassCRC(TemplatePickable::GetClassCRCStatic()))
    {
        TemplatePickable* pickable = static_cast<TemplatePickable*>(object);
        pickable->onTemplateLoaded(false);
        check(pickable->getUpdateLayer() <= TemplatePickable::MaxUpdateLayer);
        for (u32 i = 0; i < pickable->getTagList().size(); ++i)
            check(pickable->getTagList()[i].cStr() != nullptr);
        pickable->onTemplateDelete(false);
    }
    delete object;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;
    readAs<TemplatePickable>(data, size);
    readAs<TemplateObj>(data, size);
    return 0;
}
