#pragma once
// An alert of the device as the operator sees it on the alert bar.
#include <cstdint>
#include <string>
#include <vector>

enum class TAccionAlerta : int32_t {
    taCargar = 0,
    taRetirarMonedas = 1,
    taRetirarCaseteMonedas = 2,
    taRetirarCaseteBilletes = 3
};
enum class TTipoAlerta : int32_t { taProhibido = 0, taAtencion = 1, taAviso = 2 };

struct TBEAlerta {
    TBEAlerta(TAccionAlerta pAccion, std::string pMensaje, std::string pPiezas,
              TTipoAlerta tipoAlerta)
        : Accion(pAccion),
          Tipo(tipoAlerta),
          Mensaje(std::move(pMensaje)),
          Piezas(std::move(pPiezas)) {}
    TAccionAlerta Accion;
    TTipoAlerta Tipo;
    std::string Mensaje;
    std::string Piezas;
    bool operator==(const TBEAlerta&) const = default;
};

using TListaAlertas = std::vector<TBEAlerta>;
