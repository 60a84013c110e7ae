#include "Command.h"

#include <array>

std::span<const Command> Commands() {
    static const std::array<Command, 1> commands = {GenerateCommand()};
    return commands;
}
