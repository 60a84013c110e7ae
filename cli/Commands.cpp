#include "Command.h"

#include <array>

std::span<const Command> Commands() {
    static const std::array<Command, 4> commands = {GenerateCommand(), OpenCommand(),
                                                    GaugeCommand(), ReportCommand()};
    return commands;
}

void PrintRows(const CalibrationTable& table, std::ostream& out) {
    const auto& rows = table.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << i << '\t' << rows[i].level << '\t' << rows[i].volume << '\t' << rows[i].k << '\t'
            << rows[i].percent << '\n';
}
