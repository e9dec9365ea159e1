#pragma once
// quillet phone link: the live link to a phone paired through KDE Connect.

#include <CLI/CLI.hpp>

void addPhoneLinkCommand(CLI::App& phone);
