// fmtmsg's lines on standard error, and its answers.
#include <fmtmsg.h>
#include <stdio.h>

int main()
{
    int a = fmtmsg(MM_PRINT | MM_SOFT, "UX:cat", MM_ERROR, "invalid syntax", "refer to manual", "UX:cat:001");
    int b = fmtmsg(MM_PRINT | MM_CONSOLE, MM_NULLLBL, MM_INFO, "both", MM_NULLACT, MM_NULLTAG);
    int c = fmtmsg(MM_PRINT, "no colon here", MM_ERROR, "x", MM_NULLACT, MM_NULLTAG);
    int d = fmtmsg(MM_CONSOLE, "UX:cat", MM_HALT, "console only", MM_NULLACT, MM_NULLTAG);
    printf("%d %d %d %d\n", a, b, c, d);
    return 0;
}
