/*
 * Parses colour text, writing `out` only on success.
 */
#include "toolkit/Units.h"

namespace tk {

bool parseHexColor(QStringView text, BgrColor* out) {
  if (!text.startsWith(u"&H", Qt::CaseInsensitive) || text.size() < 3 || text.size() > 10)
    return false;
  bool ok = false;
  const auto value = text.mid(2).toULong(&ok, 16);
  // This limit also keeps noColor from being read.
  if (!ok || value > 0xFFFFFFu) return false;
  *out = BgrColor(value);
  return true;
}

}  // namespace tk
