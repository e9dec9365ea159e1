#pragma once

#include <CLI/CLI.hpp>

// `quillet db check PATH`, registered by the db command beside its other subcommands.
void addDbCheckCommand(CLI::App& db);
