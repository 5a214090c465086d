#pragma once
// The ChalkBoard's client area: a board that dots of chalk are put on. It keeps the dots in
// an image of its own only so that it can paint them; whenever the board would be painted
// afresh (shown again after being hidden, a new background colour, wiped) only the
// background remains, as a child expects of a real chalk board after turning it over.
// The screen-sized image exists only while the board is shown (or drawn on).

#include "toolkit/Form.h"

#include <QImage>

class ChalkSurface : public tk::ClientArea {
  Q_OBJECT
 public:
  explicit ChalkSurface(QWidget* parent = nullptr);

  // The colour of the board; setting it wipes the board.
  void setBackground(tk::BgrColor color);
  tk::BgrColor background() const { return background_; }
  // The chalk's colour and width in design pixels (the window's drawing colour and width).
  void setDrawColor(tk::BgrColor color) { drawColor_ = color; }
  tk::BgrColor drawColor() const { return drawColor_; }
  void setDrawWidth(int pixels) { drawWidth_ = pixels; }
  int drawWidth() const { return drawWidth_; }

  // One round dot in the drawing colour, drawWidth design pixels across (at the zoom), centred
  // on `centre`, a design point in twips. Only the dot's rectangle is repainted.
  void dot(QPoint centre);
  // Everything drawn is gone; the background stays.
  void wipe();

  // What the board shows, one pixel per device pixel; null while the board has not been
  // shown or drawn on since it was last hidden (it holds only its background then).
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void fitImage();

  QImage image_;
  tk::BgrColor background_ = 0x000000;
  tk::BgrColor drawColor_ = 0xFFFFFF;
  int drawWidth_ = 1;
};
