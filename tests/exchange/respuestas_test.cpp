/*
 * Checks how finished operations become reply and journal files. ConstruirCuerpo builds the XML
 * body for each kind. GenerarRespuesta decides which files an operation gets: a reply named after
 * its request with OK or KO, a journal with .cd, or journals named from the clock. Files go to the
 * responses folder, or wait in the spool until EntregarPendientes can move them. The fixture wires
 * the generator to a settings file, a service config, an operations log, a spool folder and a
 * fixed clock, so dates and clock-based names are stable. Signature helpers and the rounding
 * fields of a sale are checked on their own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "link/exchange/BL_GeneradorRespuestasTavorix.h"
#include "link/exchange/ClassGenerarFirma.h"
#include "link/exchange/DiagnosticLog.h"
#include "platform/Diagnostics.h"
#include "tests/TestUtil.h"

using T = TTipoOperacionTavorix;
using E = TTipoEjecucion;
using R = TResultadoOperacion;
using testutil::ReadFile;

namespace {

// Every written reply and journal starts with these three bytes.
const std::string kBom = "\xEF\xBB\xBF";

// The folder given here is never created. Only the name and extension reach the bodies and file
// names.
std::shared_ptr<TBEFicheroTavorix> Fichero(const std::string& nombre) {
    auto [n, e] = TBEFicheroTavorix::PartirNombre(nombre);
    return std::make_shared<TBEFicheroTavorix>(n, e, "/pos/in", std::filesystem::file_time_type{});
}

// The result is preset to OK. An empty name means the operation has no associated request file.
TBEOperacionTavorix Op(T tipo, const std::string& fichero, E ejecucion, int32_t importe) {
    TBEOperacionTavorix op(tipo, fichero.empty() ? nullptr : Fichero(fichero), ejecucion, importe);
    op.Response.Resultado = R::roOK;
    return op;
}

// The fixed instant behind every clock-named file in these tests.
std::chrono::system_clock::time_point Marzo15a143005() {
    return testutil::LocalTime(2024, 3, 15, 14, 30, 5);
}

class Respuestas : public ::testing::Test {
  protected:
    // Replies go to dir/out, which exists from the start. Tests remove it to make the folder
    // unreachable.
    Respuestas() : config(platform::SettingsStore(dir / "cfg.ini")), generador("OK", "KO") {
        config.SetDirRespuestas((dir / "out").string());
        std::filesystem::create_directories(dir / "out");
        log = std::make_shared<TLogOperaciones>(dir / "logs");
        generador.SetConfig(config);
        generador.SetConfigService(servicio);
        generador.SetLog(log);
        generador.SetCarpetaSpool(dir / "spool");
        generador.SetReloj(Marzo15a143005);
    }
    // Sorted names in out, including dot-prefixed staged files, which the delivery test filters
    // out itself.
    std::vector<std::string> Salida() {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(dir / "out"))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }
    // Reads the log file for the real current date. It collects the text after each " --> " up to
    // the line break, joined with ';', which gives the names the log recorded, in order.
    std::string LineasLog() {
        std::string texto = ReadFile(log->FicheroDe(std::chrono::system_clock::now()));
        std::string nombres;
        for (size_t p = texto.find(" --> "); p != std::string::npos; p = texto.find(" --> ", p + 1))
            nombres += texto.substr(p + 5, texto.find("\r\n", p) - p - 5) + ";";
        return nombres;
    }
    // Takes the date from TBEOperacionTavorix::Fecha, not from the fixed clock. The automatic
    // journals carry that date in their body, while their names follow the fixed clock.
    std::string Hoy() { return std::to_string(TBEOperacionTavorix::Fecha()); }

    testutil::TempDir dir;
    TRegWinTavorix5 config;
    TBEConfigService servicio;
    std::shared_ptr<TLogOperaciones> log;
    TGeneradorRespuestasTavorix generador;
};

}  // namespace

// Each body is compared whole, spaces included, as built with the date passed in.
TEST_F(Respuestas, BodiesOfEveryKind) {
    const std::string firmaV123 = "89510962e9b4adc2d7a4d7ccaa425baf5225ee22";  // independent SHA-1
    // Builds a piece of the given value and type with its count set.
    auto pieza = [](int32_t valor, int32_t cantidad, TTipoPiezaTavorix tipo) {
        TBEPiezaTavorix p(valor, tipo);
        p.Cantidad = cantidad;
        return p;
    };
    const auto billete = TTipoPiezaTavorix::tpBillete, moneda = TTipoPiezaTavorix::tpMoneda;
    // In the expected XML a banknote shows Tipo 1 and a coin Tipo 0.
    const std::vector<TBEPiezaTavorix> entradas{pieza(1000, 2, billete), pieza(0, 3, moneda)};
    const std::vector<TBEPiezaTavorix> salidas{pieza(500, 2, billete)};
    auto nivel = pieza(500, 3, billete);
    nivel.NivelReciclador = 2;
    nivel.NivelCassette = 1;
    const std::vector<TBEPiezaTavorix> listaNiveles{nivel};
    const std::string niveles =
        "<Niveles><Pieza><Valor>500</Valor><Cantidad>3</Cantidad><NivelReciclador>2</"
        "NivelReciclador>"
        "<NivelCassette>1</NivelCassette><Tipo>1</Tipo></Pieza></Niveles>";
    // Pieces under Entradas and Salidas are written with a space before each field. The levels
    // list uses no spaces and adds both level fields.
    const std::string entradasRehechas =
        "<Entradas><Pieza> <Valor>1000</Valor> <Cantidad>2</Cantidad> <Tipo>1</Tipo></Pieza>"
        "<Pieza> <Valor>0</Valor> <Cantidad>3</Cantidad> <Tipo>0</Tipo></Pieza></Entradas>";
    const std::string salidasRehechas =
        "<Salidas><Pieza> <Valor>500</Valor> <Cantidad>2</Cantidad> "
        "<Tipo>1</Tipo></Pieza></Salidas>";
    struct Caso {
        std::string nombre;
        TBEOperacionTavorix op;
        std::string cuerpo;
    };
    std::vector<Caso> casos;
    {
        // ImporteOut -1000 is written as a positive ImporteCambio of 1000. A sale with a request
        // file carries the file name and a signature.
        auto op = Op(T::toVenta, "V123.txt", E::teAutomatica, 1000);
        op.Response.ImporteIn = 2000;
        op.Response.ImporteOut = -1000;
        op.Response.RedondeadoFavorCliente = true;
        casos.push_back(
            {"sale with change", op,
             "<VentaResponse>  <ImporteTransaccion>1000</ImporteTransaccion>  "
             "<ImporteCobrado>2000</ImporteCobrado>"
             "  <ImporteCambio>1000</ImporteCambio>  <RedondeoCambio>false</RedondeoCambio>"
             "  <RedondeoFavorCliente>true</RedondeoFavorCliente>  "
             "<ImporteRedondeado>0</ImporteRedondeado>"
             "  <Fecha>20240315</Fecha>  "
             "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>V123.txt</FicheroOrigen>"
             "<MensajeError></MensajeError><Firma>" +
                 firmaV123 + "</Firma><Incidencia></Incidencia></VentaResponse>"});
        // Pieces and levels follow the signature in this order: Entradas, Salidas, Niveles, then
        // Incidencia.
        op.Response.PiezasOperacion = TPiezasOperacion{entradas, salidas};
        op.Response.NivelesOperacion = listaNiveles;
        casos.push_back(
            {"sale with pieces", op,
             "<VentaResponse>  <ImporteTransaccion>1000</ImporteTransaccion>  "
             "<ImporteCobrado>2000</ImporteCobrado>"
             "  <ImporteCambio>1000</ImporteCambio>  <RedondeoCambio>false</RedondeoCambio>"
             "  <RedondeoFavorCliente>true</RedondeoFavorCliente>  "
             "<ImporteRedondeado>0</ImporteRedondeado>"
             "  <Fecha>20240315</Fecha>  "
             "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>V123.txt</FicheroOrigen>"
             "<MensajeError></MensajeError><Firma>" +
                 firmaV123 + "</Firma>" + entradasRehechas + salidasRehechas + niveles +
                 "<Incidencia></Incidencia></VentaResponse>"});
    }
    {
        // Without a request file the FicheroOrigen element is left out of the sale body
        // altogether, but a signature is still written. A KO result does not change the layout.
        auto op = Op(T::toVenta, "", E::teManual, -5);
        op.Response.ImporteOut = 7;
        op.Response.Resultado = R::roKO;
        casos.push_back(
            {"sale without request file", op,
             "<VentaResponse>  <ImporteTransaccion>-5</ImporteTransaccion>  "
             "<ImporteCobrado>0</ImporteCobrado>"
             "  <ImporteCambio>7</ImporteCambio>  <RedondeoCambio>false</RedondeoCambio>"
             "  <RedondeoFavorCliente>false</RedondeoFavorCliente>  "
             "<ImporteRedondeado>0</ImporteRedondeado>"
             "  <Fecha>20240315</Fecha>  "
             "<TipoEjecucion>0</TipoEjecucion><MensajeError></MensajeError>"
             "<Firma>4a8439cda6a5aed91574cd95d97f77eea5f1a951</Firma><Incidencia></Incidencia></"
             "VentaResponse>"});
    }
    {
        // An income by amount has no signature. It keeps an empty FicheroOrigen, and an empty
        // Salidas element stands in the place of the missing outputs.
        auto op = Op(T::toIngresoImporte, "", E::teManual, 300);
        op.Response.ImporteIn = 300;
        op.Response.PiezasOperacion = TPiezasOperacion{entradas, {}};
        casos.push_back(
            {"charge by amount", op,
             "<IngresoImporteResponse>  <ImporteTransaccion>300</ImporteTransaccion>  "
             "<ImporteCobrado>300</ImporteCobrado>"
             "  <ImporteCambio>0</ImporteCambio>  <RedondeoCambio>false</RedondeoCambio>"
             "  <RedondeoFavorCliente>false</RedondeoFavorCliente>  "
             "<ImporteRedondeado>0</ImporteRedondeado>"
             "  <Fecha>20240315</Fecha>  "
             "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen>"
             "<MensajeError></MensajeError>" +
                 entradasRehechas +
                 "<Salidas></Salidas><Incidencia></Incidencia></IngresoImporteResponse>"});
    }
    {
        // ImporteOut 500 gives ImportePagado 500. Only Salidas and levels are written for a
        // payment, not Entradas.
        auto op = Op(T::toPago, "P1.txt", E::teAutomaticaPrimerPlano, -500);
        op.Response.ImporteOut = 500;
        op.Response.PiezasOperacion = TPiezasOperacion{entradas, salidas};
        op.Response.NivelesOperacion = listaNiveles;
        casos.push_back({"payment", op,
                         "<PagoResponse>  <ImporteTransaccion>-500</ImporteTransaccion>  "
                         "<ImportePagado>500</ImportePagado>"
                         "  <Fecha>20240315</Fecha>  "
                         "<TipoEjecucion>2</TipoEjecucion><FicheroOrigen>P1.txt</FicheroOrigen>"
                         "<MensajeError></MensajeError>" +
                             salidasRehechas + niveles +
                             "<Incidencia></Incidencia></PagoResponse>"});
    }
    {
        auto op = Op(T::toCambioManual, "C1.txt", E::teAutomatica, 0);
        op.Response.ImporteIn = 1000;
        op.Response.ImporteOut = 1000;
        // Each of the five XML special characters is escaped in MensajeError.
        op.Response.MensajeError = "Error <1> & \"2\" 'x'";
        casos.push_back({"change with a message that needs escaping", op,
                         "<CambioResponse>  <ImporteIntroducido>1000</ImporteIntroducido>  "
                         "<ImportePagado>1000</ImportePagado>"
                         "  <Fecha>20240315</Fecha>  "
                         "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>C1.txt</FicheroOrigen>"
                         "<MensajeError>Error &lt;1&gt; &amp; &quot;2&quot; &apos;x&apos;"
                         "</MensajeError><Incidencia></Incidencia></CambioResponse>"});
    }
    {
        auto op = Op(T::toCambioManual, "C2.txt", E::teAutomatica, 0);
        // The expected body keeps a single line: line-break characters become '?' and the query
        // value never reaches the body. The long tail is cut to 220 characters followed by "
        // [...]".
        op.Response.MensajeError =
            "Sin respuesta: https://h/api?password=x\r\n" + std::string(400, 'z');
        casos.push_back({"change with a device's text: one short line, no secret", op,
                         "<CambioResponse>  <ImporteIntroducido>0</ImporteIntroducido>  "
                         "<ImportePagado>0</ImportePagado>"
                         "  <Fecha>20240315</Fecha>  "
                         "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>C2.txt</FicheroOrigen>"
                         "<MensajeError>Sin respuesta: https://h/api??" +
                             std::string(220, 'z') +
                             " [...]</MensajeError><Incidencia></Incidencia></CambioResponse>"});
    }
    {
        auto op = Op(T::toCambioManual, "C3.txt", E::teAutomatica, 0);
        // The first line break after the device's heading is kept as it is. Each later break
        // character becomes '?'.
        op.Response.MensajeError = "TAVORIX\r\nREFUSED\r\nTAVORIX\r\nFORGED";
        casos.push_back({"change refused by the device: its heading line stays", op,
                         "<CambioResponse>  <ImporteIntroducido>0</ImporteIntroducido>  "
                         "<ImportePagado>0</ImportePagado>"
                         "  <Fecha>20240315</Fecha>  "
                         "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>C3.txt</FicheroOrigen>"
                         "<MensajeError>TAVORIX\r\nREFUSED??TAVORIX??FORGED</MensajeError>"
                         "<Incidencia></Incidencia></CambioResponse>"});
    }
    {
        // A load reports ImporteIn as ImporteCargado and lists only Entradas.
        auto op = Op(T::toCarga, "", E::teManual, 0);
        op.Response.ImporteIn = 3000;
        op.Response.PiezasOperacion = TPiezasOperacion{entradas, salidas};
        casos.push_back(
            {"load without file", op,
             "<CargaResponse>  <ImporteCargado>3000</ImporteCargado>  <Fecha>20240315</Fecha>"
             "  "
             "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
             "MensajeError>" +
                 entradasRehechas + "<Incidencia></Incidencia></CargaResponse>"});
    }
    // With ImporteIn 100 and ImporteOut -800, the simple kinds differ in which figure they write
    // and its sign. Three kinds write 800: RetirarCassette, Cierre and Retirada. CargaRetirada
    // writes 100 and -800, Envio -800, and Ingreso 100. Only Cierre has no FicheroOrigen element.
    struct Simple {
        T tipo;
        std::string cuerpo;
    };
    for (const auto& s : std::vector<Simple>{
             {T::toRetirarCassette,
              "<RetirarCassetteResponse>  <ImporteRetirado>800</ImporteRetirado>  "
              "<Fecha>20240315</Fecha>"
              "  "
              "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
              "MensajeError>"
              "<Incidencia></Incidencia></RetirarCassetteResponse>"},
             {T::toCargaRetirada,
              "<CargaRetiradaResponse>  <ImporteCargado>100</ImporteCargado>  "
              "<ImporteRetirado>-800</ImporteRetirado>"
              "  <Fecha>20240315</Fecha>  "
              "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen>"
              "<MensajeError></MensajeError><Incidencia></Incidencia></CargaRetiradaResponse>"},
             {T::toCierre,
              "<CierreResponse>  <ImporteRetirado>800</ImporteRetirado>  <Fecha>20240315</Fecha>"
              "  "
              "<TipoEjecucion>0</TipoEjecucion><MensajeError></MensajeError><Incidencia></"
              "Incidencia></CierreResponse>"},
             {T::toTraspasarACassette,
              "<EnvioResponse>  <ImporteEnviado>-800</ImporteEnviado>  <Fecha>20240315</Fecha>"
              "  "
              "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
              "MensajeError>"
              "<Incidencia></Incidencia></EnvioResponse>"},
             {T::toRetirada,
              "<RetiradaResponse>  <ImporteRetirado>800</ImporteRetirado>  <Fecha>20240315</Fecha>"
              "  "
              "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
              "MensajeError>"
              "<Incidencia></Incidencia></RetiradaResponse>"},
             {T::toIngreso,
              "<IngresoResponse>  <ImporteIngreso>100</ImporteIngreso>  <Fecha>20240315</Fecha>"
              "  "
              "<TipoEjecucion>0</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
              "MensajeError>"
              "<Incidencia></Incidencia></IngresoResponse>"},
         }) {
        auto op = Op(s.tipo, "", E::teManual, 0);
        op.Response.ImporteIn = 100;
        op.Response.ImporteOut = -800;
        // The ordinal of the kind names the case in failure messages.
        casos.push_back({"kind " + std::to_string(Ordinal(s.tipo)), op, s.cuerpo});
    }
    {
        // The levels body has its own layout, without leading spaces. ImporteCassette is taken
        // from ImporteIn.
        auto op = Op(T::toTotalNivelPorPieza, "I1.txt", E::teAutomatica, 0);
        casos.push_back({"levels, none", op,
                         "<NivelesResponse><DetallePiezas></DetallePiezas><ImporteCassette>0</"
                         "ImporteCassette><Fecha>20240315</Fecha>"
                         "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen>I1.txt</"
                         "FicheroOrigen><MensajeError></MensajeError>"
                         "</NivelesResponse>"});
        TBEPiezaTavorix p(200, TTipoPiezaTavorix::tpMoneda);
        p.Cantidad = 15;
        p.NivelReciclador = 10;
        p.NivelCassette = 5;
        op.Response.Piezas = {p};
        op.Response.ImporteIn = 1000;
        // Clearing the associated file leaves an empty FicheroOrigen element in this body, not a
        // missing one.
        op.FicheroAsociado = nullptr;
        casos.push_back(
            {"levels, one coin", op,
             "<NivelesResponse><DetallePiezas><Pieza><Valor>200</Valor><Cantidad>15</Cantidad>"
             "<NivelReciclador>10</NivelReciclador><NivelCassette>5</NivelCassette><Tipo>0</Tipo></"
             "Pieza>"
             "</DetallePiezas><ImporteCassette>1000</ImporteCassette><Fecha>20240315</Fecha>"
             "<TipoEjecucion>1</TipoEjecucion><FicheroOrigen></FicheroOrigen><MensajeError></"
             "MensajeError>"
             "</NivelesResponse>"});
    }
    {
        // The rows fix the figure: 2000 in, -950 out and amount 1000 give 50; cancelled with 500
        // in and 300 out gives 200. Neither body carries date, mode or file.
        auto op = Op(T::toCambioNoDisponible, "", E::teManual, 1000);
        op.Response.ImporteIn = 2000;
        op.Response.ImporteOut = -950;
        casos.push_back(
            {"change not available", op,
             "<CambioNoDisponibleResponse>  <Importe>50</Importe></CambioNoDisponibleResponse>"});
        op.Response.IsCanceled = true;
        op.Response.ImporteIn = 500;
        op.Response.ImporteOut = 300;
        casos.push_back(
            {"change not available, cancelled", op,
             "<CambioNoDisponibleResponse>  <Importe>200</Importe></CambioNoDisponibleResponse>"});
    }
    {
        // This constructor takes the text to sign, and the body holds it with its signature.
        TBEOperacionTavorix op(T::toControlFirma, Fichero("W1.txt"), std::string("hola"));
        op.Response.Resultado = R::roOK;
        casos.push_back(
            {"signature check", op,
             "<ControlFirma><Mensaje>hola</"
             "Mensaje><Firma>ff1298d8dc4dc4598d4d01dee54041f2ac0f7319</Firma></ControlFirma>"});
    }
    {
        // The text is escaped in the body; the signature stays over the text as the POS sent it.
        const std::string texto = "a</Mensaje>&b";
        // The body escapes the markup, but the signature is computed over the raw text. The
        // expected value is therefore built with CalcularFirmaTexto on the unescaped string.
        TBEOperacionTavorix op(T::toControlFirma, Fichero("W2.txt"), texto);
        op.Response.Resultado = R::roOK;
        casos.push_back({"signature check of a text with markup", op,
                         "<ControlFirma><Mensaje>a&lt;/Mensaje&gt;&amp;b</Mensaje><Firma>" +
                             CalcularFirmaTexto(texto, "VXRTavorixFirma5", "CP1252") +
                             "</Firma></ControlFirma>"});
    }
    {
        // A text that could not be read: nothing is signed, not even the empty text.
        TBEOperacionTavorix op(T::toControlFirma, Fichero("W3.txt"), false);
        op.Response.Resultado = R::roKO;
        casos.push_back({"signature check of an unreadable request", op,
                         "<ControlFirma><Mensaje></Mensaje><Firma></Firma></ControlFirma>"});
    }
    for (const auto& c : casos)
        EXPECT_EQ(generador.ConstruirCuerpo(c.op, 20240315), c.cuerpo) << c.nombre;
}

// Signatures are hex SHA-1 values over the text after conversion to the given code page, together
// with a key. CalcularFirmaOperacion signs the amount, collected amount, change, date and file
// name, and matches the sale body's Firma above.
TEST(Firma, SignaturesAreSha1OverTheCodePageBytes) {
    EXPECT_EQ(CalcularFirmaTexto("Caf\xC3\xA9 1", "VXRTavorixFirma5", "CP1252"),
              "d946d0e5c695acb034ecf7b293f8b7759fac3c26");
    EXPECT_EQ(CalcularFirmaOperacion(1000, 2000, 1000, 20240315, "V123.txt", "VXRTavorixFirma5",
                                     "CP1252"),
              "89510962e9b4adc2d7a4d7ccaa425baf5225ee22");
    // The same text under another key must give another signature.
    EXPECT_NE(CalcularFirmaTexto("hola", "otra clave 16 ch", "CP1252"),
              CalcularFirmaTexto("hola", "VXRTavorixFirma5", "CP1252"));
    // A text read from a request signs as the request's bytes, those CP1252 leaves undefined
    // (81 8D 8F 90 9D) included, never as '?'.
    EXPECT_EQ(CalcularFirmaTexto("a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"
                                 "b",
                                 "VXRTavorixFirma5", "CP1252"),
              "0c67e183a27ab27941ff8f9f6b1b466ad749d324");
}

// Read from the rows: when the rounding amount is non-zero and the total was not exceeded, the
// change is marked rounded. In that case the customer is favoured exactly when r is negative, and
// the amount is written as its absolute value (-3 gives 3). With r zero or an early stop, nothing
// counts as rounded, the amount is 0, and RedondeadoFavorCliente just mirrors the favorDispositivo
// flag.
TEST(Redondeo, RoundingFieldsOfASaleReply) {
    struct Caso {
        int32_t r;
        bool alSuperarTotal, favorDispositivo;
        bool cambioRedondeado, favorCliente;
        int32_t importe;
    };
    for (const auto& c : std::vector<Caso>{{-3, false, false, true, true, 3},
                                           {2, false, true, true, false, 2},
                                           {0, false, true, false, true, 0},
                                           {0, false, false, false, false, 0},
                                           {-3, true, false, false, false, 0},
                                           {2, true, true, false, true, 0}}) {
        TBEOperacionTavorix op(T::toVenta, E::teAutomatica, 1000);
        op.Response.ImporteRedondeado = c.r;
        // The flag is preset to the opposite of the expected value, so the test fails unless
        // AjustarRedondeo sets it.
        op.Response.CambioRedondeado = !c.cambioRedondeado;
        TGeneradorRespuestasTavorix::AjustarRedondeo(op, c.alSuperarTotal, c.favorDispositivo);
        SCOPED_TRACE(std::to_string(c.r) + (c.alSuperarTotal ? " early" : " normal"));
        EXPECT_EQ(op.Response.CambioRedondeado, c.cambioRedondeado);
        EXPECT_EQ(op.Response.RedondeadoFavorCliente, c.favorCliente);
        EXPECT_EQ(op.Response.ImporteRedondeado, c.importe);
    }
}

// Journals take the request's base name, even when the file was not correct. A barcode sale, or a
// V name not followed by an underscore, takes V plus the clock's date and time. "V_7_abc" keeps
// its "V_7_" prefix before the clock part. Without a file, the letter follows the kind (H, T or
// V). An imported operation adds NOP and its OperationId.
TEST_F(Respuestas, JournalNames) {
    struct Caso {
        std::string fichero;
        E ejecucion;
        bool correcto, importada;
        T tipo;
        std::string nombre;
    };
    for (const auto& c : std::vector<Caso>{
             {"V123.txt", E::teAutomatica, true, false, T::toVenta, "V123"},
             {"V123.txt", E::teAutomaticaPrimerPlano, true, false, T::toVenta, "V123"},
             {"C9.txt", E::teManual, false, false, T::toCambioManual, "C9"},
             {"VEAN13143005.txt", E::teManual, true, false, T::toVenta, "V20240315143005"},
             {"V_7_abc.txt", E::teManual, true, false, T::toVenta, "V_7_20240315143005"},
             {"V_7abc.txt", E::teManual, true, false, T::toVenta, "V20240315143005"},
             {"", E::teManual, true, false, T::toCambioNoDisponible, "H20240315143005"},
             {"", E::teManual, true, true, T::toVenta, "V20240315143005NOP812"},
             {"", E::teManual, true, false, T::toCambioAutomatico, "T20240315143005"}}) {
        // The OperationId is set on every row but shows only in the imported one.
        auto op = Op(c.tipo, c.fichero, c.ejecucion, 0);
        op.FicheroCorrecto = c.correcto;
        op.EsImportada = c.importada;
        op.OperationId = 812;
        EXPECT_EQ(generador.NombreDiario(op), c.nombre) << c.fichero;
    }
}

// An automatic sale writes a reply and a journal with identical bytes. The body is framed by the
// leading bytes and a closing CR LF, and only the reply reaches the log.
TEST_F(Respuestas, WhichFilesEachOperationWrites) {
    auto venta = Op(T::toVenta, "V123.txt", E::teAutomatica, 1000);
    venta.Response.ImporteIn = 2000;
    venta.Response.ImporteOut = -1000;
    generador.GenerarRespuesta(venta);
    EXPECT_EQ(Salida(), (std::vector<std::string>{"V123.OK", "V123.cd"}));
    std::string cuerpo = ReadFile(dir / "out/V123.OK");
    EXPECT_EQ(cuerpo, ReadFile(dir / "out/V123.cd"));
    EXPECT_EQ(cuerpo.substr(0, 3), kBom);
    EXPECT_EQ(cuerpo.substr(cuerpo.size() - 2), "\r\n");
    EXPECT_EQ(cuerpo.substr(3, cuerpo.size() - 5),
              generador.ConstruirCuerpo(venta, TBEOperacionTavorix::Fecha()));
    EXPECT_EQ(LineasLog(), "V123.OK;");
    // Emptying out keeps the next group's file list apart from the first sale's files.
    std::filesystem::remove_all(dir / "out");
    std::filesystem::create_directories(dir / "out");

    // Read from the expected list below: a manual barcode sale gets only a clock-named journal. An
    // unreadable C request gets only C1.cd, with its message. An unreadable V request gets V1.KO
    // and V1.cd. A load without a result gets only a journal.
    auto barcode = Op(T::toVenta, "VEAN13143005.txt", E::teManual, 990);
    generador.GenerarRespuesta(barcode);
    auto malC = TBEOperacionTavorix(T::toCambioManual, Fichero("C1.txt"), false);
    malC.Response.Resultado = R::roKO;
    malC.Response.MensajeError = "Error al tratar el fichero";
    generador.GenerarRespuesta(malC);
    auto malV = TBEOperacionTavorix(T::toVenta, Fichero("V1.txt"), false);
    malV.Response.Resultado = R::roKO;
    generador.GenerarRespuesta(malV);
    auto abierta = Op(T::toCarga, "L1.txt", E::teAutomatica, 0);
    abierta.Response.Resultado = R::roNoDefinido;
    generador.GenerarRespuesta(abierta);
    // A signature check gets only a reply. A menu gets an empty OK or a one-line KO and no
    // journal. Alert configuration gets nothing. An imported load gets a NOP journal. A change not
    // available gets an H journal.
    auto firma = TBEOperacionTavorix(T::toControlFirma, Fichero("W1.txt"), std::string("x"));
    firma.Response.Resultado = R::roOK;
    generador.GenerarRespuesta(firma);
    auto menu = Op(T::toMenuTavorix, "M1.txt", E::teAutomatica, 0);
    menu.Response.Resultado = R::roOK;
    generador.GenerarRespuesta(menu);
    auto menuKO = Op(T::toMenuTavorix, "M2.txt", E::teAutomatica, 0);
    menuKO.Response.Resultado = R::roKO;
    menuKO.Response.MensajeError = "TAVORIX\r\nSIN CONEXI\xC3\x93N 127.0.0.1:1\n<x>";
    generador.GenerarRespuesta(menuKO);
    auto nada = Op(T::toConfigAlertas, "Q1.txt", E::teAutomatica, 0);
    generador.GenerarRespuesta(nada);
    auto importada = Op(T::toCarga, "", E::teManual, 0);
    importada.EsImportada = true;
    importada.OperationId = 812;
    generador.GenerarRespuesta(importada);
    auto cnd = Op(T::toCambioNoDisponible, "V5.txt", E::teAutomatica, 1000);
    generador.GenerarRespuesta(cnd);
    // Generating the reply turns this operation's execution mode to manual, as its journal name
    // shows.
    EXPECT_EQ(cnd.TipoEjecucion, E::teManual);

    EXPECT_EQ(Salida(), (std::vector<std::string>{
                            "C1.cd", "H20240315143005.cd", "L1.cd", "L20240315143005NOP812.cd",
                            "M1.OK", "M2.KO", "V1.KO", "V1.cd", "V20240315143005.cd", "W1.OK"}));
    // A menu that opened answers with an empty file, without the leading bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "out/M1.OK"), 0u);
    // A menu that did not open says why, as one line after the device's heading.
    EXPECT_EQ(ReadFile(dir / "out/M2.KO"),
              kBom +
                  "<MenuResponse><MensajeError>TAVORIX\r\nSIN CONEXI\xC3\x93N 127.0.0.1:1?"
                  "&lt;x&gt;</MensajeError></MenuResponse>\r\n");
    EXPECT_NE(
        ReadFile(dir / "out/C1.cd").find("<MensajeError>Error al tratar el fichero</MensajeError>"),
        std::string::npos);
    // The log is not cleared between the groups, so V123.OK is still first. Only the V1 KO, the
    // signature reply and the imported journal are added.
    EXPECT_EQ(LineasLog(), "V123.OK;V1.KO;W1.OK;L20240315143005NOP812.cd;");
}

// An automatic payment of -3 writes 3 in both fields. These journals put two spaces before
// FicheroOrigen. They are named with P or G plus the fixed clock, but dated by Hoy.
TEST_F(Respuestas, AutomaticPaymentAndIncomeJournals) {
    generador.GenerarFicheroAutomaticoCDPago(-3);
    EXPECT_EQ(ReadFile(dir / "out/P20240315143005.cd"),
              kBom +
                  "<PagoResponse>  <ImporteTransaccion>3</ImporteTransaccion>  "
                  "<ImportePagado>3</ImportePagado>  <Fecha>" +
                  Hoy() +
                  "</Fecha>  <TipoEjecucion>0</TipoEjecucion>  "
                  "<FicheroOrigen></FicheroOrigen><MensajeError></MensajeError>"
                  "<Incidencia></Incidencia></PagoResponse>\r\n");
    generador.GenerarFicheroAutomaticoCDIngreso(2);
    EXPECT_EQ(ReadFile(dir / "out/G20240315143005.cd"),
              kBom + "<IngresoResponse>  <ImporteIngreso>2</ImporteIngreso>  <Fecha>" + Hoy() +
                  "</Fecha>  <TipoEjecucion>0</TipoEjecucion>  "
                  "<FicheroOrigen></FicheroOrigen><MensajeError></MensajeError>"
                  "<Incidencia></Incidencia></IngresoResponse>\r\n");
}

TEST_F(Respuestas, AnUnreachableFolderSpoolsAndDeliversInOrder) {
    // Diagnostic lines are captured to check the pending and delivered notices at the end.
    std::vector<std::string> avisos;
    platform::SetDiagnosticSink([&](std::string_view l) { avisos.emplace_back(l); });
    std::filesystem::remove_all(dir / "out");
    for (int i = 1; i <= 3; ++i) {
        auto op = Op(T::toVenta, "V" + std::to_string(i) + ".txt", E::teAutomatica, 100 * i);
        op.Response.ImporteIn = 100 * i;
        generador.GenerarRespuesta(op);
    }
    // The folder is gone, so each of the three sales waits in the spool as two files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "spool"), {}), 6);
    // The return value counts files still pending, so 6 means none could be moved.
    EXPECT_EQ(generador.EntregarPendientes(), 6u);  // still missing
    // Spooled files are not logged until they are delivered.
    EXPECT_EQ(LineasLog(), "");
    std::filesystem::create_directories(dir / "out");
    // With the folder back, every pending file is moved and the log lists the replies in the order
    // they were made.
    EXPECT_EQ(generador.EntregarPendientes(), 0u);
    EXPECT_EQ(Salida(),
              (std::vector<std::string>{"V1.OK", "V1.cd", "V2.OK", "V2.cd", "V3.OK", "V3.cd"}));
    EXPECT_NE(ReadFile(dir / "out/V2.OK").find("<ImporteTransaccion>200</ImporteTransaccion>"),
              std::string::npos);
    EXPECT_EQ(LineasLog(), "V1.OK;V2.OK;V3.OK;");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "spool"), {}), 0);
    platform::SetDiagnosticSink({});
    bool avisoRetraso = false, avisoEntrega = false;
    for (const auto& a : avisos) {
        avisoRetraso |= a.find("V2.OK queda pendiente") != std::string::npos;
        avisoEntrega |= a.find("Entregado V2.OK") != std::string::npos;
    }
    EXPECT_TRUE(avisoRetraso && avisoEntrega);
}

// While the responses folder refuses files, moving the spooled ones fails at every cycle: the
// real diagnostic log gets one line when it starts and one, with the count, when it ends.
TEST_F(Respuestas, AFolderThatRefusesFilesIsLoggedWhenItStartsAndWhenItEnds) {
    // The folder is removed so the reply is spooled. Later it is recreated read-only to make the
    // move fail.
    std::filesystem::remove_all(dir / "out");
    platform::SetDiagnosticSink([](std::string_view) {});
    auto op = Op(T::toVenta, "V1.txt", E::teAutomatica, 100);
    op.Response.ImporteIn = 100;
    generador.GenerarRespuesta(op);  // spooled: the folder is missing
    platform::SetDiagnosticSink({});
    std::filesystem::create_directories(dir / "out");
    std::filesystem::permissions(dir / "out", std::filesystem::perms(0555));
    // Root writes into a read-only folder: the folder refuses another user.
    constexpr uid_t kOtro = 65534;
    // The whole tree is handed to an unprivileged user. Once the child switches to it, mode 0555
    // refuses its writes even if the test runs as root, while it still owns the folder and can
    // reopen it.
    ASSERT_EQ(::chown(dir.path().c_str(), kOtro, kOtro), 0);
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        ASSERT_EQ(::lchown(e.path().c_str(), kOtro, kOtro), 0) << e.path();
    constexpr int kIntentos = 30;
    // The work runs in a child, so the identity change cannot affect the test process. Exit codes
    // 2 to 4 tell which step failed.
    pid_t hijo = ::fork();
    if (hijo == 0) {
        if (::geteuid() == 0 && (::setgid(kOtro) != 0 || ::setuid(kOtro) != 0)) ::_exit(2);
        // The real diagnostic log is installed under dir/diag, and the parent reads it after the
        // child exits.
        InstalarLogDiagnostico(dir / "diag", false);
        // Each of the 30 attempts must leave both spooled files pending.
        for (int i = 0; i < kIntentos; ++i)
            if (generador.EntregarPendientes() != 2) ::_exit(3);
        ::chmod((dir / "out").c_str(), 0755);
        // After the child reopens the folder, one delivery must move both files.
        if (generador.EntregarPendientes() != 0) ::_exit(4);
        platform::SetDiagnosticSink({});
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(Salida(), (std::vector<std::string>{"V1.OK", "V1.cd"}));
    const std::string diag = ReadFile(dir / "diag/tavorix.log");
    auto veces = [&](const std::string& texto) {
        size_t n = 0;
        for (size_t p = diag.find(texto); p != std::string::npos; p = diag.find(texto, p + 1)) ++n;
        return n;
    };
    // Thirty failures give one starting line and one closing line carrying the count.
    EXPECT_EQ(veces("No se pudo pasar "), 1u) << diag;
    EXPECT_EQ(veces("La cola de entrega pasa de nuevo ficheros a la carpeta de respuestas tras " +
                    std::to_string(kIntentos) + " intentos fallidos"),
              1u)
        << diag;
}

TEST_F(Respuestas, AReplyIsWrittenEvenWhenTheLogCannotBe) {
    // A regular file named blocked makes any log path below it impossible to create.
    testutil::WriteFile(dir / "blocked", "x");
    generador.SetLog(std::make_shared<TLogOperaciones>(dir / "blocked/logs"));
    platform::SetDiagnosticSink([](std::string_view) {});
    auto op = Op(T::toPago, "P7.txt", E::teAutomatica, 500);
    op.Response.ImporteOut = 500;
    generador.GenerarRespuesta(op);
    platform::SetDiagnosticSink({});
    // Failing to write the log does not stop the reply and journal.
    EXPECT_EQ(Salida(), (std::vector<std::string>{"P7.OK", "P7.cd"}));
}

// A delivery cut short is finished by trying again; a file the POS has already taken (its
// staged copy gone) is never written a second time. The same holds for a spooled file whose
// move into the folder was cut short.
TEST_F(Respuestas, AnInterruptedDeliveryIsFinishedOnceAndNeverRepeated) {
    // Staged copies are dot-prefixed, so only names that do not start with '.' count as delivered.
    auto visibles = [&] {
        std::vector<std::string> nombres;
        for (const auto& n : Salida())
            if (n.front() != '.') nombres.push_back(n);
        return nombres;
    };
    auto& entrega = generador.Entrega();
    // Each entry gives a name and content. The third field is true only for V1.OK, and only that
    // name later reaches the log.
    auto entregas = entrega.Preparar({{"V1.OK", "uno", true}, {"V1.cd", "diario", false}});
    ASSERT_TRUE(entregas);
    EXPECT_TRUE(visibles().empty());  // staged only
    // A folder that is not there for a while (moved away, a share not mounted) is no sign that
    // the POS took the files: they are put in place once it is back.
    std::filesystem::rename(dir / "out", dir / "out-away");
    // Colocar reports false while the folder is missing, and keeps the staged copies for a later
    // try.
    EXPECT_FALSE(entrega.Colocar(*entregas));
    std::filesystem::rename(dir / "out-away", dir / "out");
    EXPECT_TRUE(entrega.Colocar(*entregas));
    EXPECT_EQ(Salida(), (std::vector<std::string>{"V1.OK", "V1.cd"}));
    EXPECT_EQ(ReadFile(dir / "out/V1.OK"), "uno");
    std::filesystem::remove(dir / "out/V1.OK");  // the POS takes them
    std::filesystem::remove(dir / "out/V1.cd");
    // The staged copies were consumed by the first successful placement, so a second Colocar
    // succeeds without writing the files again.
    EXPECT_TRUE(entrega.Colocar(*entregas));  // recovery's second go
    EXPECT_TRUE(Salida().empty());
    EXPECT_EQ(LineasLog(), "V1.OK;");

    for (const std::string n : {"V2", "V3"}) {
        SCOPED_TRACE(n);
        std::filesystem::remove_all(dir / "out");
        auto op = Op(T::toVenta, n + ".txt", E::teAutomatica, 100);
        op.Response.ImporteIn = 100;
        generador.GenerarRespuesta(op);  // spooled: the journal first, then the reply
        // A non-empty folder under the journal's name makes its move fail after the spooled files
        // start moving.
        std::filesystem::create_directories(dir / "out" / (n + ".cd") / "blocked");
        EXPECT_EQ(generador.EntregarPendientes(), 2u);  // the journal's move is cut short
        std::filesystem::remove_all(dir / "out" / (n + ".cd"));
        // The V3 row removes the folder's contents, which the test treats as the POS having taken
        // the journal. The retry must not write it again.
        if (n == "V3") {
            // Its staged copy is gone: it reached the folder and the POS took it.
            for (const auto& e : std::filesystem::directory_iterator(dir / "out"))
                std::filesystem::remove(e.path());
        }
        EXPECT_EQ(generador.EntregarPendientes(), 0u);
        EXPECT_EQ(Salida(), n == "V2" ? (std::vector<std::string>{"V2.OK", "V2.cd"})
                                      : (std::vector<std::string>{"V3.OK"}));
        // In both rows the retry leaves nothing in the spool.
        EXPECT_TRUE(std::filesystem::is_empty(dir / "spool"));
    }
}

// Journals named from the clock never replace one another: a name taken moves on to the next
// free second (two in one second, the clock stepped back, anything under the name), also when
// they wait in the spool and meet the folder's files later. A staged journal keeps the name its
// record holds. Journals named after their request replace as before.
TEST_F(Respuestas, JournalsNamedFromTheClockNeverReplace) {
    // The clock is a local variable the tests can move back and forth.
    auto ahora = Marzo15a143005();
    generador.SetReloj([&] { return ahora; });
    auto escaneada = [&](int32_t importe) {
        auto op = Op(T::toVenta, "VEAN13143005.txt", E::teManual, importe);
        op.Response.ImporteIn = importe;
        generador.GenerarRespuesta(op);
    };
    auto importe = [&](const std::string& nombre) {
        auto cuerpo = ReadFile(dir / "out" / nombre);
        auto p = cuerpo.find("<ImporteTransaccion>");
        // Three characters after the tag, so a single-digit amount shows as "3</".
        return p == std::string::npos ? std::string("?") : cuerpo.substr(p + 20, 3);
    };
    // A link already holds the name for second 07, so that name counts as taken even though it
    // points nowhere.
    std::filesystem::create_symlink(dir / "nowhere", dir / "out/V20240315143007.cd");
    // Traced: 100 lands on 05 and 200 on 06. 300 skips the link at 07 and lands on 08. Six seconds
    // back, 400 lands on 59 of the previous minute. Six seconds forward again, 500 finds 05 to 08
    // taken and lands on 09.
    escaneada(100);
    escaneada(200);
    escaneada(300);
    ahora -= std::chrono::seconds(6);  // an NTP correction, then the same seconds again
    escaneada(400);
    ahora += std::chrono::seconds(6);
    escaneada(500);
    // Payment journals start with P, so their names start again at 05 and 06.
    generador.GenerarFicheroAutomaticoCDPago(3);
    generador.GenerarFicheroAutomaticoCDPago(4);
    EXPECT_EQ(importe("V20240315143005.cd"), "100");
    EXPECT_EQ(importe("V20240315143006.cd"), "200");
    EXPECT_EQ(importe("V20240315143008.cd"), "300");  // 07 is taken by a link
    EXPECT_EQ(importe("V20240315142959.cd"), "400");
    EXPECT_EQ(importe("V20240315143009.cd"), "500");
    EXPECT_EQ(importe("P20240315143005.cd"), "3</");
    EXPECT_EQ(importe("P20240315143006.cd"), "4</");
    // Eight files: five sale journals, the link and two payment journals.
    EXPECT_EQ(Salida().size(), 8u);

    // A journal named after its request is replaced by the next of that request.
    for (int32_t i : {100, 200}) {
        auto op = Op(T::toVenta, "V123.txt", E::teAutomatica, i);
        generador.GenerarRespuesta(op);
    }
    // A journal named after its request is replaced by the next one, so only the last amount
    // remains.
    EXPECT_EQ(importe("V123.cd"), "200");

    // Waiting in the spool, names are kept apart from each other, and chosen again when they
    // meet files that were in the folder meanwhile (here P..05, which they were named after).
    std::filesystem::rename(dir / "out", dir / "out-away");
    platform::SetDiagnosticSink([](std::string_view) {});
    ahora = Marzo15a143005() + std::chrono::hours(1);
    // Spooled one hour later, the two journals get separate names: 05 and 06 of that hour.
    generador.GenerarFicheroAutomaticoCDPago(5);
    generador.GenerarFicheroAutomaticoCDPago(6);
    platform::SetDiagnosticSink({});
    std::filesystem::create_directories(dir / "out");
    testutil::WriteFile(dir / "out/P20240315153005.cd", "earlier");
    // On delivery, 05 is found taken by a file that appeared meanwhile. Each spooled journal moves
    // on to the next free second, so 5 lands on 06 and 6 on 07.
    EXPECT_EQ(generador.EntregarPendientes(), 0u);
    EXPECT_EQ(ReadFile(dir / "out/P20240315153005.cd"), "earlier");
    EXPECT_EQ(importe("P20240315153006.cd"), "5</");
    EXPECT_EQ(importe("P20240315153007.cd"), "6</");

    // Staged under the first free name and recorded: put in place under that name even when
    // the one it was made from is free again by then.
    auto entregas = generador.Entrega().Preparar({{"P20240315153005.cd", "staged", false, true}});
    ASSERT_TRUE(entregas);
    ASSERT_EQ(entregas->size(), 1u);
    EXPECT_EQ((*entregas)[0].Nombre, "P20240315153008.cd");
    EXPECT_TRUE((*entregas)[0].SinReemplazar);
    std::filesystem::remove(dir / "out/P20240315153005.cd");  // the POS takes it
    // Placement uses the recorded name 08, even though 05 has been freed in the meantime.
    EXPECT_TRUE(generador.Entrega().Colocar(*entregas));
    EXPECT_EQ(ReadFile(dir / "out/P20240315153008.cd"), "staged");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/P20240315153005.cd"));
}
