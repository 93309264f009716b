/*
 * Drives a printer through CUPS in two ways. The raw path builds one byte job: IniciarImpresion
 * checks the queue and opens FTrabajo with the start sequence. EnviarLineasImpresora then appends
 * each line, raw lines as given and text lines translated byte by byte and width-compensated, and
 * FinalizarImpresion adds the end sequence and submits the job as raw data. The picture path draws
 * the lines in a monospaced font, with an optional zint barcode below them, onto a one-bit image,
 * and submits it as PNG with options that keep it unscaled. Queues are found by closest name among
 * queue names and descriptions, and failures are reported through FMsgError.
 */
#include "link/printing/VXRImpresora.h"

#include <cups/cups.h>
#include <zint.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/Diagnostics.h"

namespace {

// Round half to even, as the picture layout expects.
int Redondear(double v) {
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

bool Entre(unsigned c, unsigned a, unsigned b) {
    return c >= a && c <= b;
}

enum class TAccion { Copiar, Euro, Acentuada, Nacional };

// Sorts one byte of the Ansi text into what TraducirCaracter does with it. Only 128 is Euro and
// gets the configured sequence; Acentuada may lose its accent; Nacional is converted to the OEM
// page; every other byte is copied.
TAccion AccionDe(unsigned c) {
    if (c == 128) return TAccion::Euro;
    if (Entre(c, 192, 194) || c == 200 || Entre(c, 202, 207) || Entre(c, 210, 212) ||
        Entre(c, 217, 219))
        return TAccion::Acentuada;
    if (c == 161 || c == 170 || c == 186 || c == 191 || Entre(c, 195, 199) || c == 201 ||
        c == 209 || c == 213 || c == 214 || c == 216 || c == 220 || c == 221 ||
        Entre(c, 224, 239) || Entre(c, 241, 246) || Entre(c, 248, 253) || c == 255)
        return TAccion::Nacional;
    return TAccion::Copiar;
}

// The names CUPS knows: each queue by its name and by its description.
std::vector<std::pair<std::string, std::string>> ImpresorasInstaladas() {
    std::vector<std::pair<std::string, std::string>> lista;
    for (const auto& cola : ColasInstaladas()) {
        lista.emplace_back(cola.Nombre, cola.Nombre);
        // A description adds a second entry mapped to the same queue name, so BuscarImpresora can
        // match either one.
        if (!cola.Descripcion.empty()) lista.emplace_back(cola.Descripcion, cola.Nombre);
    }
    return lista;
}

// The queue's default resolution in dots per inch; 0 when CUPS does not say.
int ResolucionDe(const std::string& cola) {
    // Both the destination and the info copied from it are owned here and freed before returning,
    // whether or not a resolution was found.
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, cola.c_str(), nullptr);
    if (!destino) return 0;
    int ppp = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destino)) {
        if (ipp_attribute_t* a =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, destino, info, "printer-resolution")) {
            ipp_res_t unidades = IPP_RES_PER_INCH;
            int y = 0;
            int x = ippGetResolution(a, 0, &y, &unidades);
            // Only the horizontal value is used. Dots per centimetre are turned into dots per
            // inch: 80 per cm gives 203.
            ppp = unidades == IPP_RES_PER_CM ? static_cast<int>(std::lround(x * 2.54)) : x;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, destino);
    return ppp;
}

// Owns one zint symbol for one encoding. ZBarcode_Create may return null, which DibujarCodigo
// checks before use.
struct TSimbolo {
    zint_symbol* s;
    TSimbolo() : s(ZBarcode_Create()) {}
    ~TSimbolo() { ZBarcode_Delete(s); }
};

