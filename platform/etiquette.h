#pragma once

#include <QLabel>

namespace chromacode {

// A label that, when disabled, draws its text engraved: first in the
// highlight colour one pixel right and down, then in the shadow colour.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace chromacode
