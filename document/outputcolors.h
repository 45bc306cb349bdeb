#pragma once

// Tells the display settings that the poster is being painted for an output (a printer, an
// exported file): while any scope lives, paper is white and ink is black whatever colours the
// user chose for the screen. Scopes nest; the model and the code that drives output both hold
// them, so nothing in the model has to know which printer or file the output goes to.
class OutputColors
{
public:
    static bool isForced();

    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

private:
    static int s_scopes;
};
