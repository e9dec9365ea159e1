#pragma once
// How the book's window comes up. The program that starts the book passes the show mode in
// QUILLET_SHOW_MODE; 6 asks for a minimized window, anything else (or nothing) a normal one.

constexpr int kShowModeMinimize = 6;

// The show mode given to this process, or 0 when none or not a number.
int requestedShowMode();
