#include "agent/EConfig.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/IdentificadorAgente.h"
#include "common/PasswordHash.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "common/widgets/frm_MsgTavorix.h"

namespace {

constexpr int kAncho = 560, kAlto = 560;
constexpr int kArriba = 60, kAltoFila = 58;
constexpr int kLongitudIdentificadorTecleado = 15;
constexpr int kDigitosNumero = 6;

// A whole number typed on the number pad; nullopt when the operator cancelled.
std::optional<int32_t> PedirNumero(const QString& titulo, const QString& codIdioma) {
    TfrmIntroducirImporte pad(codIdioma);
    pad.ConfigurarPantalla(TTipoImporte::tiEntero, kDigitosNumero, titulo);
    if (pad.exec() != QDialog::Accepted) return std::nullopt;
    return static_cast<int32_t>(pad.ImporteOut());
}

}  // namespace

TEConfig::TEConfig(TBLConfigTavorixAgent& config, QPoint posicionBoton, QString codIdioma)
    : config_(config), posicion_(posicionBoton), codIdioma_(std::move(codIdioma)) {
    estilo::PrepararVentanaTactil(this, {kAncho, kAlto});
    estilo::BarraTitulo(this, kAncho, tr("Configuración TavorixAgent"), "lblTitulo");
    LaIdentificador = Fila(0, tr("Identificador"), "LaIdentificador");
    connect(Boton(0, 0, tr("Cambiar"), "ImEntradaIdentificador"), &QPushButton::clicked, this,
            &TEConfig::PedirIdentificador);
    LaPosicion = Fila(1, tr("Posición X / Y"), "LaPosicion");
    connect(Boton(1, 0, tr("Capturar"), "botCapturarPosicion"), &QPushButton::clicked, this,
            [this] {
                config_.Params().PosX = posicion_.x();
                config_.Params().PosY = posicion_.y();
                MostrarDatos();
            });
    LaRefrescoPrimerPlano = Fila(2, tr("Refresco (ms)"), "LaRefrescoPrimerPlano");
    connect(Boton(2, 0, tr("Cambiar"), "ImEntradaRefrescoPrimerPlano"), &QPushButton::clicked, this,
            &TEConfig::PedirRefresco);
    LaDirectorioFicheros = Fila(3, tr("Directorio de ficheros"), "LaDirectorioFicheros");
    connect(Boton(3, 0, tr("Elegir"), "ImSelecDirectorioFicheros"), &QPushButton::clicked, this,
            [this] { ElegirDirectorio(config_.Params().PathFicheros); });
    LaDirectorioTavorix = Fila(4, tr("Directorio de Tavorix"), "LaDirectorioTavorix");
    connect(Boton(4, 0, tr("Elegir"), "ImSelecDirectorioTavorix"), &QPushButton::clicked, this,
            [this] { ElegirDirectorio(config_.Params().PathTavorixExe); });
    connect(Boton(4, 1, tr("Borrar"), "ImBorrarPathTavorix"), &QPushButton::clicked, this, [this] {
        config_.Params().PathTavorixExe.clear();
        MostrarDatos();
    });
    LaPasswordConfig = Fila(5, tr("Password de configuración"), "LaPasswordConfig");
    connect(Boton(5, 0, tr("Cambiar"), "ImEntradaPasswordConfig"), &QPushButton::clicked, this,
            &TEConfig::PedirPassword);
    connect(Boton(5, 1, tr("Borrar"), "ImBorrarPasswordConfig"), &QPushButton::clicked, this,
            [this] {
                config_.Params().PasswordConfig.clear();
                MostrarDatos();
            });
    chkMostrarVentaEnPrimerPlano = new QCheckBox(tr("Mostrar venta en primer plano"), this);
    chkMostrarVentaEnPrimerPlano->setObjectName("chkMostrarVentaEnPrimerPlano");
    chkMostrarVentaEnPrimerPlano->setStyleSheet(
        "QCheckBox { color: white; font-size: 18px; } "
        "QCheckBox::indicator { width: 28px; height: 28px; }");
    chkMostrarVentaEnPrimerPlano->setGeometry(16, kArriba + 6 * kAltoFila, kAncho - 32, 44);

    const int abajo = kAlto - 70;
    auto* aceptar = estilo::BotonTactil(tr("Aceptar"), "btnAceptar", this);
    aceptar->setGeometry(16, abajo, 150, 54);
    connect(aceptar, &QPushButton::clicked, this, &TEConfig::Aceptar);
    auto* cancelar = estilo::BotonTactil(tr("Cancelar"), "btnCancelar", this);
    cancelar->setGeometry(180, abajo, 150, 54);
    connect(cancelar, &QPushButton::clicked, this, &TEConfig::ComprobarSalida);
    auto* salir = estilo::BotonTactil(tr("Salir a Windows"), "btnSalir", this);
    salir->setGeometry(344, abajo, 200, 54);
    connect(salir, &QPushButton::clicked, this, [this] {
        salir_ = true;
        reject();
    });
    MostrarDatos();
}

