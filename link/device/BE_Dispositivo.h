#pragma once
// Records read from the device's answers.
#include <cstdint>
#include <string>
#include <vector>

// One denomination of one device in an operation or batch.
struct TPiezaOperacion {
    std::string Tipo;  // "0" coin recycler, "1" bill recycler
    int32_t VAlor = 0;
    int32_t UnitsIn = 0;
    int32_t UnitsOut = 0;
    int32_t FinishLevelRecycler = 0;
    int32_t FinishLevelCasete = 0;
};

// One device operation as the device reports it.
struct TInfoOperationTavorix {
    int32_t Tipo = 0;
    int32_t Importe = 0;
    int32_t ImporteIn = 0;
    int32_t ImporteOut = 0;
    std::string State;
    int32_t EstadoValidadorMonedas = 99;
    int32_t EstadoMonedero = 99;
    int32_t EstadoBilletero = 99;
    int32_t ImporteCambioNoDisponible = 0;
    int32_t ImporteOperacionRedondeado = 0;
    int32_t ValorRedondeado = 0;
    std::vector<TPiezaOperacion> Pieces;
    std::string PosId;
    bool Canceled = false;
};

struct TInfoBatch {
    int32_t ImporteIn = 0;
    int32_t ImporteOut = 0;
    int32_t ImporteTransferred = 0;
    std::string State;
    std::vector<TPiezaOperacion> Pieces;
};

// A denomination of the main currency.
struct TPieceCurrency {
    std::string CurrencyId;
    int32_t Value = 0;
    int32_t Tipo = 0;  // 0 coin, 1 bill
    int32_t Destination = 0;
};

// The device's main currency and its denominations, in the device's order.
struct TMonedaPrincipal {
    std::string Id;
    std::vector<TPieceCurrency> Piezas;
};

// A report the device queued for this till.
struct TReportTavorix {
    int32_t ReportId = 0;
    int32_t ReportType = 0;
    std::string ReportDate;
    std::string PosId;
    std::string Contents;
};

struct TUserList {
    int32_t UserId = 0;
    std::string Name;
};
