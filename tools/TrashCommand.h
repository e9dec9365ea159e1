#pragma once
// `quillet expenses delete` lives with the trash commands (tools/TrashCommand.cpp); the expenses
// command adds it under itself.

#include <CLI/CLI.hpp>

void addExpensesDeleteCommand(CLI::App& expenses);