QLabel* TEConfig::Fila(int fila, const QString& titulo, const char* nombreValor) {
    const int y = kArriba + fila * kAltoFila;
    auto* rotulo = new QLabel(titulo, this);
    rotulo->setGeometry(16, y, 300, 20);
    rotulo->setStyleSheet("color: rgb(190,190,196); font-size: 14px;");
    auto* valor = new QLabel(this);
    valor->setObjectName(nombreValor);
    valor->setAccessibleName(titulo);
    valor->setGeometry(16, y + 20, 330, 30);
    valor->setStyleSheet("font-size: 18px; font-weight: bold;");
    return valor;
}

QPushButton* TEConfig::Boton(int fila, int columna, const QString& texto, const char* nombre) {
    auto* boton = estilo::BotonTactil(texto, nombre, this);
    boton->setGeometry(356 + columna * 96, kArriba + fila * kAltoFila + 4, 90, 48);
    boton->setStyleSheet("font-size: 16px;");
    return boton;
}

void TEConfig::MostrarDatos() {
    const auto& p = config_.Params();
    auto recortado = [](QLabel* etiqueta, const QString& texto) {
        etiqueta->ensurePolished();  // the style sheet's font, which the width is measured in
        etiqueta->setText(
            etiqueta->fontMetrics().elidedText(texto, Qt::ElideMiddle, etiqueta->width()));
        etiqueta->setToolTip(texto);
    };
    LaIdentificador->setText(p.Identificador);
    LaPosicion->setText(QStringLiteral("%1 / %2").arg(p.PosX).arg(p.PosY));
    LaRefrescoPrimerPlano->setText(QString::number(p.RefrescoPrimerPlano));
    recortado(LaDirectorioFicheros, p.PathFicheros);
    recortado(LaDirectorioTavorix, p.PathTavorixExe);
    // Only whether there is one: the file keeps its hash (or an earlier version's clear text).
    LaPasswordConfig->setText(p.PasswordConfig.isEmpty() ? QString() : QStringLiteral("***"));
    chkMostrarVentaEnPrimerPlano->setChecked(p.VentaEnPrimerPlano);
}

void TEConfig::PedirIdentificador() {
    QString texto;
    if (!PedirTexto(tr("Identificador"), {}, kLongitudIdentificadorTecleado, texto)) return;
    if (QString problema = ProblemaIdentificador(texto, PaginaCodigosTill()); !problema.isEmpty()) {
        MostrarMensaje(problema, this);
        return;
    }
    AsignarCampo(config_.Params(), CamposConfigAgente()[0], texto);
    MostrarDatos();
}

void TEConfig::PedirRefresco() {
    if (auto ms = PedirNumero(tr("Refresco del primer plano"), codIdioma_)) {
        config_.Params().RefrescoPrimerPlano = *ms == 0 ? 1 : *ms;
        MostrarDatos();
    }
}

void TEConfig::PedirPassword() {
    auto numero = PedirNumero(tr("Password de configuración"), codIdioma_);
    if (!numero) return;
    const std::string hash = HashPassword(QString::number(*numero).toStdString());
    if (hash.empty()) {
        MostrarMensaje(tr("No se ha podido guardar el password"), this);
        return;
    }
    config_.Params().PasswordConfig = QString::fromStdString(hash);
    MostrarDatos();
}

void TEConfig::ElegirDirectorio(QString& destino) {
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, tr("Seleccionar un directorio"), destino,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (carpeta.isEmpty()) return;
    destino = CortarAAncho(carpeta, kAnchoRuta);
    MostrarDatos();
}

void TEConfig::Aceptar() {
    config_.Params().VentaEnPrimerPlano = chkMostrarVentaEnPrimerPlano->isChecked();
    if (!config_.Guardar())
        MostrarMensaje(tr("No se ha podido guardar la configuración en %1")
                           .arg(QString::fromStdString(config_.Fichero().string())),
                       this);
    ComprobarSalida();
}

void TEConfig::ComprobarSalida() {
    if (config_.Params().PathFicheros.isEmpty()) {
        MostrarMensaje(tr("Debe configurar el directorio para los ficheros"), this);
        return;
    }
    accept();
}

bool MostrarConfiguracion(TBLConfigTavorixAgent& config, QPoint posicionBoton,
                          const QString& codIdioma) {
    TEConfig formulario(config, posicionBoton, codIdioma);
    formulario.exec();
    return formulario.SalirPedido();
}
