#pragma once
// `quillet expenses delete` lives with the trash commands (tools/TrashCommand.cpp); the expenses
// command adds it under itself, with the options it keeps for as long as the program runs.

#include "tools/StoreCommand.h"

#include <CLI/CLI.hpp>

void addExpensesDeleteCommand(CLI::App& expenses, const DataDbOptions& options);
