#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
std::function<void(const QString&)>& hook() {
  static std::function<void(const QString&)> h;
  return h;
}
}  // namespace

void setMessageHook(std::function<void(const QString&)> h) { hook() = std::move(h); }

void showMessage(const QString& text) {
  if (hook()) {
    hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tikko"), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  // Texts are shown as written, blanks included, and never read as markup (they may name
  // files).
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace platform
