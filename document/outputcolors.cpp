/*
 * Counts live scopes; colours stay forced while the count exceeds zero.
 */
#include "outputcolors.h"

int OutputColors::s_scopes = 0;

bool OutputColors::isForced()
{
    return s_scopes > 0;
}

OutputColors::Scope::Scope()
{
    ++s_scopes;
}

OutputColors::Scope::~Scope()
{
    --s_scopes;
}
