#pragma once
// The till's printer: raw ESC/POS jobs to a receipt printer, or the report drawn as a
// picture for any other printer. CUPS stands in for the system's print spooler.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/printing/Class_UtilsImpresion.h"
#include "platform/CodePage.h"

class QImage;

// Escape sequences, in sequence notation ("#" separated decimal codes, first character skipped).
// Only the ones the printing paths consult are kept; an empty one sends nothing.
struct TSecsFormato {
    std::string sInicio;     // sent when a job starts
    std::string sFinal;      // sent when it ends
    std::string sAntesNLin;  // page length command, before the number of lines
    std::string sDespuNLin;  // and after it
    std::string sSecEuro;    // replaces the euro sign
};

enum class TTipoCodigoBarras { Ninguno, EAN13, Code39, Code128 };

// A print queue CUPS knows: its name, and its description ("printer-info"; may be empty).
struct TColaImpresion {
    std::string Nombre;
    std::string Descripcion;
};

// Every queue CUPS knows, in its order; none when CUPS cannot be reached.
std::vector<TColaImpresion> ColasInstaladas();
// The same, or nothing when no CUPS server answers (none running, or none where CUPS_SERVER
// and the client's settings point), so that "no printer" and "no print service" differ.
std::optional<std::vector<TColaImpresion>> ColasDelServicio();

// The queue the printing task uses for a configured name: the queue whose name or description
// is most like it (BuscarImpresora), or empty when CUPS knows none like it.
std::string ColaPara(const std::string& nombre);

// The index of the printer name sharing most characters in place with `buscado` (shorter
// names win ties, then earlier ones), or -1 when none shares any.
int BuscarImpresora(const std::vector<std::string>& nombres, const std::string& buscado);

// The bytes a sequence in sequence notation gives, in the code page.
std::string SecuenciaABytes(const std::string& notacion, const std::string& codePage);

class TImpresora {
  public:
    TImpresora(std::string idioma, std::string codePage);
    ~TImpresora();
    TImpresora(const TImpresora&) = delete;
    TImpresora& operator=(const TImpresora&) = delete;

    // Resolves the name against the printers CUPS knows (queue names and descriptions).
    void SetNombreImpresora(const std::string& nombre);
    const std::string& NombreImpresora() const { return FNombreImpresora; }
    const std::string& MsgError() const { return FMsgError; }

    void Clear() { FLineas.clear(); }
    void Add(std::string texto) { FLineas.push_back({std::move(texto), false}); }
    // Bytes that reach the printer exactly as given (no translation at all).
    void AddBruto(std::string bytes) { FLineas.push_back({std::move(bytes), true}); }
    void ActualizarFormatosImpresora(const TSecsFormato& formato) { FFormat = formato; }

    // The raw job: open, send the lines, close. One CUPS job of raw bytes.
    [[nodiscard]] bool IniciarImpresion(bool prepararPagina);
    void EnviarLineasImpresora();
    void FinalizarImpresion(bool prepararPagina);

    // The picture path for the current lines.
    [[nodiscard]] bool Print(std::string& error);
    [[nodiscard]] bool ImprimirComoImagen(std::vector<std::string> lineas, std::string& error);
    // The picture that ImprimirComoImagen prints.
    QImage ConstruirImagen(std::vector<std::string> lineas);

    // Text preparation for the raw path (8-bit text in the till's code page).
    std::pair<std::string, size_t> PrepararLinea(const std::string& linea) const;
    void TraducirCaracter(const std::string& texto, size_t& p, bool& bruto, std::string& salida,
                          size_t& n) const;
    char QuitarAcento(unsigned char c) const;
    static TTipoCodigoBarras ExtraerCodigoBarras(std::vector<std::string>& lineas,
                                                 std::string& datos);

  private:
    struct TLinea {
        std::string texto;
        bool bruto;
    };
    std::string ConvertirOem(unsigned char c) const;
    using TOpcionesTrabajo = std::vector<std::pair<std::string, std::string>>;
    [[nodiscard]] bool EnviarTrabajo(const std::string& cola, const std::string& formato,
                                     const std::string& datos, std::string& error,
                                     const TOpcionesTrabajo& opciones = {});

    std::vector<TLinea> FLineas;
    std::string FNombreImpresora;  // as configured, or the CUPS queue it resolved to
    std::string FNombreDocumento = "KESTO";
    TSecsFormato FFormat;
    int FnLineasPagina = 66;
    std::string FMsgError;
    std::string FCodePage;
    TUtilsImpresion FUtilsImpresion;
    platform::SingleByteCodePage FAnsi;
    platform::SingleByteCodePage FOem = platform::SingleByteCodePage::Of("CP850");
    // The raw job under way.
    std::string FCola;
    std::string FTrabajo;
    bool FAbierto = false;
};
