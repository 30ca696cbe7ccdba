#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace chromacode {

// A titled group of radio buttons in one column, one item always selected.
// Click comes only when the user changes the selected item.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    TRadioGroup(const QString &titre, const QStringList &elements, QWidget *parent = nullptr);

    int ItemIndex() const;
    QRadioButton *Element(int index) const;

signals:
    void Click();

private:
    QButtonGroup *groupe_;
};

} // namespace chromacode
