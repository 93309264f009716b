#pragma once
// The wait window: a white screen with one large line while the program works.
#include <QString>
#include <QWidget>

class QLabel;

class TDlgMensaje : public QWidget {
    Q_OBJECT
  public:
    TDlgMensaje();
    void PonerTexto(const QString& texto);
    QString Texto() const;

  private:
    QLabel* LInfo;
};

// Shows the wait window with `texto`; while one is shown, does nothing (its text stays).
void MostrarEspera(const QString& texto);
// Closes the wait window, if there is one.
void CerrarEspera();
// The wait window on screen, or none.
TDlgMensaje* VentanaEspera();
