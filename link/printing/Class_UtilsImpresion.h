#pragma once
// Report text formatting shared by both ways of printing: removal of raw sections, and the
// column compensation that keeps a fixed-width layout aligned around double-width and
// zero-width characters.
#include <string>
#include <vector>

class TUtilsImpresion {
  public:
    explicit TUtilsImpresion(std::string sIdioma = "") : FsIdioma(std::move(sIdioma)) {}

    // Drops a trailing CR LF and every "##...##" raw section of each line.
    void QuitarFormato(std::vector<std::string>& slTexto) const;
    // The compensated text (UTF-8 in and out).
    std::string TratarLinea(const std::string& sLinea) const;

    // Languages whose characters the raw translation leaves unchanged.
    bool IdiomaExento() const;
    bool Tailandes() const { return FsIdioma == "TH"; }
    const std::string& Idioma() const { return FsIdioma; }

  private:
    std::string FsIdioma;
};
