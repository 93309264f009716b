#pragma once
// The text keyboard: one line of text typed on an on-screen keyboard.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class TDlgEntradaTecladoAlfa : public QDialog {
    Q_OBJECT
  public:
    // How dark the screen behind the window is (0-255).
    static constexpr int kOpacidadFondo = 180;

    static constexpr int kLongitudMaxima = 30;

    TDlgEntradaTecladoAlfa();
    void Preparar(const QString& indicacion, const QString& textoInicial, int longitudMaxima,
                  bool enmascarado);
    QString Texto() const;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    QLabel* LInfo;
    QLineEdit* ETexto;
};

// Asks for a text, starting from `textoInicial`, at most `longitudMaxima` characters, shown
// as "*" when `enmascarado`. On "Aceptar" puts it in `texto` and answers true; otherwise
// leaves `texto` as it was.
bool PedirTexto(const QString& indicacion, const QString& textoInicial, int longitudMaxima,
                QString& texto, bool enmascarado = false);
