#pragma once
// Raises a window to the top of the stay-on-top band again and again, so windows that also
// claim the top do not hide it for long.
#include <QObject>
#include <QTimer>
#include <cstdint>

class QWidget;

class TRefrescoPrimerPlano : public QObject {
    Q_OBJECT
  public:
    // Shorter intervals are raised this often: a raise per millisecond only loads the window
    // system, and the stay-on-top hint holds the window in between.
    static constexpr int kIntervaloMinimoMs = 16;

    explicit TRefrescoPrimerPlano(QWidget* ventana);

    // Switches the raising on or off with the setting's interval in milliseconds: 0 is taken as
    // 1 (and written back into the setting); a negative interval leaves the timer as it is.
    void Activar(bool activar, int32_t& refrescoMs);
    bool Activo() const { return timer_.isActive(); }
    int IntervaloMs() const { return timer_.interval(); }

  private:
    void Elevar();

    QWidget* ventana_;
    QTimer timer_;
};
