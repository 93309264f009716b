#pragma once
// Which files in the requests folder are requests.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/BE_FicheroTavorix.h"

// True when a file of this name, in the requests folder itself, is a request.
bool EsFicheroPeticion(const std::string& nombreFichero);

// The requests found in the folder (subfolders are not searched), in no particular order.
// A missing or unreadable folder gives an empty list.
std::vector<std::shared_ptr<TBEFicheroTavorix>> ListarPeticiones(
    const std::filesystem::path& carpeta);
