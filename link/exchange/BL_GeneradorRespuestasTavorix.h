#pragma once
// Writes what the POS reads: reply files (OK/KO) named after the request, and journal files
// (.cd) for every operation. Files that cannot reach the responses folder wait in a local
// spool and are delivered, in order, as soon as the folder is back.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "common/BE_ConfigService.h"
#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/exchange/BL_LogOperaciones.h"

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
    void SetLog(std::shared_ptr<TLogOperaciones> log) { log_ = std::move(log); }
    TLogOperaciones& LogOperaciones() { return *log_; }
    void SetCarpetaSpool(std::filesystem::path carpeta) { spool_ = std::move(carpeta); }
    const std::filesystem::path& CarpetaSpool() const { return spool_; }
    // The clock used for dates and journal names (tests fix it).
    void SetReloj(std::function<Reloj::time_point()> reloj) { reloj_ = std::move(reloj); }

    // Builds the body for the operation's kind and writes the files its kind calls for.
    // Sale and charge-by-amount replies first settle their rounding fields.
    void GenerarRespuesta(TBEOperacionTavorix& op);
    void GenerarFicheroAutomaticoCDPago(int32_t importe);
    void GenerarFicheroAutomaticoCDIngreso(int32_t importe);

    // Moves spooled files into the responses folder, oldest first, while it is reachable.
    // Returns how many are still waiting.
    size_t EntregarPendientes();

    // The pieces of a reply, exposed for checking.
    std::string ConstruirCuerpo(const TBEOperacionTavorix& op, int32_t fecha) const;
    std::string NombreDiario(const TBEOperacionTavorix& op) const;
    static void AjustarRedondeo(TBEOperacionTavorix& op, bool respuestaAlSuperarTotal,
                                bool redondeoFavorCliente);
    static std::filesystem::path CarpetaSpoolPorDefecto();

  private:
    void EscribirRespuesta(const TBEOperacionTavorix& op, const std::string& cuerpo);
    void EscribirDiario(const TBEOperacionTavorix& op, const std::string& cuerpo);
    void GenerarAutomatico(TTipoOperacionTavorix tipo, int32_t importe);
    // Puts a file under its final name in the responses folder, or in the spool.
    void Entregar(const std::string& nombre, const std::string& contenido, bool anotarEnLog);
    bool Mover(const std::filesystem::path& carpeta, const std::string& nombre,
               const std::string& contenido, bool anotarEnLog);
    std::string CodePage() const;

    TRegWinTavorix5* config_ = nullptr;
    const TBEConfigService* configService_ = nullptr;
    std::shared_ptr<TLogOperaciones> log_;
    std::filesystem::path spool_;
    std::function<Reloj::time_point()> reloj_;
};
