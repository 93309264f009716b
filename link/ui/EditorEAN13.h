#pragma once
// The layout editor of the EAN-13 amount code: twelve cells, one per position of the code
// before its check digit. A tap writes the letter of the chosen radio button ("I" a digit of
// the units, "D" a decimal digit, "X" any character); a double tap asks for a digit on the
// number pad, which the code must then hold at that position.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>

class QBoxLayout;
class QRadioButton;

// One cell of the layout.
class TCeldaEAN13 : public QLabel {
    Q_OBJECT
  public:
    explicit TCeldaEAN13(QWidget* padre);

  signals:
    void Pulsada();
    void PulsadaDosVeces();

  protected:
    // The press acts at once; a double tap acts as a tap, then asks for the digit.
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
};

class TEditorEAN13 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPosiciones = 12;
    // Offered when no layout is stored.
    static constexpr const char* kDisenoPorDefecto = "123IIIIIDDXX";

    // `codIdioma` lays the number pad out for the interface language.
    TEditorEAN13(const QString& codIdioma, QWidget* padre);

    // Cell n takes the n-th character; cells past a shorter layout stay empty.
    void Cargar(const QString& diseno);
    // The twelve cells' texts in position order.
    QString Diseno() const;

  protected:
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void Escribir(TCeldaEAN13* celda);
    void PedirDigito(TCeldaEAN13* celda);

    QString codIdioma_;
    QBoxLayout* radios_;
    QRadioButton* rbEAN13Importe;
    QRadioButton* rbEAN13Decimales;
    QRadioButton* rbEAN13Caracter;
    std::array<TCeldaEAN13*, kPosiciones> celdas_{};
};

// Whether a layout can read an amount: all twelve positions set, and at least one "I" or "D".
bool DisenoEAN13Completo(const QString& diseno);
