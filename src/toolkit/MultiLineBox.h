#pragma once
// A read-only text box of several lines with a vertical scroll bar, wrapping long lines at its
// width. It keeps its text exactly as given, carriage returns included, and shows a new line
// at each line break. A press and release over the text raises Click. Its scroll bar is a
// grown-up's part: as wide as the desktop's times tk::grownUpScale.

#include "toolkit/Controls.h"

#include <QPlainTextEdit>

namespace tk {

class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineBox(QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  // The scroll bar takes its width for the present screen again.
  void followScreens();

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString text_;
  ClickTracker clicks_;
};

}  // namespace tk
