/*
 * Builds one table of controls, then gives its labels listed in systemTextLabels the system's
 * window-text colour.
 */
#include "extras/ExtrasTables.h"

#include <QApplication>
#include <cstring>

namespace extras {

void buildExtras(QWidget* client, std::span<const tk::ControlSpec> table) {
  tk::buildControls(client, table);
  const tk::BgrColor windowText =
      tk::fromRgb(QApplication::palette().color(QPalette::WindowText).rgb());
  // Walking the given table limits lookups to controls just built there.
  for (const auto& row : table) {
    for (const char* name : systemTextLabels) {
      if (std::strcmp(row.name, name) == 0) tk::control<tk::Label>(client, name)->setForeColor(windowText);
    }
  }
}

}  // namespace extras
