// Judging an ended operation from its amounts, and reading the device's piece lists: no
// device needed.
#include <gtest/gtest.h>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/device/JsonLectura.h"
#include "link/device/ResultJudge.h"

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;
using nlohmann::json;

// Each case builds a fresh automatic operation from the requested amount, fills the device's
// answer with raw amounts, judges it, and checks the verdict and amounts. For example, "rounded
// down, paid" asks for 1000, takes in 1000 and rounds the operation to 995 with -5, so it is OK,
// rounded, and in the customer's favour.
TEST(Resultado, JudgedFromTheAmounts) {
    struct Caso {
        std::string nombre;
        T tipo;
        int32_t I, in, out, OR, r2;
        RO resultado;
        // Expected amounts after judging. Paid-out amounts come back positive for negative sales,
        // charges, payments and change, but a transfer keeps its -800.
        int32_t inFinal, outFinal;
        bool redondeado, favor;
    };
    // "short" keeps in at -500 while "short and all returned" zeroes both amounts, so a refund of
    // everything taken in is told apart from a plain shortfall.
    const std::vector<Caso> casos{
        {"exact sale", T::toVenta, 1000, 1000, 0, 1000, 0, RO::roOK, 1000, 0, false, false},
        {"sale with change", T::toVenta, 1000, 2000, -1000, 1000, 0, RO::roOK, 2000, -1000, false,
         false},
        {"rounded down, paid", T::toVenta, 1000, 1000, 0, 995, -5, RO::roOK, 1000, 0, true, true},
        {"rounded up, paid", T::toVenta, 998, 1000, 0, 1000, 2, RO::roOK, 1000, 0, true, false},
        {"short and all returned", T::toVenta, 1000, 500, -500, 1000, 0, RO::roKO, 0, 0, false,
         false},
        {"short", T::toVenta, 1000, 500, 0, 1000, 0, RO::roKO, -500, 0, false, false},
        {"rounding plus change", T::toVenta, 1003, 2000, -1000, 1000, -3, RO::roOK, 2000, -1000,
         true, true},
        {"nothing matches", T::toVenta, 1000, 1500, -100, 1000, 0, RO::roKO, 1500, -100, false,
         false},
        {"negative sale pays", T::toVenta, -500, 0, -500, 0, 0, RO::roOK, 0, 500, true, false},
        {"negative sale paid short", T::toVenta, -500, 0, -300, 0, 0, RO::roKO, 0, 300, false,
         false},
        {"charge by amount", T::toIngresoImporte, 300, 300, 0, 300, 0, RO::roOK, 300, 0, false,
         false},
        {"negative charge pays", T::toIngresoImporte, -500, 0, -500, 0, 0, RO::roOK, 0, 500, true,
         false},
        {"negative charge paid short", T::toIngresoImporte, -500, 0, -300, 0, 0, RO::roKO, 0, 300,
         false, false},
        {"payment 500", T::toPago, 500, 0, -500, 0, 0, RO::roOK, 0, 500, false, false},
        {"payment -500", T::toPago, -500, 0, -500, 0, 0, RO::roOK, 0, 500, false, false},
        {"payment short", T::toPago, 500, 0, -300, 0, 0, RO::roKO, 0, 300, false, false},
        {"change ok", T::toCambioManual, 0, 1000, -1000, 0, 0, RO::roOK, 1000, 1000, false, false},
        {"change short", T::toCambioAutomatico, 0, 1000, -900, 0, 0, RO::roKO, 1000, 900, false,
         false},
        {"load", T::toCarga, 0, 3000, 0, 0, 0, RO::roOK, 3000, 0, false, false},
        {"transfer", T::toTraspasarACassette, 0, 0, -800, 0, 0, RO::roOK, 0, -800, false, false},
        {"not a device kind", T::toCambioNoDisponible, 0, 0, 0, 0, 0, RO::roKO, 0, 0, false, false},
    };
    // A new operation per case keeps each case from seeing the answer fields left by the one
    // before.
    for (const auto& c : casos) {
        TBEOperacionTavorix op(c.tipo, TTipoEjecucion::teAutomatica, c.I);
        op.Response.ImporteIn = c.in;
        op.Response.ImporteOut = c.out;
        op.Response.ImporteOperacionRedondeado = c.OR;
        op.Response.ImporteRedondeado = c.r2;
        GenerarRespuestaEnFuncionImportes(op);
        // The trace is opened after judging but before the checks, so every failed expectation
        // names its case.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(op.Response.Resultado, c.resultado);
        EXPECT_EQ(op.Response.ImporteIn, c.inFinal);
        EXPECT_EQ(op.Response.ImporteOut, c.outFinal);
        EXPECT_EQ(op.Response.CambioRedondeado, c.redondeado);
        EXPECT_EQ(op.Response.RedondeadoFavorCliente, c.favor);
    }
}

