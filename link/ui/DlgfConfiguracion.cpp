/*
 * Runs the modal settings dialog: a title bar, a left column of four option buttons that switch a
 * stack of scrollable pages (Web Service, Enlace, General, Impresora), and a footer with Aceptar
 * and Cancelar. CargarValores fills the pages from a TRegWinTavorix5 built on the settings store.
 * The two passwords stay in members and are shown only masked. Test and Aceptar both run a
 * DeviceJob against the device and finish in the slot connected in the constructor. Aceptar
 * validates the pages, copies them into the register and asks for the device's version;
 * FinishAccept then checks the QR option, stores the language and saves. reject cancels any job
 * still running.
 */
#include "link/ui/DlgfConfiguracion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "common/widgets/CasillaAjustable.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/IconoRedondo.h"
#include "common/widgets/NavegadorCarpetas.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "common/widgets/frm_ProgressTavorix.h"
#include "link/config/SettingValidation.h"
#include "link/device/IDeviceClient.h"
#include "link/ui/EditorEAN13.h"
#include "link/ui/EstiloConfiguracion.h"
#include "link/ui/IdiomasInterfaz.h"
#include "link/ui/SelectorImpresora.h"

namespace {

// Width of the left option column, height of the large buttons, and the widest a page may grow.
constexpr int kAnchoOpciones = 200;
constexpr int kAltoBoton = 56;
constexpr int kAnchoMaximoPagina = 1100;

// Appended to the dialog's own sheet in the constructor. The selectors reach widgets through the
// object names "seccion", "rotulo", "cabecera" and "columnaOpciones" and through the dynamic
// properties "cajaValor" and "opcion", all set by the helpers and builders below.
const char* const kHojaConfiguracion = R"(
QCheckBox, QRadioButton { font-size: 18px; spacing: 12px; min-height: 38px; }
QCheckBox::indicator, QRadioButton::indicator { width: 28px; height: 28px; }
QComboBox {
    color: black; background: white; border: 2px solid rgb(150, 150, 158); border-radius: 4px;
    font-size: 20px; min-height: 40px; padding: 0 10px;
}
QComboBox::drop-down { width: 44px; border: none; }
QComboBox QAbstractItemView { color: black; background: white; font-size: 20px; }
QComboBox QAbstractItemView::item { min-height: 40px; }
QLabel#seccion {
    color: rgb(120, 190, 255); font-size: 18px; font-weight: bold;
    border-bottom: 1px solid rgb(90, 90, 96); padding-top: 6px;
}
QLabel#rotulo { font-size: 18px; }
QLabel#cabecera { font-size: 22px; font-weight: bold; padding: 4px 0 8px 0; }
QLabel[cajaValor="true"] {
    color: white; background: rgb(30, 30, 32); border: 1px solid rgb(110, 110, 118);
    border-radius: 4px; font-size: 20px; padding: 0 10px; min-height: 44px;
}
QWidget#columnaOpciones { background: rgb(42, 42, 42); }
QPushButton[opcion="true"] {
    background: rgb(42, 42, 42); border: none; border-radius: 0; border-left: 6px solid
    rgb(42, 42, 42); text-align: left; padding-left: 20px; font-size: 20px; min-height: 64px;
}
QPushButton[opcion="true"]:checked {
    background: rgb(70, 70, 70); border-left: 6px solid rgb(0, 140, 230);
}
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { width: 24px; background: rgb(36, 36, 38); margin: 0; }
QScrollBar::handle:vertical { background: rgb(120, 120, 128); min-height: 48px; border-radius: 6px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

// A drop-down list whose arrow is large enough to be seen and touched.
class TListaDesplegable : public QComboBox {
  public:
    using QComboBox::QComboBox;

  protected:
    // The arrow is drawn on top, after the base painting, 22 px from the right edge: the middle of
    // the 44 px drop-down area that the sheet gives. It is 18 px wide and 11 px high.
    void paintEvent(QPaintEvent* evento) override {
        QComboBox::paintEvent(evento);
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(60, 60, 66));
        const QPointF centro(width() - 22, height() / 2.0);
        pintor.drawPolygon(
            QPolygonF{centro + QPointF(-9, -5), centro + QPointF(9, -5), centro + QPointF(0, 6)});
    }
};

// The object name "seccion" gives the blue underlined heading from the sheet; long titles wrap.
QLabel* Seccion(const QString& titulo, QWidget* padre) {
    auto* seccion = new QLabel(titulo, padre);
    seccion->setObjectName("seccion");
    seccion->setIndent(0);  // in line with the captions, although the label has a border
    seccion->setWordWrap(true);
    return seccion;
}

