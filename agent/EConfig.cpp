/*
 * Builds the touch settings form: three tabs of value boxes, each with buttons that change a
 * setting. The change buttons open the keyboard, the number pad or the folder browser. They write
 * straight into the shared config_.Params() and then call MostrarDatos, which refills every box.
 * Edits therefore stay in memory whichever button closes the form, and only Aceptar writes them to
 * the file. Aceptar and Cancelar both refuse to close while there is no requests folder. Salir a
 * Windows closes with reject and sets the flag that MostrarConfiguracion returns.
 */
#include "agent/EConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/IdentificadorAgente.h"
#include "common/PasswordHash.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/NavegadorCarpetas.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "common/widgets/frm_MsgTavorix.h"

// A value in a box, cut in the middle with "…" when it does not fit, so that both ends of a
// folder stay readable; the whole value is its tool tip.
class TCajaValorAgente : public QLabel {
  public:
    // The cajaValor property selects the box rule in kHojaConfiguracion. The Ignored horizontal
    // policy lets the layout shrink the box below its text's width, and Recortar then elides the
    // text to fit.
    TCajaValorAgente(const char* nombre, const QString& rotulo, QWidget* padre) : QLabel(padre) {
        setObjectName(nombre);
        setAccessibleName(rotulo);
        setProperty("cajaValor", true);
        setMinimumWidth(60);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void PonerValor(const QString& valor) {
        // The full value is kept apart from the shown text, so that a later resize elides again
        // from the whole value.
        valor_ = valor;
        setToolTip(valor);
        Recortar();
    }

  protected:
    void resizeEvent(QResizeEvent* evento) override {
        // The text is elided again on every resize, since the width the layout gives the box can
        // change.
        QLabel::resizeEvent(evento);
        Recortar();
    }

  private:
    void Recortar() {
        ensurePolished();  // the style sheet's font, which the width is measured in
        // The width left for text is the contents rect, minus the indent on both sides (QLabel's
        // default -1 counts as 0) and 16 more. Example: a contents width of 300 gives 300 - 0 - 16
        // = 284.
        const int ancho = contentsRect().width() - 2 * std::max(indent(), 0) - 16;
        // A negative width is clamped to 0 before eliding.
        setText(fontMetrics().elidedText(valor_, Qt::ElideMiddle, std::max(ancho, 0)));
    }
    QString valor_;
};

namespace {

// The keyboard accepts up to 15 characters, while AsignarCampo cuts the stored identifier to 10.
constexpr int kLongitudIdentificadorTecleado = 15;
// The most digits the number pad takes, for both the refresh interval and the password.
constexpr int kDigitosNumero = 6;
constexpr int kAltoFila = 48;
// The caption width. The capture row is indented by it so that its button lines up under the value
// boxes.
constexpr int kAnchoRotulo = 140;

// The look of the link program's configuration: blue section titles, values in dark boxes.
const char* const kHojaConfiguracion = R"(
QTabWidget::pane { border: 1px solid rgb(90, 90, 96); top: -1px; }
QTabBar::tab {
    color: white; background: rgb(42, 42, 42); font-size: 18px; font-weight: bold;
    min-height: 44px; min-width: 120px; padding: 0 14px; border-bottom: 4px solid rgb(42, 42, 42);
}
QTabBar::tab:selected { background: rgb(70, 70, 70); border-bottom: 4px solid rgb(0, 140, 230); }
QLabel#seccion {
    color: rgb(120, 190, 255); font-size: 17px; font-weight: bold;
    border-bottom: 1px solid rgb(90, 90, 96);
}
QLabel#rotulo { font-size: 18px; }
QLabel[cajaValor="true"] {
    color: white; background: rgb(30, 30, 32); border: 1px solid rgb(110, 110, 118);
    border-radius: 4px; font-size: 20px; padding: 0 8px; min-height: 44px;
}
QCheckBox { font-size: 18px; spacing: 12px; min-height: 38px; }
QCheckBox::indicator { width: 28px; height: 28px; }
QPushButton#btnAceptar { background: rgb(0, 120, 60); }
)";

