#pragma once
// Reading the files recovery starts from: the in-progress record ("EnCurso.txt") and the
// unfinished-operation files (".ttt"). Both are a few short lines in the till's code page;
// anything else in them makes the record unusable, never a failure of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/RegistroEnCurso.h"
#include "common/ctConstantesTavorix.h"

// The in-progress record is read by TRegistroEnCurso::Leer (common/RegistroEnCurso.h).

// An unfinished operation: the base name of the request it answers, its kind and amounts.
// None when a line is missing, a number is not one or the kind is unknown.
struct TOperacionNoFinalizada {
    std::string Nombre;
    TTipoOperacionTavorix Tipo = TTipoOperacionTavorix::toNoDefinida;
    int32_t Importe = 0, ImporteIn = 0, ImporteOut = 0;
};
std::optional<TOperacionNoFinalizada> LeerOperacionNoFinalizada(std::string_view texto,
                                                                const std::string& codePage);
