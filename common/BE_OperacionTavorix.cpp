/*
 * Implements the operation's helpers: the copy routines, the values derived from its request and
 * response, and its per-kind properties. Those properties come from InfoTipo, which supplies the
 * permission flag, the parameter form, the busy-mark rule and the file letter for each kind.
 * RegistroEnCurso builds the in-progress record from the operation and today's date. SaveEnCurso
 * hands that record to TFicheroEnCurso to replace the stored one.
 */
#include "common/BE_OperacionTavorix.h"

#include <ctime>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/SystemInfo.h"

void TBEOperacionTavorixResponse::Assign(const TBEOperacionTavorixResponse& o) {
    Piezas = o.Piezas;
    Resultado = o.Resultado;
    ImporteIn = o.ImporteIn;
    ImporteOut = o.ImporteOut;
    ImporteRedondeado = o.ImporteRedondeado;
    ImporteOperacionRedondeado = o.ImporteOperacionRedondeado;
    CambioRedondeado = o.CambioRedondeado;
    RedondeadoFavorCliente = o.RedondeadoFavorCliente;
    CambioNoDisponible = o.CambioNoDisponible;
    ImporteCambioNoDisponible = o.ImporteCambioNoDisponible;
    PiezasOperacion = o.PiezasOperacion;
    MensajeError = o.MensajeError;
}

TBEOperacionTavorix::TBEOperacionTavorix() = default;

TBEOperacionTavorix::TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero,
                                         TTipoEjecucion tipoEjecucion, int32_t importe)
    : Tipo(tipo),
      Request(importe),
      FicheroAsociado(std::move(fichero)),
      TipoEjecucion(tipoEjecucion) {}

TBEOperacionTavorix::TBEOperacionTavorix(TTipoOperacionTavorix tipo, TTipoEjecucion tipoEjecucion,
                                         int32_t importe)
    : Tipo(tipo), Request(importe), TipoEjecucion(tipoEjecucion) {}

TBEOperacionTavorix::TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero,
                                         bool bFicheroCorrecto)
    : Tipo(tipo), FicheroAsociado(std::move(fichero)), FicheroCorrecto(bFicheroCorrecto) {}

TBEOperacionTavorix::TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero,
                                         std::string sMensaje)
    : Tipo(tipo), Request(std::move(sMensaje)), FicheroAsociado(std::move(fichero)) {}

bool TBEOperacionTavorix::NecesitaPermiso() const {
    return InfoTipo(Tipo).NecesitaPermiso;
}

TTipoOperacionTavorix TBEOperacionTavorix::TipoEfectivo() const {
    // A kind sent with its signed amount pays out when the amount is negative.
    bool conImporte = InfoTipo(Tipo).Parametros == TParametrosDispositivo::Importe;
    // For example, a kind sent with its amount and a request of -500 runs as toPago. A kind whose
    // parameters are not an amount keeps its own kind, even with a negative Importe.
    return conImporte && Request.Importe < 0 ? TTipoOperacionTavorix::toPago : Tipo;
}

int32_t TBEOperacionTavorix::CambioNoEntregado() const {
    // The arithmetic is done in 64 bits, so negating the lowest 32-bit value and the subtractions
    // cannot overflow before the final narrowing. For example, in 2000, request 1500 and out -300
    // give 2000-1500-300 = 200. If cancelled, the same figures give 2000-300 = 1700.
    int64_t in = Response.ImporteIn,
            out = Response.ImporteOut < 0 ? -int64_t{Response.ImporteOut} : Response.ImporteOut;
    return static_cast<int32_t>(Response.IsCanceled ? in - out : in - Request.Importe - out);
}

bool TBEOperacionTavorix::UtilizaSemaforo() const {
    // SiAutomatica kinds mark the device busy for any run that is not manual. Nunca kinds fall
    // through to false.
    switch (InfoTipo(Tipo).MarcaOcupado) {
        case TMarcaOcupado::Siempre:
            return true;
        case TMarcaOcupado::SiAutomatica:
            return TipoEjecucion != TTipoEjecucion::teManual;
        case TMarcaOcupado::Nunca:
            break;
    }
    return false;
}

int32_t TBEOperacionTavorix::Fecha() {
    std::tm local = platform::LocalTime(std::chrono::system_clock::now());
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Year Y, month M and day D
    // give Y*10000 + M*100 + D.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string TBEOperacionTavorix::LetraInicialFichero() const {
    return std::string(InfoTipo(Tipo).LetraNombre);
}

std::string TBEOperacionTavorix::GetNombreTerminal(const std::string& nombreConfigurado) {
    return platform::ComputerName(nombreConfigurado);
}

void TBEOperacionTavorix::Assign(const TBEOperacionTavorix& o) {
    Tipo = o.Tipo;
    Request = o.Request;
    Response.Assign(o.Response);
    FicheroAsociado = o.FicheroAsociado;
    TipoEjecucion = o.TipoEjecucion;
    FicheroCorrecto = o.FicheroCorrecto;
    OperationId = o.OperationId;
    Lote = o.Lote;
    UrlProgreso = o.UrlProgreso;
    EnPrimerPlano = o.EnPrimerPlano;
    ImporteCambioNoDisponible = o.ImporteCambioNoDisponible;
    DeBilletes = o.DeBilletes;
    EsImportada = o.EsImportada;
}

TRegistroEnCurso TBEOperacionTavorix::RegistroEnCurso() const {
    TRegistroEnCurso r;
    r.Tipo = Ordinal(Tipo);
    // An operation without a request file records an empty name and extension.
    r.Nombre = FicheroAsociado ? FicheroAsociado->Nombre : "";
    r.Extension = FicheroAsociado ? FicheroAsociado->Extension : "";
    r.OperationId = OperationId;
    r.Lote = Lote;
    // The date is taken when the record is built, not when the operation began.
    r.Fecha = Fecha();
    return r;
}

bool TBEOperacionTavorix::SaveEnCurso(const std::filesystem::path& dirPeticiones) const {
    auto registro = RegistroEnCurso();
    // A fresh TFicheroEnCurso does the replacing on each save. On failure, a diagnostic names the
    // EnCurso folder and the method returns false.
    if (TFicheroEnCurso().Reemplazar(dirPeticiones, registro)) return true;
    platform::Diagnostic("No se pudo escribir el registro de operación en curso en " +
                         (dirPeticiones / kCarpetaEnCurso).string());
    return false;
}
