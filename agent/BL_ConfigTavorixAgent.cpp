/*
 * Loads and saves the agent's XML settings file. Cargar reads at most a bounded number of bytes,
 * checks the root element, then matches each child element to a row of the field table regardless
 * of case. Only a document that parses whole replaces params_. An unreadable file is renamed aside
 * under a timestamped name, and a fresh file with the current values is written in its place.
 * Guardar serializes every row through LeerCampo and writes the file durably.
 */
#include "agent/BL_ConfigTavorixAgent.h"

#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>
#include <vector>

#include "agent/IdentificadorAgente.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kElementoRaiz = "ConfigTavorixAgent";
// 1 MiB (2^20 bytes), passed to ReadWholeFile as its size limit.
constexpr size_t kTamanoMaximo = size_t(1) << 20;

const TCampoConfigAgente* BuscarCampo(QStringView nombre) {
    // A linear search over the table, so "posx" and "PosX" both find POSX; the first row that
    // matches wins.
    for (const auto& campo : CamposConfigAgente())
        if (nombre.compare(QLatin1String(campo.nombre), Qt::CaseInsensitive) == 0) return &campo;
    return nullptr;
}

void AnotarValorRechazado(const TCampoConfigAgente& campo, const std::filesystem::path& fichero) {
    platform::Diagnostic(std::string("Agent settings ") + fichero.string() + ": the value of " +
                         campo.nombre + " is not valid; its default is used");
}

