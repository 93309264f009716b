#pragma once
// The link program's small options menu, opened by the main window's "Menú" button: back to
// the start ("Inicio"), then one button per action the main window gives it (the device's own
// menu, the configuration, leaving the program).
#include <QAction>
#include <QDialog>
#include <QList>
#include <QPointer>

class QPushButton;

class TFOpcionesMenu : public QDialog {
    Q_OBJECT
  public:
    // A button per action, below "Inicio", named and captioned after the action (its object
    // name and text, its icon if any). A press closes the menu and chooses the action.
    explicit TFOpcionesMenu(const QList<QAction*>& acciones);
    // The action whose button was pressed; none after "Inicio" or a close.
    QAction* Chosen() const { return chosen_; }

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    QPushButton* AnadirBoton(const QString& texto, const char* nombre, int arriba);

    QPointer<QAction> chosen_;
};

// The main window's options, with their texts, names and the exit sign; the caller connects
// their `triggered` signals.
struct MenuActions {
    QAction* DeviceMenu;
    QAction* Settings;
    QAction* Exit;
    QList<QAction*> All() const { return {DeviceMenu, Settings, Exit}; }
};
MenuActions MakeMenuActions(QObject* owner);

// Shows the menu modally; the action chosen is triggered once the menu has closed.
void ShowOptionsMenu(const QList<QAction*>& acciones);
