/*
 * Helpers the tools share: arguments converts argv with the local 8-bit encoding, operands splits
 * options from operands through a value reader that shares the loop's index, and
 * chooseHeadlessPlatform picks Qt's offscreen platform when no display is set.
 */
#include "commandline.h"

namespace CommandLine {

QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

std::optional<QStringList> operands(const QStringList &arguments, const OptionHandler &handleOption)
{
    QStringList found;
    qsizetype next = 1;
    // The reader advances the same index as the loop, so a consumed value is never seen as an
    // operand: prog --dpi 300 in out gives the operands in and out.
    const ValueReader value = [&]() -> std::optional<QString> {
        if (next >= arguments.size())
            return std::nullopt;
        return arguments.at(next++);
    };
    while (next < arguments.size()) {
        const QString &argument = arguments.at(next++);
        if (argument == u"--") {
            found += arguments.mid(next);
            break;
        }
        // A lone "-" is kept as an operand.
        if (argument.startsWith(u'-') && argument.size() > 1) {
            if (!handleOption(argument, value))
                return std::nullopt;
        } else {
            found.append(argument);
        }
    }
    return found;
}

void chooseHeadlessPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace CommandLine
