/*
 * Turns one of two fixed sets of colour tokens, dark or light, into the look of the whole
 * application. applyTheme() picks a set, records it in the file-wide pointer `current`, then
 * installs a palette and a style sheet generated from it; code that paints by itself reads the
 * same set through currentTokens(). The sheet's rules select widgets by class names kept as a
 * string list in a dynamic property, and by an "active" property. Qt does not re-evaluate such
 * selectors when a property changes, so the setters in the second half store the new value first
 * and then repolish the widget.
 */
#include "theme.h"

#include "host/color_scheme.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace tavelo {

namespace {

// Builds a translucent token from the same hex text as its opaque one. An opacity of 0.12 is
// written out by cssColor() as an alpha of 30 on the 0–255 scale.
QColor alpha(const char* hex, double opacity) {
  QColor c(hex);
  c.setAlphaF(static_cast<float>(opacity));
  return c;
}

// The field names match makeLight(), and styleSheetFor() and paletteFor() read them without asking
// which theme they serve. A new token therefore needs a value in both functions.
ThemeTokens makeDark() {
  ThemeTokens t;
  t.light = false;
  t.bgPrimary = QColor("#0A0E1A");
  t.bgCard = QColor("#111827");
  t.bgCard2 = QColor("#1A1F2E");
  t.bgInput = QColor("#0F172A");
  t.border = QColor("#1E293B");
  t.border2 = QColor("#263147");
  t.primary = QColor("#06B6D4");
  t.primaryDim = alpha("#06B6D4", 0.12);
  t.primaryGlow = alpha("#06B6D4", 0.25);
  t.purple = QColor("#8B5CF6");
  t.purpleDim = alpha("#8B5CF6", 0.12);
  t.amber = QColor("#F59E0B");
  t.red = QColor("#EF4444");
  t.green = QColor("#10B981");
  t.text1 = QColor("#F1F5F9");
  t.text2 = QColor("#94A3B8");
  t.text3 = QColor("#475569");
  // The second stop of the primary button's gradient, a darker shade than `primary` here.
  t.primaryDeep = QColor("#0891B2");
  return t;
}

ThemeTokens makeLight() {
  ThemeTokens t;
  t.light = true;
  t.bgPrimary = QColor("#F8FAFC");
  t.bgCard = QColor("#FFFFFF");
  t.bgCard2 = QColor("#F1F5F9");
  t.bgInput = QColor("#FFFFFF");
  t.border = QColor("#E2E8F0");
  t.border2 = QColor("#CBD5E1");
  t.primary = QColor("#0891B2");
  // The light theme's translucent tokens use lower opacities than the dark ones: 0.10 against
  // 0.12, and 0.18 against 0.25 for the glow.
  t.primaryDim = alpha("#0891B2", 0.10);
  t.primaryGlow = alpha("#0891B2", 0.18);
  t.purple = QColor("#7C3AED");
  t.purpleDim = alpha("#7C3AED", 0.10);
  t.amber = QColor("#D97706");
  t.red = QColor("#DC2626");
  t.green = QColor("#059669");
  t.text1 = QColor("#0F172A");
  t.text2 = QColor("#475569");
  t.text3 = QColor("#94A3B8");
  // The same colour as `primary` in this theme, so the primary button's gradient runs between
  // equal stops and looks flat.
  t.primaryDeep = QColor("#0891B2");
  return t;
}

// The set in effect, null until the first applyTheme(). It points at one of the two function-local
// statics below and owns nothing. applyTheme() compares it by address, so it must never point at a
// copy of a set.
const ThemeTokens* current = nullptr;

// Works on a copy, so the token itself keeps its opacity. The dark red #EF4444 at 0.15 comes out
// as "rgba(239, 68, 68, 38)".
QString withAlpha(const QColor& c, double opacity) {
  QColor x = c;
  x.setAlphaF(static_cast<float>(opacity));
  return cssColor(x);
}

} // namespace

// Built on first use and kept until the program ends, so the reference stays valid and its address
// can identify the theme.
const ThemeTokens& darkTokens() {
  static const ThemeTokens t = makeDark();
  return t;
}

const ThemeTokens& lightTokens() {
  static const ThemeTokens t = makeLight();
  return t;
}

const ThemeTokens& tokensFor(bool light) {
  return light ? lightTokens() : darkTokens();
}

