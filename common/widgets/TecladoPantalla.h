#pragma once
// On-screen keyboards for a touch screen. Their keys never take the focus: each key types
// into the line edit that has the focus in the keyboard's window.
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;

class TTecladoPantalla : public QWidget {
    Q_OBJECT
  public:
    enum class Distribucion { Estandar, Numerico };

    TTecladoPantalla(Distribucion distribucion, QWidget* padre);

    // The key that types `texto`, or the named key ("teclaBorrar", "teclaMayusculas",
    // "teclaEspacio", "teclaDecimal").
    QPushButton* Tecla(const QString& texto) const;

    // Numeric layout: shows the decimal separator key, or hides it and widens "0" into its
    // place.
    void MostrarTeclaDecimal(bool mostrar);

  private:
    QLineEdit* EditConFoco() const;
    QPushButton* NuevaTecla(const QString& texto, const char* nombre = nullptr);
    void Escribir(const QString& texto);
    void Borrar();
    void CambiarMayusculas();
    void MontarEstandar(QGridLayout* rejilla);
    void MontarNumerico(QGridLayout* rejilla);

    QList<QPushButton*> letras_;
    QGridLayout* rejilla_;
    bool mayusculas_ = false;
};