// The barcode as a picture, its modules kept whole; empty when it cannot be encoded.
QImage DibujarCodigo(TTipoCodigoBarras tipo, const std::string& datos) {
    TSimbolo simbolo;
    if (!simbolo.s) return {};
    simbolo.s->symbology = tipo == TTipoCodigoBarras::EAN13    ? BARCODE_EANX
                           : tipo == TTipoCodigoBarras::Code39 ? BARCODE_CODE39
                                                               : BARCODE_CODE128;
    simbolo.s->scale =
        1.0f;  // two pixels per module (room for the text); widened below by a whole factor
    // Codes at ZINT_ERROR or above are failures; lower codes are warnings, and the bitmap is still
    // used.
    if (ZBarcode_Encode_and_Buffer(simbolo.s, reinterpret_cast<const unsigned char*>(datos.data()),
                                   static_cast<int>(datos.size()), 0) >= ZINT_ERROR)
        return {};
    // zint's bitmap is packed RGB with three bytes per pixel and no row padding, while QImage rows
    // may be padded, so each row is copied on its own.
    QImage img(simbolo.s->bitmap_width, simbolo.s->bitmap_height, QImage::Format_RGB888);
    for (int y = 0; y < simbolo.s->bitmap_height; ++y)
        std::memcpy(img.scanLine(y), simbolo.s->bitmap + 3 * y * simbolo.s->bitmap_width,
                    3 * simbolo.s->bitmap_width);
    return img;
}

}  // namespace

// Lists the queues with their printer-info text. The result is nullopt only when the last CUPS
// error says the service is unavailable, so an empty list can also mean a reachable server with no
// queues. The destinations are freed before either outcome is returned.
std::optional<std::vector<TColaImpresion>> ColasDelServicio() {
    std::vector<TColaImpresion> colas;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const bool alcanzado = cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    for (int i = 0; i < n; ++i) {
        const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
        colas.push_back({dests[i].name, info ? info : ""});
    }
    cupsFreeDests(n, dests);
    if (!alcanzado) return std::nullopt;
    return colas;
}

// For callers that do not care why there are no queues: an unreachable service and an empty server
// give the same empty list.
std::vector<TColaImpresion> ColasInstaladas() {
    return ColasDelServicio().value_or(std::vector<TColaImpresion>{});
}

// Maps a configured name to a queue name through the best-scoring name or description, or returns
// empty when no candidate shares a character at any position.
std::string ColaPara(const std::string& nombre) {
    auto instaladas = ImpresorasInstaladas();
    std::vector<std::string> nombres;
    for (const auto& [n, cola] : instaladas) nombres.push_back(n);
    int i = BuscarImpresora(nombres, nombre);
    return i < 0 ? "" : instaladas[static_cast<size_t>(i)].second;
}

// Each candidate scores the positions where it equals the sought name, compared only up to the
// shorter length. A higher score wins; on a tie the shorter name wins, and the earlier of two
// equal lengths stays. A best score of 0 gives -1. Example: seeking "caja" among "caja_2" (4) and
// "cab" (2) picks "caja_2"; among "caja_2" and "cajaX", both score 4, and the shorter "cajaX"
// wins.
int BuscarImpresora(const std::vector<std::string>& nombres, const std::string& buscado) {
    int mejor = -1, mejorPuntos = 0;
    size_t mejorLargo = 3000;
    for (size_t i = 0; i < nombres.size(); ++i) {
        const std::string& n = nombres[i];
        int puntos = 0;
        for (size_t p = 0; p < std::min(n.size(), buscado.size()); ++p)
            puntos += n[p] == buscado[p];
        if (puntos < mejorPuntos) continue;
        if (n.size() < mejorLargo || puntos > mejorPuntos) {
            mejor = static_cast<int>(i);
            mejorPuntos = puntos;
            mejorLargo = n.size();
        }
    }
    return mejorPuntos == 0 ? -1 : mejor;
}

// The notation is read from its second character on, as '#'-separated decimal codes. Each code is
// treated as a code point and encoded with the given page, so "#65#66" gives two bytes. Empty
// pieces, from "##" or a trailing '#', add nothing, and an empty notation gives no bytes.
std::string SecuenciaABytes(const std::string& notacion, const std::string& codePage) {
    std::string bytes;
    if (notacion.empty()) return bytes;
    auto pagina = platform::SingleByteCodePage::Of(codePage);
    size_t inicio = 1;
    while (inicio <= notacion.size()) {
        size_t fin = notacion.find('#', inicio);
        std::string pieza =
            notacion.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        if (!pieza.empty()) {
            // Anything but a whole decimal number stands for the byte 0.
            long codigo = 0;
            const char* finPieza = pieza.data() + pieza.size();
            auto leido = std::from_chars(pieza.data(), finPieza, codigo);
            if (leido.ec != std::errc() || leido.ptr != finPieza) codigo = 0;
            bytes += static_cast<char>(pagina.Encode(static_cast<char32_t>(codigo)));
        }
        if (fin == std::string::npos) break;
        inicio = fin + 1;
    }
    return bytes;
}

