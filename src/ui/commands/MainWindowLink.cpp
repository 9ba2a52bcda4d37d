/*
 * Hands out the one shared link, built on its first call.
 */
#include "ui/commands/MainWindowLink.h"

MainWindowLink &TheMainWindowLink()
{
    static MainWindowLink link;
    return link;
}
