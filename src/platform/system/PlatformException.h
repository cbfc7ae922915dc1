#pragma once

#include <exception>

// The platform's exception: raised on the main thread to end the current
// frame or start-up step at once (after a fatal message box, for example).
// The platform entry catches it, logs it and goes on with the next frame.

namespace ZOR
{
class PlatformException : public std::exception
{
public:
    // The exception carries no name and no reason.
    const char* what() const noexcept override { return "platform exception (no name, no reason)"; }
};
} // namespace ZOR
