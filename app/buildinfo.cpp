/*
 * Returns build facts as text: a fixed version, this file's compile date and time, and a revision
 * set at build time or "unknown".
 */
#include "app/buildinfo.h"

#ifndef TESSALY_REVISION
#define TESSALY_REVISION "unknown"
#endif

namespace BuildInfo {

QString version()
{
    return QStringLiteral("1.0");
}

QString buildDate()
{
    return QStringLiteral(__DATE__);
}

QString buildTime()
{
    return QStringLiteral(__TIME__);
}

QString revision()
{
    return QStringLiteral(TESSALY_REVISION);
}

} // namespace BuildInfo
