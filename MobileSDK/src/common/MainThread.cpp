#include "common/MainThread.h"

#include "platform/shell/ShellRunLoop.h"

void Common_CallMainThreadFunction(void (*function)(void*), void* param)
{
    ZOR::ShellRunLoop::main().handOver(function, param);
}
