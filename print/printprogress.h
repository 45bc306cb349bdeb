#pragma once

// Told of every band a print sends; answers whether to go on. A user's Cancel stops the print.
class PrintProgress
{
public:
    virtual ~PrintProgress();
    virtual void start(int totalBands) = 0;
    // False once the user cancelled.
    virtual bool advance() = 0;
    virtual void finish() = 0;
};