// Its text wraps where the page is narrow.
QCheckBox* Casilla(const QString& texto, const char* nombre, QWidget* padre) {
    // Each box is named so that it can be found by name; focus is off.
    auto* casilla = new TCasillaAjustable(texto, padre);
    casilla->setObjectName(nombre);
    casilla->setFocusPolicy(Qt::NoFocus);
    ColoresDeMarca(casilla);
    return casilla;
}

QLabel* Rotulo(const QString& texto, QWidget* padre) {
    auto* rotulo = new QLabel(texto, padre);
    rotulo->setObjectName("rotulo");
    rotulo->setWordWrap(true);
    return rotulo;
}

// The accessible name joins the action and its field, e.g. "Cambiar IP / Host", so the identical
// "Cambiar" buttons are told apart.
QPushButton* BotonFila(const QString& texto, const QString& sobre, const char* nombre,
                       QWidget* padre) {
    auto* boton = estilo::BotonTactil(texto, nombre, padre);
    boton->setAccessibleName(texto + " " + sobre);
    boton->setFixedHeight(48);
    boton->setMinimumWidth(120);
    return boton;
}

// A caption, the value's box and the buttons that change it, on one line.
QHBoxLayout* Fila(const QString& rotulo, TCajaValor* caja,
                  std::initializer_list<QPushButton*> botones, QWidget* padre) {
    // A caption is fixed at 150 px so the boxes of several rows line up. With an empty caption the
    // row starts with the box, and the caller gives the box its accessible name. The box takes all
    // the spare width (stretch 1).
    auto* fila = new QHBoxLayout;
    if (!rotulo.isEmpty()) {
        auto* etiqueta = Rotulo(rotulo, padre);
        etiqueta->setFixedWidth(150);
        fila->addWidget(etiqueta);
    }
    if (!rotulo.isEmpty()) caja->setAccessibleName(rotulo);
    fila->addWidget(caja, 1);
    for (auto* boton : botones) fila->addWidget(boton);
    return fila;
}

// A page named `nombre`, and the column its controls go in from the top down.
std::pair<QWidget*, QVBoxLayout*> Pagina(const char* nombre, QWidget* padre) {
    // The column has no margins and 8 px between controls; the caller adds the controls and a
    // final stretch.
    auto* pagina = new QWidget(padre);
    pagina->setObjectName(nombre);
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    return {pagina, columna};
}

// A page that may be longer than the screen is high: it scrolls up and down, never sideways.
QScrollArea* Desplazable(QWidget* pagina) {
    // The area is named after the page plus "Vista", e.g. "TabWebServiceVista". It resizes its
    // page to its own width, so rows wrap instead of scrolling sideways.
    auto* area = new QScrollArea;
    area->setObjectName(pagina->objectName() + "Vista");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(pagina);
    return area;
}

// The number of a software version "yy.mm.dd...": its first eight characters without the
// dots; 0 when that is not a number.
int NumeroVersion(const std::string& version) {
    std::string cifras = version.substr(0, 8);
    std::erase(cifras, '.');
    int numero = 0;
    auto [fin, error] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), numero);
    return error == std::errc() && fin == cifras.data() + cifras.size() ? numero : 0;
}

// An empty result means the address is accepted, as the callers test with isEmpty. An empty field
// gets its own prompt. Otherwise CheckDeviceAddress returns false for an address it accepts, and
// anything else gets the message naming the address.
QString ProblemaDireccion(const QString& direccion) {
    if (direccion.isEmpty())
        return TDlgConfiguracion::tr("Escriba en «IP / Host» la dirección del Tavorix.");
    if (!CheckDeviceAddress("IP", direccion.toStdString())) return {};
    return TDlgConfiguracion::tr(
               "La dirección «%1» no es válida. Escriba solo el nombre o la IP del Tavorix y, si "
               "hace falta, «:puerto» (por ejemplo 192.168.1.50:8443).")
        .arg(direccion);
}

// The stored form of the device password keeps character codes below 255 only.
bool PasswordGuardable(const QString& password) {
    // An empty password passes. "ñ" (code 241) passes; "ÿ" (255) and "€" fail.
    return std::all_of(password.begin(), password.end(), [](QChar c) { return c.unicode() < 255; });
}

// Only the missing and not-a-folder cases have messages of their own; NotWritable leaves the
// switch and takes the permissions message at the end.
QString ProblemaCarpetaPeticiones(const QString& carpeta) {
    auto problema = CheckWritableFolder(carpeta.toStdString());
    if (!problema) return {};
    switch (*problema) {
        case FolderProblem::Missing:
            return TDlgConfiguracion::tr(
                       "El directorio de peticiones «%1» no existe o no responde.")
                .arg(carpeta);
        case FolderProblem::NotAFolder:
            return TDlgConfiguracion::tr(
                       "«%1» no es un directorio. Seleccione el directorio de "
                       "peticiones.")
                .arg(carpeta);
        case FolderProblem::NotWritable:
            break;
    }
    return TDlgConfiguracion::tr(
               "No se pueden crear ficheros en el directorio de peticiones "
               "«%1». Compruebe sus permisos.")
        .arg(carpeta);
}

}  // namespace