// Answers with the dark set before any theme was applied. The reference does not follow a later
// switch: a caller that keeps it goes on seeing the old theme's colours, so painting code should
// ask again at each paint.
const ThemeTokens& currentTokens() {
  return current ? *current : darkTokens();
}

// Writes the alpha as a whole number from 0 to 255, as Qt style sheets accept it, not as the 0 to
// 1 fraction of web CSS. An opaque #06B6D4 becomes "rgba(6, 182, 212, 255)".
QString cssColor(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// Appends the rules to one string and converts fractional pixel sizes at the end. Order matters:
// of two matching rules with equally specific selectors the later one wins, so variants stand
// after their base rule. An added type name, attribute or pseudo-state makes a selector more
// specific and beats order.
QString styleSheetFor(const ThemeTokens& t) {
  // Tokens by name, so the rules below read like the catalogue of shared styles.
  const QString bgPrimary = cssColor(t.bgPrimary), bgCard = cssColor(t.bgCard),
                bgCard2 = cssColor(t.bgCard2), bgInput = cssColor(t.bgInput),
                border = cssColor(t.border), border2 = cssColor(t.border2),
                primary = cssColor(t.primary), primaryDim = cssColor(t.primaryDim),
                primaryGlow = cssColor(t.primaryGlow), purple = cssColor(t.purple),
                amber = cssColor(t.amber), red = cssColor(t.red), green = cssColor(t.green),
                text1 = cssColor(t.text1), text2 = cssColor(t.text2), text3 = cssColor(t.text3),
                deep = cssColor(t.primaryDeep);

  // Collects the sheet; the final pass copies it into `out` instead of editing it in place.
  QString s;
  auto rule = [&s](const QString& selector, const QString& body) {
    s += selector + " {" + body + "}\n";
  };
  // The ~= operator matches one whole word of the property's list, so "btn" does not match a
  // widget that only has "btn-sm", and a widget may carry several classes at once.
  auto cls = [](const char* name) { return QStringLiteral("[styleClass~=\"%1\"]").arg(name); };

  // Colour emoji come before DejaVu Sans, whose plain emoji glyphs would win otherwise.
  rule("QWidget", QStringLiteral("font-family: \"Segoe UI\", Roboto, \"Noto Sans\", \"Noto "
                                 "Color Emoji\", \"DejaVu Sans\", sans-serif; font-size: 14px; "
                                 "color: %1;")
                      .arg(text1));
  rule("QMainWindow, #root, " + cls("bg-primary"), "background: " + bgPrimary + ";");
  rule("QToolTip", QStringLiteral("background: %1; color: %2; border: 1px solid %3; padding: "
                                  "4px 8px; border-radius: 6px; font-size: 12px;")
                       .arg(bgCard2, text1, border2));
  rule("QScrollArea, QScrollArea > QWidget > QWidget" + cls("scroll-content"),
       "background: transparent; border: none;");
  rule("QScrollBar:vertical", "background: transparent; width: 6px; margin: 0;");
  rule("QScrollBar:horizontal", "background: transparent; height: 6px; margin: 0;");
  // The 3px radius is half the bars' 6px thickness, which rounds the handle's ends. The minimum
  // sizes, one for each orientation, keep the handle large enough to grab when the content is very
  // long.
  rule("QScrollBar::handle", "background: " + border2 +
                                 "; border-radius: 3px; min-height: 24px;"
                                 " min-width: 24px;");
  // Zero size removes the arrow buttons at the ends of the bar.
  rule("QScrollBar::add-line, QScrollBar::sub-line", "width: 0; height: 0;");
  rule("QScrollBar::add-page, QScrollBar::sub-page", "background: transparent;");

  // Shell.
  rule(cls("sidebar"),
       "background: " + bgCard + "; border: none; border-right: 1px solid " + border + ";");
  rule(cls("main-area"), "background: " + bgPrimary + ";");
  rule(cls("logo-tile"),
       QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 "
                      "%2); color: %3; border: none; border-radius: 10px; font-size: 18px; "
                      "font-weight: 700; min-width: 34px; max-width: 34px; min-height: 34px; "
                      "max-height: 34px; padding: 0;")
           .arg(primary, purple, bgPrimary));
  rule(cls("logo-name"), "font-size: 15px; font-weight: 700; color: " + text1 + ";");
  // The transparent border already takes up its pixel, so the hover rule below only recolours it
  // and the button's content does not move.
  rule(cls("logo-btn"), "background: transparent; border: 1px solid transparent; border-radius: "
                        "8px; padding: 0; font-size: 13px; min-width: 26px; max-width: 26px; "
                        "min-height: 26px; max-height: 26px;");
  rule(cls("logo-btn") + ":hover", "background: " + bgCard2 + "; border-color: " + border + ";");
  rule(cls("logo-sub"), "font-size: 10px; color: " + text3 + ";");
  rule(cls("module-switch"),
       "background: " + bgInput + "; border: 1px solid " + border + "; border-radius: 12px;");
  // The border is transparent but present for the same reason: the active rule recolours it
  // without changing the button's inner size.
  rule(cls("module-btn"), "background: transparent; border: 1px solid transparent; "
                          "border-radius: 9px; padding: 0;");
  rule(cls("module-btn") + " QLabel", "background: transparent; color: " + text3 + ";");
  rule(cls("module-btn") + "[active=\"true\"]",
       "background: " + primaryDim + "; border: 1px solid " + primaryGlow + ";");
  rule(cls("module-btn") + "[active=\"true\"] QLabel", "color: " + primary + ";");
  rule(cls("module-label"), "font-size: 11px; font-weight: 600;");
  rule(cls("capture-btn"), "background: " + bgInput + "; border: 1px dashed " + border2 +
                               "; border-radius: 10px; "
                               "padding: 0; text-align: left;");
  rule(cls("capture-btn") + " QLabel",
       "background: transparent; color: " + text2 + "; font-size: 12.5px;");
  rule(cls("capture-btn") + ":hover", "border-color: " + primary + ";");
  // The second class makes this selector more specific than the label rule above, so the hint
  // keeps its smaller, paler text.
  rule(cls("capture-btn") + " QLabel" + cls("capture-hint"),
       "color: " + text3 + "; font-size: 9px; font-weight: 600;");
  rule(cls("nav-item"), "background: transparent; border: none; border-radius: 8px; color: " +
                            text2 + "; font-size: 13.5px; padding: 7px 10px; text-align: left;");
  rule(cls("nav-item") + ":hover", "background: " + bgCard2 + "; color: " + text1 + ";");
  rule(cls("nav-item") + "[active=\"true\"]",
       "background: " + primaryDim + "; color: " + primary + "; font-weight: 600;");
  // Qt does not match an ancestor's pseudo-state (":hover") in a descendant selector, so the
  // labels inside buttons change colour only with the button's [active] property.
  rule(cls("nav-item") + " QLabel", "background: transparent; color: " + text2 + ";");
  rule(cls("nav-item") + "[active=\"true\"] QLabel", "color: " + primary + ";");
  rule(cls("nav-label"), "font-size: 13.5px;");
  rule(cls("nav-badge"), "background: " + primary + "; color: " + bgPrimary +
                             "; border-radius: 8px; font-size: 10px; font-weight: 700; padding: "
                             "1px 6px;");
  rule(cls("sidebar-section"), "color: " + text3 +
                                   "; font-size: 10px; font-weight: 700; "
                                   "letter-spacing: 1px; padding: 0 10px;");
  rule(cls("footer-entry"), "background: transparent; border: 1px solid " + border +
                                "; border-radius: 10px; "
                                "padding: 6px 8px; text-align: left;");
  rule(cls("footer-entry") + ":hover", "background: " + bgCard2 + ";");
  rule(cls("footer-entry") + " QLabel", "background: transparent;");
  rule(cls("footer-entry") + "[active=\"true\"]",
       "border-color: " + primary + "; background: " + primaryDim + ";");
  // A radius of 15px on a fixed 30px square draws a circle; change the size and the radius
  // together.
  rule(cls("avatar-tile"), "background: " + primaryDim +
                               "; border-radius: 15px; min-width: "
                               "30px; max-width: 30px; min-height: "
                               "30px; max-height: 30px; font-size: "
                               "16px;");
  rule(cls("footer-name"), "font-size: 13px; font-weight: 600; color: " + text1 + ";");
  rule(cls("footer-gear"), "color: " + text3 + "; font-size: 14px;");
  rule(cls("footer-meta"), "color: " + text3 + "; font-size: 11px;");
  rule(cls("loading"), "color: " + text3 + "; font-size: 13px;");

  // Page layout.
  rule(cls("page-header"), "padding: 24px 28px 0 28px;");
  rule(cls("page-title"), "font-size: 22px; font-weight: 700; color: " + text1 + ";");
  rule(cls("page-sub"), "font-size: 12px; color: " + text3 + ";");
  rule(cls("page-body"), "padding: 20px 28px 40px 28px;");

  // Cards.
  rule(cls("card"), "background: " + bgCard + "; border: 1px solid " + border +
                        "; border-radius: 14px; padding: 18px;");
  // Sets nothing but the padding. It is meant to be combined with "card" and wins over that rule's
  // 18px because it comes later.
  rule(cls("card-sm"), "padding: 14px 16px;");
  rule(cls("card-glow"), "border: 1px solid " + primaryGlow + ";");
  rule(cls("card-current"), "border: 1px solid " + primary + ";"); // today's column of a week
  rule(cls("stat-card"), "background: " + bgCard + "; border: 1px solid " + border +
                             "; border-radius: 14px; padding: 18px;");
  rule(cls("stat-label"), "font-size: 11px; font-weight: 700; color: " + text3 + ";");
  rule(cls("stat-value"), "font-size: 26px; font-weight: 700; color: " + text1 + ";");
  rule(cls("stat-sub"), "font-size: 11px; color: " + text3 + ";");
  rule(cls("stat-icon"), "background: " + primaryDim +
                             "; border-radius: 10px; min-width: 36px; "
                             "max-width: 36px; min-height: 36px; "
                             "max-height: 36px; font-size: 18px;");
  // Only the colour changes on hover and focus. The border's width and style have to come from
  // another class on the same widget, such as "stat-card".
  rule(cls("stat-tile") + ":hover", "border-color: " + primaryGlow + ";");
  rule(cls("stat-tile") + ":focus", "border-color: " + primary + ";");
  // The type name makes this selector more specific than a plain class rule, so a button that is
  // also a "card" loses that rule's 18px padding wherever the two rules stand.
  rule("QPushButton" + cls("card-link"), "padding: 0; text-align: left;");
  rule("QPushButton" + cls("card-link") + ":hover", "border-color: " + primaryGlow + ";");
  rule("QPushButton" + cls("card-link") + ":focus", "border-color: " + primary + ";");
  rule(cls("card-link") + " QLabel", "background: transparent;");

  // Buttons.
  rule("QPushButton" + cls("btn"), "padding: 8px 16px; border-radius: 10px; font-size: 13px; "
                                   "font-weight: 600; border: 1px solid transparent;");
  // Replaces the base rule's transparent border with the glow colour at the same 1px width, so the
  // variants keep one size.
  rule("QPushButton" + cls("btn-primary"),
       QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                      " color: %3; border: 1px solid %4;")
           .arg(primary, deep, bgPrimary, primaryGlow));
  rule("QPushButton" + cls("btn-primary") + ":disabled",
       "background: " + border2 + "; color: " + text3 + ";");
  rule("QPushButton" + cls("btn-outline"),
       "background: transparent; border: 1px solid " + border2 + "; color: " + text2 + ";");
  rule("QPushButton" + cls("btn-outline") + ":hover",
       "color: " + text1 + "; border-color: " + text3 + ";");
  rule("QPushButton" + cls("btn-ghost"), "background: transparent; border: 1px solid "
                                         "transparent; color: " +
                                             text3 + ";");
  rule("QPushButton" + cls("btn-ghost") + ":hover",
       "color: " + text1 + "; background: " + bgCard2 + ";");
  // Derives background and border from the red token at 0.15 and 0.25, since the token sets hold
  // no dimmed red.
  rule("QPushButton" + cls("btn-danger"), "background: " + withAlpha(t.red, 0.15) +
                                              "; color: " + red + "; border: 1px solid " +
                                              withAlpha(t.red, 0.25) + ";");
  // The size classes change padding and font only and rely on standing after "btn", whose selector
  // is exactly as specific.
  rule("QPushButton" + cls("btn-sm"), "padding: 5px 12px; font-size: 12px;");
  rule("QPushButton" + cls("btn-xs"), "padding: 3px 8px; font-size: 11px;");
  rule("QPushButton" + cls("btn-icon"),
       "padding: 0; min-width: 32px; max-width: 32px; min-height: 32px; max-height: 32px;");
  // Takes away the native focus outline; the next rule marks focus with the border instead, so
  // keyboard users still see where they are.
  rule("QPushButton:focus, QToolButton:focus", "outline: none;");
  // The pseudo-state outranks the variants' plain border rules, and the position after the hover
  // rules lets focus win when a button is both hovered and focused.
  rule("QPushButton" + cls("btn") + ":focus", "border: 1px solid " + primary + ";");

  // Fields.
  rule(cls("label"), "font-size: 12px; font-weight: 600; color: " + text2 + ";");
  // Selects by type alone, the weakest kind of selector here, so a single class such as "input-sm"
  // is enough to override the padding and font size.
  rule("QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, "
       "QTimeEdit",
       "background: " + bgInput + "; border: 1px solid " + border +
           "; border-radius: 10px; padding: 9px 12px; font-size: 13px; color: " + text1 +
           "; selection-background-color: " + primaryGlow + ";");
  rule("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QSpinBox:focus, "
       "QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus",
       "border: 1px solid " + primary + ";");
  rule("QTextEdit, QPlainTextEdit", "min-height: 80px;");
  // Has no type name, so it shrinks whichever field carries the class.
  rule(cls("input-sm"), "padding: 5px 8px; font-size: 12px;");
  rule("QComboBox QAbstractItemView", "background: " + bgCard + "; border: 1px solid " + border2 +
                                          "; selection-background-color: " + primaryDim +
                                          "; selection-color: " + primary + ";");

  // Badges, tabs, chips.
  rule(cls("badge"), "border: 1px solid transparent; border-radius: 9px; font-size: 11px; "
                     "font-weight: 600; padding: 1px 7px;");
  // Pairs class names with pointers into `t`. The table lives only for this call, so the pointers
  // cannot outlast the set.
  const struct {
    const char* name;
    const QColor* colour;
  } badges[] = {{"badge-cyan", &t.primary},
                {"badge-purple", &t.purple},
                {"badge-green", &t.green},
                {"badge-amber", &t.amber},
                {"badge-red", &t.red}};
  for (const auto& b : badges)
    rule(cls(b.name),
         "background: " + withAlpha(*b.colour, 0.15) + "; color: " + cssColor(*b.colour) + ";");
  // Only the strip around the tabs; the tabs themselves are styled by "tab" below.
  rule(cls("tabs"),
       "background: " + bgCard + "; border: 1px solid " + border + "; border-radius: 12px;");
  rule(cls("tab"), "background: transparent; border: none; border-radius: 9px; padding: 6px "
                   "14px; font-size: 12px; font-weight: 600; color: " +
                       text3 + ";");
  rule(cls("tab") + ":hover", "color: " + text1 + ";");
  rule(cls("tab") + "[active=\"true\"]", "background: " + primaryDim + "; color: " + primary + ";");
  rule(cls("chip"), "background: " + bgCard + "; border: 1px solid " + border +
                        "; border-radius: 14px; padding: 5px 12px; font-size: 12px; "
                        "font-weight: 600; color: " +
                        text2 + ";");
  rule(cls("chip") + ":hover", "color: " + text1 + ";");
  // Two ways to the same look: the "active" property for chips switched through setActiveStyle(),
  // and a class for chips that are marked directly.
  rule(cls("chip") + "[active=\"true\"], " + cls("chip-active"),
       "background: " + primaryDim + "; border: 1px solid " + primary + "; color: " + primary +
           ";");

  // Sections, lists, empty states.
  rule(cls("section-title"), "font-size: 13px; font-weight: 700; color: " + text2 + ";");
  rule(cls("list-item"), "background: transparent; border: none; border-bottom: 1px solid " +
                             border + "; padding: 12px 16px;");
  rule(cls("list-item") + "[last=\"true\"]", "border-bottom: none;");
  // Hover is a property here, not the pseudo-state, so whoever sets it must also repolish the row,
  // and its labels too if their rules depend on it.
  rule(cls("list-item") + "[hover=\"true\"]", "background: " + bgCard2 + ";");
  rule(cls("list-link") + ":focus", "background: " + bgCard2 + ";");
  rule(cls("list-item-alert"), "background: " + withAlpha(t.red, 0.08) + ";");
  // Needed beside the plain alert rule: the hover rule of "list-item" has one attribute more and
  // would otherwise replace the red background. At equal weight this one wins by coming later.
  rule(cls("list-item-alert") + "[hover=\"true\"]", "background: " + withAlpha(t.red, 0.14) + ";");
  // The attention strip: a line per item in its urgency's colour (the line paints its texts in
  // it), and a green panel when clear.
  const struct {
    const char* urgency;
    const QColor* colour;
  } urgencies[] = {{"critical", &t.red}, {"warning", &t.amber}, {"info", &t.primary}};
  for (const auto& u : urgencies) {
    // Selects on class and urgency together. An item whose urgency is none of the three gets no
    // colours, only the shared shape set after the loop.
    const QString item = cls("attention-item") + QStringLiteral("[urgency=\"%1\"]").arg(u.urgency);
    // The opacities are given as bytes out of 255: 0x14 is 20, about 8%, for the fill, and 0x40 is
    // 64, about 25%, for the border.
    rule(item, "background: " + withAlpha(*u.colour, 0x14 / 255.0) + "; border: 1px solid " +
                   withAlpha(*u.colour, 0x40 / 255.0) + ";");
    rule(item + ":hover, " + item + ":focus", "border-color: " + cssColor(*u.colour) + ";");
  }
  rule(cls("attention-item"), "border-radius: 10px; padding: 0; text-align: left;");
  rule(cls("attention-clear"), "background: " + withAlpha(t.green, 0x14 / 255.0) +
                                   "; border: 1px solid " + withAlpha(t.green, 0x40 / 255.0) +
                                   "; border-radius: 12px;");
  rule(cls("attention-clear") + " QLabel", "background: transparent;");
  rule(cls("notice-amber"), "background: " + withAlpha(t.amber, 0x14 / 255.0) +
                                "; border: 1px solid " + withAlpha(t.amber, 0x55 / 255.0) + ";");
  rule(cls("empty"), "padding: 48px 20px;");
  rule(cls("empty-icon"), "font-size: 40px;");
  rule(cls("empty-title"), "font-size: 14px; font-weight: 600; color: " + text2 + ";");
  rule(cls("empty-sub"), "font-size: 12px; color: " + text3 + ";");
  rule(cls("divider"), "background: " + border + "; min-height: 1px; max-height: 1px;");
  // Record-coloured marks: the record's colour is laid over them per widget (ui::tint).
  rule(cls("color-dot"), "border-radius: 5px; min-width: 10px; max-width: 10px; min-height: "
                         "10px; max-height: 10px;");
  rule(cls("sub-icon-box"), "border-radius: 12px; min-width: 44px; max-width: 44px; "
                            "min-height: 44px; max-height: 44px; font-size: 20px;");

  // Dialogs.
  rule(cls("modal"),
       "background: " + bgCard + "; border: 1px solid " + border2 + "; border-radius: 20px;");
  rule(cls("modal-title"), "font-size: 16px; font-weight: 700; color: " + text1 + ";");
  rule(cls("modal-close"), "background: transparent; border: none; color: " + text3 +
                               "; font-size: 14px; border-radius: 8px; min-width: 28px; "
                               "max-width: 28px; min-height: 28px; max-height: 28px;");
  rule(cls("modal-close") + ":hover", "background: " + bgCard2 + "; color: " + text1 + ";");

  // The welcome tour: its emoji drawn large and the step dots.
  rule(cls("tour-emoji"), "font-size: 48px;");
  // Leaves out the size; only the corner radius of 4px is fixed here.
  rule(cls("tour-dot"), "background: " + border2 + "; border: none; border-radius: 4px;");
  rule(cls("tour-dot") + "[active=\"true\"]", "background: " + primary + ";");

  // Person filter and avatar picker.
  rule(cls("person-chip"), "background: " + bgCard + "; border: 1px solid " + border +
                               "; border-radius: 14px; padding: 5px 12px; font-size: 12px; "
                               "font-weight: 600; color: " +
                               text2 + ";");
  rule(cls("person-chip") + "[active=\"true\"]",
       "background: " + primaryDim + "; border: 1px solid " + primary + "; color: " + text1 + ";");
  rule(cls("avatar-opt"), "background: " + bgInput + "; border: 1px solid " + border +
                              "; border-radius: 10px; min-width: 40px; max-width: 40px; "
                              "min-height: 40px; max-height: 40px; font-size: 20px; padding: 0;");
  rule(cls("avatar-opt") + "[active=\"true\"]",
       "background: " + primaryDim + "; border: 1px solid " + primary + ";");

  // Lock screen: the logo drawn large, the dots and the keypad.
  rule(cls("pin-gate"), "background: " + bgPrimary + ";");
  // Two classes in the selector outweigh the single one of the sidebar's logo rule, so inside the
  // gate the tile grows from 34px to 64px.
  rule(cls("pin-gate") + " " + cls("logo-tile"),
       "min-width: 64px; max-width: 64px; min-height: 64px; max-height: 64px; border-radius: "
       "20px; font-size: 30px;");
  rule(cls("pin-gate") + " " + cls("logo-name"), "font-size: 24px;");
  rule(cls("pin-dots") + ", " + cls("pin-pad"), "background: transparent; border: none;");
  rule(cls("pin-dot"),
       "background: transparent; border: 2px solid " + border2 + "; border-radius: 8px;");
  rule(cls("pin-dot") + "[active=\"true\"]",
       "background: " + primary + "; border-color: " + primary + ";");
  // Asks for both properties, so an error turns only filled dots red, while an empty dot keeps its
  // outline.
  rule(cls("pin-dot") + "[active=\"true\"][error=\"true\"]",
       "background: " + red + "; border-color: " + red + ";");
  rule("QPushButton" + cls("pin-key"),
       "background: " + bgCard + "; border: 1px solid " + border +
           "; border-radius: 14px; "
           "color: " +
           text1 + "; font-size: 20px; font-weight: 600; padding: 0; margin: 0;");
  rule("QPushButton" + cls("pin-key") + ":hover",
       "background: " + bgCard2 + "; border-color: " + border2 + ";");
  rule("QPushButton" + cls("pin-key") + ":focus", "border: 1px solid " + primary + ";");
  // A pressed key shrinks to about 94%: style sheets cannot scale, margins can.
  rule("QPushButton" + cls("pin-key") + ":pressed",
       "background: " + bgCard2 + "; margin: 2px 2px; font-size: 19px;");
  // Changes the text colour only; a disabled key keeps its background and border, and so its place
  // in the pad.
  rule("QPushButton" + cls("pin-key") + ":disabled", "color: " + text3 + ";");

  // Utility styles.
  const struct {
    // The bodies are QString because some of them are put together from the tokens of this call.
    const char* name;
    QString body;
  } utilities[] = {
      {"text-xs", "font-size: 11px;"},
      {"text-sm", "font-size: 12px;"},
      {"text-base", "font-size: 14px;"},
      {"text-lg", "font-size: 16px;"},
      {"text-xl", "font-size: 18px;"},
      {"font-bold", "font-weight: 700;"},
      {"font-semibold", "font-weight: 600;"},
      {"text-1", "color: " + text1 + ";"},
      {"text-2", "color: " + text2 + ";"},
      {"text-3", "color: " + text3 + ";"},
      {"text-primary", "color: " + primary + ";"},
      {"text-green", "color: " + green + ";"},
      {"text-red", "color: " + red + ";"},
      {"text-amber", "color: " + amber + ";"},
      {"text-purple", "color: " + purple + ";"},
      {"line-through", "text-decoration: line-through;"},
  };
  // Added last so that a utility wins over the plain class rules before it. It still loses to more
  // specific ones, such as those that begin with "QPushButton".
  for (const auto& u : utilities)
    rule(cls(u.name), u.body);

  // Qt reads pixel sizes as whole numbers; fractional ones are given in points instead.
  static const QRegularExpression fractionalPx(QStringLiteral("(\\d+\\.\\d+)px"));
  QString out;
  qsizetype last = 0;
  // Copies the text between matches unchanged and rewrites the matches. One pixel is 1/96 inch and
  // one point 1/72, hence the factor 0.75: "12.5px" becomes "9.375pt" and "13.5px" becomes
  // "10.125pt". Whole sizes such as "14px" do not match.
  for (auto it = fractionalPx.globalMatch(s); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += s.mid(last, m.capturedStart() - last);
    out += QString::number(m.captured(1).toDouble() * 0.75, 'f', 3) + "pt";
    last = m.capturedEnd();
  }
  // The tail after the last match, or the entire sheet when nothing matched.
  out += s.mid(last);
  return out;
}