TImpresora::TImpresora(std::string idioma, std::string codePage)
    : FCodePage(std::move(codePage)),
      FUtilsImpresion(std::move(idioma)),
      FAnsi(platform::SingleByteCodePage::Of(FCodePage)) {}

TImpresora::~TImpresora() = default;

// A name that no queue matches is kept as given and is still tried as a queue name by
// IniciarImpresion.
void TImpresora::SetNombreImpresora(const std::string& nombre) {
    std::string cola = ColaPara(nombre);
    FNombreImpresora = cola.empty() ? nombre : cola;
}

// Re-encodes one byte: decoded with the Ansi page, then encoded with the OEM page.
std::string TImpresora::ConvertirOem(unsigned char c) const {
    return std::string(1, static_cast<char>(FOem.Encode(FAnsi.Decode(c))));
}

// Exempt languages keep the byte. Otherwise the listed byte ranges become 'A', 'E', 'I', 'O' or
// 'U', and any other byte is kept.
char TImpresora::QuitarAcento(unsigned char c) const {
    if (FUtilsImpresion.IdiomaExento()) return static_cast<char>(c);
    if (Entre(c, 192, 194) || c == 196) return 'A';
    if (Entre(c, 200, 203)) return 'E';
    if (Entre(c, 204, 207)) return 'I';
    if (Entre(c, 210, 212) || c == 214) return 'O';
    if (Entre(c, 217, 220)) return 'U';
    return static_cast<char>(c);
}

// Handles the byte at p. A "##" pair toggles raw mode, produces nothing and moves p past the
// second '#'. In raw mode, and for a lone '#', the byte is copied as is. n counts the bytes added,
// which PrepararLinea later uses to cut its result.
void TImpresora::TraducirCaracter(const std::string& texto, size_t& p, bool& bruto,
                                  std::string& salida, size_t& n) const {
    auto c = static_cast<unsigned char>(texto[p]);
    if (c == '#' && p + 1 < texto.size() && texto[p + 1] == '#') {
        bruto = !bruto;
        ++p;
        return;
    }
    std::string bytes(1, static_cast<char>(c));
    if (!bruto && c != '#') {
        switch (AccionDe(c)) {
            case TAccion::Copiar:
                break;
            case TAccion::Euro:
                bytes = SecuenciaABytes(FFormat.sSecEuro, FCodePage);
                // A Euro sequence that yields no bytes, such as an empty setting, falls back to
                // the converted byte.
                if (bytes.empty()) bytes = ConvertirOem(c);
                break;
            case TAccion::Acentuada:
                // Accented bytes are converted only when the start sequence contains this
                // fragment; otherwise QuitarAcento replaces them.
                bytes = FFormat.sInicio.find("27#116#19") != std::string::npos
                            ? ConvertirOem(c)
                            : std::string(1, QuitarAcento(c));
                break;
            case TAccion::Nacional:
                if (!FUtilsImpresion.IdiomaExento()) bytes = ConvertirOem(c);
                break;
        }
    }
    salida += bytes;
    n += bytes.size();
}

