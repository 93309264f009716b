#pragma once
// The floating button: a 48x48 face above every window; a click opens the amount pad, a drag
// moves it.
#include <QWidget>
#include <functional>

#include "agent/Arrastre.h"

class TRefrescoPrimerPlano;

class TFMain : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLado = 48;

    explicit TFMain(std::function<void()> alPulsar);
    TRefrescoPrimerPlano* Refresco() const { return refresco_; }

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

  private:
    std::function<void()> alPulsar_;
    TArrastre arrastre_;
    TRefrescoPrimerPlano* refresco_;
};