QLabel* Seccion(const QString& titulo, QVBoxLayout* columna, QWidget* pagina) {
    auto* seccion = new QLabel(titulo, pagina);
    seccion->setObjectName("seccion");
    columna->addWidget(seccion);
    return seccion;
}

QPushButton* Boton(const QString& texto, const QString& sobre, const char* nombre, QWidget* padre) {
    auto* boton = estilo::BotonTactil(texto, nombre, padre);
    // The accessible name joins the label with the setting it changes, so the several "Cambiar"
    // and "Borrar" buttons can be told apart.
    boton->setAccessibleName(texto + " " + sobre);
    boton->setFixedHeight(kAltoFila);
    boton->setMinimumWidth(110);
    boton->setStyleSheet("font-size: 18px;");
    return boton;
}

// One line: an optional caption, the value boxes and the buttons that change them.
void Fila(QVBoxLayout* columna, const QString& rotulo, std::initializer_list<QWidget*> piezas,
          QWidget* pagina) {
    auto* fila = new QHBoxLayout;
    if (!rotulo.isEmpty()) {
        auto* etiqueta = new QLabel(rotulo, pagina);
        etiqueta->setObjectName("rotulo");
        etiqueta->setMinimumWidth(kAnchoRotulo);  // the values of a page in one column
        fila->addWidget(etiqueta);
    }
    for (auto* pieza : piezas)
        fila->addWidget(pieza, dynamic_cast<TCajaValorAgente*>(pieza) ? 1 : 0);
    columna->addLayout(fila);
}

std::pair<QWidget*, QVBoxLayout*> NuevaPagina(const char* nombre) {
    auto* pagina = new QWidget;
    pagina->setObjectName(nombre);
    // The layout is owned by the page; the page has no parent until addTab gives it to the tab
    // widget.
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(12, 8, 12, 8);
    columna->setSpacing(6);
    return {pagina, columna};
}

// A whole number typed on the number pad, starting at `inicial` (empty when not given);
// nullopt when the operator cancelled.
std::optional<int32_t> PedirNumero(const QString& titulo, const QString& inicial,
                                   const QString& codIdioma) {
    TfrmIntroducirImporte pad(codIdioma);
    pad.ConfigurarPantalla(TTipoImporte::tiEntero, kDigitosNumero, titulo);
    pad.PonerTexto(inicial);
    // Any result other than Accepted counts as cancelled.
    if (pad.exec() != QDialog::Accepted) return std::nullopt;
    // The pad's amount is converted to int32_t.
    return static_cast<int32_t>(pad.ImporteOut());
}

}  // namespace

TEConfig::TEConfig(TBLConfigTavorixAgent& config, QPoint posicionBoton, QString codIdioma)
    : config_(config), posicion_(posicionBoton), codIdioma_(std::move(codIdioma)) {
    estilo::PrepararVentanaTactil(this, {kAncho, kAlto});
    // Appended after PrepararVentanaTactil's sheet, so these rules are added to its rules rather
    // than replacing them.
    setStyleSheet(styleSheet() + kHojaConfiguracion);
    estilo::BarraTitulo(this, kAncho, tr("Configuración TavorixAgent"), "lblTitulo");
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName("PageControl");
    paginas_->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Placed 58 pixels down and ending 78 pixels above the bottom, which leaves the strip where
    // MontarBotones puts its 54-pixel buttons at kAlto - 68.
    paginas_->setGeometry(12, 58, kAncho - 24, kAlto - 58 - 78);
    paginas_->addTab(PaginaGeneral(), tr("General"));
    paginas_->addTab(PaginaDirectorios(), tr("Directorios"));
    paginas_->addTab(PaginaSeguridad(), tr("Seguridad"));
    MontarBotones();
    // MostrarDatos writes into every box, so it can run only after all three pages have created
    // them.
    MostrarDatos();
    MostrarPagina(kGeneral);
}