// With the horizontal size policy set to Ignored, a long value never widens its row; Recortar
// shortens the text instead.
TCajaValor::TCajaValor(const char* nombre, QWidget* padre) : QLabel(padre) {
    setObjectName(nombre);
    setProperty("cajaValor", true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// The full value is kept and only the text on display is shortened, so a narrow box never cuts
// what is saved.
void TCajaValor::PonerValor(const QString& valor) {
    valor_ = valor;
    Recortar();
}

// Shortens the text again for the new width on every resize.
void TCajaValor::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    Recortar();
}

// With the elision in the middle, a long path keeps its start and its last folder, with "…"
// between them.
void TCajaValor::Recortar() {
    setText(fontMetrics().elidedText(valor_, Qt::ElideMiddle, contentsRect().width() - 24));
}

// FReg and codIdioma_ both read store_ after it has been moved in, so the header must declare
// store_ before them.
TDlgConfiguracion::TDlgConfiguracion(platform::SettingsStore store, QWidget* padre)
    : QDialog(padre),
      store_(std::move(store)),
      FReg(std::make_unique<TRegWinTavorix5>(store_)),
      codIdioma_(QString::fromStdString(TRegWinTavorix5::LeerCodIdioma(store_))) {
    estilo::PrepararVentanaTactil(this, estilo::Pantalla().size());
    move(estilo::Pantalla().topLeft());
    setStyleSheet(styleSheet() + kHojaConfiguracion);
    // Each job reports to its own slot: the test shows its result, and the version check finishes
    // Aceptar.
    connect(&test_, &DeviceJob::Finished, this, &TDlgConfiguracion::ShowTestResult);
    connect(&version_, &DeviceJob::Finished, this, &TDlgConfiguracion::FinishAccept);
    // This order matters: CargarValores fills widgets that ConstruirMarco creates, and
    // MostrarPagina needs the buttons and the stack.
    ConstruirMarco();
    CargarValores();
    MostrarPagina(0);
}

TDlgConfiguracion::~TDlgConfiguracion() = default;

// The option buttons' ids and the pages' order in the stack must match, because MostrarPagina uses
// the same index for both.
void TDlgConfiguracion::ConstruirMarco() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* barra = new QWidget(this);
    barra->setObjectName("barraTitulo");
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setFixedHeight(64);
    auto* filaBarra = new QHBoxLayout(barra);
    filaBarra->setContentsMargins(16, 8, 16, 8);
    auto* logo = new TIconoRedondo(u'T', QColor(0, 120, 200), barra);
    logo->setFixedSize(44, 44);
    filaBarra->addWidget(logo);
    auto* titulo = new QLabel(tr("Configuración"), barra);
    titulo->setStyleSheet("font-size: 26px;");
    filaBarra->addWidget(titulo, 1);
    raiz->addWidget(barra);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(0);
    auto* columnaOpciones = new QWidget(this);
    columnaOpciones->setObjectName("columnaOpciones");
    columnaOpciones->setAttribute(Qt::WA_StyledBackground);
    columnaOpciones->setFixedWidth(kAnchoOpciones);
    auto* listaOpciones = new QVBoxLayout(columnaOpciones);
    listaOpciones->setContentsMargins(0, 12, 0, 12);
    listaOpciones->setSpacing(2);
    opciones_ = new QButtonGroup(this);
    const std::pair<QString, const char*> kOpciones[] = {{tr("Web Service"), "opWebService"},
                                                         {tr("Enlace"), "opEnlace"},
                                                         {tr("General"), "opGeneral"},
                                                         {tr("Impresora"), "opImpresora"}};
    // Four passes, one for each entry of kOpciones; the id given to each button is its page's
    // index.
    for (int i = 0; i < 4; ++i) {
        auto* opcion =
            estilo::BotonTactil(kOpciones[i].first, kOpciones[i].second, columnaOpciones);
        opcion->setProperty("opcion", true);
        opcion->setCheckable(true);
        opciones_->addButton(opcion, i);
        listaOpciones->addWidget(opcion);
    }
    listaOpciones->addStretch();
    // idClicked carries the button's id, which MostrarPagina uses as the page index.
    connect(opciones_, &QButtonGroup::idClicked, this, &TDlgConfiguracion::MostrarPagina);
    cuerpo->addWidget(columnaOpciones);

    auto* derecha = new QVBoxLayout;
    derecha->setContentsMargins(24, 12, 24, 10);
    cabecera_ = new QLabel(this);
    cabecera_->setObjectName("cabecera");
    cabecera_->setIndent(0);
    derecha->addWidget(cabecera_);
    paginas_ = new QStackedWidget(this);
    // Same order as kOpciones: 0 Web Service, 1 Enlace, 2 General, 3 Impresora.
    paginas_->addWidget(Desplazable(PaginaWebService()));
    paginas_->addWidget(Desplazable(PaginaEnlace()));
    paginas_->addWidget(Desplazable(PaginaGeneral()));
    paginas_->addWidget(Desplazable(PaginaImpresora()));
    paginas_->setMaximumWidth(kAnchoMaximoPagina);  // rows a glance can follow on a wide screen
    derecha->addWidget(paginas_, 1);
    derecha->addLayout(Pie());
    cuerpo->addLayout(derecha, 1);
    raiz->addLayout(cuerpo, 1);
}

