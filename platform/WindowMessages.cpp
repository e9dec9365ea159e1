/*
 * Keeps the process's poster in a function-local static, built on first use, and forwards messages
 * to it; a null window or empty poster gives false without a call.
 */
#include "platform/WindowMessages.h"

#include <utility>

namespace {

WindowMessagePoster& installedPoster()
{
    static WindowMessagePoster poster;
    return poster;
}

} // namespace

WindowMessagePoster setWindowMessagePoster(WindowMessagePoster poster)
{
    return std::exchange(installedPoster(), std::move(poster));
}

bool postWindowMessage(WindowHandle window, std::uint32_t message, void* parameter)
{
    const WindowMessagePoster& poster = installedPoster();
    if (!window || !poster)
        return false;
    return poster(window, message, parameter);
}