std::pair<std::string, size_t> TImpresora::PrepararLinea(const std::string& linea) const {
    // Page-number placeholders: the page count is never kept, so the number is 0.
    std::string texto = linea;
    const std::string marca = "##NUM_PAG";
    // A placeholder is the marker, optional width digits, then C, D or I; the letter and the two
    // characters after it are replaced as well. Width 5 gives "  0  " with C, "    0" with D and
    // "0    " with I; no width gives an empty field. Any other letter leaves the text as it is,
    // and the search goes on.
    for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + 1)) {
        size_t q = p + marca.size();
        size_t ancho = 0;
        while (q < texto.size() && std::isdigit(static_cast<unsigned char>(texto[q])))
            ancho = ancho * 10 + (texto[q++] - '0');
        // A marker whose digits run to the end of the text stops all further replacement.
        if (q >= texto.size()) break;
        char letra = texto[q];
        if (letra != 'C' && letra != 'D' && letra != 'I') continue;
        std::string campo;
        if (ancho > 0) {
            size_t izquierda = letra == 'C' ? (ancho - 1) / 2 : letra == 'D' ? ancho - 1 : 0;
            campo = std::string(izquierda, ' ') + "0" + std::string(ancho - 1 - izquierda, ' ');
        }
        texto.replace(p, std::min(q + 3, texto.size()) - p, campo);
    }
    std::string traducido;
    size_t n = 0;
    bool bruto = false;
    for (size_t p = 0; p < texto.size(); ++p) TraducirCaracter(texto, p, bruto, traducido, n);
    // The added NUL gives the text a terminator byte at its end. Afterwards, enviar takes n bytes,
    // or every byte but the last when compensation removed spaces and t became shorter than n, so
    // the line sent is never longer than the translated bytes.
    traducido += '\0';
    std::u32string unicode = FAnsi.DecodeAll(traducido);
    std::string compensado =
        FUtilsImpresion.TratarLinea(QString::fromStdU32String(unicode).toStdString());
    std::string t = FAnsi.EncodeAll(QString::fromStdString(compensado).toStdU32String());
    size_t enviar = n <= t.size() ? n : t.size() - 1;
    return {t.substr(0, enviar), enviar};
}

// Finds the first line that holds a start marker, takes the text up to the matching end marker as
// the data, and removes that whole line. Later lines and markers are left as they are. A start
// marker with no end marker still removes the line and returns its type, with empty data.
// Returning right after the erase means the invalidated iterator is never used again.
TTipoCodigoBarras TImpresora::ExtraerCodigoBarras(std::vector<std::string>& lineas,
                                                  std::string& datos) {
    struct TMarca {
        const char* inicio;
        const char* fin;
        TTipoCodigoBarras tipo;
    };
    static const TMarca kMarcas[] = {{"#INIBC#", "#FINBC#", TTipoCodigoBarras::EAN13},
                                     {"#INIBC39#", "#FINBC39#", TTipoCodigoBarras::Code39},
                                     {"#INIBC128#", "#FINBC128#", TTipoCodigoBarras::Code128}};
    datos.clear();
    for (auto it = lineas.begin(); it != lineas.end(); ++it) {
        for (const auto& m : kMarcas) {
            auto p = it->find(m.inicio);
            if (p == std::string::npos) continue;
            p += std::strlen(m.inicio);
            auto fin = it->find(m.fin, p);
            if (fin != std::string::npos) datos = it->substr(p, fin - p);
            lineas.erase(it);
            return m.tipo;
        }
    }
    return TTipoCodigoBarras::Ninguno;
}

// ---------------------------------------------------------------- raw job

bool TImpresora::IniciarImpresion(bool) {
    // Each job starts with a cleared error and a closed state, so after a failed start
    // FinalizarImpresion does nothing.
    FMsgError.clear();
    FAbierto = false;
    // The destination is looked up only to prove it exists and is freed at once; the job later
    // goes to the queue by name.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, FNombreImpresora.c_str(), nullptr);
    if (!dest) {
        FMsgError = "Al intentar conectar la impresora " + FNombreImpresora + " dió un error " +
                    std::to_string(static_cast<int>(cupsLastError())) +
                    ".Compruebe si la impresora definida para este terminal existe realmente y su "
                    "diseño asociado para este "
                    "tipo de documento es correcto";
        return false;
    }
    cupsFreeDests(1, dest);
    FCola = FNombreImpresora;
    FTrabajo = SecuenciaABytes(FFormat.sInicio, FCodePage);
    // A lines-per-page sequence is added when either of its parts is more than a lone '#'. It
    // sends FnLineasPagina + 1 between the two parts. Example: FnLineasPagina 40, sAntesNLin
    // "#1#2" and an empty sDespuNLin build "#1#2#41#", which gives the bytes 1, 2 and 41.
    if ((!FFormat.sAntesNLin.empty() && FFormat.sAntesNLin != "#") ||
        (!FFormat.sDespuNLin.empty() && FFormat.sDespuNLin != "#")) {
        FTrabajo += SecuenciaABytes(FFormat.sAntesNLin + "#" + std::to_string(FnLineasPagina + 1) +
                                        "#" + FFormat.sDespuNLin,
                                    FCodePage);
    }
    FAbierto = true;
    return true;
}

