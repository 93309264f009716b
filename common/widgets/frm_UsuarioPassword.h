#pragma once
// The user and password dialog, with an on-screen keyboard.
#include <QDialog>
#include <QString>

class QLineEdit;

class TfrmUsuarioPassword : public QDialog {
    Q_OBJECT
  public:
    // How dark the screen behind the window is (0-255).
    static constexpr int kOpacidadFondo = 180;

    TfrmUsuarioPassword();
    QString Usuario() const;
    QString Password() const;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    QLineEdit* EUsuario;
    QLineEdit* EPassword;
};

// Asks for a device user and password over a dimmed screen. On "Aceptar" fills both and
// answers true; on "Cancelar" or Escape leaves both as they were and answers false.
bool PedirCredenciales(QString& Usuario, QString& Password);