// Gives code that asks the palette for its colours the same ones as the style sheet.
QPalette paletteFor(const ThemeTokens& t) {
  QPalette p;
  p.setColor(QPalette::Window, t.bgPrimary);
  p.setColor(QPalette::WindowText, t.text1);
  p.setColor(QPalette::Base, t.bgInput);
  p.setColor(QPalette::AlternateBase, t.bgCard2);
  p.setColor(QPalette::Text, t.text1);
  p.setColor(QPalette::Button, t.bgCard);
  p.setColor(QPalette::ButtonText, t.text1);
  p.setColor(QPalette::Highlight, t.primary);
  p.setColor(QPalette::HighlightedText, t.bgPrimary);
  p.setColor(QPalette::ToolTipBase, t.bgCard2);
  p.setColor(QPalette::ToolTipText, t.text1);
  p.setColor(QPalette::PlaceholderText, t.text3);
  p.setColor(QPalette::Link, t.primary);
  p.setColor(QPalette::Mid, t.border2);
  p.setColor(QPalette::Dark, t.border);
  // setColor() without a group fills the active, inactive and disabled groups alike, so these
  // three disabled colours have to be set after the general ones.
  p.setColor(QPalette::Disabled, QPalette::Text, t.text3);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, t.text3);
  p.setColor(QPalette::Disabled, QPalette::WindowText, t.text3);
  return p;
}

