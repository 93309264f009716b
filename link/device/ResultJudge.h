#pragma once
// Judging an ended operation from what the device reported: pure functions over plain values.
#include <vector>

#include "common/BE_OperacionTavorix.h"
#include "link/device/BE_Dispositivo.h"

// The settings that change how a result is judged.
struct TCriteriosRespuesta {
    bool RespuestasNativas = false;        // take the device's own amounts
    bool RespuestaAlSuperarTotal = false;  // sales are answered as soon as they are paid
};

// The pieces in and out of an operation, those with units only, in the device's order.
TPiezasOperacion PiezasDeOperacion(const std::vector<TPiezaOperacion>& piezas);

// The finishing levels of every denomination of the main currency, in the currency's order;
// a denomination the operation did not report stands at 0.
std::vector<TBEPiezaTavorix> NivelesDeOperacion(const std::vector<TPiezaOperacion>& piezas,
                                                const std::vector<TPieceCurrency>& moneda);

// True when what came in pays the sale's amount (rounding included).
bool VentaPagada(int64_t importe, const TInfoOperationTavorix& info);

// Fills the response of an ended operation and judges it.
void RellenarRespuesta(const TInfoOperationTavorix& info, bool cancelada,
                       const TCriteriosRespuesta& criterios,
                       const std::vector<TPieceCurrency>& moneda, TBEOperacionTavorix& op);

// A sale's amounts as the POS expects them when the device rounded.
void AjustarImportesVenta(const TInfoOperationTavorix& info, TBEOperacionTavorix& op);
// The device's own amounts, always OK.
void GenerarRespuestaNativaWebservice(const TInfoOperationTavorix& info, TBEOperacionTavorix& op);
// OK or KO from the amounts, by kind.
void GenerarRespuestaEnFuncionImportes(TBEOperacionTavorix& op);
