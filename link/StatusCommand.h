#pragma once
// `Tavorix status`: the running link's state for a person, read from its state file.
#include <filesystem>
#include <ostream>

// Prints the state the link keeps in `runtimeFolder`, or "not running" when there is no state
// file or the program that wrote it no longer holds the link's lock. 0 when the link runs, 3
// when it does not.
int RunStatusCommand(const std::filesystem::path& runtimeFolder, std::ostream& out);