QWidget* TEConfig::PaginaGeneral() {
    auto [pagina, columna] = NuevaPagina("TabGeneral");
    Seccion(tr("Identificador"), columna, pagina);
    LaIdentificador = new TCajaValorAgente("LaIdentificador", tr("Identificador"), pagina);
    auto* identificador =
        Boton(tr("Cambiar"), tr("Identificador"), "ImEntradaIdentificador", pagina);
    connect(identificador, &QPushButton::clicked, this, &TEConfig::PedirIdentificador);
    Fila(columna, tr("Id:"), {LaIdentificador, identificador}, pagina);

    Seccion(tr("Posición en pantalla (coordenadas)"), columna, pagina);
    LaPosX = new TCajaValorAgente("LaPosX", QStringLiteral("X"), pagina);
    LaPosY = new TCajaValorAgente("LaPosY", QStringLiteral("Y"), pagina);
    // Capture takes the button's place that was handed to the form, not the form's own place.
    auto* capturar = Boton(tr("Capturar posición actual"), {}, "botCapturarPosicion", pagina);
    connect(capturar, &QPushButton::clicked, this, &TEConfig::CapturarPosicion);
    Fila(columna, tr("X / Y:"), {LaPosX, LaPosY}, pagina);
    auto* filaCapturar = new QHBoxLayout;
    // Indented by the caption width plus the column spacing, so that the capture button starts
    // under the X box.
    filaCapturar->addSpacing(kAnchoRotulo + columna->spacing());
    filaCapturar->addWidget(capturar, 1);
    columna->addLayout(filaCapturar);

    Seccion(tr("Refresco del primer plano"), columna, pagina);
    LaRefrescoPrimerPlano =
        new TCajaValorAgente("LaRefrescoPrimerPlano", tr("Refresco del primer plano"), pagina);
    auto* refresco = Boton(tr("Cambiar"), tr("Refresco del primer plano"),
                           "ImEntradaRefrescoPrimerPlano", pagina);
    connect(refresco, &QPushButton::clicked, this, &TEConfig::PedirRefresco);
    Fila(columna, tr("Milisegundos:"), {LaRefrescoPrimerPlano, refresco}, pagina);

    Seccion(tr("Venta"), columna, pagina);
    chkMostrarVentaEnPrimerPlano = new QCheckBox(tr("Mostrar venta en primer plano"), pagina);
    chkMostrarVentaEnPrimerPlano->setObjectName("chkMostrarVentaEnPrimerPlano");
    chkMostrarVentaEnPrimerPlano->setFocusPolicy(Qt::NoFocus);
    // A dark mark in a white box, as in the link's configuration: the style draws the mark in
    // the box's text colour, which the window's white text would hide.
    QPalette colores = chkMostrarVentaEnPrimerPlano->palette();
    colores.setColor(QPalette::WindowText, Qt::white);
    colores.setColor(QPalette::Base, Qt::white);
    colores.setColor(QPalette::Text, QColor(0, 90, 180));
    chkMostrarVentaEnPrimerPlano->setPalette(colores);
    columna->addWidget(chkMostrarVentaEnPrimerPlano);
    columna->addStretch();
    return pagina;
}

QWidget* TEConfig::PaginaDirectorios() {
    auto [pagina, columna] = NuevaPagina("TabDirectorios");
    Seccion(tr("Directorio de ficheros"), columna, pagina);
    LaDirectorioFicheros =
        new TCajaValorAgente("LaDirectorioFicheros", tr("Directorio de ficheros"), pagina);
    auto* ficheros =
        Boton(tr("Buscar"), tr("Directorio de ficheros"), "ImSelecDirectorioFicheros", pagina);
    connect(ficheros, &QPushButton::clicked, this,
            [this] { ElegirDirectorio(config_.Params().PathFicheros); });
    Fila(columna, {}, {LaDirectorioFicheros, ficheros}, pagina);

    Seccion(tr("Directorio de Tavorix.exe"), columna, pagina);
    LaDirectorioTavorix =
        new TCajaValorAgente("LaDirectorioTavorix", tr("Directorio de Tavorix.exe"), pagina);
    auto* tavorix =
        Boton(tr("Buscar"), tr("Directorio de Tavorix.exe"), "ImSelecDirectorioTavorix", pagina);
    connect(tavorix, &QPushButton::clicked, this,
            [this] { ElegirDirectorio(config_.Params().PathTavorixExe); });
    auto* borrar =
        Boton(tr("Borrar"), tr("Directorio de Tavorix.exe"), "ImBorrarPathTavorix", pagina);
    connect(borrar, &QPushButton::clicked, this, [this] {
        // Cleared without asking; an empty Tavorix folder is allowed, unlike the requests folder
        // that ComprobarSalida checks.
        config_.Params().PathTavorixExe.clear();
        MostrarDatos();
    });
    Fila(columna, {}, {LaDirectorioTavorix, tavorix, borrar}, pagina);
    columna->addStretch();
    return pagina;
}