// Reads the settings document onto `config`, adding the settings whose value was refused to
// `rechazados`; nullopt when it is not one (with the reason).
std::optional<QString> LeerDocumento(const QByteArray& bytes, TBEConfigTavorixAgent& config,
                                     const std::filesystem::path& fichero,
                                     std::vector<const TCampoConfigAgente*>& rechazados) {
    QXmlStreamReader lector(bytes);
    // The first start element must be the root; an empty or non-XML input gives the reader's own
    // error text.
    if (!lector.readNextStartElement()) return lector.errorString();
    if (lector.name().compare(QLatin1String(kElementoRaiz), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the document is not the agent's settings");
    // Walks the root's direct children. An unknown element is skipped with its whole subtree, so
    // its children are not taken for settings.
    while (lector.readNextStartElement()) {
        const TCampoConfigAgente* campo = BuscarCampo(lector.name());
        if (!campo) {
            lector.skipCurrentElement();
            continue;
        }
        // Nested elements inside a known setting are skipped and only its text is kept.
        const QString valor = lector.readElementText(QXmlStreamReader::SkipChildElements);
        // A refused value leaves the default in `config` and parsing goes on, so a refusal alone
        // does not reject the document.
        if (!AsignarCampo(config, *campo, valor)) {
            AnotarValorRechazado(*campo, fichero);
            rechazados.push_back(campo);
        }
    }
    // A parse error after some settings were read still fails the whole document, and Cargar then
    // discards what was read.
    if (lector.hasError()) return lector.errorString();
    return std::nullopt;
}

// A name beside `fichero` that nothing has yet, for an unreadable file kept for inspection.
std::filesystem::path NombreApartado(const std::filesystem::path& fichero) {
    // The suffix is the local date and time to the second.
    const std::string base = fichero.string() + ".ilegible-" +
                             QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path candidato = base;
    // symlink_status counts a link as taken too. When the name exists, -2, -3 and so on are
    // appended until a free one is found.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidato)); ++n)
        candidato = base + "-" + std::to_string(n);
    return candidato;
}

// What the operator is told about the values read: folders left out, an identifier that
// cannot be used.
QStringList AvisosDeValores(const std::vector<const TCampoConfigAgente*>& rechazados,
                            const TBEConfigTavorixAgent& leido, const std::string& paginaCodigos,
                            const std::filesystem::path& fichero) {
    QStringList avisos;
    // Only refused folders are told to the operator; a refused value of any other kind was only
    // logged by LeerDocumento.
    for (const auto* campo : rechazados)
        if (campo->tipo == TCampoConfigAgente::Tipo::Carpeta)
            avisos << QObject::tr(
                          "La ruta de %1 de la configuración tiene más de %2 caracteres "
                          "y no se usa: elija un directorio con una ruta más corta.")
                          .arg(QLatin1String(campo->nombre))
                          .arg(campo->ancho);
    // An unusable identifier stays in the settings; here it is only reported and logged.
    const QString problema = ProblemaIdentificador(leido.Identificador, paginaCodigos);
    if (!problema.isEmpty()) {
        platform::Diagnostic("Agent settings " + fichero.string() + ": the identifier \"" +
                             leido.Identificador.toStdString() + "\" cannot name requests in " +
                             paginaCodigos + "; no request is written until it is changed");
        avisos << QObject::tr(
                      "El identificador «%1» de la configuración no se puede usar. %2 "
                      "Cámbielo en la configuración: hasta entonces no se envían "
                      "peticiones.")
                      .arg(leido.Identificador, problema);
    }
    return avisos;
}

}  // namespace

TBLConfigTavorixAgent::TBLConfigTavorixAgent(std::filesystem::path fichero)
    : fichero_(std::move(fichero)) {
    std::error_code ec;
    // Errors go into ec and are ignored, so a folder that cannot be created only shows later, when
    // the file cannot be written.
    std::filesystem::create_directories(fichero_.parent_path(), ec);
}

std::filesystem::path TBLConfigTavorixAgent::FicheroDeUsuario() {
    return platform::SettingsStore::ConfigRoot() / "VXR" / kNombreFicheroConfigAgente;
}

std::filesystem::path TBLConfigTavorixAgent::FicheroPorDefecto(
    const std::filesystem::path& carpetaEjecutable) {
    // The copy beside the executable is used only when it is a regular file that can be read and
    // written, and its folder is writable too, since Guardar writes a temporary file beside it and
    // renames it.
    const auto portable = carpetaEjecutable / kNombreFicheroConfigAgente;
    std::error_code ec;
    if (std::filesystem::is_regular_file(portable, ec) &&
        ::access(portable.c_str(), R_OK | W_OK) == 0 &&
        ::access(carpetaEjecutable.c_str(), W_OK) == 0)
        return portable;
    return FicheroDeUsuario();
}

QString TBLConfigTavorixAgent::Cargar() {
    return Cargar(PaginaCodigosTill());
}

QString TBLConfigTavorixAgent::Cargar(const std::string& paginaCodigos) {
    std::error_code ec;
    // symlink_status makes a dangling link count as present; it then fails to read and is put
    // aside rather than written over here.
    if (!std::filesystem::exists(std::filesystem::symlink_status(fichero_, ec))) {
        if (!Guardar()) platform::Diagnostic("Agent settings: cannot create " + fichero_.string());
        return {};
    }
    TBEConfigTavorixAgent leido;
    std::vector<const TCampoConfigAgente*> rechazados;
    // Starts as an error, so that a file that cannot be read takes the same put-aside path as a
    // document that does not parse.
    std::optional<QString> error = QStringLiteral("the file cannot be read");
    if (auto bytes = platform::ReadWholeFile(fichero_, kTamanoMaximo))
        error = LeerDocumento(QByteArray::fromStdString(*bytes), leido, fichero_, rechazados);
    if (!error) {
        // params_ changes only here; after a failure it keeps the values it already had (the
        // defaults at start).
        params_ = leido;
        return AvisosDeValores(rechazados, leido, paginaCodigos, fichero_).join('\n');
    }
    const auto apartado = NombreApartado(fichero_);
    // The file is renamed, never deleted, and the error goes into ec rather than an exception.
    std::filesystem::rename(fichero_, apartado, ec);
    platform::Diagnostic("Agent settings " + fichero_.string() + ": " + error->toStdString() +
                         (ec ? "; it could not be put aside" : "; kept as " + apartado.string()));
    // When the rename failed, no new file is written, so the unreadable file stays where it is.
    if (ec)
        return QObject::tr("No se puede leer la configuración %1. Se usan los valores por defecto.")
            .arg(QString::fromStdString(fichero_.string()));
    // A fresh file with the current params_ takes the old name.
    Guardar();
    return QObject::tr(
               "No se puede leer la configuración; se ha guardado como %1 y se usan los valores "
               "por defecto.")
        .arg(QString::fromStdString(apartado.string()));
}

bool TBLConfigTavorixAgent::Guardar() const {
    QByteArray bytes;
    QXmlStreamWriter escritor(&bytes);
    escritor.setAutoFormatting(true);
    escritor.writeStartDocument();
    escritor.writeStartElement(kElementoRaiz);
    for (const auto& campo : CamposConfigAgente())
        escritor.writeTextElement(campo.nombre, LeerCampo(params_, campo));
    escritor.writeEndElement();
    escritor.writeEndDocument();
    return platform::WriteDurably(fichero_, bytes.toStdString());
}
