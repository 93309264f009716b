#include "agent/BL_ConfigTavorixAgent.h"

#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kElementoRaiz = "ConfigTavorixAgent";
constexpr size_t kTamanoMaximo = size_t(1) << 20;

const TCampoConfigAgente* BuscarCampo(QStringView nombre) {
    for (const auto& campo : CamposConfigAgente())
        if (nombre.compare(QLatin1String(campo.nombre), Qt::CaseInsensitive) == 0) return &campo;
    return nullptr;
}

void AnotarValorRechazado(const TCampoConfigAgente& campo, const std::filesystem::path& fichero) {
    platform::Diagnostic(std::string("Agent settings ") + fichero.string() + ": the value of " +
                         campo.nombre + " is not valid; its default is used");
}

// Reads the settings document onto `config`; nullopt when it is not one (with the reason).
std::optional<QString> LeerDocumento(const QByteArray& bytes, TBEConfigTavorixAgent& config,
                                     const std::filesystem::path& fichero) {
    QXmlStreamReader lector(bytes);
    if (!lector.readNextStartElement()) return lector.errorString();
    if (lector.name().compare(QLatin1String(kElementoRaiz), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the document is not the agent's settings");
    while (lector.readNextStartElement()) {
        const TCampoConfigAgente* campo = BuscarCampo(lector.name());
        if (!campo) {
            lector.skipCurrentElement();
            continue;
        }
        const QString valor = lector.readElementText(QXmlStreamReader::SkipChildElements);
        if (!AsignarCampo(config, *campo, valor)) AnotarValorRechazado(*campo, fichero);
    }
    if (lector.hasError()) return lector.errorString();
    return std::nullopt;
}

// A name beside `fichero` that nothing has yet, for an unreadable file kept for inspection.
std::filesystem::path NombreApartado(const std::filesystem::path& fichero) {
    const std::string base = fichero.string() + ".ilegible-" +
                             QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path candidato = base;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidato)); ++n)
        candidato = base + "-" + std::to_string(n);
    return candidato;
}

}  // namespace

TBLConfigTavorixAgent::TBLConfigTavorixAgent(std::filesystem::path fichero)
    : fichero_(std::move(fichero)) {
    std::error_code ec;
    std::filesystem::create_directories(fichero_.parent_path(), ec);
}

std::filesystem::path TBLConfigTavorixAgent::FicheroDeUsuario() {
    return platform::SettingsStore::ConfigRoot() / "VXR" / kNombreFicheroConfigAgente;
}

std::filesystem::path TBLConfigTavorixAgent::FicheroPorDefecto(
    const std::filesystem::path& carpetaEjecutable) {
    const auto portable = carpetaEjecutable / kNombreFicheroConfigAgente;
    std::error_code ec;
    if (std::filesystem::is_regular_file(portable, ec) &&
        ::access(portable.c_str(), R_OK | W_OK) == 0 &&
        ::access(carpetaEjecutable.c_str(), W_OK) == 0)
        return portable;
    return FicheroDeUsuario();
}

QString TBLConfigTavorixAgent::Cargar() {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(fichero_, ec))) {
        if (!Guardar()) platform::Diagnostic("Agent settings: cannot create " + fichero_.string());
        return {};
    }
    TBEConfigTavorixAgent leido;
    std::optional<QString> error = QStringLiteral("the file cannot be read");
    if (auto bytes = platform::ReadWholeFile(fichero_, kTamanoMaximo))
        error = LeerDocumento(QByteArray::fromStdString(*bytes), leido, fichero_);
    if (!error) {
        if (!EsIdentificadorValido(leido.Identificador)) {
            platform::Diagnostic("Agent settings " + fichero_.string() +
                                 ": the identifier may hold only letters, digits, '-' and '_'; "
                                 "it is not used");
            leido.Identificador.clear();
        }
        params_ = leido;
        return {};
    }
    const auto apartado = NombreApartado(fichero_);
    std::filesystem::rename(fichero_, apartado, ec);
    platform::Diagnostic("Agent settings " + fichero_.string() + ": " + error->toStdString() +
                         (ec ? "; it could not be put aside" : "; kept as " + apartado.string()));
    if (ec)
        return QObject::tr("No se puede leer la configuración %1. Se usan los valores por defecto.")
            .arg(QString::fromStdString(fichero_.string()));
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
