#pragma once

#include <QColor>
#include <QString>

class QPalette;
class QWidget;

namespace tavelo {

// The colour tokens of one appearance.
struct ThemeTokens {
  bool light = false;
  QColor bgPrimary, bgCard, bgCard2, bgInput, border, border2;
  QColor primary, primaryDim, primaryGlow, purple, purpleDim;
  QColor amber, red, green;
  QColor text1, text2, text3;
  QColor primaryDeep; // the far end of the primary gradient
};

const ThemeTokens& darkTokens();
const ThemeTokens& lightTokens();
const ThemeTokens& tokensFor(bool light);

// The tokens in effect; widgets that paint themselves read them here.
const ThemeTokens& currentTokens();

// The one style sheet of the application, generated from the tokens.
QString styleSheetFor(const ThemeTokens& tokens);
// The palette for what Qt draws itself (scroll bars, date and number fields, menus).
QPalette paletteFor(const ThemeTokens& tokens);

// Puts the appearance in place for the whole application: style sheet, palette and the tokens
// that self-painting widgets read. Every open window follows at once.
void applyTheme(bool light);

// Style names are kept in the dynamic property "styleClass" (Qt reserves "class" for the C++ class
// name in style sheet selectors); style sheets match them with [styleClass~="card"].
inline constexpr const char* kStyleClassProperty = "styleClass";

// Sets the widget's style names ("card card-sm") and makes the style sheet look again.
void setStyleClass(QWidget* widget, const QString& names);
void addStyleClass(QWidget* widget, const QString& name);
void removeStyleClass(QWidget* widget, const QString& name);
bool hasStyleClass(const QWidget* widget, const QString& name);

// "rgba(r, g, b, a)" for a style sheet.
QString cssColor(const QColor& c);

} // namespace tavelo

namespace tavelo {
// Makes the style sheet look at the widget again after a property it matches on changed.
void repolish(QWidget* widget);
// Marks a widget as the active one of its group ([active="true"] in the style sheet).
void setActiveStyle(QWidget* widget, bool active);
} // namespace tavelo
