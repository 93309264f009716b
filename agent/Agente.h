#pragma once
// The running agent: its settings, the floating button, and what a click on it does.
#include <QString>

#include "agent/EEntradaImporte.h"
#include "agent/FMain.h"

class TBLConfigTavorixAgent;

class TAgente {
  public:
    TAgente(TBLConfigTavorixAgent& config, QString codIdioma);

    // Places the button, starts the link program, asks for the settings when there is no
    // requests folder yet, then shows the button and keeps it on top.
    void Iniciar();
    TFMain& Boton() { return boton_; }

  private:
    void AlPulsar();
    void Arrancar();
    void ActivarRefresco(bool activar);
    TAccionesPad Acciones();

    TBLConfigTavorixAgent& config_;
    QString codIdioma_;
    TFMain boton_;
};

// The interface language of the agent (CODIDIOMA in its per-user settings); the value is
// created empty when missing.
QString LeerCodIdiomaAgente();

// Makes the agent's interface language the application's, before any window is made, and
// returns its code. A code the agent has no translation for leaves the Spanish texts (the
// diagnostic log says so; the agent goes on).
QString ActivarIdiomaAgente();
