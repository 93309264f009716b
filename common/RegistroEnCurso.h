#pragma once
// The in-progress record ("EnCurso.txt" in the folder "EnCurso" under the requests folder):
// the request under way, the device's operation id once the device has accepted it, and the
// reply files being put in place. Recovery after a crash reads it to finish what was started,
// never doing a step twice.
//
// The first five CR LF lines are the kind's ordinal, the request's base name and extension,
// the operation id and the date. Records of this version add a line "TVX2" and below it the
// request's bytes ("P", escaped) and the delivery lines; names and bytes are kept percent-
// escaped, so any name survives. Older
// records (five lines, names in the code page) are still read.
//
// Later changes are appended as state blocks (a line "S <id> <A|-> <F|-> <count>" and that
// many delivery lines), each replacing the id, the flags and the deliveries before it: one
// flush of the file instead of a new file and a flush of its folder. A block cut short by a
// crash (the text ends inside it) is ignored.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kCarpetaEnCurso = "EnCurso";
inline constexpr const char* kFicheroEnCurso = "EnCurso.txt";

// A reply file staged beside its final name: renaming `Preparado` to `Nombre` in its folder
// delivers it. Once `Preparado` is gone the file was delivered.
struct TEntregaEnCurso {
    enum class Carpeta : char { Respuestas = 'R', Spool = 'S' };
    Carpeta Destino = Carpeta::Respuestas;
    std::string Preparado;
    std::string Nombre;
    bool Anotar = false;  // the name goes into the operation log once delivered
    bool operator==(const TEntregaEnCurso&) const = default;
};

struct TRegistroEnCurso {
    int32_t Tipo = 0;  // ordinal of the kind
    std::string Nombre;
    std::string Extension;
    int32_t OperationId = -1;
    int32_t Fecha = 0;
    bool RespuestaAnticipada = false;  // a sale answered before its end (the early reply)
    // The operation's answer is among the deliveries: what remains is putting them in place
    // and marking the operation (OperationId, when above 0) imported on the device.
    bool Respondida = false;
    std::vector<TEntregaEnCurso> Entregas;
    // The request's bytes as they were read when it was taken (a line "P" of the record); none
    // in records that kept them in a copy beside the record instead.
    std::optional<std::string> Peticion;
    bool FormatoAntiguo = false;  // read from a five-line record, which takes no appended state

    std::string NombreCompleto() const;
    std::string Texto() const;
    // nullopt when the text has fewer than three lines. An operation id that is missing or
    // not a number reads as 0.
    static std::optional<TRegistroEnCurso> Leer(const std::string& texto,
                                                const std::string& codePage);
    // Writes <dirPeticiones>/EnCurso/EnCurso.txt durably, replacing the old one in one step.
    bool Guardar(const std::filesystem::path& dirPeticiones) const;
    // Appends the id, flags and deliveries to the record Guardar wrote (writes it whole when
    // it cannot be appended to).
    bool Actualizar(const std::filesystem::path& dirPeticiones);
    std::string TextoEstado() const;
    bool operator==(const TRegistroEnCurso&) const = default;
};

// Bytes outside printable ASCII, spaces and '%' as %XX; the rest as they are.
std::string EscaparNombre(const std::string& bytes);
std::optional<std::string> DesescaparNombre(const std::string& texto);
