#pragma once

#include <cstdarg>
#include <cstdint>

// The SDK's leveled log. Lines go through replaceable hooks; the default ones
// print "[MSDK] text" or, with a service tag, "[MSDK tag] text" to the
// device's log when the line's level is at least the minimal level. The text
// is formatted by the caller's format and arguments; tags are printed as
// text, never read as a format. Secrets (tokens, keys) are never logged.

enum msdk_LogLevel : int32_t
{
    MSDK_LOG_DEBUG = 0,
    MSDK_LOG_TRACE = 1,
    MSDK_LOG_INFO = 2,
    MSDK_LOG_WARNING = 3,
    MSDK_LOG_ERROR = 4,
    MSDK_LOG_NONE = 5,
};

using msdk_LogFunction = void (*)(int32_t level, const char* format, ...);
using msdk_LogTagFunction = void (*)(const char* tag, int32_t level, const char* format, ...);
using msdk_SetMinimalLogLvlFunction = void (*)(int32_t level);

// The minimal level; 4 until msdk_Init sets it.
extern int32_t minLogLvl;

extern msdk_LogFunction Common_Log;
extern msdk_LogTagFunction Common_LogT;
extern msdk_SetMinimalLogLvlFunction Common_SetMinimalLogLvl;

void DefaultLog(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DefaultLog_v(int32_t level, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
void DefaultLogTag(const char* tag, int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
void DefaultLogTag_v(const char* tag, int32_t level, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));
void DefaultSetMinimalLogLvl(int32_t level);

// A line about the SDK's own stored data that was lost or cannot be kept (a
// damaged working database replaced, a database that cannot be written). It
// goes to the log hook at the error level; the default log prints it even
// when the minimal level silences every other line, as the game's does: the
// player's data is at stake.
void Common_LogDataFault(const char* format, ...) __attribute__((format(printf, 1, 2)));