// In a native answer the device's own amount replaces the requested one (1000 becomes 995), and
// the negative in and out amounts are turned positive.
TEST(Resultado, NativeAnswersTakeTheDeviceAmounts) {
    TBEOperacionTavorix op(T::toVenta, TTipoEjecucion::teAutomatica, 1000);
    op.Response.ImporteIn = -2000;
    op.Response.ImporteOut = -1000;
    TInfoOperationTavorix info;
    info.Importe = 995;
    GenerarRespuestaNativaWebservice(info, op);
    EXPECT_EQ(op.Request.Importe, 995);
    EXPECT_EQ(op.Response.Resultado, RO::roOK);
    EXPECT_EQ(op.Response.ImporteIn, 2000);
    EXPECT_EQ(op.Response.ImporteOut, 1000);
}

// Every piece shares the same start levels (-4 recycler, 3 cassette) and finish levels (-7, 9), so
// which pair a mode reports shows in the results.
TEST(PiezasDispositivo, BatchesNetCassetteUnitsAgainstTheRecycler) {
    auto pieza = [](int value, int inCas, int inRec, int outRec, int outCas) {
        return json{{"value", value},
                    {"unitsincassette", inCas},
                    {"unitsinrecycler", inRec},
                    {"unitsoutrecycler", outRec},
                    {"unitsoutcassette", outCas},
                    {"startlevelrecycler", -4},
                    {"startlevelcassette", 3},
                    {"finishlevelrecycler", -7},
                    {"finishlevelcassette", 9}};
    };
    // Device type 1 lists as "0" and type 3 as "1"; the type-2 device's two pieces become two
    // entries, giving three in all.
    json dispositivos = json::array(
        {{{"type", 1}, {"pieces", json::array({pieza(1, 9, 9, 0, 0)})}},
         {{"type", 2}, {"pieces", json::array({pieza(200, 3, 1, -5, 0), pieza(100, 2, 4, 0, 0)})}},
         {{"type", 3}, {"pieces", json::array({pieza(500, 0, 2, -1, -3)})}}});
    // Batch mode nets cassette units against the recycler, so the first piece, 9 and 9 in, reports
    // 1 in and 2 out.
    auto lote = TBLHttpClientTavorix::PiezasDeDispositivos(dispositivos, true, false);
    ASSERT_EQ(lote.size(), 3u);
    EXPECT_EQ(lote[0].Tipo, "0");
    EXPECT_EQ(lote[0].UnitsIn, 1);  // three units netted
    EXPECT_EQ(lote[0].UnitsOut, 2);
    EXPECT_EQ(lote[1].UnitsIn, 6);  // nothing left the recycler: nothing netted
    EXPECT_EQ(lote[2].Tipo, "1");
    EXPECT_EQ(lote[2].UnitsOut, 4);
    EXPECT_EQ(lote[2].FinishLevelRecycler, 7);
    EXPECT_EQ(lote[2].FinishLevelCasete, 9);
    // Operation mode on the same data reports 4 in and 5 out for the first piece and takes its
    // levels from the start values.
    auto operacion = TBLHttpClientTavorix::PiezasDeDispositivos(dispositivos, false, true);
    EXPECT_EQ(operacion[0].UnitsIn, 4);
    EXPECT_EQ(operacion[0].UnitsOut, 5);
    EXPECT_EQ(operacion[0].FinishLevelRecycler, 4);  // start levels, as absolute values
    EXPECT_EQ(operacion[0].FinishLevelCasete, 3);
}

// Each entry is a type text, a value, units in, units out, recycler level and cassette level; type
// "1" reads as a bill and "0" as a coin.
TEST(PiezasDispositivo, PiecesInAndOutAndLevelsByDenomination) {
    std::vector<TPiezaOperacion> piezas{
        {"1", 1000, 2, 0, 22, 5}, {"1", 500, 0, 1, 19, 5}, {"0", 200, 0, 0, 50, 0}};
    auto pieza = [](int32_t valor, int32_t cantidad, TTipoPiezaTavorix tipo) {
        TBEPiezaTavorix p(valor, tipo);
        p.Cantidad = cantidad;
        return p;
    };
    const auto billete = TTipoPiezaTavorix::tpBillete, moneda = TTipoPiezaTavorix::tpMoneda;
    // Only pieces with units in or out are listed, with that count as the quantity: 2 of 1000 and
    // 1 of 500. The 200 coin moved nothing and is left out.
    EXPECT_EQ(PiezasDeOperacion(piezas),
              (TPiezasOperacion{{pieza(1000, 2, billete)}, {pieza(500, 1, billete)}}));
    // Without the currency loaded there is nothing to list.
    EXPECT_TRUE(NivelesDeOperacion(piezas, {}).empty());
    // Every denomination of the currency, in its order; one the operation did not report is 0.
    auto niveles = NivelesDeOperacion(
        piezas, {{"EUR", 200, 0, 0}, {"EUR", 1, 0, 0}, {"EUR", 1000, 1, 0}, {"EUR", 200, 1, 0}});
    // The expected quantity is the sum of the two levels: 22 + 5 = 27 for the 1000 bill.
    auto nivel = [&](int32_t valor, TTipoPiezaTavorix tipo, int32_t reciclador, int32_t casete) {
        auto p = pieza(valor, reciclador + casete, tipo);
        p.NivelReciclador = reciclador;
        p.NivelCassette = casete;
        return p;
    };
    // The list follows the currency's order and kinds, not the operation's. The 200 bill gets 0
    // because only a 200 coin was reported.
    EXPECT_EQ(niveles, (std::vector<TBEPiezaTavorix>{
                           nivel(200, moneda, 50, 0), nivel(1, moneda, 0, 0),
                           nivel(1000, billete, 22, 5), nivel(200, billete, 0, 0)}));
}

