#include "toolkit/MultiLineBox.h"

#include <QMouseEvent>

namespace tk {

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MultiLineBox::setText(const QString& text) {
  text_ = text;
  // The document makes one new line of "\r\n", and of a lone "\r" or "\n".
  setPlainText(text);
}

// The text lies in the viewport, whose mouse events arrive here.
void MultiLineBox::mousePressEvent(QMouseEvent* e) {
  clicks_.press();
  QPlainTextEdit::mousePressEvent(e);
}

void MultiLineBox::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton &&
      clicks_.releaseIsClick(viewport()->rect().contains(e->position().toPoint())))
    emit Click();
}

}  // namespace tk
