// Reads arbitrary bytes as cooked data of the multi text box, its template
// (text styles), the notification banner and its template (the first byte
// chooses which; the rest is the object's cooked fields). Whatever is read
// completely writes back and reads again to the same bytes, and every text
// read has an area of its own.
#include "FuzzCooked.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;
using Fuzz::readCookedRoundTrip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 1 || size > 1 << 16)
        return 0;
    const u8* fields = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 4)
    {
    case 0:
    {
        MultiTextBoxComponent texts;
        if (readCookedRoundTrip(fields, length, texts))
            for (u32 i = 0; i < texts.getTextBoxCount(); ++i)
                check(texts.getTextArea(i).m_textArea != nullptr);
        break;
    }
    case 1:
    {
        MultiTextBoxComponent_Template styles;
        readCookedRoundTrip(fields, length, styles);
        break;
    }
    case 2:
    {
        UIMenuNimbrelPopUp banner;
        readCookedRoundTrip(fields, length, banner);
        break;
    }
    default:
    {
        UIMenuNimbrelPopUp_Template timing;
        readCookedRoundTrip(fields, length, timing);
        break;
    }
    }
    return 0;
}
