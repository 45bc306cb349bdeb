#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the command-line tools share: their arguments and a start without a display.
namespace CommandLine {

// The process arguments as the system's 8-bit encoding gives them, program name first.
QStringList arguments(int argc, char *argv[]);

// Takes the value that follows an option, or nothing when the arguments end first.
using ValueReader = std::function<std::optional<QString>()>;
// Handles one option by name, reading its value if it has one; false refuses the option (unknown,
// or a value missing or out of range), which makes the whole command line wrong usage.
using OptionHandler = std::function<bool(const QString &option, const ValueReader &value)>;

// Walks the arguments after the program name: "-"-led words go to `handleOption`, other words
// are operands, and "--" makes every later word an operand. Answers the operands, or nothing for
// wrong usage.
std::optional<QStringList> operands(const QStringList &arguments,
                                    const OptionHandler &handleOption);

// Without a display a tool still draws, on Qt's offscreen platform; a platform chosen by the
// caller's environment is kept.
void chooseHeadlessPlatform();

} // namespace CommandLine
