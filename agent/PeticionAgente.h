#pragma once
// What the amount pad writes into the requests folder: a sale of the typed amount, or a request
// for the link program's menu.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The amount as typed on the pad, kept as its characters: the cents are counted from the
// digits, never through floating point or the locale.
class TImporteTecleado {
  public:
    static constexpr int kLongitudMaxima = 7;
    static constexpr int kDecimales = 2;

    // Without decimals only digits are taken (the configuration password).
    explicit TImporteTecleado(bool conDecimales = true) : conDecimales_(conDecimales) {}

    // A digit, or '.' or ',' for the decimal separator; false when the key is not taken (not
    // such a key, a second separator, a third decimal, or the field is full).
    bool Tecla(QChar tecla);
    void Retroceso();
    void Limpiar() { texto_.clear(); }
    bool Vacio() const { return texto_.isEmpty(); }
    // As typed, with `separador` for the decimal point.
    QString Texto(QChar separador = QLatin1Char('.')) const;
    // The amount in cents (12.5 -> 1250).
    int32_t Centimos() const;

  private:
    bool conDecimales_;
    QString texto_;  // digits and at most one '.'
};

// Reads the clock once: the date and the time in a request name come from the same moment.
using TReloj = std::function<QDateTime()>;

struct TPeticionAgente {
    char letra;
    QString identificador;
    QDateTime momento;
    std::string contenido;
    // The till's code page, which the identifier must fit (IdentificadorAgente.h).
    std::string paginaCodigos;
    // Its name, `segundos` after its moment (NombreFicheroPeticion): written under the first
    // that is free, so a request never replaces another.
    std::string Nombre(int segundos = 0) const;
};

// Letter, identifier, date "yyyyMMdd", time "HHmmss", ".txt": VCAJA120240115103000.txt. The
// name is UTF-8, as every file name on the till (the link gives it back so in its replies).
std::string NombreFicheroPeticion(char letra, const QString& identificador,
                                  const QDateTime& momento);
// Three lines ended by CR LF: the cents, "1"/"0" for the foreground, the identifier; in the
// till's code page `paginaCodigos`, as every request.
TPeticionAgente PeticionVenta(int32_t centimos, bool primerPlano, const QString& identificador,
                              const QDateTime& momento, const std::string& paginaCodigos);
// An empty file.
TPeticionAgente PeticionMenu(const QString& identificador, const QDateTime& momento,
                             const std::string& paginaCodigos);

// Writes the request whole into `carpeta` through the requests-folder writer, under its first
// free name. An empty text when written; otherwise what went wrong, for the operator (nothing
// is written): an identifier the till's code page or a file name cannot hold is one.
QString EscribirPeticion(const QString& carpeta, const QString& identificador,
                         const TPeticionAgente& peticion);
