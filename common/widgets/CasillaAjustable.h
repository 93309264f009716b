#pragma once
// A check box whose text wraps onto more lines where its row is too narrow for one, so that
// a long caption is never cut. The text is a label inside the box: a tap anywhere on the box
// or its text toggles it, and the text is also the box's accessible name.
#include <QCheckBox>
#include <QString>

class QLabel;

class TCasillaAjustable : public QCheckBox {
    Q_OBJECT
  public:
    TCasillaAjustable(const QString& texto, QWidget* padre);

    QString Texto() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

  protected:
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool hitButton(const QPoint& punto) const override;

  private:
    // Where the text goes in a box of `tamano`: right of the mark, as the style lays it out.
    QRect AreaTexto(QSize tamano) const;
    // The box's width less its text's.
    int AnchoMarca() const;

    QLabel* texto_;
};
