/*
 * Turns rows of constant data into widgets and menus, and lays the widgets out again when the zoom
 * has changed. buildControls creates each widget and stores a copy of its row in a dynamic
 * property; relayoutControls finds the widgets by that property and repeats the steps that depend
 * on the zoom. A picture's cache key and a design font are kept on the widget in the same way. Row
 * order matters, since frames and menus must come before what lies in them.
 */
#include "toolkit/ControlTable.h"

#include "toolkit/MediaControl.h"
#include "toolkit/MultiLineBox.h"
#include "toolkit/Form.h"
#include "toolkit/Pictures.h"
#include "toolkit/Zoom.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace tk {

QFont makeFont(const Font& font, const QFont& fallback) {
  // Without a family the fallback comes back untouched: the row's points and bold, and the zoom,
  // are not applied to it.
  if (!font.family) return fallback;
  QFont f(QString::fromLatin1(font.family));
  // 10 points at zoom 1.5 become 15.
  f.setPointSizeF(font.points * zoom());
  f.setBold(font.bold);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

namespace {

// What a control keeps of its row, and of a design font, for relayoutControls.
constexpr char rowProperty[] = "tk.row";
constexpr char storedPictureProperty[] = "tk.storedPicture";  // the cache key of the row's picture
constexpr char fontFamilyProperty[] = "tk.fontFamily";
constexpr char fontPointsProperty[] = "tk.fontPoints";
constexpr char fontBoldProperty[] = "tk.fontBold";

}  // namespace

void setDesignFont(QWidget* widget, const Font& font) {
  // A null family is stored as an empty string, which remakeDesignFont takes to mean that there is
  // no design font.
  widget->setProperty(fontFamilyProperty, QString::fromLatin1(font.family));
  widget->setProperty(fontPointsProperty, font.points);
  widget->setProperty(fontBoldProperty, font.bold);
  widget->setFont(makeFont(font, widget->font()));
}

namespace {

void remakeDesignFont(QWidget* widget) {
  const QVariant family = widget->property(fontFamilyProperty);
  if (family.toString().isEmpty()) return;
  // Font only points at its family name, so the bytes stay in a local until makeFont has turned
  // them into a QString.
  const QByteArray name = family.toString().toLatin1();
  widget->setFont(makeFont({name.constData(), widget->property(fontPointsProperty).toDouble(),
                            widget->property(fontBoldProperty).toBool()},
                           widget->font()));
}

// A control whose row names no text colour shows the toolkit's default one; it never takes
// the colour its window writes its own text in.
void useDefaultForeColor(QWidget* w) {
  // This is the application's palette for the widget's class, without the colours the widget
  // inherits from its parents.
  const QPalette standard = QApplication::palette(w);
  QPalette p = w->palette();
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, standard.color(role));
  w->setPalette(p);
}

// The font of a row that names none: the window's own, which a window that sets one has made
// with makeFont, at the zoom already; the toolkit's default is zoomed here.
QFont defaultFont(const QWidget* client) {
  QFont f = client->font();
  // WA_SetFont marks a font set on the client itself. Without it, a default of 9 points becomes
  // 13.5 at zoom 1.5. A font sized in pixels reports -1 points and is left alone.
  if (zoom() != 1 && !client->testAttribute(Qt::WA_SetFont) && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * zoom());
  return f;
}

BgrColor systemText() { return fromRgb(QApplication::palette().color(QPalette::WindowText).rgb()); }

// Sets only what is particular to a kind; buildControls adds name, geometry, font, pointer and
// visibility for all of them. The switch has a case for every Kind, and a new one needs its case
// here, as buildControls uses the result without testing it for null.
QWidget* create(const ControlSpec& row, QWidget* parent) {
  const BgrColor fore = row.fore == systemTextColor ? systemText() : row.fore;
  const QString caption = QString::fromLatin1(row.caption);
  const Qt::Alignment align =
      (row.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
  switch (row.kind) {
    case Kind::Label:
    case Kind::TransparentLabel: {
      auto* w = new Label(parent);
      w->setText(caption);
      w->setAlignment(align);
      if (row.kind == Kind::TransparentLabel) w->setTransparent(true);
      // A real colour switches the background fill on again, so a TransparentLabel stays
      // see-through only while its row leaves `back` at noColor.
      w->setBackColor(row.back);
      w->setForeColor(fore);
      return w;
    }
    case Kind::Shape: {
      auto* w = new Shape(parent);
      w->setKind(row.shape);
      w->setFillColor(row.fill);
      // A row without a border colour gets 0, black, so the outline is still drawn.
      w->setBorder(row.border == noColor ? 0 : row.border, zoomedWidth(row.borderWidth));
      return w;
    }
    case Kind::Image: {
      auto* w = new Image(parent);
      w->setStretch(row.stretch);
      if (row.picture) {
        w->setPicture(readPicture(QString::fromLatin1(row.picture), zoomedRect(0, 0, row.width, row.height).size()));
        // relayout compares this key with that of the picture then shown, to tell whether the
        // row's own picture is still in place.
        w->setProperty(storedPictureProperty, w->picture().cacheKey());
      }
      return w;
    }
    case Kind::TextBox:
    case Kind::ReadOnlyBox: {
      auto* w = new TextBox(parent);
      w->setText(caption);
      w->setReadOnly(row.kind == Kind::ReadOnlyBox);
      w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w->setBackColor(row.back);
      w->setForeColor(fore);
      return w;
    }
    case Kind::MultiLineBox: {
      auto* w = new MultiLineBox(parent);
      w->setText(caption);
      return w;
    }
    case Kind::Device: {
      auto* w = new MediaControl(parent);
      w->setTabStop(false);
      return w;
    }
    case Kind::Button: {
      auto* w = new Button(parent);
      w->setText(caption);
      w->setBackColor(row.back);
      return w;
    }
    case Kind::CheckBox: {
      auto* w = new CheckBox(parent);
      w->setText(caption);
      w->setBackColor(row.back);
      w->setForeColor(fore);
      return w;
    }
    case Kind::Frame: {
      auto* w = new Frame(parent);
      w->setBackColor(row.back);
      return w;
    }
  }
  return nullptr;
}

QRect placeOf(const ControlSpec& row, const QWidget* parent, const QWidget* client) {
  // Only a direct child of a ClientArea is placed by that area. A control in a frame, or on
  // another kind of client, is zoomed from its parent's corner.
  auto* area = qobject_cast<const ClientArea*>(client);
  return parent == client && area ? area->placeFor(row.left, row.top, row.width, row.height)
                                  : zoomedRect(row.left, row.top, row.width, row.height);
}

void setStoredPointer(QWidget* w, const ControlSpec& row) {
  if (!row.pointer) return;
  if (auto cursor = readCursor(QString::fromLatin1(row.pointer))) w->setCursor(*cursor);
}

void relayout(QWidget* w, const ControlSpec& row, QWidget* client) {
  // Geometry and font come before the switch, because caption fitting measures the text in the
  // present font against the present width. Starting again from the row's full font size also lets
  // a caption that was shrunk at a small zoom grow back.
  w->setGeometry(placeOf(row, w->parentWidget(), client));
  w->setFont(makeFont(row.font, defaultFont(client)));
  switch (row.kind) {
    case Kind::Shape: {
      auto* shape = static_cast<Shape*>(w);
      // The colour is read back from the shape, so one set after building survives; only the width
      // is taken from the row.
      shape->setBorder(shape->borderColor(), zoomedWidth(row.borderWidth));
      break;
    }
    case Kind::Image: {
      auto* image = static_cast<Image*>(w);
      const QVariant stored = w->property(storedPictureProperty);
      // Equal keys mean the row's picture is still shown, so it is read again for the new size and
      // its new key is stored.
      if (row.picture && stored.isValid() && stored.toLongLong() == image->picture().cacheKey()) {
        image->setPicture(readPicture(QString::fromLatin1(row.picture), zoomedRect(0, 0, row.width, row.height).size()));
        w->setProperty(storedPictureProperty, image->picture().cacheKey());
      } else {
        image->setPicture(image->picture());  // an unstretched image takes the picture's new size
      }
      break;
    }
    case Kind::ReadOnlyBox: static_cast<TextBox*>(w)->fitCaption(); break;
    case Kind::Button:
      if (zoom() < 1) static_cast<Button*>(w)->fitCaption();
      break;
    case Kind::Label:
    case Kind::TransparentLabel: {
      auto* label = static_cast<Label*>(w);
      // Giving the label its own caption makes it measure itself in the new font, replacing the
      // size just set from the row.
      if (label->autoSize()) label->setCaption(label->caption());
      break;
    }
    default: break;
  }
  // A stored pointer that a handler replaced by the arrow stays the arrow.
  if (row.pointer && w->cursor().shape() == Qt::BitmapCursor) setStoredPointer(w, row);
}

}  // namespace

void relayoutControls(QWidget* client) {
  // Comes first, since rows without a font take theirs from the client.
  remakeDesignFont(client);
  // The search goes down through frames too; widgets that carry no row are skipped.
  for (QWidget* w : client->findChildren<QWidget*>()) {
    const QVariant row = w->property(rowProperty);
    if (row.isValid()) relayout(w, row.value<ControlSpec>(), client);
  }
}

void buildControls(QWidget* client, std::span<const ControlSpec> table) {
  QHash<QString, QWidget*> built;
  for (const auto& row : table) {
    QWidget* parent = client;
    if (row.frame) {
      parent = built.value(QString::fromLatin1(row.frame));
      // The frame may come from a table built earlier on the same client. If it is not found there
      // either, a debug build stops at the assertion and a release build puts the control on the
      // client itself.
      if (!parent) parent = client->findChild<QWidget*>(QString::fromLatin1(row.frame));
      Q_ASSERT_X(parent, "tk::buildControls", row.frame);
      if (!parent) parent = client;
    }
    QWidget* w = create(row, parent);
    if (row.fore == noColor && row.kind != Kind::Device) useDefaultForeColor(w);
    w->setObjectName(QString::fromLatin1(row.name));
    // The copy holds the row's char pointers, not their text, so the strings must live as long as
    // the widget, as literals do.
    w->setProperty(rowProperty, QVariant::fromValue(row));
    w->setGeometry(placeOf(row, parent, client));
    w->setFont(makeFont(row.font, defaultFont(client)));
    if (row.kind == Kind::ReadOnlyBox) static_cast<TextBox*>(w)->fitCaption();
    if (row.kind == Kind::Button && zoom() < 1) static_cast<Button*>(w)->fitCaption();
    setStoredPointer(w, row);
    // A child added to a window that is already on the screen stays hidden until it is shown
    // explicitly.
    w->setVisible(row.visible);
    built.insert(w->objectName(), w);
  }
  // Topmost first: raise from the bottom of the table up.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    // Each raise goes above the earlier ones: rows A, B, C are raised as C, B, A, which leaves A
    // on top.
    if (QWidget* w = built.value(QString::fromLatin1(it->name))) w->raise();
  }
}

void buildMenus(QMenuBar* bar, std::span<const MenuSpec> table) {
  QHash<QString, QMenu*> menus;
  for (const auto& row : table) {
    const QString name = QString::fromLatin1(row.name);
    // Menu captions are read as UTF-8 but control captions as Latin-1, so the two tables need
    // different bytes for an accented letter.
    const QString caption = QString::fromUtf8(row.caption);
    QAction* action = nullptr;
    if (!row.menu) {
      QMenu* menu = bar->addMenu(caption);
      menu->setObjectName(name);
      menus.insert(name, menu);
      // A menu is shown or hidden in the bar through its action, so the lines after the branch
      // serve menus and items alike.
      action = menu->menuAction();
    } else {
      QMenu* menu = menus.value(QString::fromLatin1(row.menu));
      Q_ASSERT_X(menu, "tk::buildMenus", row.menu);
      // In a release build an item whose menu is not found is left out.
      if (!menu) continue;
      action = menu->addAction(caption);
    }
    action->setObjectName(name);
    action->setVisible(row.visible);
  }
}

}  // namespace tk