// Aceptar only starts the save (see Aceptar). Cancelar calls the overridden reject, which also
// stops a job still running.
QHBoxLayout* TDlgConfiguracion::Pie() {
    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(0, 10, 0, 6);
    pie->setSpacing(20);
    pie->addStretch();
    auto* botAceptar = estilo::BotonTactil(tr("Aceptar"), "botAceptar", this);
    auto* botCancelar = estilo::BotonTactil(tr("Cancelar"), "botCancelar", this);
    for (auto* boton : {botAceptar, botCancelar}) {
        boton->setFixedSize(200, kAltoBoton);
        pie->addWidget(boton);
    }
    botAceptar->setStyleSheet("background: rgb(0, 120, 60);");
    connect(botAceptar, &QPushButton::clicked, this, &TDlgConfiguracion::Aceptar);
    connect(botCancelar, &QPushButton::clicked, this, &QDialog::reject);
    return pie;
}

// The address may be up to 150 characters and the user up to 80. The password has its own editor,
// so its text never reaches the box, which only shows it masked.
QWidget* TDlgConfiguracion::PaginaWebService() {
    auto [pagina, columna] = Pagina("TabWebService", this);
    LaIPHost = new TCajaValor("LaIPHost", pagina);
    LaUsuario = new TCajaValor("LaUsuario", pagina);
    LaPassword = new TCajaValor("LaPassword", pagina);
    auto* editarIP = BotonFila(tr("Cambiar"), tr("IP / Host"), "botEditarIPHost", pagina);
    auto* editarUsuario = BotonFila(tr("Cambiar"), tr("Usuario"), "botEditarUsuario", pagina);
    auto* editarPassword = BotonFila(tr("Cambiar"), tr("Password"), "botEditarPassword", pagina);
    connect(editarIP, &QPushButton::clicked, this,
            [this] { EditarTexto(LaIPHost, tr("IP / Host"), 150); });
    connect(editarUsuario, &QPushButton::clicked, this,
            [this] { EditarTexto(LaUsuario, tr("Usuario"), 80); });
    connect(editarPassword, &QPushButton::clicked, this,
            &TDlgConfiguracion::EditarPasswordWebService);
    columna->addLayout(Fila(tr("IP / Host"), LaIPHost, {editarIP}, pagina));
    columna->addLayout(Fila(tr("Usuario"), LaUsuario, {editarUsuario}, pagina));
    columna->addLayout(Fila(tr("Password"), LaPassword, {editarPassword}, pagina));
    columna->addSpacing(16);
    auto* botTest = estilo::BotonTactil(tr("Test"), "botTest", pagina);
    botTest->setFixedSize(200, kAltoBoton);
    connect(botTest, &QPushButton::clicked, this, &TDlgConfiguracion::Probar);
    columna->addWidget(botTest);
    columna->addStretch();
    return pagina;
}

