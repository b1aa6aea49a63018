/*
 * Bridges two custom widgets to Qt's accessibility layer. Once the factory is installed, Qt passes
 * it a class name and object and gets back a wrapper, or null for other classes. The wrappers keep
 * no state of their own: each query reads the widget as it is then, and actions go back through
 * the widget's callbacks.
 */
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>

#include "window/logo.h"
#include "window/progressbar.h"

namespace zodizede::window {

namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ProgressBarAccessible(ProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  // The cast moves the pointer to the second base's subobject; returning plain this as void* would
  // give callers the wrong address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    // The value is not scaled by the range: 42 is read as 42 percent, whatever the maximum.
    if (t == QAccessible::Value) return QLocale().toString(Bar()->value()) + QLocale().percent();
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Bar()->value(); }
  void setCurrentValue(const QVariant&) override {}  // shows progress, takes no input
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  ProgressBar* Bar() const { return static_cast<ProgressBar*>(widget()); }
};

class LogoAccessible : public QAccessibleWidget {
 public:
  explicit LogoAccessible(Logo* logo) : QAccessibleWidget(logo, QAccessible::Button) {}

  QStringList actionNames() const override {
    return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    Logo* logo = static_cast<Logo*>(widget());
    if (action == pressAction()) {
      // With no callback set, the action does nothing.
      if (logo->clicked) logo->clicked();
    } else if (action == showMenuAction()) {
      if (logo->menuRequested) logo->menuRequested(logo->MenuPosition());
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(ProgressBar::staticMetaObject.className()))
    return new ProgressBarAccessible(static_cast<ProgressBar*>(object));
  if (className == QLatin1String(Logo::staticMetaObject.className()))
    return new LogoAccessible(static_cast<Logo*>(object));
  // Null lets Qt try other factories, then the superclass's name, so ordinary widgets keep their
  // usual interfaces.
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace zodizede::window