void TImpresora::EnviarLineasImpresora() {
    for (const auto& linea : FLineas) {
        if (linea.bruto) {
            FTrabajo += linea.texto;
        } else {
            // No separator is added between lines, so any line break must already be in the text.
            // Only the n bytes that PrepararLinea reports are appended.
            auto [bytes, n] = PrepararLinea(platform::ToCodePage(linea.texto, FCodePage));
            FTrabajo.append(bytes, 0, n);
        }
    }
}

void TImpresora::FinalizarImpresion(bool) {
    // Runs only after a successful IniciarImpresion. The job buffer is emptied whatever the
    // outcome, so a failed job is never sent again.
    if (!FAbierto) return;
    FTrabajo += SecuenciaABytes(FFormat.sFinal, FCodePage);
    std::string error;
    if (!EnviarTrabajo(FCola, CUPS_FORMAT_RAW, FTrabajo, error)) FMsgError = error;
    FTrabajo.clear();
    FAbierto = false;
}

bool TImpresora::EnviarTrabajo(const std::string& cola, const std::string& formato,
                               const std::string& datos, std::string& error,
                               const TOpcionesTrabajo& opciones) {
    // Options are freed as soon as the job exists. cupsFinishDocument is evaluated before "&& ok",
    // so it runs even after a failed start or write and the job is closed. On failure the error
    // text is the last CUPS error.
    int numOpciones = 0;
    cups_option_t* opcionesCups = nullptr;
    for (const auto& [nombre, valor] : opciones)
        numOpciones = cupsAddOption(nombre.c_str(), valor.c_str(), numOpciones, &opcionesCups);
    int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, cola.c_str(), FNombreDocumento.c_str(),
                                numOpciones, opcionesCups);
    cupsFreeOptions(numOpciones, opcionesCups);
    if (trabajo == 0) {
        error = cupsLastErrorString();
        return false;
    }
    bool ok =
        cupsStartDocument(CUPS_HTTP_DEFAULT, cola.c_str(), trabajo, FNombreDocumento.c_str(),
                          formato.c_str(), 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.data(), datos.size()) == HTTP_STATUS_CONTINUE;
    ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, cola.c_str()) == IPP_STATUS_OK && ok;
    if (!ok) error = cupsLastErrorString();
    return ok;
}

// ---------------------------------------------------------------- picture path

bool TImpresora::Print(std::string& error) {
    // Only the text of each line is kept; the raw flag is not looked at, so raw lines are drawn as
    // text.
    std::vector<std::string> lineas;
    for (const auto& l : FLineas) lineas.push_back(l.texto);
    return ImprimirComoImagen(std::move(lineas), error);
}

