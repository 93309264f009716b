/*
 * Tests the operation record and the in-progress record kept in EnCurso/EnCurso.txt. Covers how a
 * file name is split, what each constructor sets, the values derived from the kinds table, and
 * what Assign copies. The TRegistroEnCurso tests build a record, turn it into bytes with Texto and
 * TextoEstado, and read it back with Leer. They cut, damage or overwrite those bytes to show that
 * an unfinished write reads as the state before it or not at all. The TFicheroEnCurso tests then
 * run Guardar, Actualizar and Vaciar on a real folder: the file is rewritten in place, states are
 * appended, and a symlink at the record's path is never written through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "common/BE_OperacionTavorix.h"
#include "tests/TestUtil.h"

using T = TTipoOperacionTavorix;

namespace {
// Builds a file entry from a full name, split by PartirNombre into name and extension. The folder
// defaults to /pos/in, and the default-constructed timestamp is never checked here.
std::shared_ptr<TBEFicheroTavorix> Fichero(const std::string& nombreFichero,
                                           const std::filesystem::path& dir = "/pos/in") {
    auto [n, e] = TBEFicheroTavorix::PartirNombre(nombreFichero);
    return std::make_shared<TBEFicheroTavorix>(n, e, dir, TBEFicheroTavorix::FechaHora{});
}
}  // namespace

// The name ends at the first dot and the extension starts after the last, so anything between is
// dropped: "V12.34.txt" gives "V12" and "txt", and NombreCompleto rebuilds "V12.txt". With no
// extension, as in "V1.", NombreCompleto leaves the dot out.
TEST(FicheroTavorix, NamesAreSplitAtTheFirstAndLastDot) {
    struct Caso {
        std::string fichero, nombre, extension, completo;
    };
    for (const auto& c : std::vector<Caso>{{"V1234.txt", "V1234", "txt", "V1234.txt"},
                                           {"V1234", "V1234", "", "V1234"},
                                           {"V12.34.txt", "V12", "txt", "V12.txt"},
                                           {"V1.", "V1", "", "V1"}}) {
        auto f = Fichero(c.fichero);
        EXPECT_EQ(f->Nombre, c.nombre) << c.fichero;
        EXPECT_EQ(f->Extension, c.extension) << c.fichero;
        EXPECT_EQ(f->NombreCompleto(), c.completo) << c.fichero;
        EXPECT_EQ(f->RutaCompleta(), std::filesystem::path("/pos/in") / c.completo) << c.fichero;
    }
}

TEST(OperacionTavorix, ANewRecordStartsEmpty) {
    TBEOperacionTavorix op;
    EXPECT_EQ(op.Tipo, T::toNoDefinida);
    EXPECT_EQ(op.OperationId, -1);
    EXPECT_EQ(op.Response.Resultado, TResultadoOperacion::roNoDefinido);
    EXPECT_EQ(op.TipoEjecucion, TTipoEjecucion::teManual);
    EXPECT_TRUE(op.Response.Piezas.empty());
    EXPECT_FALSE(op.FicheroAsociado);

    // The bool given with a file becomes FicheroCorrecto. A string becomes Request.ValorString1
    // and leaves FicheroCorrecto true. The form with an execution kind and an amount sets
    // Request.Importe and has no file. Execution stays manual unless it is given.
    TBEOperacionTavorix malo(T::toCambioManual, Fichero("C1.txt"), false);
    EXPECT_FALSE(malo.FicheroCorrecto);
    EXPECT_EQ(malo.TipoEjecucion, TTipoEjecucion::teManual);
    TBEOperacionTavorix firma(T::toControlFirma, Fichero("W1.txt"), std::string("hola"));
    EXPECT_EQ(firma.Request.ValorString1, "hola");
    EXPECT_TRUE(firma.FicheroCorrecto);
    EXPECT_EQ(firma.TipoEjecucion, TTipoEjecucion::teManual);
    TBEOperacionTavorix venta(T::toVenta, TTipoEjecucion::teAutomatica, 1250);
    EXPECT_EQ(venta.Request.Importe, 1250);
    EXPECT_FALSE(venta.FicheroAsociado);
}

// Walks every kind by ordinal, from 0 up to kNumTiposOperacion - 1. NecesitaPermiso must be true
// for exactly the eight kinds in conPermiso and false for all others. LetraInicialFichero is
// checked only for the kinds listed in letras, two of which have no letter at all.
TEST(OperacionTavorix, DerivedValuesFollowTheKindsTable) {
    const std::set<T> conPermiso{
        T::toPago,          T::toCambioManual,     T::toCarga,  T::toRetirarCassette,
        T::toCargaRetirada, T::toCambioAutomatico, T::toCierre, T::toRetirada};
    const std::map<T, std::string> letras{{T::toVenta, "V"},
                                          {T::toCambioAutomatico, "T"},
                                          {T::toConsultaMovimientos, "D"},
                                          {T::toPagoCambioNoDisponible, "P"},
                                          {T::toCambioNoDisponible, "H"},
                                          {T::toMenuTavorix, ""},
                                          {T::toDescuadre, ""}};
    for (int i = 0; i < kNumTiposOperacion; ++i) {
        TBEOperacionTavorix op(static_cast<T>(i), TTipoEjecucion::teAutomatica, 0);
        EXPECT_EQ(op.NecesitaPermiso(), conPermiso.count(op.Tipo) > 0) << i;
        if (auto l = letras.find(op.Tipo); l != letras.end()) {
            EXPECT_EQ(op.LetraInicialFichero(), l->second) << i;
        }
    }
    struct Caso {
        T tipo;
        TTipoEjecucion ejecucion;
        bool semaforo;
    };
    // UtilizaSemaforo depends on execution as well as kind. A sale or an amount charge uses it
    // when automatic but not when manual. A pending sale uses it in foreground automatic
    // execution. Change not available uses it even when manual, and an automatic payment does not.
    for (const auto& c :
         std::vector<Caso>{{T::toVenta, TTipoEjecucion::teAutomatica, true},
                           {T::toVenta, TTipoEjecucion::teManual, false},
                           {T::toVentaPendiente, TTipoEjecucion::teAutomaticaPrimerPlano, true},
                           {T::toIngresoImporte, TTipoEjecucion::teAutomatica, true},
                           {T::toIngresoImporte, TTipoEjecucion::teManual, false},
                           {T::toCambioNoDisponible, TTipoEjecucion::teManual, true},
                           {T::toPago, TTipoEjecucion::teAutomatica, false}}) {
        EXPECT_EQ(TBEOperacionTavorix(c.tipo, c.ejecucion, 0).UtilizaSemaforo(), c.semaforo)
            << Ordinal(c.tipo);
    }
    // Two letters, 'T' and 'C', both give a manual change, and a lowercase letter matches nothing.
    // Ordinal 29 is toDescuadre and 30 is already past the table.
    EXPECT_EQ(TipoPorLetra('T'), T::toCambioManual);
    EXPECT_EQ(TipoPorLetra('C'), T::toCambioManual);
    EXPECT_EQ(TipoPorLetra('v'), T::toNoDefinida);
    EXPECT_EQ(TipoPorOrdinal(29), T::toDescuadre);
    EXPECT_EQ(TipoPorOrdinal(30), std::nullopt);
}

// Fecha gives the local date as an integer: a day such as 13 December 2026 reads as 20261213. It
// is compared as text against strftime's "%Y%m%d".
TEST(OperacionTavorix, FechaIsTodayAsYyyymmdd) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &t);
    EXPECT_EQ(std::to_string(TBEOperacionTavorix::Fecha()), buf);
}

// Everything set below is copied to the fresh destination except three fields. IdMonedaPrincipal
// ends empty, NivelesOperacion unset and IsCanceled false.
TEST(OperacionTavorix, AssignCopiesAllButCurrencyLevelsAndCancel) {
    TBEOperacionTavorix src(T::toVenta, Fichero("V7.txt"), TTipoEjecucion::teAutomatica, 700);
    src.Request.ValorString1 = "x";
    src.OperationId = 42;
    src.Lote = 9;
    src.UrlProgreso = "https://d/p";
    src.EnPrimerPlano = true;
    src.ImporteCambioNoDisponible = 30;
    src.DeBilletes = true;
    src.EsImportada = true;
    src.IdMonedaPrincipal = "EUR";
    auto& r = src.Response;
    r.Piezas = {TBEPiezaTavorix(200, TTipoPiezaTavorix::tpMoneda),
                TBEPiezaTavorix(500, TTipoPiezaTavorix::tpBillete),
                TBEPiezaTavorix(5, TTipoPiezaTavorix::tpMoneda)};
    // Only the bill gets a count and levels, so the equality of Piezas below also needs those
    // per-piece fields copied.
    r.Piezas[1].Cantidad = 3;
    r.Piezas[1].NivelReciclador = 2;
    r.Piezas[1].NivelCassette = 1;
    r.Resultado = TResultadoOperacion::roOK;
    r.ImporteIn = 1000;
    r.ImporteOut = -300;
    r.ImporteRedondeado = 2;
    r.ImporteOperacionRedondeado = 702;
    r.CambioRedondeado = r.RedondeadoFavorCliente = r.CambioNoDisponible = true;
    r.ImporteCambioNoDisponible = 0.3;
    r.PiezasOperacion = TPiezasOperacion{{r.Piezas[0]}, {}};
    r.NivelesOperacion = r.Piezas;
    r.MensajeError = "m";
    r.IsCanceled = true;

    TBEOperacionTavorix dst;
    dst.Assign(src);
    EXPECT_EQ(dst.Tipo, T::toVenta);
    EXPECT_EQ(dst.Request.Importe, 700);
    EXPECT_EQ(dst.Request.ValorString1, "x");
    EXPECT_EQ(dst.FicheroAsociado, src.FicheroAsociado);
    EXPECT_EQ(dst.TipoEjecucion, TTipoEjecucion::teAutomatica);
    EXPECT_EQ(dst.OperationId, 42);
    EXPECT_EQ(dst.Lote, 9);
    EXPECT_EQ(dst.UrlProgreso, "https://d/p");
    EXPECT_TRUE(dst.EnPrimerPlano && dst.DeBilletes && dst.EsImportada);
    EXPECT_EQ(dst.ImporteCambioNoDisponible, 30);
    EXPECT_EQ(dst.IdMonedaPrincipal, "");
    EXPECT_EQ(dst.Response.Piezas, r.Piezas);
    EXPECT_EQ(dst.Response.Resultado, TResultadoOperacion::roOK);
    EXPECT_EQ(dst.Response.ImporteIn, 1000);
    EXPECT_EQ(dst.Response.ImporteOut, -300);
    EXPECT_EQ(dst.Response.ImporteRedondeado, 2);
    EXPECT_EQ(dst.Response.ImporteOperacionRedondeado, 702);
    EXPECT_TRUE(dst.Response.CambioRedondeado && dst.Response.RedondeadoFavorCliente &&
                dst.Response.CambioNoDisponible);
    EXPECT_DOUBLE_EQ(dst.Response.ImporteCambioNoDisponible, 0.3);
    EXPECT_EQ(dst.Response.PiezasOperacion, r.PiezasOperacion);
    EXPECT_EQ(dst.Response.MensajeError, "m");
    EXPECT_EQ(dst.Response.NivelesOperacion, std::nullopt);
    EXPECT_FALSE(dst.Response.IsCanceled);
}

// SaveEnCurso writes dir/EnCurso/EnCurso.txt. Its first line starts "TVX3 ", and the CRLF body
// holds kind ordinal, name, extension, operation id, date and "TVX2". The name's bytes C3 B1 are
// stored percent-encoded, so "Vñ1" is written as "V%C3%B11".
TEST(OperacionTavorix, InProgressRecordBytes) {
    testutil::TempDir dir;
    TBEOperacionTavorix op(T::toVenta,
                           Fichero("V\xC3\xB1"
                                   "1.txt",
                                   dir.path()),
                           TTipoEjecucion::teAutomatica, 100);
    ASSERT_TRUE(op.SaveEnCurso(dir.path()));
    std::string fecha = std::to_string(TBEOperacionTavorix::Fecha());
    auto ruta = dir / "EnCurso/EnCurso.txt";
    auto cuerpo = [&](const std::string& id) {
        return "1\r\nV%C3%B11\r\ntxt\r\n" + id + "\r\n" + fecha + "\r\nTVX2\r\n";
    };
    std::string texto = testutil::ReadFile(ruta);
    // An rfind starting at position 0 can only match at 0, so this checks the prefix.
    EXPECT_EQ(texto.rfind("TVX3 ", 0), 0u) << texto;
    EXPECT_EQ(texto.substr(texto.find('\n') + 1), cuerpo("-1"));
    // Saving again with id 812 replaces the body, and Leer gets 812 back. The folder still holds
    // exactly one file afterwards.
    op.OperationId = 812;
    ASSERT_TRUE(op.SaveEnCurso(dir.path()));
    texto = testutil::ReadFile(ruta);
    EXPECT_EQ(texto.substr(texto.find('\n') + 1), cuerpo("812"));
    EXPECT_EQ(TRegistroEnCurso::Leer(texto, "CP1252")->OperationId, 812);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "EnCurso"), {}), 1);
    // A folder that cannot be created is swallowed, not thrown.
    testutil::WriteFile(dir / "blocked", "x");
    // "blocked" is a regular file, so EnCurso cannot be made under it.
    EXPECT_FALSE(op.SaveEnCurso(dir / "blocked"));
}

// Round trip for names that hold non-ASCII bytes, CR LF, a space, a percent sign, invalid UTF-8
// and a NUL. Fields vary with the name's byte length so each choice occurs. For example "V1" has 2
// bytes: Lote 31, RedondeoAnotado -3, Respondida true, and Peticion "V1\r\n0\r\n". A delivery is
// folder, temporary name, final name, flag and an optional fifth flag.
TEST(RegistroEnCurso, EveryNameAndDeliveryComesBackAsWritten) {
    const std::vector<std::string> nombres{"V1",     "V\xC3\xB1", "V\r\nX",
                                           "V 100%", "V\x81\xFF", std::string("V\0x", 3)};
    for (const auto& nombre : nombres) {
        TRegistroEnCurso r;
        r.Tipo = 1;
        r.Nombre = nombre;
        r.Extension = "t xt";
        r.OperationId = 55;
        r.Lote = nombre.size() % 2 == 0 ? 31 : -1;  // a closing's batch
        r.Fecha = 20261213;
        r.RespuestaAnticipada = true;
        r.RedondeoAnotado = nombre.size() % 2 == 0 ? -3 : 0;
        r.Respondida = nombre.size() % 2 == 0;
        r.Entregas = {
            {TEntregaEnCurso::Carpeta::Respuestas, ".x.abc", nombre + ".OK", true},
            {TEntregaEnCurso::Carpeta::Spool, ".y.abc", "0000000001_N_" + nombre + ".cd", false},
            {TEntregaEnCurso::Carpeta::Respuestas, ".z.abc", "P20261213143005.cd", false, true}};
        if (nombre.find('\0') != std::string::npos) r.Entregas.clear();   // not a file name
        r.Peticion = nombre.size() % 3 == 0 ? "" : nombre + "\r\n0\r\n";  // bytes as read
        auto leido = TRegistroEnCurso::Leer(r.Texto(), "CP1252");
        ASSERT_TRUE(leido) << r.Texto();
        EXPECT_EQ(*leido, r) << r.Texto();
    }
}

// Records without the TVX3 first line are read in the earlier format, and their deliveries always
// come back empty. Kind, name and extension are the minimum: with two lines nothing is read. A
// missing or non-numeric id reads as 0. Byte F1 is taken in the CP1252 code page and comes back as
// UTF-8 C3 B1. A bad escape, or a delivery with a path, unknown folder letter or extra field,
// makes the whole record unreadable.
TEST(RegistroEnCurso, RecordsOfTheEarlierFormatAndDamagedOnes) {
    struct Caso {
        std::string texto;
        bool legible;
        std::string nombre;
        int32_t id;
    };
    const std::vector<Caso> casos{
        {"1\r\nV\xF1\r\ntxt\r\n812\r\n20261213\r\n", true, "V\xC3\xB1", 812},  // code page
        {"1\r\nV2\r\ntxt\r\n", true, "V2", 0},                                 // no id line
        {"1\r\nV2\r\ntxt\r\nabc\r\n", true, "V2", 0},                          // id not a number
        {"1\r\nV2\r\n", false, "", 0},                                         // too short
        {"1\r\nV%4\r\ntxt\r\n3\r\n1\r\nTVX2\r\n", false, "", 0},               // bad escape
        {"1\r\nV2\r\ntxt\r\n3\r\n1\r\nTVX2\r\nE R ../x V2.OK L\r\n", false, "", 0},  // a path
        {"1\r\nV2\r\ntxt\r\n3\r\n1\r\nTVX2\r\nE Q .a V2.OK L\r\n", false, "", 0},    // folder
        {"1\r\nV2\r\ntxt\r\n3\r\n1\r\nTVX2\r\nE R .a V2.OK L R\r\n", false, "", 0},  // flag
    };
    for (const auto& c : casos) {
        auto r = TRegistroEnCurso::Leer(c.texto, "CP1252");
        ASSERT_EQ(r.has_value(), c.legible) << c.texto;
        if (!r) continue;
        EXPECT_EQ(r->Nombre, c.nombre);
        EXPECT_EQ(r->OperationId, c.id);
        EXPECT_TRUE(r->Entregas.empty());
    }
}

// A state appended after the record replaces the earlier one; a crash may cut the last append
// anywhere, and then the state before it is read, never a mix of the two or nothing.
TEST(RegistroEnCurso, AppendedStatesAndAnAppendCutAnywhere) {
    // texto is the body plus one state with id 40, which becomes the expected reading "antes". A
    // second state then adds answers, rounding and two deliveries.
    TRegistroEnCurso r;
    r.Tipo = 1;
    r.Nombre = "V7";
    r.Extension = "txt";
    std::string texto = r.Texto();
    r.OperationId = 40;
    texto += r.TextoEstado();
    const TRegistroEnCurso antes = r;
    r.Respondida = true;
    r.RespuestaAnticipada = true;
    r.RedondeoAnotado = 2;
    r.Entregas = {{TEntregaEnCurso::Carpeta::Respuestas, ".V7.cd.abc", "V7.cd", false},
                  {TEntregaEnCurso::Carpeta::Respuestas, ".V7.OK.abc", "V7.OK", true}};
    const std::string completo = texto + r.TextoEstado();
    // Every cut from the end of the first state to the end of the second reads as antes. Only the
    // untouched whole gives the later state.
    for (size_t corte = texto.size(); corte <= completo.size(); ++corte) {
        SCOPED_TRACE(corte);
        auto leido = TRegistroEnCurso::Leer(completo.substr(0, corte), "CP1252");
        ASSERT_TRUE(leido);
        EXPECT_EQ(*leido, corte == completo.size() ? r : antes);
    }
    // After the state, whatever does not close with this record's sum is a write cut short or
    // bytes of an earlier record, never read; a body that fails its sum is no record at all.
    TRegistroEnCurso otro = r;
    // A state stamped with another Sello is treated like garbage or a bare line end after the
    // first state. It is ignored and antes is read.
    otro.Sello = r.Sello + 1;
    otro.OperationId = 77;
    for (const std::string& resto :
         {std::string("S 4 X - 0\r\nC 0000000000000000\r\n"), otro.TextoEstado(),
          std::string(40, '\xFF'), std::string("\r\n")})
        EXPECT_EQ(TRegistroEnCurso::Leer(texto + resto, "CP1252"), antes);
    std::string danado = texto;
    // Changing one byte of the name breaks the body's sum, so the record is unreadable rather than
    // read with a wrong name.
    danado[danado.find("V7")] = 'W';
    EXPECT_FALSE(TRegistroEnCurso::Leer(danado, "CP1252"));

    // The earlier version's records: state blocks without sums, a cut one ignored, damage
    // unreadable.
    const std::string previo = "1\r\nV7\r\ntxt\r\n-1\r\n0\r\nTVX2\r\n";
    // In the earlier format, the second state block ends in a cut delivery line and is dropped
    // whole, so the id stays 40 from the first block.
    auto leido = TRegistroEnCurso::Leer(previo + "S 40 - - 0\r\nS 41 - F 1\r\nE R .a", "CP1252");
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->OperationId, 40);
    // Their deliveries replaced whatever had the name.
    leido = TRegistroEnCurso::Leer(previo + "S 41 - F 1\r\nE R .a V7.cd N\r\n", "CP1252");
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->Entregas.size(), 1u);
    EXPECT_FALSE(leido->Entregas[0].SinReemplazar);
    // A state with "X" in its second field, or a delivery with a path, makes the whole
    // earlier-format record unreadable, not just that block.
    EXPECT_FALSE(TRegistroEnCurso::Leer(previo + "S 4 X - 0\r\n", "CP1252"));
    EXPECT_FALSE(TRegistroEnCurso::Leer(previo + "S 4 - - 1\r\nE R ../x V7.OK L\r\n", "CP1252"));
}

// A closing has no operation id: its batch, once open, is kept in the state appended after the
// take, so that recovery follows it. A state of any other kind keeps the line it always had.
TEST(RegistroEnCurso, AClosingsBatchComesBackFromItsState) {
    TRegistroEnCurso r;
    // Kind 9 with Lote unset writes "-1" in the state's id position. Once the batch is 31, the
    // appended state carries it and Leer restores it.
    r.Tipo = 9;
    r.Nombre = "Z1";
    r.Extension = "txt";
    std::string texto = r.Texto();
    const std::string sinLote = r.TextoEstado();
    EXPECT_EQ(sinLote.substr(0, sinLote.find('\r')), "S -1 - - 0");
    r.Lote = 31;
    texto += r.TextoEstado();
    auto leido = TRegistroEnCurso::Leer(texto, "CP1252");
    ASSERT_TRUE(leido) << texto;
    EXPECT_EQ(*leido, r);
    // Written whole (a record rewritten at recovery), the batch is in the body.
    auto entero = TRegistroEnCurso::Leer(r.Texto(), "CP1252");
    ASSERT_TRUE(entero);
    EXPECT_EQ(entero->Lote, 31);
    const std::string previo = "9\r\nZ1\r\ntxt\r\n-1\r\n0\r\nTVX2\r\n";
    // In the earlier format, an extra field after a state or a non-numeric "L" line is rejected.
    EXPECT_FALSE(TRegistroEnCurso::Leer(previo + "S -1 - - 0 x\r\n", "CP1252"));
    EXPECT_FALSE(TRegistroEnCurso::Leer(previo + "L 3x\r\n", "CP1252"));
}

// A take writes its record in place over the last one, whose clearing reached the disk when its
// request was finished: a crash in that write leaves a first part of the new bytes over the old
// ones, and that is never read as a record.
TEST(RegistroEnCurso, ARecordWrittenOverAnotherAndCutAnywhere) {
    TRegistroEnCurso viejo;
    viejo.Tipo = 1;
    viejo.Nombre = "V1";
    // A 300-byte request makes the old record longer than the new one. Old bytes then follow even
    // the complete new write, and they must be ignored there too.
    viejo.Peticion = std::string(300, '1');
    viejo.Sello = 5;
    viejo.OperationId = 3;
    std::string antes = viejo.Texto() + viejo.TextoEstado();
    // The first kClearedBytes are zeroed, as a cleared record is left on disk.
    std::fill_n(antes.begin(), platform::InPlaceFile::kClearedBytes, '\0');  // cleared
    TRegistroEnCurso nuevo;
    nuevo.Tipo = 1;
    nuevo.Nombre = "V2";
    nuevo.Peticion = "500\r\n";
    nuevo.Sello = 6;
    const std::string escrito = nuevo.Texto();
    for (size_t corte = 0; corte <= escrito.size(); ++corte) {
        SCOPED_TRACE(corte);
        // The disk holds the first corte bytes of the new record followed by the old bytes from
        // that offset on. Every prefix short of the whole must be rejected.
        std::string enDisco =
            escrito.substr(0, corte) + antes.substr(std::min(corte, antes.size()));
        auto leido = TRegistroEnCurso::Leer(enDisco, "CP1252");
        if (corte < escrito.size())
            EXPECT_FALSE(leido);
        else
            EXPECT_EQ(leido, nuevo);
    }
}

TEST(RegistroEnCurso, TheFileIsWrittenInPlaceAndAppendedTo) {
    testutil::TempDir dir;
    auto ruta = dir / "EnCurso/EnCurso.txt";
    TFicheroEnCurso fichero;
    TRegistroEnCurso r;
    r.Tipo = 1;
    r.Nombre = "V8";
    r.Peticion = std::string(2000, '8');
    // Guardar writes the whole record; each Actualizar after it must leave those first bytes as
    // they were.
    ASSERT_TRUE(fichero.Guardar(dir.path(), r));
    auto inodoDe = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto inodo = inodoDe(ruta);
    const std::string inicial = TextoDeRegistro(testutil::ReadFile(ruta));
    r.OperationId = 9;
    ASSERT_TRUE(fichero.Actualizar(dir.path(), r));
    r.Entregas = {{TEntregaEnCurso::Carpeta::Spool, ".s.abc", "0000000001_L_V8.OK", true}};
    ASSERT_TRUE(fichero.Actualizar(dir.path(), r));
    std::string enDisco = testutil::ReadFile(ruta);
    // The initial text is still a prefix after two updates, so the states were appended rather
    // than rewritten.
    EXPECT_EQ(enDisco.substr(0, inicial.size()), inicial);
    EXPECT_EQ(TRegistroEnCurso::Leer(enDisco, "CP1252"), r);

    // Cleared, it reads as empty and nothing else stays in the folder; the next record is
    // written over it, in the same file, and the longer one's rest is not read.
    testutil::WriteFile(dir / "EnCurso/V8.txt", "copy of an earlier version");
    // Vaciar leaves EnCurso.txt empty as a record and unreadable by Leer. It also removes the
    // stray V8.txt, leaving one file in the folder.
    fichero.Vaciar(dir.path());
    EXPECT_EQ(TextoDeRegistro(testutil::ReadFile(ruta)), "");
    EXPECT_FALSE(TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "EnCurso"), {}), 1);
    TRegistroEnCurso corto;
    corto.Tipo = 1;
    corto.Nombre = "V9";
    ASSERT_TRUE(fichero.Guardar(dir.path(), corto));
    // The shorter record reuses the same inode, so it was written over the old one in place. The
    // longer record's leftover bytes are not read.
    EXPECT_EQ(inodoDe(ruta), inodo);
    EXPECT_EQ(TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252"), corto);
    EXPECT_FALSE(fichero.Actualizar(dir / "elsewhere", corto));  // no such folder

    // The folder removed and made again after a take (by hand, say): the state goes to the file
    // that is there now, never to the one that went.
    std::filesystem::remove_all(dir / "EnCurso");
    std::filesystem::create_directory(dir / "EnCurso");
    std::filesystem::permissions(dir / "EnCurso", std::filesystem::perms::owner_all);
    corto.OperationId = 10;
    // With the folder made again and empty, Actualizar still leaves a record that reads back
    // whole, with id 10.
    ASSERT_TRUE(fichero.Actualizar(dir.path(), corto));
    EXPECT_EQ(TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252"), corto);

    // A record of an earlier format, read at recovery, is written whole in a new file.
    testutil::WriteFile(ruta, "1\r\nV8\r\ntxt\r\n-1\r\n20261213\r\n");
    auto antiguo = TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252");
    ASSERT_TRUE(antiguo && antiguo->FormatoAntiguo);
    antiguo->OperationId = 12;
    // A fresh TFicheroEnCurso turns the earlier-format record into a whole record of the current
    // format, so FormatoAntiguo is false on rereading.
    ASSERT_TRUE(TFicheroEnCurso().Actualizar(dir.path(), *antiguo));
    auto releido = TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252");
    ASSERT_TRUE(releido);
    EXPECT_EQ(releido->OperationId, 12);
    EXPECT_FALSE(releido->FormatoAntiguo);

    // A record that is not a plain file is never written or appended through.
    for (bool toma : {true, false}) {
        std::filesystem::remove(ruta);
        std::filesystem::create_symlink(dir / "elsewhere", ruta);
        testutil::WriteFile(dir / "elsewhere", "x");
        // Both Guardar and Actualizar succeed but replace the symlink with a plain file. The
        // link's target keeps its "x".
        EXPECT_TRUE(toma ? fichero.Guardar(dir.path(), r) : fichero.Actualizar(dir.path(), r));
        EXPECT_EQ(testutil::ReadFile(dir / "elsewhere"), "x");
        EXPECT_FALSE(std::filesystem::is_symlink(ruta));
        EXPECT_EQ(TRegistroEnCurso::Leer(testutil::ReadFile(ruta), "CP1252"), r);
    }
}
