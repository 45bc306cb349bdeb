#pragma once

#include <QByteArray>

#include <cstdio>

// Redirects file descriptor 1 into a temporary file from construction until finish(), so the
// library's trace lines can be compared exactly and do not clutter the test log.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    QByteArray finish();

private:
    void restore();

    std::FILE *m_file = nullptr;
    int m_savedDescriptor = -1;
};
