#pragma once
// A round coloured sign with one character in it: the information and question icons, and
// the activity picture of the progress notice.
#include <QColor>
#include <QString>
#include <QWidget>

class TIconoRedondo : public QWidget {
  public:
    TIconoRedondo(QChar signo, QColor color, QWidget* padre);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QChar signo_;
    QColor color_;
};

// A ring of dots turning while something is being done.
class TIndicadorActividad : public QWidget {
  public:
    explicit TIndicadorActividad(QWidget* padre);

  protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

  private:
    int paso_ = 0;
};
