#pragma once

#include "recovery/recoveryrecord.h"

#include <QString>

class Scene;

// Leaves in `folder` the recovery copy of a program that crashed: a poster and its record under
// an id whose lock file names a process that cannot exist. Returns the copy's poster path.
QString leaveCrashedCopy(const QString &folder, const QString &instance, int key, Scene *scene,
                         const RecoveryRecord &record);
