#pragma once

#include <QString>

// The folder where jobs that name no output file are written, one file per job named by a
// six-digit job number.
class SpoolFolder
{
public:
    explicit SpoolFolder(const QString &path)
        : m_path(path)
    {}

    QString path() const { return m_path; }
    // The path for the next job: one above the highest number in the folder, so jobs of earlier
    // runs are kept. Creates the folder; empty when it cannot.
    QString nextJobPath(const QString &suffix) const;

private:
    QString m_path;
};
