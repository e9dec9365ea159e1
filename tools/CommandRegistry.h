#pragma once
// Subcommands of `quillet` register themselves at start-up; main() builds the CLI from them.

#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

using CommandSetup = std::function<void(CLI::App& app)>;

std::vector<CommandSetup>& registeredCommands();

struct CommandRegistration {
    explicit CommandRegistration(CommandSetup setup) { registeredCommands().push_back(std::move(setup)); }
};

// The exit status that the chosen subcommand's callback leaves for main() to return.
int& commandExitStatus();
