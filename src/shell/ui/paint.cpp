/*
 * Converts between paint names and Paint values, and resolves a Paint to a colour or brush from
 * the theme tokens passed in. A valid data colour takes precedence over the tone throughout.
 * named() and name() share one table, so the tone names they read and write agree.
 */
#include "paint.h"

#include "shell/theme.h"

#include <QLinearGradient>
#include <array>
#include <cmath>
#include <utility>

namespace tavelo::ui {

namespace {
// Each Tone needs an entry here; name() returns an empty string for one that has none.
constexpr std::array<std::pair<Tone, const char*>, 8> kToneNames{{
    {Tone::Accent, "accent"},
    {Tone::Primary, "primary"},
    {Tone::Purple, "purple"},
    {Tone::Green, "green"},
    {Tone::Amber, "amber"},
    {Tone::Red, "red"},
    {Tone::Muted, "muted"},
    {Tone::Text, "text"},
}};
} // namespace

Paint Paint::named(const QString& name, Tone fallback) {
  if (name.startsWith('#')) {
    const QColor c(name);
    return c.isValid() ? Paint(c) : Paint(fallback);
  }
  // An alias kept out of the table, so name() gives it back as "primary".
  if (name == QLatin1String("cyan"))
    return Tone::Primary;
  for (const auto& [tone, text] : kToneNames)
    if (name == QLatin1String(text))
      return tone;
  return fallback;
}

QString Paint::name() const {
  if (isData())
    return data_.name();
  for (const auto& [tone, text] : kToneNames)
    if (tone == tone_)
      return QString::fromLatin1(text);
  return {};
}

QColor Paint::colour(const ThemeTokens& t) const {
  if (isData())
    return data_;
  switch (tone_) {
  case Tone::Accent:
  case Tone::Primary:
    return t.primary;
  case Tone::Purple:
    return t.purple;
  case Tone::Green:
    return t.green;
  case Tone::Amber:
    return t.amber;
  case Tone::Red:
    return t.red;
  case Tone::Muted:
    return t.text3;
  case Tone::Text:
    return t.text1;
  }
  // Reached only by a value outside the enum.
  return t.primary;
}

QBrush Paint::brush(const ThemeTokens& t, QPointF from, QPointF to) const {
  if (isData() || tone_ != Tone::Accent)
    return colour(t);
  QLinearGradient gradient(from, to);
  gradient.setColorAt(0, t.primary);
  gradient.setColorAt(1, t.purple);
  return gradient;
}

QColor readableOn(const QColor& data, const QColor& behind, const QColor& fallback) {
  // Lightness runs from 0 to 1. Data at 0.1 on 0.2 differs by 0.1 and gives the fallback; 0.7 on
  // 0.2 differs by 0.5 and is kept, as is a difference of exactly 0.25.
  return std::abs(data.lightnessF() - behind.lightnessF()) < 0.25 ? fallback : data;
}

} // namespace tavelo::ui
