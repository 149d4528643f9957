// The menu bar's style: it takes Alt alone, so that Alt pressed and released highlights the first
// menu and shows the menus' keys, as desktop menus do.
#pragma once

#include <QProxyStyle>

namespace goldspiral {

class AltNavigationStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* r) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, r);
  }
};

}  // namespace goldspiral
