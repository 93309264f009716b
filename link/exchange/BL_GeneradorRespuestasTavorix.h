#pragma once
// Writes what the POS reads: reply files (OK/KO) named after the request, and journal files
// (.cd) for every operation. Files that cannot reach the responses folder wait in a local
// spool and are delivered, in order, as soon as the folder is back (ReplyDelivery).
//
// Between AbrirLote and CerrarLote the files are collected instead of delivered, so that the
// worker can record them before they appear (exactly once across a crash).
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/BE_ConfigService.h"
#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/ReplyDelivery.h"

class TGeneradorRespuestasTavorix {
  public:
    using Reloj = std::chrono::system_clock;

    TGeneradorRespuestasTavorix(std::string sExtensionOK, std::string sExtensionKO);

    std::string ExtensionOK;
    std::string ExtensionKO;

    void SetConfig(TRegWinTavorix5& config) { config_ = &config; }
    void SetConfigService(const TBEConfigService& configService) {
        configService_ = &configService;
    }
    void SetLog(std::shared_ptr<TLogOperaciones> log);
    TLogOperaciones& LogOperaciones() { return *log_; }
    void SetCarpetaSpool(std::filesystem::path carpeta) { entrega_.SetSpool(std::move(carpeta)); }
    ReplyDelivery& Entrega() { return entrega_; }
    const ReplyDelivery& Entrega() const { return entrega_; }

    // Collects the files of the replies generated from here on instead of delivering them.
    void AbrirLote() { lote_.emplace(); }
    std::vector<ReplyFile> CerrarLote();
    const std::filesystem::path& CarpetaSpool() const { return entrega_.Spool(); }
    // The clock used for dates and journal names (tests fix it).
    void SetReloj(std::function<Reloj::time_point()> reloj) { reloj_ = std::move(reloj); }

    // Builds the body for the operation's kind and writes the files its kind calls for.
    // Sale and charge-by-amount replies first settle their rounding fields. A sale answered as
    // soon as its total is reached books its rounding in an automatic journal, less
    // `redondeoAnotado`, what its earlier journals booked (those of its early reply); returns
    // what its journals have booked in all.
    int32_t GenerarRespuesta(TBEOperacionTavorix& op, int32_t redondeoAnotado = 0);
    // The automatic journal of a rounding (or of a change of one): a payment of its size when
    // it is negative, in the customer's favour; an income when positive; nothing for 0.
    void AnotarRedondeo(int64_t redondeo);
    void GenerarFicheroAutomaticoCDPago(int32_t importe);
    void GenerarFicheroAutomaticoCDIngreso(int32_t importe);

    // Moves spooled files into the responses folder, oldest first, while it is reachable.
    // Returns how many are still waiting.
    size_t EntregarPendientes() { return entrega_.EntregarPendientes(); }

    // The pieces of a reply, exposed for checking.
    std::string ConstruirCuerpo(const TBEOperacionTavorix& op, int32_t fecha) const;
    // The journal's name as the clock makes it; the delivery uses the first free second from
    // there on (ReplyDelivery), so a journal never replaces another.
    std::string NombreDiario(const TBEOperacionTavorix& op) const;
    // Its journal is named from the clock, not after its request.
    static bool DiarioDeReloj(const TBEOperacionTavorix& op);
    static void AjustarRedondeo(TBEOperacionTavorix& op, bool respuestaAlSuperarTotal,
                                bool redondeoFavorCliente);
    static std::filesystem::path CarpetaSpoolPorDefecto();

  private:
    void EscribirRespuesta(const TBEOperacionTavorix& op, const std::string& cuerpo);
    void EscribirDiario(const TBEOperacionTavorix& op, const std::string& cuerpo);
    // The menu's reply, named by its result: empty when the menu opened; when it did not, a
    // MenuResponse with the MensajeError that says why.
    void EscribirRespuestaMenu(const TBEOperacionTavorix& op);
    void GenerarAutomatico(TTipoOperacionTavorix tipo, int64_t importe);
    // Into the open batch, or delivered at once.
    void Entregar(const std::string& nombre, const std::string& contenido, bool anotarEnLog,
                  bool deReloj = false);
    std::string CodePage() const;

    TRegWinTavorix5* config_ = nullptr;
    const TBEConfigService* configService_ = nullptr;
    std::shared_ptr<TLogOperaciones> log_;
    ReplyDelivery entrega_;
    std::optional<std::vector<ReplyFile>> lote_;
    std::function<Reloj::time_point()> reloj_;
};