QImage TImpresora::ConstruirImagen(std::vector<std::string> lineas) {
    FUtilsImpresion.QuitarFormato(lineas);
    std::string datos;
    TTipoCodigoBarras tipo = ExtraerCodigoBarras(lineas, datos);
    // Compensation runs after the barcode line has been removed, so that line never reaches the
    // picture.
    for (auto& l : lineas) l = FUtilsImpresion.TratarLinea(l);

    QImage medida(1, 1, QImage::Format_RGB32);
    QFont fuente("Courier New");
    fuente.setPointSizeF(60);
    QFontMetricsF metricas(fuente, &medida);
    const int W =
        Redondear(metricas.horizontalAdvance("123456789012345678901234567890123456789012"));
    const int H = Redondear(metricas.height());
    const int altoTexto = static_cast<int>(lineas.size()) * H;

    QImage codigo = tipo != TTipoCodigoBarras::Ninguno && !datos.empty()
                        ? DibujarCodigo(tipo, datos)
                        : QImage();
    int altoCodigo = 0, anchoCodigo = 0, arribaCodigo = 0, izquierdaCodigo = 0;
    if (!codigo.isNull()) {
        // The barcode is a third of W high. Its width is a whole multiple of zint's width, up to
        // two thirds of W for EAN-13 and 0.8 W otherwise, or zint's own width when that is already
        // wider. Example: zint width 230 and W 1500 give a limit of 1000 for EAN-13, factor 4 and
        // width 920.
        altoCodigo = Redondear(W / 3.0);
        int anchoMaximo =
            tipo == TTipoCodigoBarras::EAN13 ? Redondear(W * 2.0 / 3.0) : Redondear(W * 0.8);
        int factor =
            std::max(1, anchoMaximo / codigo.width());  // whole modules keep the bars exact
        codigo = codigo.scaled(codigo.width() * factor, altoCodigo, Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
        anchoCodigo = codigo.width();
        // The barcode sits a quarter of its height below the text, and the page leaves another
        // quarter below it. Code 39 is centred on W, EAN-13 is centred within 85% of W, and Code
        // 128 starts at the left edge.
        arribaCodigo = altoTexto + Redondear(altoCodigo / 4.0);
        izquierdaCodigo = tipo == TTipoCodigoBarras::Code39 ? Redondear((W - anchoCodigo) / 2.0)
                          : tipo == TTipoCodigoBarras::EAN13
                              ? Redondear((0.85 * W - anchoCodigo) / 2.0)
                              : 0;
    }
    // The minimum of 1 keeps the image valid for a report with no lines.
    const int alto =
        std::max(1, altoTexto + (codigo.isNull() ? 0 : altoCodigo + Redondear(altoCodigo / 2.0)));
    QImage imagen(W, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setPen(Qt::black);
    pintor.drawRect(0, 0, W - 1, alto - 1);
    QFont negrita = fuente;
    negrita.setBold(true);
    // The bold font is narrowed so each character takes one pixel less than W/42 rounded. Example:
    // with W/42 = 36, characters get 35 pixels and the stretch is 97.
    double anchoCaracter = Redondear(W / 42.0) - 1;
    negrita.setStretch(std::clamp(Redondear(100.0 * anchoCaracter / (W / 42.0)), 1, 4000));
    pintor.setFont(negrita);
    for (size_t i = 0; i < lineas.size(); ++i) {
        QRect banda(0, static_cast<int>(i) * H, W, H);
        // Each line is clipped to its own band, so a line wider or taller than its band is cut
        // there instead of spilling onto the next.
        pintor.setClipRect(banda);
        pintor.drawText(banda, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                        QString::fromStdString(lineas[i]));
    }
    pintor.setClipping(false);
    if (!codigo.isNull()) pintor.drawImage(izquierdaCodigo, arribaCodigo, codigo);
    pintor.end();
    // Threshold conversion turns each pixel black or white by brightness alone, with no dithering
    // pattern.
    return imagen.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

bool TImpresora::ImprimirComoImagen(std::vector<std::string> lineas, std::string& error) {
    try {
        QImage imagen = ConstruirImagen(std::move(lineas));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!imagen.save(&buffer, "PNG")) throw std::runtime_error("no se pudo componer la imagen");
        // The queue is looked up again by name. When nothing matches, the CUPS default destination
        // is used, and having no default is an error.
        std::string cola = ColaPara(FNombreImpresora);
        if (cola.empty()) {
            const char* defecto = cupsGetDefault2(CUPS_HTTP_DEFAULT);
            if (!defecto) throw std::runtime_error("No hay impresora predeterminada");
            cola = defecto;
        }
        std::string fallo;
        // As drawn: one pixel of the picture per dot of the printer, never turned, from the
        // page's top left corner (what does not fit the page is cut). A printer that does not
        // say its resolution takes the picture's own.
        int ppp = ResolucionDe(cola);
        // dotsPerMeterX times 0.0254 gives dots per inch: 3780 dots per metre gives 96.
        if (ppp <= 0) ppp = static_cast<int>(std::lround(imagen.dotsPerMeterX() * 0.0254));
        const TOpcionesTrabajo comoDibujada{{"orientation-requested", "3"},
                                            {"pdftopdfAutoRotate", "false"},
                                            {"ppi", std::to_string(ppp)},
                                            {"position", "top-left"}};
        if (!EnviarTrabajo(cola, "image/png",
                           std::string(png.constData(), static_cast<size_t>(png.size())), fallo,
                           comoDibujada))
            throw std::runtime_error(fallo);
        return true;
    } catch (const std::exception& e) {
        // Every failure, from composing the picture to submitting it, comes back as one message,
        // which is also kept in FMsgError.
        error = std::string("Ha ocurrido un error en la impresión") + ": " + e.what();
        FMsgError = error;
        return false;
    }
}
