#pragma once

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QString>

namespace tavelo {
struct ThemeTokens;
}

namespace tavelo::ui {

// The theme colours a kit widget may be painted in. They are looked up in the tokens in effect at
// paint time, so a change of theme reaches them.
enum class Tone { Accent, Primary, Purple, Green, Amber, Red, Muted, Text };

// What a bar, a ring segment, a check box or a progress fill is painted in: a tone, or a record's
// own colour (a medication's, a category's), which is data and not a theme token.
class Paint {
public:
  Paint() = default;
  Paint(Tone tone) : tone_(tone) {} // implicit: wherever a paint is wanted, a tone will do
  explicit Paint(const QColor& data) : data_(data) {}
  // "accent", "primary" (or the badges' "cyan"), "purple", "green", "amber", "red", "muted",
  // "text" (the text's own colour), or a
  // colour "#RRGGBB"; anything else is `fallback`.
  static Paint named(const QString& name, Tone fallback = Tone::Accent);

  bool isData() const { return data_.isValid(); }
  Tone tone() const { return tone_; }
  // The name `named` reads back: a tone's name, or the data colour as "#rrggbb".
  QString name() const;
  // One solid colour; the accent gradient gives its first colour.
  QColor colour(const ThemeTokens& tokens) const;
  // The accent paints a gradient from primary at `from` to purple at `to`; others are solid.
  QBrush brush(const ThemeTokens& tokens, QPointF from, QPointF to) const;

  friend bool operator==(const Paint&, const Paint&) = default;

private:
  Tone tone_ = Tone::Accent;
  QColor data_;
};

// A record's own colour as text on `behind`, or `fallback` when the two are too close in lightness
// to read (a black brand colour on the dark theme).
QColor readableOn(const QColor& data, const QColor& behind, const QColor& fallback);

} // namespace tavelo::ui
