#pragma once

#include <QPointer>
#include <QWidget>

namespace chromacode {

// A ring around the control of the board window that has the keyboard focus,
// drawn from the start and whatever moved the focus: two pixels of black
// one pixel outside the control, which reads at more than 3:1 on the window's
// background. It stays while the control is disabled for a check or at the
// end of a game, since that is where the keys go.
class AnneauFocus : public QWidget
{
    Q_OBJECT

public:
    explicit AnneauFocus(QWidget *zone);

    // The control it surrounds now, if any.
    QWidget *Cible() const { return cible_; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Suivre(QWidget *focus);
    void Placer();

    QPointer<QWidget> cible_;
};

} // namespace chromacode
