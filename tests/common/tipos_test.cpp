// The kinds table against what the request files, the device and the import speak.
#include <gtest/gtest.h>

#include "common/ctConstantesTavorix.h"

using T = TTipoOperacionTavorix;

// For each kind, checks that its request letters map back to it and gives its device operation
// name and number for the coins variant. It also checks which imported device types map to it,
// whether it is a sale, and whether it needs permission. An empty name with -1 means no device
// operation. The negative imports -1 and -2 give the two mismatch kinds.
TEST(TablaTipos, AgreesWithRequestLettersDeviceOperationsAndImports) {
    struct Caso {
        T tipo;
        std::string letras;  // request letters that ask for it
        std::string operacion;
        int32_t tipoDispositivo;
        std::vector<int32_t> importados;
        bool venta, permiso;
    };
    const std::vector<Caso> casos{
        {T::toVenta, "V", "Sell", 4, {4}, true, false},
        {T::toPago, "P", "Pay", 3, {3}, false, true},
        {T::toCambioManual, "CT", "ChangeManual", 18, {18}, false, true},
        {T::toCambioAutomatico, "", "ChangeAutomatic", 19, {19}, false, true},
        {T::toCarga, "L", "Load", 1, {1}, false, true},
        {T::toRetirarCassette, "U", "WithdrawCassetteCoins", 11, {10, 11, 33, 34}, false, true},
        {T::toCargaRetirada, "S", "", -1, {}, false, true},
        {T::toTotalNivelPorPieza, "I", "AskLevels", 0, {}, false, false},
        {T::toCierre, "Z", "closingCash", 35, {}, false, true},
        {T::toTraspasarACassette, "N", "TransferBills", 8, {8, 32}, false, false},
        {T::toMenuTavorix, "M", "", -1, {}, false, false},
        {T::toRetirada, "R", "Unload", 2, {2}, false, true},
        {T::toVentaPendiente, "B", "", -1, {}, true, false},
        {T::toIngreso, "G", "Charge", 16, {16}, false, false},
        {T::toIngresoImporte, "E", "ChargeByAmount", 17, {17}, true, false},
        {T::toControlFirma, "W", "", -1, {}, false, false},
        {T::toDescuadreNiveles, "", "", -1, {-2}, false, false},
        {T::toDescuadre, "", "", -1, {-1}, false, false},
    };
    std::string todasLasLetras;
    for (const auto& c : casos) {
        SCOPED_TRACE(Ordinal(c.tipo));
        for (char letra : c.letras) EXPECT_EQ(TipoPorLetra(letra), c.tipo) << letra;
        todasLasLetras += c.letras;
        auto operacion = OperacionDispositivo(c.tipo, false);
        EXPECT_EQ(operacion.Nombre, c.operacion);
        EXPECT_EQ(operacion.Tipo, c.tipoDispositivo);
        for (int32_t importado : c.importados) EXPECT_EQ(TipoImportado(importado), c.tipo);
        EXPECT_EQ(EsVenta(c.tipo), c.venta);
        EXPECT_EQ(InfoTipo(c.tipo).NecesitaPermiso, c.permiso);
    }
    // No other character is a request letter, and no other device type is imported.
    for (int c = 0; c < 256; ++c) {
        if (todasLasLetras.find(static_cast<char>(c)) == std::string::npos) {
            EXPECT_EQ(TipoPorLetra(static_cast<char>(c)), T::toNoDefinida) << c;
        }
    }
    // Some numbers are not imported even though a row uses them as a device type: 35 belongs to
    // the closing and 0 to AskLevels.
    for (int32_t t : {0, 5, 6, 7, 9, 12, 35, 99, -3})
        EXPECT_EQ(TipoImportado(t), std::nullopt) << t;
    // The bills variant of a cassette removal, and kinds that only one variant has.
    EXPECT_EQ(OperacionDispositivo(T::toRetirarCassette, true).Nombre, "WithdrawCassetteBills");
    EXPECT_EQ(OperacionDispositivo(T::toRetirarCassette, true).Tipo, 10);
    EXPECT_EQ(OperacionDispositivo(T::toVenta, true).Nombre, "Sell");
}
