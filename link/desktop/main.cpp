// Process entry of the link program with its windows. `Tavorix` hands over to it when it is
// started without a command (or with -m), keeping its arguments and its process.
#include "link/desktop/DesktopRun.h"

int main(int argc, char** argv) {
    return RunDesktop(argc, argv);
}
