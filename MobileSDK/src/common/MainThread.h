#pragma once

// Hands a call over to the application's main thread. The call returns at
// once, also on the main thread: the function runs at a later turn of the
// main run loop, never inside this call.
void Common_CallMainThreadFunction(void (*function)(void*), void* param);
