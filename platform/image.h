#pragma once

#include "bitmap.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace chromacode {

enum class TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// A picture control: holds a bitmap and repaints from it, so whatever is
// drawn into it stays until something is drawn over it. Presses and moves
// arrive in the picture's own logical pixels.
//
// What is drawn over the picture is kept as a list of draws and painted over
// it, rather than into a copy of it: a picture set from read-only pixels is
// never copied, and a draw costs a repaint of its rectangle alone.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    // The picture with everything drawn into it.
    const TBitmap &Picture() const;
    void SetPicture(const TBitmap &bitmap);

    // A transparent picture shows its bitmap without the key colour.
    void SetTransparent(bool transparent);
    // A picture of hard lines (the red square) keeps them on whole device
    // pixels at a fractional screen factor, each opposite pair equally wide,
    // where smooth scaling would blur them into uneven widths.
    void SetNet(bool net);

    // Canvas operations: change the picture and repaint only what changed.
    void Draw(int x, int y, const TBitmap &source);
    void CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine);

    // Draws again, on a new base picture, everything drawn since the last
    // opaque draw over the whole picture: the sources are read as they are
    // now, so re-rendered sources give a sharp picture at another factor.
    void Rejouer(const TBitmap &base);

signals:
    void MouseDown(QObject *sender, TMouseButton bouton, int x, int y);
    void MouseMove(QObject *sender, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Operation
    {
        const TBitmap *source;  // read again by Rejouer
        TBitmap pixels;         // the source as it was drawn, pixels shared
        QRect destination;
        QRect origine;          // empty for a draw at a point
    };
    Operation Noter(const TBitmap &source, const QRect &destination, const QRect &origine) const;
    void Ajouter(Operation operation);
    static void Appliquer(TBitmap &bitmap, const Operation &operation);
    bool PeindrePieces(QPainter &peintre, const QRegion &region) const;
    void PeindreNet(QPainter &peintre);

    TBitmap fond_;                   // the picture set, before the draws
    std::vector<Operation> journal_; // the draws since, in order
    mutable TBitmap compose_;        // fond_ with the draws, made when asked for
    mutable bool composeAJour_ = true;
    bool net_ = false;
};

} // namespace chromacode
