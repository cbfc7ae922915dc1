#pragma once

// Engine log: one line per message on standard error. A test can install a
// sink to see what was logged (for example that a corrupt file was reported);
// a program can raise the least level written (the host's verbosity).

namespace ZOR
{
enum class LogLevel
{
    Info,
    Warning,
    Error,
};

namespace Log
{
using Sink = void (*)(LogLevel level, const char* line, void* user);

// Formats one line and hands it to the sink (standard error by default).
void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink; a null sink restores the default. Safe against writers
// on other threads: once it returns, the previous sink is not called again.
void setSink(Sink sink, void* user);

// The least level that is written (Info by default: every line); lines
// below it are dropped before they are formatted.
void setMinimumLevel(LogLevel level);
LogLevel getMinimumLevel();
// Lines dropped for their level since the start (or the last reset), per
// level.
unsigned getDroppedCount(LogLevel level);
void resetDroppedCounts();
} // namespace Log
} // namespace ZOR

#define ZOR_LOG_INFO(...) ::ZOR::Log::write(::ZOR::LogLevel::Info, __VA_ARGS__)
#define ZOR_LOG_WARNING(...) ::ZOR::Log::write(::ZOR::LogLevel::Warning, __VA_ARGS__)
#define ZOR_LOG_ERROR(...) ::ZOR::Log::write(::ZOR::LogLevel::Error, __VA_ARGS__)
