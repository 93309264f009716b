#pragma once
// Which files in the requests folder are requests.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/BE_FicheroTavorix.h"

// True when a file of this name, in the requests folder itself, is a request.
bool EsFicheroPeticion(const std::string& nombreFichero);

// The longest request name the worker handles: the in-progress copy and the replies are
// written through hidden temporaries a few bytes longer than the name.
inline constexpr size_t kMaxNombrePeticion = 238;

// True when a request of this name can be handled: its base name and extension give the name
// back (at most one dot) and it is not too long for the files made from it.
bool EsNombreTratable(const std::string& nombreFichero);

// The requests found in the folder (subfolders are not searched), in no particular order.
// A missing or unreadable folder gives an empty list. Names that qualify as requests but
// cannot be handled are left out, and given in `intratables` when asked for.
std::vector<std::shared_ptr<TBEFicheroTavorix>> ListarPeticiones(
    const std::filesystem::path& carpeta, std::vector<std::string>* intratables = nullptr);
