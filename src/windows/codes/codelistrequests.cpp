/*
 * Gives the single request channel of the run, built on first use.
 */
#include "windows/codes/codelistrequests.h"

CodeListRequests &CodeListRequests::instance()
{
    static CodeListRequests requests;
    return requests;
}
