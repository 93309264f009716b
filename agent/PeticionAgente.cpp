/*
 * Implements the typed-amount buffer and the building and writing of the two request kinds.
 * TImporteTecleado keeps keys as characters and counts cents from the digits. PeticionVenta and
 * PeticionMenu fill a TPeticionAgente. EscribirPeticion checks the identifier and the folder
 * before giving the name function and the content to the shared writer.
 */
#include "agent/PeticionAgente.h"

#include <QObject>

#include "agent/IdentificadorAgente.h"
#include "common/EscrituraPeticion.h"
#include "platform/CodePage.h"

bool TImporteTecleado::Tecla(QChar tecla) {
    // The limit of seven characters includes the separator.
    if (texto_.size() >= kLongitudMaxima) return false;
    const int separador = texto_.indexOf(QLatin1Char('.'));
    if (tecla == QLatin1Char('.') || tecla == QLatin1Char(',')) {
        if (!conDecimales_ || separador >= 0) return false;
        texto_ += QLatin1Char('.');
        return true;
    }
    if (tecla < QLatin1Char('0') || tecla > QLatin1Char('9')) return false;
    // A third decimal is refused. With "12.34" and the separator at index 2, 5 - 2 - 1 = 2 digits
    // already follow it.
    if (separador >= 0 && texto_.size() - separador - 1 >= kDecimales) return false;
    texto_ += tecla;
    return true;
}

void TImporteTecleado::Retroceso() {
    texto_.chop(1);
}

QString TImporteTecleado::Texto(QChar separador) const {
    // A separator typed first reads as "0,".
    QString texto = texto_.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + texto_ : texto_;
    texto.replace(QLatin1Char('.'), separador);
    return texto;
}

// For "12.5", the digits give 125 with one decimal, and the loop multiplies once more to 1250. For
// "12", decimales stays -1, so the loop multiplies twice to 1200. Seven characters at most keep
// the result under 999,999,900, which fits int32_t.
int32_t TImporteTecleado::Centimos() const {
    int32_t centimos = 0;
    int decimales = -1;
    for (QChar c : texto_) {
        if (c == QLatin1Char('.')) {
            decimales = 0;
            continue;
        }
        centimos = centimos * 10 + (c.unicode() - '0');
        if (decimales >= 0) ++decimales;
    }
    for (int d = std::max(decimales, 0); d < kDecimales; ++d) centimos *= 10;
    return centimos;
}

std::string NombreFicheroPeticion(char letra, const QString& identificador,
                                  const QDateTime& momento) {
    return std::string(1, letra) + identificador.toStdString() +
           momento.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + ".txt";
}

std::string TPeticionAgente::Nombre(int segundos) const {
    return NombreFicheroPeticion(letra, identificador, momento.addSecs(segundos));
}

TPeticionAgente PeticionVenta(int32_t centimos, bool primerPlano, const QString& identificador,
                              const QDateTime& momento, const std::string& paginaCodigos) {
    const std::string linea3 =
        platform::SingleByteCodePage::Of(paginaCodigos).EncodeFromUtf8(identificador.toStdString());
    return {
        'V', identificador, momento,
        std::to_string(centimos) + "\r\n" + (primerPlano ? "1" : "0") + "\r\n" + linea3 + "\r\n",
        paginaCodigos};
}

TPeticionAgente PeticionMenu(const QString& identificador, const QDateTime& momento,
                             const std::string& paginaCodigos) {
    return {'M', identificador, momento, {}, paginaCodigos};
}

QString EscribirPeticion(const QString& carpeta, const QString& identificador,
                         const TPeticionAgente& peticion) {
    // The identifier is checked before the folder or the disk is touched, so a refused identifier
    // writes nothing.
    if (QString problema = ProblemaIdentificador(identificador, peticion.paginaCodigos);
        !problema.isEmpty())
        return problema;
    const std::filesystem::path destino = carpeta.toStdString();
    std::error_code ec;
    if (carpeta.isEmpty() || !std::filesystem::is_directory(destino, ec))
        return QObject::tr("No existe el directorio de ficheros %1").arg(carpeta);
    // The writer asks for names by offset in seconds, so it can try later moments until one is
    // free.
    auto nombre = [&peticion](int segundos) { return peticion.Nombre(segundos); };
    if (!EscribirFicheroPeticion(destino, nombre, peticion.contenido))
        return QObject::tr("No se ha podido escribir la petición en %1").arg(carpeta);
    return {};
}
