/*
 * Keeps one error code per thread, 0 until something sets it.
 */
#include "platform/LastError.h"

namespace {
thread_local int t_lastError = 0;
}

int lastErrorCode() { return t_lastError; }

void setLastErrorCode(int code) { t_lastError = code; }