QWidget* TDlgConfiguracion::PaginaEnlace() {
    auto [pagina, columna] = Pagina("TabEnlace", this);
    columna->addWidget(Seccion(tr("Configuración de los directorios de los ficheros"), pagina));
    LaDirPeticiones = new TCajaValor("LaDirPeticiones", pagina);
    LaDirRespuestas = new TCajaValor("LaDirRespuestas", pagina);
    // One pass per folder, with its box, caption and the object names of its two buttons; both
    // folders get the same row.
    for (auto [caja, rotulo, buscar, borrar] :
         {std::tuple{LaDirPeticiones, tr("Directorio de peticiones"), "botBuscarDirPeticiones",
                     "botBorrarDirPeticiones"},
          std::tuple{LaDirRespuestas, tr("Directorio de respuestas"), "botBuscarDirRespuestas",
                     "botBorrarDirRespuestas"}}) {
        auto* botBuscar = BotonFila(tr("Buscar"), rotulo, buscar, pagina);
        auto* botBorrar = BotonFila(tr("Borrar"), rotulo, borrar, pagina);
        connect(botBuscar, &QPushButton::clicked, this, [this, caja] { ElegirCarpeta(caja); });
        // Borrar leaves the folder empty; ProblemaAntesDeGuardar then refuses to save.
        connect(botBorrar, &QPushButton::clicked, this, [caja] { caja->PonerValor({}); });
        columna->addWidget(Rotulo(rotulo, pagina));
        // Fila gets no caption here, so the box gets its accessible name from the caption placed
        // above it.
        caja->setAccessibleName(rotulo);
        columna->addLayout(Fila({}, caja, {botBuscar, botBorrar}, pagina));
    }
    columna->addWidget(Seccion(tr("Configuración EAN13"), pagina));
    chUsarEAN13 = Casilla(tr("Utilizar códigos de barra  EAN13"), "chUsarEAN13", pagina);
    columna->addWidget(chUsarEAN13);
    // The editor is built with the configured language code.
    editorEAN13_ = new TEditorEAN13(codIdioma_, pagina);
    columna->addWidget(editorEAN13_);
    chUsarQRPagos =
        Casilla(tr("Utilizar códigos de barra QR para realizar pagos"), "chUsarQRPagos", pagina);
    columna->addWidget(chUsarQRPagos);
    columna->addWidget(Seccion(tr("Peticiones y respuestas"), pagina));
    cboUsarRespuestasNativasWebService = Casilla(tr("Usar respuestas nativas del webservice"),
                                                 "cboUsarRespuestasNativasWebService", pagina);
    columna->addWidget(cboUsarRespuestasNativasWebService);
    columna->addStretch();
    return pagina;
}

// The password row ends in a stretch so the box stays at most 300 px wide instead of filling the
// line.
QWidget* TDlgConfiguracion::PaginaGeneral() {
    auto [pagina, columna] = Pagina("TabGeneral", this);
    columna->addWidget(Seccion(tr("Password"), pagina));
    LaPasswordConfig = new TCajaValor("LaPasswordConfig", pagina);
    LaPasswordConfig->setMaximumWidth(300);
    LaPasswordConfig->setAccessibleName(tr("Password"));
    auto* editarPassword =
        BotonFila(tr("Cambiar"), tr("Password"), "botEditarPasswordConfig", pagina);
    connect(editarPassword, &QPushButton::clicked, this, &TDlgConfiguracion::EditarPasswordConfig);
    auto* filaPassword = Fila({}, LaPasswordConfig, {editarPassword}, pagina);
    filaPassword->addStretch();
    columna->addLayout(filaPassword);

    columna->addWidget(Seccion(tr("Idioma"), pagina));
    comboIdiomas = new TListaDesplegable(pagina);
    comboIdiomas->setObjectName("comboIdiomas");
    comboIdiomas->setFocusPolicy(Qt::NoFocus);
    comboIdiomas->setMaximumWidth(300);
    // Only the languages this program carries a catalogue for: another would stay Spanish.
    for (const auto& idioma : kIdiomasInterfaz)
        if (platform::IdiomaDisponible(idioma.Codigo))
            comboIdiomas->addItem(QString::fromUtf8(idioma.Nombre),
                                  QString::fromLatin1(idioma.Codigo));
    // As many visible entries as languages, so the whole list opens without scrolling.
    comboIdiomas->setMaxVisibleItems(comboIdiomas->count());
    columna->addWidget(comboIdiomas);

    columna->addWidget(Seccion(tr("Menú"), pagina));
    cBoxSolicitarUsuarioMenu =
        Casilla(tr("Solicitar usuario para entrar al menú"), "cBoxSolicitarUsuarioMenu", pagina);
    columna->addWidget(cBoxSolicitarUsuarioMenu);
    columna->addWidget(Seccion(tr("Seguridad"), pagina));
    cboxLanzarSplashAjuste =
        Casilla(tr("Lanzar splash cuando se solicite ajuste"), "cboxLanzarSplashAjuste", pagina);
    columna->addWidget(cboxLanzarSplashAjuste);
    columna->addWidget(Seccion(tr("Visualización"), pagina));
    cboxArranque = Casilla(tr("Arrancar minimizado"), "cboxArranque", pagina);
    cboxCambiosNoDisponibles = Casilla(tr("Validar por pantalla cambios no disponibles"),
                                       "cboxCambiosNoDisponibles", pagina);
    columna->addWidget(cboxArranque);
    columna->addWidget(cboxCambiosNoDisponibles);
    columna->addWidget(Seccion(tr("Operaciones con efectivo"), pagina));
    cboxGenerarRespuestaVenta =
        Casilla(tr("Generar respuesta de venta al superar el importe total"),
                "cboxGenerarRespuestaVenta", pagina);
    cboxImportManualOperations =
        Casilla(tr("Importar operaciones manuales realizadas desde Tavorix"),
                "cboxImportManualOperations", pagina);
    columna->addWidget(cboxGenerarRespuestaVenta);
    columna->addWidget(cboxImportManualOperations);
    columna->addStretch();
    return pagina;
}

