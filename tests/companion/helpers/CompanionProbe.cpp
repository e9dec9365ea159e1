// Calls one companion-process operation from wherever this program was copied, and reports its
// result and whether it left a zombie child behind:
//   companion_probe running|stop NAME
//   companion_probe start NAME MODE
// prints "true" or "false", then " zombies=N"; exit status 0 when the operation gave true.
#include "ProcessProbe.h"
#include "companion/CompanionProcess.h"
#include "platform/TextConvert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s running|stop NAME | start NAME MODE\n", argv[0]);
        return 2;
    }
    const std::string operation = argv[1];
    const std::u16string name = toUtf16(argv[2]);
    bool result = false;
    if (operation == "running")
        result = IsProcessRunning(name);
    else if (operation == "stop")
        result = StopProcess(name);
    else if (operation == "start" && argc == 4)
        result = StartProcess(name, std::atoi(argv[3]));
    else
        return 2;
    std::printf("%s zombies=%zu\n", result ? "true" : "false", zombieChildren().size());
    return result ? 0 : 1;
}
