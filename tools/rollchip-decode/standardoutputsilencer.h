#pragma once

// Sends file descriptor 1 to /dev/null for its lifetime, so the trace lines the library writes
// to the standard output do not mix with the tool's own output.
class StandardOutputSilencer
{
public:
    StandardOutputSilencer();
    ~StandardOutputSilencer();
    StandardOutputSilencer(const StandardOutputSilencer &) = delete;
    StandardOutputSilencer &operator=(const StandardOutputSilencer &) = delete;

private:
    int m_savedDescriptor = -1;
};
