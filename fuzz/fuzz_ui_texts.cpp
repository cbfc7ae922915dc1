// Reads arbitrary bytes as cooked data of the multi text box, its template
// (text styles), the notification banner and its template (the first byte
// chooses which; the rest is the object's cooked fields). Whatever is read
// completely writes back and reads again to the same bytes.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
constexpr u32 KindCount = 4;

std::unique_ptr<IRTTIObject> make(u32 kind)
{
    switch (kind)
    {
    case 0:
        return std::make_unique<MultiTextBoxComponent>();
    case 1:
        return std::make_unique<MultiTextBoxComponent_Template>();
    case 2:
        return std::make_unique<UIMenuNimbrelPopUp>();
    default:
        return std::make_unique<UIMenuNimbrelPopUp_Template>();
    }
}

bool serialize(ArchiveMemory& archive, IRTTIObject& object)
{
    CSerializerObjectBinary serializer;
    serializer.Init(&archive, false);
    object.Serialize(&serializer, archive.isReading() ? ESerialize_Data_Load : ESerialize_Data_Save);
    return !serializer.hasFailed();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 1 || size > 1 << 16)
        return 0;
    const u32 kind = data[0] % KindCount;
    ArchiveMemory archive(data + 1, static_cast<i32>(size - 1));
    std::unique_ptr<IRTTIObject> object = make(kind);
    if (!serialize(archive, *object))
        return 0;
    if (kind == 0)
    {
        // Every text read has an area of its own.
        const MultiTextBoxComponent& texts = static_cast<const MultiTextBoxComponent&>(*object);
        for (u32 i = 0; i < texts.getTextBoxCount(); ++i)
            check(texts.getTextArea(i).m_textArea != nullptr);
    }

    ArchiveMemory first;
    check(serialize(first, *object));
    ArchiveMemory reading(first.getData(), first.getLength());
    std::unique_ptr<IRTTIObject> again = make(kind);
    check(serialize(reading, *again));
    ArchiveMemory second;
    check(serialize(second, *again));
    Fuzz::checkSameBytes(first, second);
    return 0;
}