QWidget* TEConfig::PaginaSeguridad() {
    auto [pagina, columna] = NuevaPagina("TabSeguridad");
    Seccion(tr("Password de configuración"), columna, pagina);
    LaPasswordConfig =
        new TCajaValorAgente("LaPasswordConfig", tr("Password de configuración"), pagina);
    auto* cambiar =
        Boton(tr("Cambiar"), tr("Password de configuración"), "ImEntradaPasswordConfig", pagina);
    connect(cambiar, &QPushButton::clicked, this, &TEConfig::PedirPassword);
    auto* borrar =
        Boton(tr("Borrar"), tr("Password de configuración"), "ImBorrarPasswordConfig", pagina);
    connect(borrar, &QPushButton::clicked, this, [this] {
        // An empty value means no password is asked for the settings.
        config_.Params().PasswordConfig.clear();
        MostrarDatos();
    });
    Fila(columna, {}, {LaPasswordConfig, cambiar, borrar}, pagina);
    columna->addStretch();
    return pagina;
}

void TEConfig::MontarBotones() {
    // The buttons sit 68 pixels above the bottom. Salir takes the rest of the width: 336 + (kAncho
    // - 348) ends 12 pixels from the right edge.
    const int arriba = kAlto - 68;
    auto* aceptar = estilo::BotonTactil(tr("Aceptar"), "btnAceptar", this);
    aceptar->setGeometry(12, arriba, 150, 54);
    connect(aceptar, &QPushButton::clicked, this, &TEConfig::Aceptar);
    auto* cancelar = estilo::BotonTactil(tr("Cancelar"), "btnCancelar", this);
    cancelar->setGeometry(174, arriba, 150, 54);
    // Cancelar goes through ComprobarSalida too, so it cannot close the form either while there is
    // no requests folder.
    connect(cancelar, &QPushButton::clicked, this, &TEConfig::ComprobarSalida);
    auto* salir = estilo::BotonTactil(tr("Salir a Windows"), "btnSalir", this);
    salir->setGeometry(336, arriba, kAncho - 348, 54);
    connect(salir, &QPushButton::clicked, this, [this] {
        // SalirPedido reads salir_ after exec returns; reject closes the form without the folder
        // check.
        salir_ = true;
        reject();
    });
}

// Pagina's values are used as tab indexes, so they must follow the addTab order in the
// constructor.
void TEConfig::MostrarPagina(Pagina pagina) {
    paginas_->setCurrentIndex(pagina);
}

void TEConfig::MostrarDatos() {
    const auto& p = config_.Params();
    LaIdentificador->PonerValor(p.Identificador);
    LaPosX->PonerValor(QString::number(p.PosX));
    LaPosY->PonerValor(QString::number(p.PosY));
    LaRefrescoPrimerPlano->PonerValor(QString::number(p.RefrescoPrimerPlano));
    LaDirectorioFicheros->PonerValor(p.PathFicheros);
    LaDirectorioTavorix->PonerValor(p.PathTavorixExe);
    // Only whether there is one: the file keeps its hash (or an earlier version's clear text).
    LaPasswordConfig->PonerValor(p.PasswordConfig.isEmpty() ? QString() : QStringLiteral("***"));
    // The check box is set here but read back only in Aceptar.
    chkMostrarVentaEnPrimerPlano->setChecked(p.VentaEnPrimerPlano);
}

void TEConfig::CapturarPosicion() {
    // posicion_ was copied when the form was built, so this stores the button's place at the time
    // the form opened.
    config_.Params().PosX = posicion_.x();
    config_.Params().PosY = posicion_.y();
    MostrarDatos();
}

