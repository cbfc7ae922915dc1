// Reads arbitrary bytes as the cooked data of the render-steering components:
// the first byte picks the reader (post-process, after-effect and
// render-parameter templates; post-process, render-parameter and fog-box
// instances), the rest is the cooked object. Whatever is read completely is
// written back and read again to the same bytes; an after-effect component
// then loads, updates and batches on a template read that way.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/actors/components/FogBoxComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/events/TriggerEvents.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
void driveAfterFx(const AfterFxComponent_Template& tpl, const uint8_t* data, size_t size)
{
    Actor actor;
    AfterFxComponent component;
    component.setTemplate(&tpl);
    component.setActor(&actor);
    component.onActorLoaded(Pickable::HotReloadType_None);
    EventTrigger start;
    start.setActivated(true);
    component.onEvent(&start);
    // The input's bytes as input values, sent to the declared names.
    for (u32 i = 0; i < tpl.m_inputList.size() && i < 16; ++i)
    {
        f32 value = 0.0f;
        if (size >= 4 * (i + 1))
            std::memcpy(&value, data + 4 * i, 4);
        EventSetFloatInput input;
        input.setInputId(tpl.m_inputList[i].getId());
        input.setValue(value);
        component.onEvent(&input);
    }
    for (int frame = 0; frame < 4; ++frame)
    {
        component.Update(0.25f);
        component.batchPrimitives(vector<View*>());
    }
    check(component.getInputs().size() == tpl.m_inputList.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size < 1 || size > (1u << 16))
        return 0;
    const uint8_t kind = data[0];
    ++data;
    --size;
    switch (kind % 6)
    {
    case 0:
    {
        AFXPostProcessComponent_Template tpl;
        Fuzz::readCookedRoundTrip(data, size, tpl);
        break;
    }
    case 1:
    {
        AfterFxComponent_Template tpl;
        if (Fuzz::readCookedRoundTrip(data, size, tpl))
            driveAfterFx(tpl, data, size);
        break;
    }
    case 2:
    {
        RenderParamComponent_Template tpl;
        Fuzz::readCookedRoundTrip(data, size, tpl);
        break;
    }
    case 3:
    {
        AFXPostProcessComponent component;
        if (Fuzz::readCookedRoundTrip(data, size, component))
        {
            component.Update(0.1f);
            check(!component.isActive());
        }
        break;
    }
    case 4:
    {
        RenderParamComponent component;
        if (Fuzz::readCookedRoundTrip(data, size, component))
            check(component.getRenderParam().m_subParams.size() == 4);
        break;
    }
    default:
    {
        FogBoxComponent component;
        Fuzz::readCookedRoundTrip(data, size, component);
        break;
    }
    }
    return 0;
}
