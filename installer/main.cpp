#include <cstdio>

// The installer's windows are not built yet.
int main()
{
    std::fputs("Vorlex Installation: noch nicht verfügbar.\n", stderr);
    return 1;
}
