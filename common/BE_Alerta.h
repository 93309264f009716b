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

// An alert as the device reports it: the unit that raised it and its type.
struct TAlertaDispositivo {
    int32_t Fuente = 0;
    int32_t Tipo = 0;
};

// What the operator is shown for the device's alerts, in the device's order, then the
// summaries of the recyclers' level alerts. The texts are the untranslated ones (windows
// translate them in the "TBEAlerta" context; logs and files keep them as they are).
TListaAlertas AlertasDeDispositivo(const std::vector<TAlertaDispositivo>& alertas);
