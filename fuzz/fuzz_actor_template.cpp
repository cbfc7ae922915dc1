// Reads arbitrary bytes as a cooked actor template file (data version, class
// id, the pickable template's fields, the actor's flags and its list of
// component templates) with every factory of the game's interface filled, so
// that each component template class of the engine, the gameplay layer and
// the game reads its own fields. A read either fails or gives an actor
// template whose components are all registered component templates; one that
// read well goes through its load and delete hooks, writes out, reads back
// and writes the same bytes again.
#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "FuzzTemplate.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
// The template as a cooked file, under its own class id (a game's actor
// template class derives from the engine's).
void writeFile(Actor_Template& object, ArchiveMemory& out)
{
    CSerializerObjectBinary writer;
    writer.Init(&out, false);
    StringID classId(object.GetObjectClassCRC());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, ESerialize_Data_Load);
    check(!writer.hasFailed());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    Fuzz::gameFactories();

    std::unique_ptr<Actor_Template> read = Fuzz::readTemplateFile<Actor_Template>(data, size, "fuzz.act");
    if (!read)
        return 0;
    ObjectFactory* components = getComponentTemplateFactory();
    for (u32 i = 0; i < read->getComponentTemplates().size(); ++i)
    {
        const ActorComponent_Template* component = read->getComponentTemplates()[i];
        check(component != nullptr);
        check(components->getClassInfo(component->GetObjectClassCRC()) != nullptr);
    }
    read->onTemplateLoaded(false);
    read->onTemplateDelete(false);

    ArchiveMemory first;
    writeFile(*read, first);
    std::unique_ptr<Actor_Template> again =
        Fuzz::readTemplateFile<Actor_Template>(first.getData(), static_cast<size_t>(first.getLength()), "again.act");
    check(again != nullptr && again->GetObjectClassCRC() == read->GetObjectClassCRC());
    ArchiveMemory second;
    writeFile(*again, second);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
