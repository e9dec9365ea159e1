#pragma once
// quillet phone sync: Android and iPhone message backups into a message-store volume.

#include <CLI/CLI.hpp>

void addPhoneSyncCommand(CLI::App& phone);
