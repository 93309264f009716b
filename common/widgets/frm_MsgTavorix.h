#pragma once
// The message box: information that closes itself, or a yes/no question.
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TIconoRedondo;

class TfrmMsgTavorix : public QDialog {
    Q_OBJECT
  public:
    // How long an information box stays open; tests shorten it.
    static inline int IntervaloInactividadMs = 15000;

    explicit TfrmMsgTavorix(QWidget* propietario = nullptr);

    // Information: "Aceptar" alone, closes itself after the inactivity interval.
    void PrepararMensaje(const QString& texto);
    // Question: "Sí" and "No" side by side, no time limit.
    void PrepararPregunta(const QString& texto);

  private:
    void CentrarBotones();
    void AjustarAltoAlTexto();

    QFrame* marco_;
    QLabel* lblMensaje;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QTimer* timerInactividad;
    TIconoRedondo* ImgInformation;
    TIconoRedondo* ImgInterrogante;
};

// Shows `texto` until "Aceptar" or for at most the inactivity interval (15 s). With an
// owner, the box stays above that window.
void MostrarMensaje(const QString& texto, QWidget* propietario = nullptr);

// Asks `texto`; true when the operator pressed "Sí".
bool Preguntar(const QString& texto, QWidget* propietario = nullptr);
