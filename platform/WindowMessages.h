#pragma once
// Messages posted to a program's window, as the phone's platform posts them, without Qt in the core.
//
// A WindowHandle is opaque to the platform: whatever the program uses as a window (the Qt programs
// pass their QWidget*). The program installs one poster per process that queues a message for its
// window; the Qt programs post a QEvent whose type is the message number (1021 for the message
// store's notification) carrying the parameter. Tests install their own poster to see what is posted.
//
// Contract:
// - postWindowMessage hands `parameter` to the poster. When the poster accepts (gives true) the
//   receiver owns the parameter, as the message defines: for message 1021 it is an EdbNotification
//   that the receiver releases with edbFreeNotification (the message-store module's
//   GetNotificationType and FreeNotification do that).
// - When no poster is installed, the window is none, or the poster refuses (say, the window is
//   gone), postWindowMessage gives false and the parameter stays the sender's to free.
// - A poster queues and returns; it must not rely on being called from anything but the program's
//   own thread, which is where the platform posts from.

#include <cstdint>
#include <functional>

using WindowHandle = void*;

using WindowMessagePoster =
    std::function<bool(WindowHandle window, std::uint32_t message, void* parameter)>;

// Installs the poster and gives back the one it replaces; an empty poster removes it.
WindowMessagePoster setWindowMessagePoster(WindowMessagePoster poster);

bool postWindowMessage(WindowHandle window, std::uint32_t message, void* parameter);
