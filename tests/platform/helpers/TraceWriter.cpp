// A stand-in program for the debug output's tests: one trace line through the default sink.
#include "platform/DebugTrace.h"

int main()
{
    DebugTrace(u"trace %d of %s", 1, u"퀼렛");
    return 0;
}
