#pragma once

#include <QStringList>

// The sub-commands of artbank-tool. Each takes the arguments after its name, writes what it
// found to the standard output and problems to the standard error stream, and returns the
// process exit code.
class Commands
{
public:
    static int create(const QStringList &arguments);
    static int import(const QStringList &arguments);
    static int list(const QStringList &arguments);
    static int search(const QStringList &arguments);
    static int show(const QStringList &arguments);
    static int exportResource(const QStringList &arguments);
    static int remove(const QStringList &arguments);
    static int usage();
};
