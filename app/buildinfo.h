#pragma once

#include <QString>

// Facts about this build, shown in the About dialog.
namespace BuildInfo {

QString version();
QString buildDate();
QString buildTime();
QString revision();

} // namespace BuildInfo