// The CUPS warning stays hidden until CargarValores finds that the printing service gives no
// queues.
QWidget* TDlgConfiguracion::PaginaImpresora() {
    auto [pagina, columna] = Pagina("TabImpresora", this);
    columna->addWidget(Seccion(tr("Seleccione impresora"), pagina));
    LaSinServicioImpresion =
        new QLabel(tr("No se encuentra el servicio de impresión (CUPS)"), pagina);
    LaSinServicioImpresion->setObjectName("LaSinServicioImpresion");
    LaSinServicioImpresion->setStyleSheet("color: rgb(255, 170, 60); font-size: 18px;");
    LaSinServicioImpresion->setWordWrap(true);
    LaSinServicioImpresion->hide();
    columna->addWidget(LaSinServicioImpresion);
    SelectorImpresora = new TSelectorImpresora(pagina);
    columna->addWidget(SelectorImpresora, 1);
    columna->addSpacing(20);
    cboxEsImpresoraEscPos = Casilla(tr("Usa protocolo ESC/POS"), "cboxEsImpresoraEscPos", pagina);
    columna->addWidget(cboxEsImpresoraEscPos);
    return pagina;
}

// The button is checked here too, so a call from the constructor also highlights the option. The
// header reads e.g. "Configuración General".
void TDlgConfiguracion::MostrarPagina(int indice) {
    opciones_->button(indice)->setChecked(true);
    paginas_->setCurrentIndex(indice);
    cabecera_->setText(tr("Configuración") + " " + opciones_->button(indice)->text());
}

// The stored values are read once, when the dialog opens; the widgets keep them until Aceptar
// copies them back.
void TDlgConfiguracion::CargarValores() {
    const TDatosConfig d = FReg->Datos();
    LaIPHost->PonerValor(QString::fromStdString(d.IP));
    LaUsuario->PonerValor(QString::fromStdString(d.Usuario));
    FPasswordWebService = QString::fromStdString(d.Password);
    LaDirPeticiones->PonerValor(QString::fromStdString(d.DirPeticiones));
    LaDirRespuestas->PonerValor(QString::fromStdString(d.DirRespuestas));
    chUsarEAN13->setChecked(d.UsarEAN13);
    // An empty stored design loads the editor's default design.
    editorEAN13_->Cargar(QString::fromStdString(
        d.ConfigEAN13.empty() ? TEditorEAN13::kDisenoPorDefecto : d.ConfigEAN13));
    cboUsarRespuestasNativasWebService->setChecked(d.UsarRespuestasNativasWS);
    chUsarQRPagos->setChecked(d.UsarQRPagos);

    // The language is matched by its normalised code. A code not in the list gives index -1,
    // leaving no language selected, and GuardarIdioma would then store an empty code.
    comboIdiomas->setCurrentIndex(comboIdiomas->findData(
        QString::fromStdString(platform::NormalizarCodigoIdioma(codIdioma_.toStdString()))));
    passwordConfig_ = QString::fromStdString(d.PasswordConfig);
    cBoxSolicitarUsuarioMenu->setChecked(d.LogearUsuarioDesdeMenu);
    cboxLanzarSplashAjuste->setChecked(d.LanzarSplashAjuste);
    cboxArranque->setChecked(d.ArrancarMinimizado);
    cboxCambiosNoDisponibles->setChecked(d.ValidarPoPantallaCambiosNoDisponibles);
    cboxGenerarRespuestaVenta->setChecked(d.GenerarRespuestaVentaAlSuperarTotal);
    cboxImportManualOperations->setChecked(d.ImportarOperacionesManuales);

    // With no answer from the print service the list is empty and the warning shows; the
    // configured printer name is still passed to the selector.
    const auto colas = ColasDelServicio();
    SelectorImpresora->Cargar(colas.value_or(std::vector<TColaImpresion>{}), d.NombreImpresora);
    LaSinServicioImpresion->setVisible(!colas);
    cboxEsImpresoraEscPos->setChecked(d.EsImpresoraEscPos);
    PintarPasswords();
}

// The Web Service password shows one "*" per character, e.g. six characters give "******". The
// settings password always shows "***", whatever its length, or nothing when it is empty.
void TDlgConfiguracion::PintarPasswords() {
    LaPassword->PonerValor(QString(FPasswordWebService.size(), u'*'));
    LaPasswordConfig->PonerValor(passwordConfig_.isEmpty() ? QString() : QStringLiteral("***"));
}

// The box changes only when the operator accepts the text; cancelling leaves it as it was.
void TDlgConfiguracion::EditarTexto(TCajaValor* caja, const QString& indicacion,
                                    int longitudMaxima) {
    QString texto;
    if (PedirTexto(indicacion, caja->Valor(), longitudMaxima, texto)) caja->PonerValor(texto);
}

