#pragma once
// The number pad: a whole or decimal number typed on an on-screen keypad.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRegularExpressionValidator;
class TTecladoPantalla;

enum class TTipoImporte { tiEntero, tiExtended };

class TfrmIntroducirImporte : public QDialog {
    Q_OBJECT
  public:
    // How dark the screen behind the window is (0-255).
    static constexpr int kOpacidadFondo = 180;

    // `codIdioma` is the interface language (CODIDIOMA); "HE" ("HEB") lays the keys out for Hebrew.
    explicit TfrmIntroducirImporte(const QString& codIdioma = {}, QWidget* padre = nullptr);
    ~TfrmIntroducirImporte() override;

    void ConfigurarPantalla(TTipoImporte tipoImporte, int MaxLongitud, const QString& Texto);
    // The number the pad starts with (after ConfigurarPantalla); empty by default.
    void PonerTexto(const QString& texto);
    // The number entered; read after the pad closed with OK. Decimals are rounded to two.
    double ImporteOut() const { return FImporteOut; }

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void Intro();
    void MontarTeclasLaterales(int columna, int arriba, bool hebreo);
    QPushButton* TeclaImagen(const QString& texto, const QString& nombreAccesible,
                             const char* nombre);

    TTipoImporte tipoImporte_ = TTipoImporte::tiEntero;
    double FImporteOut = 0;
    QLabel* lblTitulo;
    QLineEdit* txtImporte;
    QRegularExpressionValidator* validador_;
    TTecladoPantalla* teclado_;
};
