/*
 * Captures file descriptor 1 in a temporary file. The constructor flushes pending stdio output,
 * keeps a duplicate of the old descriptor and points 1 at the file. restore() flushes and puts the
 * old descriptor back, and finish() then reads the file from its start. If tmpfile or dup fails,
 * nothing is redirected.
 */
#include "stdoutcapture.h"

#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    std::fflush(stdout);
    m_file = std::tmpfile();
    m_savedDescriptor = dup(STDOUT_FILENO);
    if (m_file && m_savedDescriptor >= 0)
        dup2(fileno(m_file), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    restore();
    if (m_file)
        std::fclose(m_file);
}

QByteArray StdoutCapture::finish()
{
    restore();
    QByteArray captured;
    if (!m_file)
        return captured;
    std::rewind(m_file);
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
        captured.append(chunk, static_cast<qsizetype>(count));
    return captured;
}

void StdoutCapture::restore()
{
    if (m_savedDescriptor < 0)
        return;
    std::fflush(stdout);
    dup2(m_savedDescriptor, STDOUT_FILENO);
    close(m_savedDescriptor);
    // Marking the saved descriptor as gone makes the destructor's restore() a no-op after
    // finish().
    m_savedDescriptor = -1;
}
