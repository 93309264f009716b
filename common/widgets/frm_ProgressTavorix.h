#pragma once
// The small progress notice: a turning picture and one line, while the caller works.
#include <QString>
#include <QWidget>

class QLabel;

class TfrmProgressTavorix : public QWidget {
    Q_OBJECT
  public:
    TfrmProgressTavorix();
    void PonerTexto(const QString& texto);
    QString Texto() const;

  private:
    QLabel* lblMensaje;
};

// Shows the notice with `texto` (the notice already shown takes the new text).
void MostrarAvisoProgreso(const QString& texto);
// Removes the notice, if there is one.
void CerrarAvisoProgreso();
// The notice on screen, or none.
TfrmProgressTavorix* AvisoProgreso();
