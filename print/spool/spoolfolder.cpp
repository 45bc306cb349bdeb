/*
 * Picks the next job file in a spool folder by scanning its file names for six-digit job numbers.
 */
#include "spoolfolder.h"

#include <QDir>
#include <QRegularExpression>

QString SpoolFolder::nextJobPath(const QString &suffix) const
{
    QDir dir(m_path);
    if (!dir.mkpath(QStringLiteral(".")))
        return QString();
    static const QRegularExpression jobName(QStringLiteral("^(\\d{6})\\.[a-z]+$"));
    int highest = 0;
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = jobName.match(name);
        // Only names of six digits and a lower-case suffix count, so with 000007.vexa and
        // notes.txt present the path ends 000008.
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return dir.absoluteFilePath(
        QStringLiteral("%1.%2").arg(highest + 1, 6, 10, QLatin1Char('0')).arg(suffix));
}