void TEConfig::PedirIdentificador() {
    QString texto;
    // When PedirTexto answers false, nothing changes.
    if (!PedirTexto(tr("Identificador"), {}, kLongitudIdentificadorTecleado, texto)) return;
    // The identifier is checked against the till's code page before it is stored, so the form
    // never stores one that cannot name requests.
    if (QString problema = ProblemaIdentificador(texto, PaginaCodigosTill()); !problema.isEmpty()) {
        MostrarMensaje(problema, this);
        return;
    }
    // Row 0 is the identifier, and AsignarCampo cuts it to 10 characters, so a 15-character entry
    // keeps only its first 10.
    AsignarCampo(config_.Params(), CamposConfigAgente()[0], texto);
    MostrarDatos();
}

void TEConfig::PedirRefresco() {
    const QString actual = QString::number(config_.Params().RefrescoPrimerPlano);
    if (auto ms = PedirNumero(tr("Refresco del primer plano"), actual, codIdioma_)) {
        // Zero is stored as 1, so typing 0 gives a 1 ms interval; any other number is kept as
        // typed.
        config_.Params().RefrescoPrimerPlano = *ms == 0 ? 1 : *ms;
        MostrarDatos();
    }
}

void TEConfig::PedirPassword() {
    auto numero = PedirNumero(tr("Password de configuración"), {}, codIdioma_);
    if (!numero) return;
    // The decimal text of the number is hashed, so typing 0042 hashes "42", and 42 then opens the
    // settings as well.
    const std::string hash = HashPassword(QString::number(*numero).toStdString());
    // An empty hash is taken as a failure, and the previous password stays.
    if (hash.empty()) {
        MostrarMensaje(tr("No se ha podido guardar el password"), this);
        return;
    }
    config_.Params().PasswordConfig = QString::fromStdString(hash);
    MostrarDatos();
}

// A folder longer than the setting keeps is refused: cut, it would name another folder.
void TEConfig::ElegirDirectorio(QString& destino) {
    auto navegador = NavegadorCarpetas(this, tr("Seleccionar un directorio"), destino,
                                       tr("SELECCIONAR UN DIRECTORIO"));
    navegador->setWindowFlag(Qt::WindowStaysOnTopHint);  // over the form, which is on top too
    // Cancelling, or choosing nothing, leaves the folder as it was.
    if (navegador->exec() != QDialog::Accepted || navegador->selectedFiles().isEmpty()) return;
    // cleanPath tidies separators and drops a trailing slash and any . or .. parts before the
    // length is measured.
    const QString carpeta = QDir::cleanPath(navegador->selectedFiles().front());
    // Measured in UTF-16 units, as AsignarCampo measures folders when the file is loaded.
    if (carpeta.size() > kAnchoRuta) {
        MostrarMensaje(tr("La ruta del directorio elegido tiene %1 caracteres y sólo se pueden "
                          "guardar %2: elija un directorio con una ruta más corta.")
                           .arg(carpeta.size())
                           .arg(kAnchoRuta),
                       this);
        return;
    }
    destino = carpeta;
    MostrarDatos();
}

void TEConfig::Aceptar() {
    // The check box is the only value copied from a widget here; the others were written to the
    // settings as they were changed.
    config_.Params().VentaEnPrimerPlano = chkMostrarVentaEnPrimerPlano->isChecked();
    // A failed save is reported, but the form still goes on to the closing check.
    if (!config_.Guardar())
        MostrarMensaje(tr("No se ha podido guardar la configuración en %1")
                           .arg(QString::fromStdString(config_.Fichero().string())),
                       this);
    ComprobarSalida();
}

void TEConfig::ComprobarSalida() {
    // While no requests folder is set, the form switches to the Directorios tab instead of
    // closing.
    if (config_.Params().PathFicheros.isEmpty()) {
        MostrarMensaje(tr("Debe configurar el directorio para los ficheros"), this);
        MostrarPagina(kDirectorios);
        return;
    }
    accept();
}

bool MostrarConfiguracion(TBLConfigTavorixAgent& config, QPoint posicionBoton,
                          const QString& codIdioma) {
    // exec blocks until the form closes by accept or reject. The answer is true only when the
    // Salir a Windows button set salir_.
    TEConfig formulario(config, posicionBoton, codIdioma);
    formulario.exec();
    return formulario.SalirPedido();
}
