/*
 * Checks a chosen file name against the Vexa's naming pattern and, when it does not fit, builds a
 * corrected path in the same folder and the question to ask. The checks run in order: length
 * first, then the ending, then whether the ending matches the roll width.
 */
#include "vffname.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString extension = QStringLiteral(".vff");

QString shortened(const QString &name, const QString &suffix)
{
    // For a two-digit width, 21 characters, the three-character suffix and ".vff" give exactly
    // maximumLength, 28.
    return name.left(21) + suffix + extension;
}

} // namespace

QString VffName::suffix(millimeters paperWidth)
{
    // Rounds the width in inches to whole inches, so 914.4 mm gives "_36" and 584.2 mm gives
    // "_23".
    return QLatin1Char('_') + QString::number(paperWidth / 25.4, 'f', 0);
}

VffName::Check VffName::check(const QString &path, millimeters paperWidth)
{
    const QFileInfo info(path);
    const QString directory = info.absolutePath();
    const QString name = info.fileName();
    const QString rollSuffix = suffix(paperWidth);
    Check check;
    if (name.size() > maximumLength) {
        check.suggestion = QDir(directory).filePath(shortened(name, rollSuffix));
        check.question = QCoreApplication::translate(
                             "VffName", "File name is too long for Vexa. Use %1 instead?")
                             .arg(check.suggestion);
        return check;
    }
    const bool endsAs23 = name.endsWith(QLatin1String("_23.vff"));
    const bool endsAs36 = name.endsWith(QLatin1String("_36.vff"));
    if (!endsAs23 && !endsAs36) {
        // The suffix goes before the final extension, which becomes ".vff".
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        // A name whose only dot is its first character keeps its whole name before the suffix.
        QString suggested = (dot > 0 ? name.left(dot) : name) + rollSuffix + extension;
        if (suggested.size() > maximumLength)
            suggested = shortened(name, rollSuffix);
        check.suggestion = QDir(directory).filePath(suggested);
        check.question = QCoreApplication::translate(
                             "VffName", "File name does not match Vexa pattern. Use %1 instead?")
                             .arg(check.suggestion);
        return check;
    }
    // Any other width gives a suffix that neither ending can match.
    if ((endsAs23 && rollSuffix == QLatin1String("_23"))
        || (endsAs36 && rollSuffix == QLatin1String("_36"))) {
        check.accepted = true;
        return check;
    }
    // The name ends in "_23.vff" or "_36.vff" here, so its last underscore starts the suffix being
    // replaced.
    check.suggestion = QDir(directory).filePath(name.left(name.lastIndexOf(QLatin1Char('_')))
                                                + rollSuffix + extension);
    check.question = QCoreApplication::translate(
                         "VffName", "File suffix does not match design width. Use %1 instead?")
                         .arg(check.suggestion);
    return check;
}
