#pragma once
// The link program with its windows: the program a till runs.

// Runs until the operator leaves it ("Salir", closing the main window, SIGINT or SIGTERM).
// A second start ends at once, silently. Returns the process's exit status.
int RunDesktop(int argc, char** argv);
