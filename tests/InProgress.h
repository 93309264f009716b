#pragma once
// What the link program's in-progress record holds, for tests that stop it mid-request.
#include <filesystem>
#include <string>

#include "common/RegistroEnCurso.h"
#include "tests/TestUtil.h"

namespace testutil {

// The full name of the request the record under `requests` holds; empty when there is none.
inline std::string RequestInProgress(const std::filesystem::path& requests) {
    auto r =
        TRegistroEnCurso::Leer(ReadFile(requests / kCarpetaEnCurso / kFicheroEnCurso), "CP1252");
    return r ? r->NombreCompleto() : "";
}

// No request is in progress under `requests`: the in-progress folder holds at most the record
// file, and that reads as empty (it stays, cleared, for the next request).
inline bool NothingInProgress(const std::filesystem::path& requests) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(requests / kCarpetaEnCurso, ec))
        if (entry.path().filename() != kFicheroEnCurso) return false;
    auto record = requests / kCarpetaEnCurso / kFicheroEnCurso;
    return !std::filesystem::exists(record) || TextoDeRegistro(ReadFile(record)).empty();
}

}  // namespace testutil
