#pragma once
// One denomination of the currency, with its counts.
#include <cstdint>
#include <vector>

#include "common/ctConstantesTavorix.h"

class TBEPiezaTavorix {
  public:
    TBEPiezaTavorix(int32_t valor, TTipoPiezaTavorix tipo) : Valor(valor), Tipo(tipo) {}

    int32_t Valor = 0;            // face value, cents
    int32_t Cantidad = 0;         // units (for levels: recycler plus cassette)
    int32_t NivelReciclador = 0;  // units in the recycler
    int32_t NivelCassette = 0;    // units in the cassette
    TTipoPiezaTavorix Tipo;

    bool operator==(const TBEPiezaTavorix&) const = default;
};

// The pieces an operation took in and paid out, in the device's order (Cantidad: units).
struct TPiezasOperacion {
    std::vector<TBEPiezaTavorix> Entradas;
    std::vector<TBEPiezaTavorix> Salidas;
    bool operator==(const TPiezasOperacion&) const = default;
};