TEST(JsonLectura, MappingRules) {
    namespace jl = json_lectura;
    // The values cover each JSON kind plus the int32 edges, to pin how each one maps or is
    // refused.
    json o = json::parse(
        R"({"n":5,"s":"12","t":true,"f":false,"z":null,"x":"abc","o":{"a":1},"a":[1],"big":3000000000,"min":-2147483648,"mas":-2147483647,
                             "fl":2.5,"ok":2.0,"text":"hola","num":42,"CODE":9})");
    // Whole numbers, numeric text, booleans (1 or 0) and a float with no fraction such as 2.0 give
    // integers; null and missing keys give 0.
    EXPECT_EQ(jl::Entero(o, "n"), 5);
    EXPECT_EQ(jl::Entero(o, "s"), 12);
    EXPECT_EQ(jl::Entero(o, "t"), 1);
    EXPECT_EQ(jl::Entero(o, "f"), 0);
    EXPECT_EQ(jl::Entero(o, "z"), 0);
    EXPECT_EQ(jl::Entero(o, "missing"), 0);
    EXPECT_EQ(jl::Entero(o, "ok"), 2);
    EXPECT_EQ(jl::Entero(o, "code"), 0);  // keys are exact
    EXPECT_EQ(jl::Entero(o, "mas"), -2147483647);
    // The lowest int32_t has no absolute value in an int32_t: amounts are made positive.
    for (const char* bad : {"x", "o", "a", "big", "fl", "min"})
        EXPECT_THROW(jl::Entero(o, bad), EWebServiceError) << bad;
    // Text reads strings as they are, numbers and booleans as their JSON spelling, and null as
    // empty; objects and arrays throw.
    EXPECT_EQ(jl::Texto(o, "text"), "hola");
    EXPECT_EQ(jl::Texto(o, "num"), "42");
    EXPECT_EQ(jl::Texto(o, "t"), "true");
    EXPECT_EQ(jl::Texto(o, "z"), "");
    EXPECT_THROW(jl::Texto(o, "o"), EWebServiceError);
    EXPECT_THROW(jl::Texto(o, "a"), EWebServiceError);
    EXPECT_THROW(jl::Parsear("{nope"), EWebServiceError);
    try {
        jl::Texto(o, "o");
    } catch (const EWebServiceError& e) {
        // The message carries the offending value in compact JSON.
        EXPECT_EQ(std::string(e.what()), R"(Invalid value: {"a":1})");
    }
}

TEST(TextosParametros, AmountsAndPieces) {
    // The amount is sent as a quoted string, zero included.
    EXPECT_EQ(TBLHttpClientTavorix::GetJSONImporte(1250), R"({"amount":"1250"})");
    EXPECT_EQ(TBLHttpClientTavorix::GetJSONImporte(0), R"({"amount":"0"})");
    // Each pay entry is renamed: t "C" becomes isBillete "false" and "B" becomes "true", d becomes
    // valor, q becomes nivel, and the list is wrapped in piezas/pieza.
    EXPECT_EQ(TBLHttpClientTavorix::GetJSONPiezasPago(R"({"pay":[{"t":"C","d":"200","q":"2"}]})"),
              R"({"piezas":{"pieza":[{"isBillete":"false","valor":"200","nivel":"2"}]}})");
    EXPECT_EQ(TBLHttpClientTavorix::GetJSONPiezasPago(R"({"pay":[{"t":"B","d":"1000","q":"1"}]})"),
              R"({"piezas":{"pieza":[{"isBillete":"true","valor":"1000","nivel":"1"}]}})");
    // The renaming works on the text, so a key that only starts with "pay" is rewritten too.
    EXPECT_EQ(TBLHttpClientTavorix::GetJSONPiezasPago(R"({"payday":1})"),
              R"({"piezas":{"piezaday":1}})");
}
