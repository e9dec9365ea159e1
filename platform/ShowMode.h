#pragma once
// How a program shows its window when it starts. A program started by its companion receives the
// mode in the environment variable QUILLET_SHOW_MODE; a program started by the user has none and
// shows normally.

constexpr int kShowModeNormal = 5;
constexpr int kShowModeMinimized = 6;
constexpr const char* kShowModeVariable = "QUILLET_SHOW_MODE";

// The mode of this start: the variable's value when it is a whole number, else kShowModeNormal.
int startupShowMode();