// Safe to call repeatedly with the same value, and before the application object exists; in that
// case only the choice of tokens is recorded.
void applyTheme(bool light) {
  const ThemeTokens& t = tokensFor(light);
  // The theme counts as applied only if the application also has a style sheet. A choice recorded
  // before the application existed therefore passes this test on the next call and is installed
  // then.
  if (current == &t && qApp && !qApp->styleSheet().isEmpty())
    return;
  // Set before the palette and style sheet, so that code which runs in response to those changes
  // already reads the new tokens.
  current = &t;
  if (!qApp)
    return;
  const QPalette palette = paletteFor(t);
  // A named local, made before the palette is set and destroyed when the function returns, so it
  // spans the palette, the style sheet and the redraw requests. An unnamed temporary would end on
  // this line.
  const OwnPaletteChange own(palette);
  QApplication::setPalette(palette);
  qApp->setStyleSheet(styleSheetFor(t));
  // Self-painting widgets redraw with the new tokens.
  for (QWidget* w : QApplication::allWidgets())
    w->update();
}

namespace {
QStringList classesOf(const QWidget* w) {
  // A widget that never had a class yields an empty list, so callers need no separate check.
  return w->property(kStyleClassProperty).toStringList();
}
} // namespace

// Makes the style drop what it worked out for the widget and match the selectors again. It handles
// this one widget; descendants whose rules depend on it must be repolished as well, as
// setActiveStyle() does.
void repolish(QWidget* w) {
  w->style()->unpolish(w);
  w->style()->polish(w);
  w->update();
}

