#pragma once

#include <json.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// What the social bindings share: work on background workers and on the
// main thread, bounded waits on a flag, and reading JSON answers.

namespace MobileSDKAPI
{
namespace Social
{
// How long a binding waits for a dialog, a login or a request to answer
// before it ends the operation with MSDK_TIMEOUT (milliseconds; tests lower
// it).
extern std::atomic<unsigned int> s_waitTimeoutMs;

// Runs the work on a background worker (a detached thread).
void RunInBackground(std::function<void()> work);
// Background works not yet returned.
unsigned int BackgroundRunning();
// Hands the work over to the main thread (a later turn of its loop).
void RunOnMainThread(std::function<void()> work);

// A flag that a thread waits on with a time limit.
class Signal
{
public:
    void set();
    void clear();
    bool isSet();
    // True once set; false after the time limit.
    bool waitFor(unsigned int milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// New copy (msdk_Alloc) of the text; null for null.
char* CopyText(const char* text);
char* CopyText(const std::string& text);
// Percent-encodes every byte but the unreserved ones (letters, digits,
// "-._~"), for ids from outside put into URLs and paths.
std::string EscapeComponent(const char* text);
// A page path with each of its '/'-separated parts percent-encoded (the
// slashes kept); "" for null.
std::string EscapePath(const char* path);
// A token as it may be logged: its length only.
std::string RedactedToken(const char* token);

// Parsed JSON (json-parser), freed with json_value_free; null when the text
// is null or not JSON.
[[nodiscard]] json_value* ParseJson(const char* text);
[[nodiscard]] json_value* ParseJson(const char* text, size_t length);
// The object's first member of that name, or null.
const json_value* JsonMember(const json_value* object, const char* name);
// The string's text, or null for another type.
const char* JsonText(const json_value* value);
// Copy of a string's text, or null.
char* JsonCopyText(const json_value* value);
// A string's text or a number written in decimal; "" otherwise.
std::string JsonScalarText(const json_value* value);
} // namespace Social
} // namespace MobileSDKAPI
