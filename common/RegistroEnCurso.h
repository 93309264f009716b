#pragma once
// The in-progress record ("EnCurso.txt" in the folder "EnCurso" under the requests folder):
// the request under way, the device's operation id once the device has accepted it, and the
// reply files being put in place. Recovery after a crash reads it to finish what was started,
// never doing a step twice.
//
// The record's body: five CR LF lines (the kind's ordinal, the request's base name and
// extension, the operation id and the date), a line "TVX2", the request's bytes ("P", escaped),
// the batch of a closing ("L <id>") and the delivery lines; names and bytes are kept
// percent-escaped, so any name survives. Later changes are state blocks (a line
// "S <id> <A|-> <F|-> <count>", with " <batch>" once a closing's batch is open, and that many
// delivery lines), each replacing the id, the batch, the flags and the deliveries before it.
// "A" is followed by the rounding the early reply booked when that is not 0 ("A-3"); a delivery
// line ends in " U" when it never replaces.
//
// The file is written in place (platform::InPlaceFile), so a crash in a write may leave any
// mix of the old and the new bytes. This version's records are therefore sealed: a first line
// "TVX3 <seal> <body length> <sum>" and, after each state block, a line "C <sum>", each sum
// taken over the record's random seal and the bytes it closes. A body whose sum fails is a
// record that never was (its request was still in the requests folder); a state block whose
// sum fails, and everything after it, is a write the crash cut short (or bytes of an earlier
// record), and the state before it holds.
//
// Records of earlier versions are still read: a body alone ("TVX2", its state blocks without
// sums, a block cut short ignored) or just the five lines, names in the code page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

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
    // Placed only while nothing has `Nombre` (a name made from the clock), never replacing.
    bool SinReemplazar = false;
    bool operator==(const TEntregaEnCurso&) const = default;
};

struct TRegistroEnCurso {
    int32_t Tipo = 0;  // ordinal of the kind
    std::string Nombre;
    std::string Extension;
    int32_t OperationId = -1;
    // The device's batch of a closing, once it is open (a closing has no operation id): the
    // next start follows it when the closing was left under way.
    int32_t Lote = -1;
    int32_t Fecha = 0;
    bool RespuestaAnticipada = false;  // a sale answered before its end (the early reply)
    int32_t RedondeoAnotado = 0;       // the rounding the early reply's journals booked
    // The operation's answer is among the deliveries: what remains is putting them in place
    // and marking the operation (OperationId, when above 0) imported on the device.
    bool Respondida = false;
    std::vector<TEntregaEnCurso> Entregas;
    // The request's bytes as they were read when it was taken (a line "P" of the record); none
    // in records that kept them in a copy beside the record instead.
    std::optional<std::string> Peticion;
    bool FormatoAntiguo = false;  // read from a five-line record
    // Random, new for each record written whole: the seal its sums are taken over. 0 in records
    // of earlier versions.
    uint64_t Sello = 0;

    std::string NombreCompleto() const;
    // The whole record, sealed with `Sello`.
    std::string Texto() const;
    // The state block appended after a change of the id, the flags or the deliveries.
    std::string TextoEstado() const;
    // The record in `texto` (up to its first NUL); nullopt when there is none to act on: a
    // text of fewer than three lines, or a body that cannot be read or fails its sum. An
    // operation id that is missing or not a number reads as 0.
    static std::optional<TRegistroEnCurso> Leer(const std::string& texto,
                                                const std::string& codePage);

  private:
    std::string TextoCuerpo() const;
    static std::optional<TRegistroEnCurso> LeerCuerpo(const std::string& texto,
                                                      const std::string& codePage);
    void LeerEstados(const std::string& texto);

  public:
    bool operator==(const TRegistroEnCurso&) const = default;
};

// The record's file. A take writes the new record over the last one in place; later states are
// appended. A record read from disk, or one that can no longer be appended to, is written whole
// through a new file renamed over the old one, as the operation it holds is already under way.
class TFicheroEnCurso {
  public:
    // The take's write: the record whole, with a new seal.
    [[nodiscard]] bool Guardar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r);
    // Appends `r`'s state, or writes `r` whole in a new file when it cannot be appended.
    [[nodiscard]] bool Actualizar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r);
    // `r` whole, with a new seal, in a new file renamed over the record.
    [[nodiscard]] bool Reemplazar(const std::filesystem::path& dirPeticiones, TRegistroEnCurso& r);
    // The record reads as empty, on disk (see platform::InPlaceFile::Clear); nothing else
    // stays in the folder.
    void Vaciar(const std::filesystem::path& dirPeticiones);

  private:
    // Room for a usual record: a few lines and a small request.
    static constexpr size_t kReserva = 4096;
    platform::InPlaceFile fichero_{kFicheroEnCurso, kReserva};
};

// The record's text as written: the bytes up to the first NUL.
std::string TextoDeRegistro(const std::string& leido);

// Bytes outside printable ASCII, spaces and '%' as %XX; the rest as they are.
std::string EscaparNombre(const std::string& bytes);
std::optional<std::string> DesescaparNombre(const std::string& texto);
