#pragma once
// A one-line label for a fixed strip (the alert bar, the progress strip): where the strip
// leaves no room for the whole text, the text is drawn cut short with "…". Its text stays
// whole (what tests, tooltips and screen readers read); only the drawing is cut.
#include <QLabel>
#include <QString>

class TEtiquetaRecortada : public QLabel {
    Q_OBJECT
  public:
    explicit TEtiquetaRecortada(QWidget* padre = nullptr);
    TEtiquetaRecortada(const QString& texto, QWidget* padre);

    // The text as drawn: whole when it fits the label, otherwise cut at its end with "…".
    QString TextoMostrado() const;

    // Room for a few letters and the "…", so the label gives way to its neighbours.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};
