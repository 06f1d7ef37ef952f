#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace tavelo::testing {

// The text a PDF written by Qt shows, in drawing order, for checking what a printed document
// says. It reads what Qt writes: objects with Flate streams, fonts with a ToUnicode map, and
// glyph codes as <hex> strings after a Tf in the page contents. Not a general PDF reader.
class PdfText {
public:
  static QString of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return PdfText(file.readAll()).text_;
  }

private:
  explicit PdfText(const QByteArray& pdf) {
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = object.globalMatch(latin); it.hasNext();) {
      const auto m = it.next();
      readObject(m.captured(1).toInt(), m.captured(2).toLatin1());
    }
    // Font resource names (/F7) to their objects, from every resource dictionary.
    static const QRegularExpression fontName(QStringLiteral("/(F\\d+)\\s+(\\d+) 0 R"));
    for (const QByteArray& dict : dicts_)
      for (auto it = fontName.globalMatch(QString::fromLatin1(dict)); it.hasNext();) {
        const auto m = it.next();
        fontObjects_.insert(m.captured(1), m.captured(2).toInt());
      }
    // The pages' contents, in the order the pages were written.
    static const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    for (int number : order_) {
      const auto m = contents.match(QString::fromLatin1(dicts_.value(number)));
      if (m.hasMatch())
        readContent(streams_.value(m.captured(1).toInt()));
    }
  }

  void readObject(int number, const QByteArray& body) {
    const int streamAt = body.indexOf("stream");
    const QByteArray dict = streamAt < 0 ? body : body.left(streamAt);
    dicts_.insert(number, dict);
    order_.push_back(number);
    if (streamAt < 0)
      return;
    int start = streamAt + 6;
    if (body.mid(start, 2) == "\r\n")
      start += 2;
    else if (body.mid(start, 1) == "\n")
      ++start;
    QByteArray data = body.mid(start, body.lastIndexOf("endstream") - start);
    if (dict.contains("/FlateDecode")) {
      // qUncompress wants the expected size first; a generous guess is enough.
      QByteArray sized(4, '\0');
      qToBigEndian<quint32>(static_cast<quint32>(data.size() * 40 + 1024), sized.data());
      data = qUncompress(sized + data);
    }
    streams_.insert(number, data);
  }

  // bfchar "<0003> <0041>" and bfrange "<0003> <0005> <0041>" lines of a ToUnicode map.
  QHash<uint, QString> cmapOf(int fontObject) {
    QHash<uint, QString> map;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+) 0 R"));
    const auto m = toUnicode.match(QString::fromLatin1(dicts_.value(fontObject)));
    if (!m.hasMatch())
      return map;
    const QString cmap = QString::fromLatin1(streams_.value(m.captured(1).toInt()));
    // A range maps to consecutive code points, or to a list of one text per code.
    static const QRegularExpression range(QStringLiteral(
        "<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QString& block : cmap.split("beginbf")) {
      if (block.startsWith("range")) {
        for (auto it = range.globalMatch(block); it.hasNext();) {
          const auto r = it.next();
          const uint first = r.captured(1).toUInt(nullptr, 16);
          const uint last = r.captured(2).toUInt(nullptr, 16);
          if (!r.captured(3).isEmpty()) {
            const uint unicode = r.captured(3).toUInt(nullptr, 16);
            for (uint c = first; c <= last; ++c)
              map.insert(c, QString(QChar(static_cast<char16_t>(unicode + c - first))));
            continue;
          }
          uint c = first;
          for (auto each = hex.globalMatch(r.captured(4)); each.hasNext() && c <= last; ++c)
            map.insert(c, utf16(each.next().captured(1)));
        }
      } else if (block.startsWith("char")) {
        for (auto it = single.globalMatch(block); it.hasNext();) {
          const auto s = it.next();
          map.insert(s.captured(1).toUInt(nullptr, 16), utf16(s.captured(2)));
        }
      }
    }
    return map;
  }

  static QString utf16(const QString& hex) {
    QString out;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
      out += QChar(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
  }

  void readContent(const QByteArray& content) {
    static const QRegularExpression token(
        QStringLiteral("/(F\\d+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>"));
    QHash<uint, QString> font;
    bool inFont = false;
    for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
      const auto m = it.next();
      if (!m.captured(1).isEmpty()) {
        const int object = fontObjects_.value(m.captured(1), -1);
        if (!cmaps_.contains(object))
          cmaps_.insert(object, cmapOf(object));
        font = cmaps_.value(object);
        inFont = true;
        text_ += ' ';
        continue;
      }
      if (!inFont)
        continue;
      const QString hex = m.captured(2);
      for (int i = 0; i + 4 <= hex.size(); i += 4)
        text_ += font.value(hex.mid(i, 4).toUInt(nullptr, 16), QStringLiteral("?"));
    }
  }

  QHash<int, QByteArray> dicts_;
  QHash<int, QByteArray> streams_;
  QList<int> order_;
  QHash<QString, int> fontObjects_;
  QHash<int, QHash<uint, QString>> cmaps_;
  QString text_;
};

} // namespace tavelo::testing
