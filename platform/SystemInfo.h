#pragma once
// Facts about the till: its computer name and the user's documents folder.
#include <filesystem>
#include <string>

namespace platform {

// The till's name as the device knows it: `override` when not empty, else the host
// name's first label, cut to 15 characters, in upper case (empty when unreadable).
std::string ComputerName(const std::string& override = {});

// $XDG_DOCUMENTS_DIR, else $HOME/Documents.
std::filesystem::path DocumentsFolder();

// The per-user data folder: $XDG_DATA_HOME, else $HOME/.local/share.
std::filesystem::path DataFolder();

}  // namespace platform
