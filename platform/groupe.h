#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace chromacode {

// A titled group of radio buttons in one column, one item always selected.
// Click comes only when the user changes the selected item. The title is set
// into the frame's top line, the items stand inside the frame.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    TRadioGroup(const QString &titre, const QStringList &elements, QWidget *parent = nullptr);

    int ItemIndex() const;
    QRadioButton *Element(int index) const;
    // Where the title is drawn; the frame's top line runs through its middle.
    QRect RectangleTitre() const;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    int MargeHautCadre() const;

    QButtonGroup *groupe_;
    mutable int margeHautCadre_ = -1;
};

} // namespace chromacode
