#include <cstdio>

// The desktop program's windows are not built yet; the engines are reachable
// through vorlex-cli meanwhile.
int main()
{
    std::fputs("Vorlex 2.0: Die Fensteroberfläche ist noch nicht fertig. Benutzen Sie vorlex-cli.\n", stderr);
    return 1;
}
