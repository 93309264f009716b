#pragma once
// The daily operation log: one line per request taken and per reply written, for support
// staff reading it on the till.
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/CodePage.h"

class TLogOperaciones {
  public:
    // <documents>/TavorixLink/Logs
    static std::filesystem::path CarpetaPorDefecto();

    explicit TLogOperaciones(std::filesystem::path carpeta = CarpetaPorDefecto())
        : carpeta_(std::move(carpeta)) {}

    // Appends "hh:nn:ss --> texto" to today's file in the code page. A failure never reaches
    // the caller: it goes to the diagnostic log, and false is returned.
    [[nodiscard]] bool Escribir(const std::string& texto,
                                const std::string& codePage = platform::kDefaultCodePage) const;
    // Deletes the files (not folders, not hidden ones) last written more than `dias` days ago.
    void Purgar(int dias) const;

    std::filesystem::path FicheroDe(std::chrono::system_clock::time_point momento) const;
    const std::filesystem::path& Carpeta() const { return carpeta_; }

  private:
    std::filesystem::path carpeta_;
};