// The editor opens empty, not with the current password, and an accepted text goes straight into
// FPasswordWebService; cancelling keeps the old one.
void TDlgConfiguracion::EditarPasswordWebService() {
    if (PedirTexto(tr("Password"), {}, 80, FPasswordWebService, true)) PintarPasswords();
}

void TDlgConfiguracion::EditarPasswordConfig() {
    if (PedirTexto(tr("Password"), {}, 150, passwordConfig_, true)) PintarPasswords();
}

// A cancelled dialog, or one that returns no selection, changes nothing. Choosing the request
// folder also fills the response folder when that one is still empty.
void TDlgConfiguracion::ElegirCarpeta(TCajaValor* caja) {
    auto navegador = NavegadorCarpetas(this, tr("Seleccione el directorio"), caja->Valor());
    if (navegador->exec() != QDialog::Accepted || navegador->selectedFiles().isEmpty()) return;
    const QString carpeta = QDir::cleanPath(navegador->selectedFiles().front());
    caja->PonerValor(carpeta);
    if (caja == LaDirPeticiones && LaDirRespuestas->Valor().isEmpty())
        LaDirRespuestas->PonerValor(carpeta);
}

// Only the address and the credentials are copied, which is all the test job needs; the job reads
// them from FReg.
void TDlgConfiguracion::UsePageValues() {
    FReg->SetIP(LaIPHost->Valor().toStdString());
    FReg->SetCredenciales(LaUsuario->Valor().toStdString(), FPasswordWebService.toStdString());
}

// The notice and the wait cursor stay until the job's Finished slot calls EndBusy.
void TDlgConfiguracion::AskDevice(DeviceJob& job, const QString& notice, DeviceJob::Work question) {
    MostrarAvisoProgreso(notice);
    setCursor(Qt::WaitCursor);
    job.Start(*FReg, std::move(question));
}

void TDlgConfiguracion::EndBusy() {
    unsetCursor();
    CerrarAvisoProgreso();
}

// Returns at once while a job is running, so a second request never starts. A bad address is
// reported before the device is contacted.
void TDlgConfiguracion::Probar() {
    if (Busy()) return;
    if (QString problema = ProblemaDireccion(LaIPHost->Valor()); !problema.isEmpty()) {
        MostrarMensaje(problema, this);
        return;
    }
    UsePageValues();
    // Runs as the job's work against the device client; a failed test carries the client's error
    // text back as the answer's text.
    AskDevice(test_, tr("Testeando.."), [](IDeviceClient& cliente) {
        const auto prueba = cliente.DoTest();
        return DeviceJobAnswer{bool(prueba),
                               prueba ? QString() : QString::fromStdString(prueba.Error().Texto)};
    });
}

void TDlgConfiguracion::ShowTestResult(const DeviceJobAnswer& prueba) {
    EndBusy();
    // On failure the message reads "Error" followed by the client's text.
    MostrarMensaje(prueba.Ok ? tr("Conexión correcta") : tr("Error") + " " + prueba.Text, this);
}

// Checks run in order, and only the first problem found is reported. An empty result means that
// everything may be saved. The EAN13 design is checked only when its box is ticked.
QString TDlgConfiguracion::ProblemaAntesDeGuardar() const {
    if (LaDirPeticiones->Valor().isEmpty() || LaDirRespuestas->Valor().isEmpty())
        return tr("Debe seleccionar los directorios de enlace");
    if (QString problema = ProblemaDireccion(LaIPHost->Valor()); !problema.isEmpty())
        return problema;
    if (QString problema = ProblemaCarpetaPeticiones(LaDirPeticiones->Valor()); !problema.isEmpty())
        return problema;
    if (!PasswordGuardable(FPasswordWebService))
        return tr(
            "La password del Tavorix tiene caracteres que no se pueden guardar. Use letras, "
            "cifras y los signos del teclado.");
    if (chUsarEAN13->isChecked() && !DisenoEAN13Completo(editorEAN13_->Diseno()))
        return tr("El código EAN13 necesita las 12 posiciones y al menos una (I) o una (D).");
    return {};
}

