#pragma once

#include "core/types.h"

// What the hardware, the device and its main screen answer, taken from the
// host's options so that any device can be played.

namespace ZOR
{
namespace ShellDevice
{
// The "hw.machine" system value in the manner of sysctlbyname: with a null
// 'buffer' only '*size' is set (bytes including the terminating zero);
// otherwise the text is copied when '*size' is large enough. Returns 0 on
// success, -1 when the buffer is too small or 'size' is null.
int machineModel(char* buffer, uPtr* size);

// The device's vendor identifier as UUID text; false when it reports none.
bool vendorIdentifier(const char** text);

// The main screen's bounds in points.
void screenBounds(f32& width, f32& height);

// The main screen's scale; false when the screen does not answer the question.
bool screenScale(f32& scale);

// The device's interface idiom (0 phone, 1 tablet); false when the device
// does not answer the question.
bool userInterfaceIdiom(i32& idiom);
} // namespace ShellDevice
} // namespace ZOR
