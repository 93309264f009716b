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

}  // namespace testutil
