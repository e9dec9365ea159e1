// A stand-in program for process tests: it does nothing until it is killed.
#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}