// Folders are stored with their paths cleaned. The QR option and the language are not copied here;
// FinishAccept handles them after the version check.
void TDlgConfiguracion::CopiarValores() {
    FReg->SetIP(LaIPHost->Valor().toStdString());
    FReg->SetCredenciales(LaUsuario->Valor().toStdString(), FPasswordWebService.toStdString());
    FReg->SetDirPeticiones(QDir::cleanPath(LaDirPeticiones->Valor()).toStdString());
    FReg->SetDirRespuestas(QDir::cleanPath(LaDirRespuestas->Valor()).toStdString());
    FReg->SetUsarEAN13(chUsarEAN13->isChecked());
    FReg->SetConfigEAN13(editorEAN13_->Diseno().toStdString());
    FReg->SetUsarRespuestasNativasWS(cboUsarRespuestasNativasWebService->isChecked());
    FReg->SetPasswordConfig(passwordConfig_.toStdString());
    FReg->SetArrancarMinimizado(cboxArranque->isChecked());
    FReg->SetValidarPoPantallaCambiosNoDisponibles(cboxCambiosNoDisponibles->isChecked());
    FReg->SetGenerarRespuestaVentaAlSuperarTotal(cboxGenerarRespuestaVenta->isChecked());
    FReg->SetImportarOperacionesManuales(cboxImportManualOperations->isChecked());
    FReg->SetLogearUsuarioDesdeMenu(cBoxSolicitarUsuarioMenu->isChecked());
    FReg->SetLanzarSplashAjuste(cboxLanzarSplashAjuste->isChecked());
    // A printer CUPS does not list now (CUPS down, a queue renamed) stays configured until
    // the operator picks another.
    if (SelectorImpresora->Cambiada())
        FReg->SetNombreImpresora(SelectorImpresora->ColaSeleccionada().toStdString());
    // The ESC/POS box is stored whether or not the printer changed.
    FReg->SetEsImpresoraEscPos(cboxEsImpresoraEscPos->isChecked());
}

// The device is asked on every "Aceptar"; only a ticked box is compared with its version.
// A device that gives no version leaves the box as it is.
void TDlgConfiguracion::ComprobarQR(const DeviceJobAnswer& version) {
    if (!version.Ok || !chUsarQRPagos->isChecked() ||
        NumeroVersion(version.Text.toStdString()) >= kVersionMinimaQR)
        return;
    chUsarQRPagos->setChecked(false);
    MostrarMensaje(tr("La funcionalidad de pago con código QR no está disponible en la versión de "
                      "su Tavorix (%1)\nContacte con su distribuidor para actualizar su Tavorix.")
                       .arg(version.Text),
                   this);
}

// The restart flag is raised only when the normalised code differs from the stored one; the code
// is written back either way.
void TDlgConfiguracion::GuardarIdioma() {
    const int indice = comboIdiomas->currentIndex();
    const std::string codigo =
        indice < 0 ? std::string() : comboIdiomas->itemData(indice).toString().toStdString();
    if (platform::NormalizarCodigoIdioma(codigo) !=
        platform::NormalizarCodigoIdioma(TRegWinTavorix5::LeerCodIdioma(store_)))
        FisNecesarioReiniciar_ = true;
    TRegWinTavorix5::GuardarCodIdioma(codigo, store_);
}

// Only validates, copies and asks; the saving itself happens in FinishAccept when the device's
// answer comes back.
void TDlgConfiguracion::Aceptar() {
    if (Busy()) return;
    if (QString problema = ProblemaAntesDeGuardar(); !problema.isEmpty()) {
        MostrarMensaje(problema, this);
        return;
    }
    CopiarValores();
    // An address that does not answer holds the check for the client's connect time-out.
    AskDevice(version_, tr("Consultando la versión del Tavorix.."), [](IDeviceClient& cliente) {
        const auto servicio = cliente.LoadConfigService();
        if (!servicio)
            return DeviceJobAnswer{false, QString::fromStdString(servicio.Error().Texto)};
        return DeviceJobAnswer{!servicio->Version.empty(),
                               QString::fromStdString(servicio->Version)};
    });
}

// This runs whatever the device answered: with no version the QR box stays as it is and the save
// still goes ahead. ComprobarQR must come before SetUsarQRPagos so that a box it unticks is stored
// unticked.
void TDlgConfiguracion::FinishAccept(const DeviceJobAnswer& version) {
    EndBusy();
    ComprobarQR(version);
    FReg->SetUsarQRPagos(chUsarQRPagos->isChecked());
    GuardarIdioma();
    // What was stored stays stored; the operator may try again or cancel.
    if (!FReg->Save()) {
        MostrarMensaje(tr("No se han podido guardar los ajustes en %1.")
                           .arg(QString::fromStdString(store_.File().string())),
                       this);
        return;
    }
    accept();
}

// Both jobs are cancelled, since either one may be running; EndBusy then removes the notice and
// the cursor before the dialog closes.
void TDlgConfiguracion::reject() {
    if (Busy()) {
        test_.Cancel();
        version_.Cancel();
        EndBusy();
    }
    QDialog::reject();
}

// The restart flag is read even when the dialog is cancelled, since GuardarIdioma may already have
// set it in a FinishAccept whose Save failed.
bool EjecutarConfiguracion(bool& necesarioReiniciar, platform::SettingsStore store) {
    TDlgConfiguracion dialogo(std::move(store));
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    necesarioReiniciar = dialogo.FisNecesarioReiniciar();
    return aceptado;
}
