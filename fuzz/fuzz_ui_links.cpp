// Reads arbitrary bytes as cooked data of the link, UI item, controller
// picture and text-fit classes (the first byte chooses which; the rest is
// the object's cooked fields): link tags, an item's two event senders and
// their factory-made events, the picture's labels, the fit's path lists and
// wanted box. Whatever is read completely writes back and reads again to
// the same bytes, and the tags convert without fault.
#include "FuzzCooked.h"
#include "core/object/ObjectFactory.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/UIControllerComponent.h"
#include "gameplay/Components/UI/UIItem.h"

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
        return std::make_unique<LinkComponent>();
    case 1:
        return std::make_unique<UIItemBasic>();
    case 2:
        return std::make_unique<UIControllerComponent_Template>();
    default:
        return std::make_unique<TextAnimScaleComponent>();
    }
}

void convertTags(const LinkComponent& links)
{
    for (const LinkComponent::ChildEntry& entry : links.getChildren())
        for (const LinkComponent::TagValue& tag : entry.m_tags)
        {
            f32 f = 0.0f;
            i32 i = 0;
            u32 u = 0;
            bool b = false;
            StringID id;
            check(entry.getTagValue(tag.m_tag, f) && entry.getTagValue(tag.m_tag, i) &&
                  entry.getTagValue(tag.m_tag, u) && entry.getTagValue(tag.m_tag, id));
            (void)entry.getTagValue(tag.m_tag, b);
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 1 || size > 1 << 16)
        return 0;
    // The senders' events come through the event factory.
    static ObjectFactory events("fuzzEvents");
    static const bool registered = (registerEngineEventClasses(events), setEventFactory(&events), true);
    (void)registered;
    const u32 kind = data[0] % KindCount;
    std::unique_ptr<IRTTIObject> object = make(kind);
    if (!Fuzz::readCooked(data + 1, size - 1, *object))
        return 0;
    if (kind == 0)
        convertTags(static_cast<const LinkComponent&>(*object));

    Fuzz::checkCookedRoundTripInto(*object, *make(kind));
    return 0;
}
