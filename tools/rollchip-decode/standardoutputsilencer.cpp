/*
 * Points descriptor 1 at /dev/null while the object lives: the constructor flushes and keeps a
 * duplicate of the old descriptor, and the destructor flushes and puts it back; if opening or
 * duplicating fails, nothing is redirected or restored.
 */
#include "standardoutputsilencer.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

StandardOutputSilencer::StandardOutputSilencer()
{
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    m_savedDescriptor = dup(STDOUT_FILENO);
    if (m_savedDescriptor >= 0)
        dup2(null, STDOUT_FILENO);
    close(null);
}

StandardOutputSilencer::~StandardOutputSilencer()
{
    if (m_savedDescriptor < 0)
        return;
    std::fflush(stdout);
    dup2(m_savedDescriptor, STDOUT_FILENO);
    close(m_savedDescriptor);
}
