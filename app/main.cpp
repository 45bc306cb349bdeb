/*
 * Runs the event loop only in the first instance; any later one returns 0 at once.
 */
#include "app/tessalyapp.h"

int main(int argc, char *argv[])
{
    TessalyApp application(argc, argv);
    if (!application.isFirstInstance())
        return 0;
    return application.exec();
}
