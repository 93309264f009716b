#pragma once
// `Tavorix --headless`: the worker without any window, until SIGINT or SIGTERM.
int RunHeadless(int argc, char** argv);