// Replaces the whole list instead of adding to it. Names are separated by spaces and extra spaces
// are ignored: "btn  btn-sm" gives two classes, and an empty string removes them all.
void setStyleClass(QWidget* widget, const QString& names) {
  widget->setProperty(kStyleClassProperty, names.split(' ', Qt::SkipEmptyParts));
  // A widget not yet polished (just made) is styled when first shown or measured; only rules
  // worked out before the class was set are dropped. Styling it here as well doubled the cost of
  // building a page.
  if (!widget->testAttribute(Qt::WA_WState_Polished)) {
    widget->style()->unpolish(widget);
    return;
  }
  repolish(widget);
}

// Keeps the other classes and never stores a name twice. `name` is taken as one class and is not
// split at spaces.
void addStyleClass(QWidget* widget, const QString& name) {
  QStringList names = classesOf(widget);
  // Leaves before the repolish, which is the costly part.
  if (names.contains(name))
    return;
  names << name;
  widget->setProperty(kStyleClassProperty, names);
  repolish(widget);
}

void removeStyleClass(QWidget* widget, const QString& name) {
  QStringList names = classesOf(widget);
  // removeAll() returns how many entries it took out; with none the property is unchanged and no
  // restyling is needed.
  if (names.removeAll(name) == 0)
    return;
  widget->setProperty(kStyleClassProperty, names);
  repolish(widget);
}

// Compares whole names, case included.
bool hasStyleClass(const QWidget* widget, const QString& name) {
  return classesOf(widget).contains(name);
}

} // namespace tavelo

namespace tavelo {
void setActiveStyle(QWidget* widget, bool active) {
  // An unset property also reads as false, so validity is checked too: the first call with false
  // still stores the property, and later calls with the same value return at once. This lets
  // callers such as PersonFilter::showActive() call it for each chip on every change.
  if (widget->property("active").toBool() == active && widget->property("active").isValid())
    return;
  widget->setProperty("active", active);
  // Must follow the property change, since polishing reads the property. The loop after it reaches
  // descendants at any depth, not just direct children.
  repolish(widget);
  // Labels inside take their colour from the [active] widget around them.
  for (QWidget* child : widget->findChildren<QWidget*>())
    repolish(child);
}
} // namespace tavelo
