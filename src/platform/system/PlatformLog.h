#pragma once

#include <string>

// The device's system log on this host: each line goes to the standard error
// stream, or, while a capture runs (tests), into a buffer instead.

namespace ZOR
{
namespace PlatformLog
{
// Writes one line as given (the caller ends it with a line feed). Any thread;
// a null line is ignored.
void write(const char* line);

// Lines written from now on are kept instead of printed, until stopCapture.
void startCapture();
void stopCapture();
// The lines kept since the capture started (or was cleared).
std::string captured();
void clearCaptured();
} // namespace PlatformLog
} // namespace ZOR
